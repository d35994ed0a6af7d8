// The mixer calls over a backend: records checked and filled here, values turned between the
// applet's channels and the device's, and the device's loss and return.
#include "platform/winmm/MixerDevice.h"

#include <algorithm>
#include <cstring>

namespace winmm {
namespace {

// The wait in milliseconds doubles after each failed attempt, from 500 over 1000, 2000, 4000 and
// 8000 to 16000, where ScheduleRetry holds it.
constexpr unsigned FirstRetry = 500;
constexpr unsigned LastRetry = 16000;
// How long opening waits for a device that answers later, such as a sound server.
constexpr int OpenTimeout = 2000;

DWORD DestinationLineId(DWORD destination) {
    return 0xFFFF0000 | destination;
}
// The source is counted from 1 in the high word, so source 0 of destination 0 is 0x00010000.
// Destinations carry 0xFFFF there, which is how FillLine tells the two apart.
DWORD SourceLineId(DWORD destination, DWORD source) {
    return ((source + 1) << 16) | destination;
}

// strncpy writes no terminator when the name is cut at size - 1 characters, so the caller must
// have zeroed the record before; the callers here do so with memset.
void CopyName(char* target, std::size_t size, const std::string& name) {
    std::strncpy(target, name.c_str(), size - 1);
}

} // namespace

// FBackend refers to the object that FOwnedBackend holds, so FOwnedBackend has to be initialized
// first. Nothing is opened yet: the first call that needs the device does that through Connect.
TMixerDevice::TMixerDevice(ui::IApplication* application, std::unique_ptr<IMixerBackend> backend,
                           IWarnings& warnings)
    : FApplication(application), FOwnedBackend(std::move(backend)), FBackend(*FOwnedBackend),
      FWarnings(warnings), FNotices(application) {
    FBackend.SetEvents(this);
}

TMixerDevice::~TMixerDevice() {
    FBackend.Close();
    FBackend.SetEvents(nullptr);
}

// Opens the backend only from stClosed. A pending or lost device answers false at once, because
// its return is left to Reshaped, Lost and the retry timer, and a second Open would cut across
// them.
bool TMixerDevice::Connect(int milliseconds) {
    if (FState != stClosed)
        return FState == stReady;
    switch (FBackend.Open(milliseconds)) {
    case TBackendOpen::Ready:
        FState = stReady;
        // Index comes before Shape, which walks the lines that Index has just built.
        Index();
        FShape = Shape();
        return true;
    case TBackendOpen::Pending:
        FState = stPending;
        return false;
    // The state stays stClosed, so the next call that needs the device tries to open it again.
    case TBackendOpen::Failed:
        return false;
    }
    return false;
}

// Flattens the layout into one list, each destination followed by its sources. The entries point
// into the backend's layout instead of copying it, so the list must be rebuilt when the layout
// changes and emptied when the device is lost or closed.
void TMixerDevice::Index() {
    FLines.clear();
    const TDeviceLayout& layout = FBackend.Layout();
    for (DWORD d = 0; d < layout.Destinations.size(); ++d) {
        const TDeviceLine& destination = layout.Destinations[d];
        FLines.push_back({DestinationLineId(d), d, 0, &destination});
        for (DWORD s = 0; s < destination.Sources.size(); ++s)
            FLines.push_back({SourceLineId(d, s), d, s, &destination.Sources[s]});
    }
}

// Copies what a client relies on, one entry for each control, so that it can still be compared
// after the layout behind FLines has been replaced. Names are left out: a new name alone does not
// count as another shape.
std::vector<TMixerDevice::TShape> TMixerDevice::Shape() const {
    std::vector<TShape> shape;
    for (const TLine& line : FLines)
        for (const TDeviceControl& c : line.Definition->Controls)
            shape.push_back({line.Id, PresentedChannels(line.Definition->Channels), c.Id, c.Type,
                             c.Uniform, c.Min, c.Max});
    return shape;
}

void TMixerDevice::NotifyAll() {
    // With the remembered values gone, the next report of each control counts as a change, even if
    // the values are the same as before.
    FSeen.clear();
    for (const TShape& control : FShape)
        FNotices.Notify(control.Control);
}

void TMixerDevice::Changed(DWORD controlId) {
    if (FState != stReady)
        return;
    // A backend reports a control whenever its device may have changed it (the sound server
    // reports a whole sink, ALSA a whole element, once or twice): only new values are a change.
    // A failed read is reported, and the component's own read then says why.
    if (FBackend.Read(controlId, FChannels) == MMSYSERR_NOERROR) {
        // A control without remembered values counts as changed. One whose channels all equal the
        // last known values, for example those just written by SetControlDetails, is dropped here.
        const auto seen = FSeen.find(controlId);
        if (seen != FSeen.end() && seen->second == FChannels)
            return;
        FSeen[controlId] = FChannels;
    }
    FNotices.Notify(controlId);
}

void TMixerDevice::TargetsChanged() {
    // Raised at the next turn: a handler may switch to another device, which must not happen
    // inside this one's callback.
    if (!FApplication) {
        // Without an application there is no event loop to defer to, so the handler runs inside
        // the backend's call.
        if (OnTargetsChange)
            OnTargetsChange();
        return;
    }
    // Reports that come before the posted message is delivered are merged into one call of the
    // handler.
    if (FTargetsOwed)
        return;
    FTargetsOwed = true;
    if (!FTargetsPoster)
        FTargetsPoster = FApplication->AllocateHWnd([this](ui::TMessage&) {
            // Cleared before the handler runs, so that a change reported during the handler posts
            // a new message and is not lost.
            FTargetsOwed = false;
            // The handler may put another device in this one's place, this one gone with it:
            // it runs as a copy, and nothing of the device is touched after it.
            if (const std::function<void()> handler = OnTargetsChange)
                handler();
        });
    FTargetsPoster->Post(0, 0, 0);
}

// The same report ends a pending open or announces a new layout on a running device, and the state
// decides which. In stClosed and stLost it is ignored.
void TMixerDevice::Reshaped() {
    if (FState == stPending)
        Back();
    else if (FState == stReady)
        Resync();
}

void TMixerDevice::Back() {
    // The state is set first because Changed ignores reports until the device is ready. Both Retry
    // and the end of a pending open come through here, so the timer may be absent or already
    // stopped.
    FState = stReady;
    if (FRetry)
        FRetry->SetEnabled(false);
    // Everything may have changed while the device was away.
    Resync();
}

// Rebuilds everything derived from the layout and tells the clients. FShape still holds the shape
// from before, even across a loss, so a device that returns with the same controls causes control
// notifications only, and one with other controls line notifications as well.
void TMixerDevice::Resync() {
    // The remembered relations between channels belong to the former layout and must not be
    // applied to the new one.
    FShapes.clear();
    Index();
    std::vector<TShape> shape = Shape();
    // Other channels or controls: the lines as read at activation no longer hold.
    if (shape != FShape)
        for (const TLine& line : FLines)
            FNotices.NotifyLine(line.Id);
    // FShape is replaced before NotifyAll, which takes the controls to report from it.
    FShape = std::move(shape);
    NotifyAll();
}

void TMixerDevice::ScheduleRetry(unsigned interval) {
    // Without an application there is no timer, so a lost device stays lost until its last handle
    // is closed and a later call connects anew.
    if (!FApplication)
        return;
    if (!FRetry) {
        FRetry = FApplication->CreateTimer();
        FRetry->OnTimer = [this] {
            Retry();
        };
    }
    // The cap is applied here, so callers may simply pass double the last interval: after 16000
    // they ask for 32000 and get 16000.
    FRetry->SetInterval(std::min(interval, LastRetry));
    FRetry->SetEnabled(true);
}

void TMixerDevice::Lost() {
    if (FState == stPending) {
        // An attempt to come back failed: the next waits longer.
        FState = stLost;
        // There is no timer yet when the very first open was the pending one, and the waiting then
        // begins at 500. Otherwise the last interval is doubled, for example from 2000 to 4000.
        ScheduleRetry(FRetry ? FRetry->Interval() * 2 : FirstRetry);
        return;
    }
    if (FState != stReady)
        return;
    FState = stLost;
    // The lines point into the layout, which is valid only while the device is open. FShape is
    // kept: it names the control to report below and is what Resync compares with later.
    FLines.clear();
    FSeen.clear();
    // One notification, so the applet learns of the loss once: its read of the control fails.
    if (!FShape.empty())
        FNotices.Notify(FShape.front().Control);
    // A loss from the ready state starts the waiting at 500 again, however long the waits of an
    // earlier loss had become.
    ScheduleRetry(FirstRetry);
}

void TMixerDevice::Retry() {
    // The timer would otherwise run again every interval. Its interval outlives the stop and is
    // read below to work out the next wait.
    FRetry->SetEnabled(false);
    // A wait of 0 keeps the GUI thread from blocking, as this runs from the timer. If the answer
    // is pending, the timer stays off until Reshaped or Lost decides.
    switch (FBackend.Open(0)) {
    case TBackendOpen::Ready:
        Back();
        return;
    case TBackendOpen::Pending:
        FState = stPending;
        return;
    case TBackendOpen::Failed:
        ScheduleRetry(FRetry->Interval() * 2);
        return;
    }
}

// Milliseconds of the wait now running, or 0 when no attempt is scheduled, which includes the time
// while an open is pending.
unsigned TMixerDevice::RetryDelay() const {
    return FRetry && FRetry->Enabled() ? FRetry->Interval() : 0;
}

// The pointer goes into FLines and holds only until the lines are next rebuilt or cleared, so it
// must not be kept between calls.
const TMixerDevice::TLine* TMixerDevice::FindLine(DWORD lineId) const {
    for (const TLine& line : FLines)
        if (line.Id == lineId)
            return &line;
    return nullptr;
}

const TMixerDevice::TLine* TMixerDevice::Destination(DWORD index) const {
    return FindLine(DestinationLineId(index));
}

const TMixerDevice::TLine* TMixerDevice::Source(DWORD destination, DWORD index) const {
    return FindLine(SourceLineId(destination, index));
}

// Control ids are unique on the device, so the first match is the answer. `found` may be null; it
// is set only on success and otherwise keeps what the caller put there.
const TDeviceControl* TMixerDevice::FindControl(DWORD controlId, const TLine** found) const {
    for (const TLine& line : FLines)
        for (const TDeviceControl& control : line.Definition->Controls)
            if (control.Id == controlId) {
                if (found)
                    *found = &line;
                return &control;
            }
    return nullptr;
}

// Counting the devices already opens the backend, and it stays open without a handle. A device
// that is pending or lost counts as none.
UINT TMixerDevice::WaveOutGetNumDevs() {
    if (Connect(OpenTimeout))
        return FBackend.Layout().WaveDevices;
    // The box says there is no sound card; this says which device failed and why.
    if (const std::string why = FBackend.Unavailable(); !why.empty())
        FWarnings.Warn(why);
    return 0;
}

// The flags and pointers are checked before Connect, so a malformed request neither opens the
// device nor waits for it. The handle is written only on success.
MMRESULT TMixerDevice::Open(HMIXER* phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD_PTR,
                            DWORD fdwOpen) {
    if (!phmx)
        return MMSYSERR_INVALPARAM;
    const DWORD callbackType = fdwOpen & CALLBACK_TYPEMASK;
    if (callbackType != CALLBACK_NULL && callbackType != CALLBACK_WINDOW)
        return MMSYSERR_INVALFLAG;
    if (callbackType == CALLBACK_WINDOW && dwCallback == 0)
        return MMSYSERR_INVALPARAM;
    const DWORD objectType = fdwOpen & MIXER_OBJECTF_TYPEMASK;
    if (objectType != MIXER_OBJECTF_MIXER && objectType != MIXER_OBJECTF_MIDIOUT)
        return MMSYSERR_INVALFLAG;
    // stClosed means that this attempt failed outright, so the backend's own reason is passed on.
    // A pending or lost device is reported as having no driver for now.
    if (!Connect(OpenTimeout))
        return FState == stClosed ? FBackend.Refusal() : MMSYSERR_NODRIVER;
    const UINT devices = FBackend.Layout().MixerDevices;
    // The one MIDI output, and the MIDI mapper (-1), play through mixer 0.
    const bool known = objectType == MIXER_OBJECTF_MIXER
                           ? uMxId < devices
                           : devices > 0 && (uMxId == 0 || uMxId == 0xFFFFFFFF);
    if (!known)
        return MMSYSERR_BADDEVICEID;
    *phmx = FNotices.Open(callbackType == CALLBACK_WINDOW ? reinterpret_cast<ui::HWND>(dwCallback)
                                                          : nullptr);
    return MMSYSERR_NOERROR;
}

MMRESULT TMixerDevice::Close(HMIXER hmx) {
    if (!FNotices.Close(hmx))
        return MMSYSERR_INVALHANDLE;
    // The last handle takes the device with it, while earlier ones only leave the list. Dropping
    // the timer keeps a retry from reopening a device that nobody uses, and stClosed lets the next
    // call connect afresh.
    if (FNotices.Empty()) {
        FBackend.Close();
        FState = stClosed;
        FLines.clear();
        FShape.clear();
        FSeen.clear();
        FRetry.reset();
    }
    return MMSYSERR_NOERROR;
}

MMRESULT TMixerDevice::GetDevCaps(UINT_PTR uMxId, MIXERCAPSA* pmxcaps, UINT cbmxcaps) {
    const bool ready = Connect(OpenTimeout);
    // The argument may be an open handle or a device number, and 0 is the only number accepted.
    // Device 0 is refused only if the backend answered and has no mixer; if it could not be
    // opened, the call succeeds with an empty name and no destinations.
    if (!FNotices.Known(reinterpret_cast<HMIXEROBJ>(uMxId)) &&
        (uMxId != 0 || (ready && FBackend.Layout().MixerDevices == 0)))
        return MMSYSERR_BADDEVICEID;
    if (!pmxcaps || cbmxcaps != sizeof(MIXERCAPSA))
        return MMSYSERR_INVALPARAM;
    std::memset(pmxcaps, 0, sizeof(MIXERCAPSA));
    pmxcaps->wMid = 1;
    pmxcaps->wPid = 1;
    pmxcaps->vDriverVersion = 0x0100;
    if (ready) {
        const TDeviceLayout& layout = FBackend.Layout();
        CopyName(pmxcaps->szPname, MAXPNAMELEN, layout.ProductName);
        pmxcaps->cDestinations = static_cast<DWORD>(layout.Destinations.size());
    }
    return MMSYSERR_NOERROR;
}

void TMixerDevice::FillLine(const TLine& line, MIXERLINEA& record) const {
    // The caller's size is saved because the memset below wipes the whole record, which also
    // supplies the terminators that CopyName relies on.
    const DWORD cbStruct = record.cbStruct;
    const TDeviceLine& definition = *line.Definition;
    // The high word tells the kind: 0xFFFF0000 is a destination, 0x00010000 a source.
    const bool source = (line.Id & 0xFFFF0000) != 0xFFFF0000;
    std::memset(&record, 0, sizeof(record));
    record.cbStruct = cbStruct;
    record.dwDestination = line.Destination;
    record.dwSource = line.Source;
    record.dwLineID = line.Id;
    record.fdwLine = MIXERLINE_LINEF_ACTIVE | (source ? MIXERLINE_LINEF_SOURCE : 0);
    record.dwComponentType = definition.ComponentType;
    // Clients see the channels as presented, not as the device has them: a line with six channels
    // on two sides reports 2, and the details calls accept that same count.
    record.cChannels = PresentedChannels(definition.Channels);
    record.cConnections = static_cast<DWORD>(definition.Sources.size());
    record.cControls = static_cast<DWORD>(definition.Controls.size());
    CopyName(record.szShortName, MIXER_SHORT_NAME_CHARS, definition.Name);
    CopyName(record.szName, MIXER_LONG_NAME_CHARS, definition.Name);
    CopyName(record.Target.szPname, MAXPNAMELEN, FBackend.Layout().ProductName);
}

// The handle is checked first and the device's state last, so a closed handle is called invalid
// even while the device is lost, and an open one then gets MMSYSERR_NODRIVER.
MMRESULT TMixerDevice::GetLineInfo(HMIXEROBJ hmxobj, MIXERLINEA* pmxl, DWORD fdwInfo) {
    if (!FNotices.Known(hmxobj))
        return MMSYSERR_INVALHANDLE;
    if (!pmxl || pmxl->cbStruct != sizeof(MIXERLINEA))
        return MMSYSERR_INVALPARAM;
    if (FState != stReady)
        return MMSYSERR_NODRIVER;
    const TLine* line = nullptr;
    switch (fdwInfo & MIXER_GETLINEINFOF_QUERYMASK) {
    case MIXER_GETLINEINFOF_DESTINATION:
        // The record is input as well as output: its fields choose the line here, and FillLine
        // overwrites them afterwards. An index that matches nothing gives MMSYSERR_INVALPARAM, an
        // unknown line id MIXERR_INVALLINE.
        line = Destination(pmxl->dwDestination);
        break;
    case MIXER_GETLINEINFOF_SOURCE:
        line = Source(pmxl->dwDestination, pmxl->dwSource);
        break;
    case MIXER_GETLINEINFOF_LINEID:
        line = FindLine(pmxl->dwLineID);
        if (!line)
            return MIXERR_INVALLINE;
        break;
    default:
        return MMSYSERR_INVALFLAG;
    }
    if (!line)
        return MMSYSERR_INVALPARAM;
    FillLine(*line, *pmxl);
    return MMSYSERR_NOERROR;
}

void TMixerDevice::FillControl(const TDeviceControl& control, MIXERCONTROLA& record) const {
    // Nothing of the caller's is kept, since GetLineControls has already checked the size of the
    // records through cbmxctrl.
    std::memset(&record, 0, sizeof(record));
    record.cbStruct = sizeof(MIXERCONTROLA);
    record.dwControlID = control.Id;
    record.dwControlType = control.Type;
    record.fdwControl = control.Uniform ? MIXERCONTROL_CONTROLF_UNIFORM : 0;
    CopyName(record.szShortName, MIXER_SHORT_NAME_CHARS, control.Name);
    CopyName(record.szName, MIXER_LONG_NAME_CHARS, control.Name);
    record.Bounds.lMinimum = control.Min;
    record.Bounds.lMaximum = control.Max;
    // The number of steps is the width of the range: 0 to 65535 gives 65535, an on-off control
    // from 0 to 1 gives 1.
    record.Metrics.cSteps = static_cast<DWORD>(control.Max - control.Min);
}

MMRESULT TMixerDevice::GetLineControls(HMIXEROBJ hmxobj, MIXERLINECONTROLSA* pmxlc,
                                       DWORD fdwControls) {
    if (!FNotices.Known(hmxobj))
        return MMSYSERR_INVALHANDLE;
    // The size of one control record is checked too, as the records are written by index into the
    // caller's array.
    if (!pmxlc || pmxlc->cbStruct != sizeof(MIXERLINECONTROLSA) ||
        pmxlc->cbmxctrl != sizeof(MIXERCONTROLA) || !pmxlc->pamxctrl)
        return MMSYSERR_INVALPARAM;
    if (FState != stReady)
        return MMSYSERR_NODRIVER;
    const DWORD query = fdwControls & MIXER_GETLINECONTROLSF_QUERYMASK;
    if (query == MIXER_GETLINECONTROLSF_ONEBYID) {
        const TLine* line = nullptr;
        const TDeviceControl* control = FindControl(pmxlc->dwControlID, &line);
        if (!control)
            return MIXERR_INVALCONTROL;
        // A query by control id need not know the line, so the line is written back for the
        // caller.
        pmxlc->dwLineID = line->Id;
        FillControl(*control, pmxlc->pamxctrl[0]);
        return MMSYSERR_NOERROR;
    }
    if (query != MIXER_GETLINECONTROLSF_ONEBYTYPE && query != MIXER_GETLINECONTROLSF_ALL)
        return MMSYSERR_INVALFLAG;
    const TLine* line = FindLine(pmxlc->dwLineID);
    if (!line)
        return MIXERR_INVALLINE;
    const std::vector<TDeviceControl>& controls = line->Definition->Controls;
    if (query == MIXER_GETLINECONTROLSF_ONEBYTYPE) {
        // If several controls of the line have the type, the first in the layout's order is given.
        for (const TDeviceControl& control : controls)
            if (control.Type == pmxlc->dwControlType) {
                FillControl(control, pmxlc->pamxctrl[0]);
                return MMSYSERR_NOERROR;
            }
        return MIXERR_INVALCONTROL;
    }
    // The count must match exactly, since the loop below writes one record for each control into
    // the caller's array. It is the number that FillLine reports in cControls.
    if (pmxlc->cControls != controls.size())
        return MMSYSERR_INVALPARAM;
    for (std::size_t i = 0; i < controls.size(); ++i)
        FillControl(controls[i], pmxlc->pamxctrl[i]);
    return MMSYSERR_NOERROR;
}

// The checks shared by reading and writing; `query` is the one kind of request the caller handles.
// Only after MMSYSERR_NOERROR do `control` and `line` both point to something, and they point into
// the present layout.
MMRESULT TMixerDevice::CheckDetails(HMIXEROBJ hmxobj, const MIXERCONTROLDETAILS* pmxcd,
                                    DWORD fdwDetails, DWORD query, const TDeviceControl*& control,
                                    const TLine*& line) const {
    if (!FNotices.Known(hmxobj))
        return MMSYSERR_INVALHANDLE;
    if ((fdwDetails & MIXER_CONTROLDETAILSF_QUERYMASK) != query)
        return MMSYSERR_NOTSUPPORTED;
    if (!pmxcd || pmxcd->cbStruct != sizeof(MIXERCONTROLDETAILS) || !pmxcd->paDetails ||
        pmxcd->cbDetails != sizeof(MIXERCONTROLDETAILS_UNSIGNED))
        return MMSYSERR_INVALPARAM;
    if (FState != stReady)
        return MMSYSERR_NODRIVER;
    control = FindControl(pmxcd->dwControlID, &line);
    if (!control)
        return MIXERR_INVALCONTROL;
    // One value for all channels, or one for each channel of the line as presented.
    if (pmxcd->cChannels != 1 &&
        (control->Uniform || pmxcd->cChannels != PresentedChannels(line->Definition->Channels)))
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

MMRESULT TMixerDevice::GetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                                         DWORD fdwDetails) {
    const TDeviceControl* control = nullptr;
    const TLine* line = nullptr;
    if (const MMRESULT result =
            CheckDetails(hmxobj, pmxcd, fdwDetails, MIXER_GETCONTROLDETAILSF_VALUE, control, line))
        return result;
    // MMSYSERR_NOERROR is zero, so any other result ends the call here before the caller's record
    // is touched.
    if (const MMRESULT result = FBackend.Read(control->Id, FChannels))
        return result;
    // What a client has read is remembered, so a later report from the backend with the same
    // values is not passed on by Changed.
    FSeen[control->Id] = FChannels;
    auto* out = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails);
    // A single value serves every channel asked for, and a control that gave no values reads as 0.
    if (control->Uniform || FChannels.size() <= 1) {
        const DWORD value = FChannels.empty() ? 0 : FChannels[0];
        for (DWORD c = 0; c < pmxcd->cChannels; ++c)
            out[c].dwValue = value;
        return MMSYSERR_NOERROR;
    }
    const TChannelPair pair = ReadPair(line->Definition->Channels, FChannels);
    // A caller that asks for one value gets the louder side: 30000 on the left and 20000 on the
    // right read as 30000.
    if (pmxcd->cChannels == 1) {
        out[0].dwValue = std::max(pair.Left, pair.Right);
    } else {
        out[0].dwValue = pair.Left;
        out[1].dwValue = pair.Right;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT TMixerDevice::SetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                                         DWORD fdwDetails) {
    const TDeviceControl* control = nullptr;
    const TLine* line = nullptr;
    if (const MMRESULT result =
            CheckDetails(hmxobj, pmxcd, fdwDetails, MIXER_SETCONTROLDETAILSF_VALUE, control, line))
        return result;
    const auto* in = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails);
    // All values are checked before the device is touched, so a bad one leaves everything as it
    // was. The comparison is signed: 0xFFFFFFFF counts as -1 and is refused where the minimum is
    // 0.
    for (DWORD c = 0; c < pmxcd->cChannels; ++c)
        if (static_cast<LONG>(in[c].dwValue) < control->Min ||
            static_cast<LONG>(in[c].dwValue) > control->Max)
            return MIXERR_INVALVALUE;
    const std::size_t channels = control->Uniform ? 1 : line->Definition->Channels.size();
    // One value goes to every channel alike and sets aside any balance between them, so the
    // present values need not be read. The max gives a line without channels one value to write.
    if (pmxcd->cChannels == 1 || channels <= 1) {
        FChannels.assign(std::max<std::size_t>(channels, 1), in[0].dwValue);
    } else {
        if (const MMRESULT result = FBackend.Read(control->Id, FChannels))
            return result;
        // Every channel's relation to the others, as last seen above silence, survives a turn
        // down to nothing and back: the silent channels take that shape again first.
        std::vector<DWORD>& shape = FShapes[control->Id];
        // With the front at 40000 and the rear at 20000, a turn down to 0 leaves only zeros to
        // scale. Turning up to 30000 on both sides then starts from the remembered values and
        // gives 30000 in front and 15000 at the rear. The sizes must agree for the shape to be
        // used.
        if (std::any_of(FChannels.begin(), FChannels.end(), [](DWORD v) { return v > 0; }))
            shape = FChannels;
        else if (shape.size() == FChannels.size())
            FChannels = shape;
        WritePair(line->Definition->Channels, FChannels, {in[0].dwValue, in[1].dwValue});
    }
    // The id is copied because `control` points into the backend's layout, and nothing after the
    // write should depend on that.
    const DWORD id = control->Id;
    // A failed write returns before FSeen is updated and before any notification, so clients are
    // not told of a change.
    if (const MMRESULT result = FBackend.Write(id, FChannels))
        return result;
    // What the device holds now, which a dB step may round: its echo, if any, changes nothing.
    if (FBackend.Read(id, FChannels) == MMSYSERR_NOERROR)
        FSeen[id] = FChannels;
    else
        FSeen.erase(id);
    // Every handle is owed a notification of each write, whether or not the device echoes it;
    // the echo, if any, then changes nothing.
    FNotices.Notify(id);
    return MMSYSERR_NOERROR;
}

} // namespace winmm
