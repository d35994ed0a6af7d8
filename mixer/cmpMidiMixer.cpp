// The mixer component: opening and discovery, transfers between cache and device, notifications.
#include "mixer/cmpMidiMixer.h"
#include "platform/Translate.h"

#include <cstring>
#include <utility>
#include <vector>

#include "mixer/MMError.h"

namespace {

// Room of the transfer buffers; a line with more channels gets a buffer of its own size.
constexpr DWORD ReadBufferValues = 16;
constexpr DWORD WriteBufferValues = 1025;

// Room for `count` values: the fixed buffer, or one of its own size for a wider line.
template <std::size_t N>
MIXERCONTROLDETAILS_UNSIGNED* Room(std::array<MIXERCONTROLDETAILS_UNSIGNED, N>& buffer,
                                   std::vector<MIXERCONTROLDETAILS_UNSIGNED>& wide, DWORD count) {
    // With N = 16, a count of 16 still uses the fixed buffer and 17 sizes the vector. The pointer
    // belongs to the caller's buffer or vector, so both must outlive its use.
    if (count <= N)
        return buffer.data();
    wide.resize(count);
    return wide.data();
}

// A discovery call whose result is not examined: a failure leaves its record as it was, zeroed,
// so discovery finds no line there and says so in its own words.
void Unexamined(MMRESULT) {}

// A close whose result is not examined: the handle is given up either way, and a close runs
// from a destructor or on the way out of a failure, where nothing more can be done.
void CloseRegardless(HMIXER mixer) {
    static_cast<void>(mixerClose(mixer));
}

} // namespace

// The message window exists before any device is opened, because mixerOpen needs it as the
// callback target. Its handler captures this, which holds as the component cannot be copied.
TMidiMixer::TMidiMixer(ui::IApplication& application)
    : FApplication(application),
      FWindow(application.AllocateHWnd([this](ui::TMessage& message) { WndProc(message); })) {}

// The flag keeps both event handlers from being called during teardown. The device is closed in
// the body, before the members go, so the driver is cut off while FWindow still exists.
TMidiMixer::~TMidiMixer() {
    FDestroying = true;
    CloseMixer();
}

void TMidiMixer::Loaded() {
    FLoading = false;
    if (FActive) {
        // SetActive returns at once when the value is unchanged, so the stored true is cleared
        // first to make it open the device.
        FActive = false;
        SetActive(true);
    }
}

void TMidiMixer::SetActive(bool value) {
    if (value == FActive)
        return;
    if (FLoading) {
        FActive = value;
        return;
    }
    if (value)
        OpenMixer();
    else
        CloseMixer();
}

void TMidiMixer::SetMidiDeviceID(int value) {
    if (value == FMidiDeviceID)
        return;
    // Remembered before CloseMixer clears FActive. While loading, the SetActive below only stores
    // the flag again; otherwise it opens the new device, and a failure there leaves the new ID
    // with the component inactive.
    const bool wasActive = FActive;
    CloseMixer();
    FMidiDeviceID = value;
    SetActive(wasActive);
}

std::string TMidiMixer::ProductName() const {
    // A name that fills the whole field may have no terminator, so the length is capped at
    // MAXPNAMELEN.
    return std::string(FCaps.szPname, strnlen(FCaps.szPname, MAXPNAMELEN));
}

void TMidiMixer::OpenMixer() {
    HMIXER mixer = nullptr;
    const DWORD_PTR callback = reinterpret_cast<DWORD_PTR>(FWindow.get());
    const DWORD_PTR instance = reinterpret_cast<DWORD_PTR>(this);
    // Without an object flag the second argument is a mixer device number; with
    // MIXER_OBJECTF_MIDIOUT it is a MIDI output device whose mixer is looked up. The cast turns -1
    // into the all-ones value that stands for the MIDI mapper.
    MMRESULT result = FMidiDeviceID == -2
                          ? mixerOpen(&mixer, 0, callback, instance, CALLBACK_WINDOW)
                          : mixerOpen(&mixer, static_cast<UINT>(FMidiDeviceID), callback, instance,
                                      CALLBACK_WINDOW | MIXER_OBJECTF_MIDIOUT);
    if (result != MMSYSERR_NOERROR)
        throw EMMError(static_cast<std::int32_t>(result), "mixerOpen");
    FMixer = mixer;
    // A device whose discovery fails is closed again, so no driver keeps calling back.
    try {
        const auto object = reinterpret_cast<HMIXEROBJ>(FMixer);
        // Comes first because the search below needs cDestinations, and the error texts need the
        // product name.
        Unexamined(mixerGetDevCapsA(reinterpret_cast<UINT_PTR>(FMixer), &FCaps, sizeof(FCaps)));

        bool speakersFound = false;
        for (DWORD i = 0; i < FCaps.cDestinations && !speakersFound; ++i) {
            // Cleared on every round, so a failed query leaves component type 0, which is not the
            // speakers type, instead of the previous line's data.
            FDestinationLine = {};
            FDestinationLine.cbStruct = sizeof(MIXERLINEA);
            FDestinationLine.dwDestination = i;
            FDestinationLine.dwSource = 0;
            Unexamined(
                mixerGetLineInfoA(object, &FDestinationLine, MIXER_GETLINEINFOF_DESTINATION));
            // The loop stops on the match, so FDestinationLine keeps describing the speakers line;
            // the control searches and SlotChannels depend on that.
            speakersFound =
                FDestinationLine.dwComponentType == MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
        }
        if (!speakersFound)
            throw Exception(
                TrArg(Tr("Errors", "Can't find audio output mixer line for %1"), {ProductName()}));

        // A control the line lacks only sets its FFound entry to false. Any other failure throws
        // and ends the opening through the catch below.
        FFound[mcMasterVolume] =
            FindControl(FDestinationLine, MIXERCONTROL_CONTROLTYPE_VOLUME, mcMasterVolume);
        FFound[mcMasterMute] =
            FindControl(FDestinationLine, MIXERCONTROL_CONTROLTYPE_MUTE, mcMasterMute);
        FFound[mcTreble] = FindControl(FDestinationLine, MIXERCONTROL_CONTROLTYPE_TREBLE, mcTreble);
        FFound[mcBass] = FindControl(FDestinationLine, MIXERCONTROL_CONTROLTYPE_BASS, mcBass);
        for (TMixerControlType slot : {mcMasterVolume, mcMasterMute, mcTreble, mcBass})
            ReadControl(slot, FDestinationLine.cChannels);

        bool synthesizerFound = false;
        // Source numbers count within one destination, so the search needs the speakers line found
        // above and runs up to its cConnections.
        for (DWORD j = 0; j < FDestinationLine.cConnections && !synthesizerFound; ++j) {
            FSourceLine = {};
            FSourceLine.cbStruct = sizeof(MIXERLINEA);
            FSourceLine.dwDestination = FDestinationLine.dwDestination;
            FSourceLine.dwSource = j;
            Unexamined(mixerGetLineInfoA(object, &FSourceLine, MIXER_GETLINEINFOF_SOURCE));
            synthesizerFound =
                FSourceLine.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER;
        }
        if (!synthesizerFound)
            throw Exception(
                TrArg(Tr("Errors", "Can't find MIDI output source line for %1"), {ProductName()}));

        FFound[mcMidiVolume] =
            FindControl(FSourceLine, MIXERCONTROL_CONTROLTYPE_VOLUME, mcMidiVolume);
        FFound[mcMidiMute] = FindControl(FSourceLine, MIXERCONTROL_CONTROLTYPE_MUTE, mcMidiMute);
        ReadControl(mcMidiVolume, FSourceLine.cChannels);
        ReadControl(mcMidiMute, FSourceLine.cChannels);
    } catch (...) {
        CloseRegardless(FMixer);
        FMixer = nullptr;
        throw;
    }
    // Set only after discovery and the first reads succeed. SetActive calls in here with FActive
    // false, so a throw leaves the component inactive.
    FActive = true;
}

void TMidiMixer::CloseMixer() {
    // FActive alone does not prove an open device: it starts out true and may be merely stored
    // during loading, so the handle is tested too.
    if (FActive && FMixer) {
        CloseRegardless(FMixer);
        FMixer = nullptr;
    }
    FActive = false;
}

// Asks for the one control of the given type on the line and has its record written straight into
// FControls[slot]. The return value goes to FFound, which tells whether that record describes a
// control of the open device.
bool TMidiMixer::FindControl(const MIXERLINEA& line, DWORD controlType, TMixerControlType slot) {
    MIXERLINECONTROLSA request{};
    request.cbStruct = sizeof(MIXERLINECONTROLSA);
    request.dwLineID = line.dwLineID;
    request.dwControlType = controlType;
    request.cControls = line.cControls;
    request.cbmxctrl = sizeof(MIXERCONTROLA);
    request.pamxctrl = &FControls[slot];
    const MMRESULT result = mixerGetLineControlsA(reinterpret_cast<HMIXEROBJ>(FMixer), &request,
                                                  MIXER_GETLINECONTROLSF_ONEBYTYPE);
    if (result == MMSYSERR_NOERROR)
        return true;
    // These two codes mean the line has no such control, which is an ordinary answer here and not
    // a failure.
    if (result == MIXERR_INVALLINE || result == MIXERR_INVALCONTROL)
        return false;
    throw EMMError(static_cast<std::int32_t>(result), "mixerGetLineControls");
}

DWORD TMidiMixer::SlotChannels(TMixerControlType slot) const {
    const bool onSource = slot == mcMidiVolume || slot == mcMidiMute;
    return onSource ? FSourceLine.cChannels : FDestinationLine.cChannels;
}

DWORD TMidiMixer::TransferChannels(TMixerControlType slot, DWORD channels) const {
    // A uniform control takes one value for all channels: on a stereo line it transfers 1 value,
    // any other control 2.
    return (FControls[slot].fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : channels;
}

// Only describes the transfer: paDetails points at the caller's buffer, which must hold at least
// `transfer` values and live until the mixer call returns.
MIXERCONTROLDETAILS TMidiMixer::Details(TMixerControlType slot, DWORD transfer,
                                        MIXERCONTROLDETAILS_UNSIGNED* values) const {
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof(MIXERCONTROLDETAILS);
    details.dwControlID = FControls[slot].dwControlID;
    details.cChannels = transfer;
    details.cMultipleItems = FControls[slot].cMultipleItems;
    details.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
    details.paDetails = values;
    return details;
}

void TMidiMixer::ReadControl(TMixerControlType slot, DWORD channels) {
    if (!FFound[slot]) {
        // Zeroing also drops values cached from a device opened earlier.
        FValues[slot] = {0, 0};
        return;
    }
    const DWORD transfer = TransferChannels(slot, channels);
    std::array<MIXERCONTROLDETAILS_UNSIGNED, ReadBufferValues> buffer{};
    std::vector<MIXERCONTROLDETAILS_UNSIGNED> wide;
    MIXERCONTROLDETAILS_UNSIGNED* values = Room(buffer, wide, transfer);
    MIXERCONTROLDETAILS details = Details(slot, transfer, values);
    const MMRESULT result = mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(FMixer), &details,
                                                    MIXER_GETCONTROLDETAILSF_VALUE);
    if (result != MMSYSERR_NOERROR)
        throw EMMError(static_cast<std::int32_t>(result), "mixerGetControlDetails");
    FValues[slot][0] = static_cast<std::int32_t>(values[0].dwValue);
    // A single value stands for both channels: 40000 read with transfer 1 is cached as {40000,
    // 40000}. Of a line with more than two channels, the first two are cached.
    FValues[slot][1] =
        static_cast<std::int32_t>(transfer == 1 ? values[0].dwValue : values[1].dwValue);
}

// Sends the cached pair, so callers update FValues first. FFound is not checked here, unlike in
// ReadControl: the slot must have a control.
void TMidiMixer::WriteControl(TMixerControlType slot, DWORD channels) {
    const DWORD transfer = TransferChannels(slot, channels);
    std::array<MIXERCONTROLDETAILS_UNSIGNED, WriteBufferValues> buffer{};
    std::vector<MIXERCONTROLDETAILS_UNSIGNED> wide;
    MIXERCONTROLDETAILS_UNSIGNED* values = Room(buffer, wide, transfer);
    values[0].dwValue = static_cast<DWORD>(FValues[slot][0]);
    // Has room even when transfer is 1, since Room then returns the fixed buffer; the device is
    // told of one channel and gets only the first value.
    values[1].dwValue = static_cast<DWORD>(FValues[slot][1]);
    MIXERCONTROLDETAILS details = Details(slot, transfer, values);
    const MMRESULT result = mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(FMixer), &details,
                                                   MIXER_SETCONTROLDETAILSF_VALUE);
    if (result != MMSYSERR_NOERROR)
        throw EMMError(static_cast<std::int32_t>(result), "mixerSetControlDetails");
}

void TMidiMixer::SetControlValue(TMixerControlType slot, int channel, std::int32_t value) {
    // Channels are 0 and 1; at() throws std::out_of_range for others.
    std::int32_t& cached = FValues[slot].at(channel);
    if (cached == value)
        return;
    cached = value;
    // The whole slot goes out, the other channel from the cache: with {100, 200} cached, setting
    // channel 1 to 150 sends 100 and 150.
    WriteControl(slot, SlotChannels(slot));
}

void TMidiMixer::SetStereoValue(TMixerControlType slot, TStereoValue value) {
    // Both channels change in one transfer, so no mix of an old and a new value reaches the device
    // in between.
    FValues[slot] = {value.Left, value.Right};
    WriteControl(slot, SlotChannels(slot));
}

// Receives the driver's messages. Standard exceptions from reads and from the event handlers stop
// here and go to the application, so they do not escape into message dispatch.
void TMidiMixer::WndProc(ui::TMessage& message) {
    try {
        if (message.Msg == MM_MIXM_CONTROL_CHANGE)
            ControlChanged(static_cast<DWORD>(message.LParam));
        else if (message.Msg == MM_MIXM_LINE_CHANGE && OnLineChange && !FDestroying)
            OnLineChange(*this);
    } catch (const std::exception& error) {
        // Kept so that ControlChanged can withdraw exactly this error later.
        FReported = error.what();
        FApplication.HandleException(error);
    }
}

void TMidiMixer::ControlChanged(DWORD controlId) {
    // Slots without a control hold no identifier of the device, so they never match.
    for (int i = 0; i < MixerControlCount; ++i) {
        const auto slot = static_cast<TMixerControlType>(i);
        if (!FFound[slot] || FControls[slot].dwControlID != controlId)
            continue;
        // Read before the event, so a handler calling GetControlValue sees the new value. If the
        // read throws, neither the withdrawal nor the event happens.
        ReadControl(slot, SlotChannels(slot));
        if (!FReported.empty())
            FApplication.WithdrawError(std::exchange(FReported, {}));
        if (OnControlChange && !FDestroying)
            OnControlChange(*this, slot);
        return;
    }
}
