// The sound server driver: a context on the application's loop, the sink kept as the server last
// reported it (reads answer from it at once), change events turned into notifications of the
// controls whose values changed, and a lost server or sink reported once and reconnected with a
// growing delay.
#include "platform/winmm/pulse/PulseCard.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ostream>
#include <pulse/error.h>
#include <pulse/volume.h>

namespace winmm {
namespace {

constexpr DWORD Full = 65535;
constexpr unsigned FirstRetry = 500;
constexpr unsigned LastRetry = 16000;
constexpr int ConnectTimeout = 2000;

TPulseCard& Card(void* userdata) {
    return *static_cast<TPulseCard*>(userdata);
}

// Operations answer through their callbacks; the handle itself is not kept.
bool Sent(pa_operation* operation) {
    if (!operation)
        return false;
    pa_operation_unref(operation);
    return true;
}

} // namespace

DWORD MixerFromPulseVolume(pa_volume_t volume) {
    const double share = std::min<double>(volume, PA_VOLUME_NORM) / PA_VOLUME_NORM;
    return static_cast<DWORD>(std::lround(share * Full));
}

pa_volume_t PulseVolumeFromMixer(DWORD value) {
    return static_cast<pa_volume_t>(
        std::lround(double(std::min(value, Full)) * PA_VOLUME_NORM / Full));
}

TPulseCard::TPulseCard(ui::IApplication& application, std::string sink, std::ostream& warnings)
    : FApplication(application), FChosen(std::move(sink)), FWarnings(warnings), FLoop(application),
      FNotices(application) {}

TPulseCard::~TPulseCard() {
    Release();
}

void TPulseCard::Detach() {
    if (!FContext)
        return;
    pa_context_set_state_callback(FContext, nullptr, nullptr);
    pa_context_set_subscribe_callback(FContext, nullptr, nullptr);
}

void TPulseCard::Release() {
    if (!FContext)
        return;
    // No callback may reach this card once the context is let go.
    Detach();
    pa_context_disconnect(FContext);
    pa_context_unref(FContext);
    FContext = nullptr;
}

void TPulseCard::Start() {
    Release();
    FState = stConnecting;
    FWrites = 0;
    FQuerying = FDirty = false;
    FContext = pa_context_new(FLoop.Api(), "Kestrelwave");
    if (!FContext) {
        Failed(PA_ERR_INTERNAL);
        return;
    }
    pa_context_set_state_callback(FContext, &OnState, this);
    // A server that is not running is not started for us: the user chose not to run one.
    if (pa_context_connect(FContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        Failed(pa_context_errno(FContext));
}

void TPulseCard::WaitWhileConnecting(int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (FState == stConnecting) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            Failed(PA_ERR_TIMEOUT);
            return;
        }
        FLoop.Iterate(static_cast<int>(left.count()));
    }
}

bool TPulseCard::Connect(int milliseconds) {
    // After a loss the retry timer makes the attempts, on its own schedule.
    if (FState == stFailed && FWasReady)
        return false;
    if (FState != stReady && FState != stConnecting)
        Start();
    WaitWhileConnecting(milliseconds);
    return FState == stReady;
}

void TPulseCard::OnState(pa_context* context, void* userdata) {
    TPulseCard& card = Card(userdata);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        pa_context_set_subscribe_callback(context, &OnEvent, &card);
        Sent(pa_context_subscribe(context,
                                  static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK |
                                                                      PA_SUBSCRIPTION_MASK_SERVER),
                                  nullptr, nullptr));
        card.LoadSink();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        card.Failed(pa_context_errno(context));
        break;
    default:
        break;
    }
}

void TPulseCard::LoadSink() {
    if (!FChosen.empty()) {
        if (!Sent(pa_context_get_sink_info_by_name(FContext, FChosen.c_str(), &OnSinkLoaded, this)))
            Failed(pa_context_errno(FContext));
        return;
    }
    if (!Sent(pa_context_get_server_info(FContext, &OnServerInfo, this)))
        Failed(pa_context_errno(FContext));
}

void TPulseCard::OnServerInfo(pa_context* context, const pa_server_info* info, void* userdata) {
    TPulseCard& card = Card(userdata);
    const char* name = info && info->default_sink_name ? info->default_sink_name : "";
    if (!*name) {
        card.Failed(PA_ERR_NOENTITY);
        return;
    }
    // A change of the default to the sink in use changes nothing.
    if (card.FState == stReady && card.FSink.Index != PA_INVALID_INDEX && card.FSink.Name == name)
        return;
    if (!Sent(pa_context_get_sink_info_by_name(context, name, &OnSinkLoaded, &card)))
        card.Failed(pa_context_errno(context));
}

void TPulseCard::OnSinkLoaded(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    TPulseCard& card = Card(userdata);
    if (eol < 0) {
        card.Failed(PA_ERR_NOENTITY);
        return;
    }
    if (info)
        card.Take(*info);
}

void TPulseCard::Take(const pa_sink_info& info) {
    const bool switched = FState == stReady || FWasReady;
    FSink.Index = info.index;
    FSink.Name = info.name ? info.name : "";
    FSink.Description = info.description && *info.description ? info.description : FSink.Name;
    FSink.Volume = info.volume;
    FSink.Mute = info.mute != 0;
    FState = stReady;
    FWasReady = false;
    if (FRetry)
        FRetry->SetEnabled(false);
    // Another sink, or the same after a loss: anything may differ from what was shown.
    if (switched) {
        FNotices.Notify(pcVolume);
        FNotices.Notify(pcMute);
    }
}

void TPulseCard::OnEvent(pa_context* context, pa_subscription_event_type_t type,
                         std::uint32_t index, void* userdata) {
    TPulseCard& card = Card(userdata);
    const unsigned facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const unsigned kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (card.FState != stReady)
        return;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER && card.FChosen.empty()) {
        if (!Sent(pa_context_get_server_info(context, &OnServerInfo, &card)))
            card.Failed(pa_context_errno(context));
        return;
    }
    if (facility != PA_SUBSCRIPTION_EVENT_SINK || index != card.FSink.Index)
        return;
    if (kind == PA_SUBSCRIPTION_EVENT_CHANGE) {
        card.Refresh();
    } else if (kind == PA_SUBSCRIPTION_EVENT_REMOVE) {
        card.FSink.Index = PA_INVALID_INDEX;
        // The server names a new default, which a server event brings; a chosen sink is lost.
        if (!card.FChosen.empty())
            card.Failed(PA_ERR_NOENTITY);
    }
}

void TPulseCard::Refresh() {
    // One question at a time, and none while own writes are under way: an answer to it would
    // show a value older than the one written. A change meanwhile asks again afterwards.
    if (FQuerying || FWrites > 0) {
        FDirty = true;
        return;
    }
    FDirty = false;
    FQuerying =
        Sent(pa_context_get_sink_info_by_index(FContext, FSink.Index, &OnSinkRefreshed, this));
}

void TPulseCard::OnSinkRefreshed(pa_context*, const pa_sink_info* info, int, void* userdata) {
    TPulseCard& card = Card(userdata);
    if (info) {
        if (card.FWrites > 0)
            card.FDirty = true;
        else if (info->index == card.FSink.Index)
            card.Apply(*info);
        return;
    }
    card.FQuerying = false;
    if (card.FDirty)
        card.Refresh();
}

void TPulseCard::Apply(const pa_sink_info& info) {
    // The server reports a sink for any change of it: only controls whose values changed
    // are notified.
    bool volumeChanged = info.volume.channels != FSink.Volume.channels;
    for (unsigned c = 0; !volumeChanged && c < info.volume.channels; ++c)
        volumeChanged = MixerFromPulseVolume(info.volume.values[c]) !=
                        MixerFromPulseVolume(FSink.Volume.values[c]);
    const bool muteChanged = (info.mute != 0) != FSink.Mute;
    FSink.Volume = info.volume;
    FSink.Mute = info.mute != 0;
    if (volumeChanged)
        FNotices.Notify(pcVolume);
    if (muteChanged)
        FNotices.Notify(pcMute);
}

void TPulseCard::OnWritten(pa_context*, int success, void* userdata) {
    Card(userdata).Written(success != 0);
}

void TPulseCard::Written(bool success) {
    FWrites = std::max(FWrites - 1, 0);
    // A refused write leaves the sink as it was: the next answer shows what it is.
    if (!success)
        FDirty = true;
    if (FWrites == 0 && FDirty && FState == stReady)
        Refresh();
}

void TPulseCard::Failed(int error) {
    // A connection that fails at once says so twice: through its state and its result.
    if (FState == stFailed)
        return;
    FError = error;
    const bool wasReady = FState == stReady;
    FState = stFailed;
    FSink.Index = PA_INVALID_INDEX;
    Detach();
    if (wasReady)
        Lose();
    else if (FWasReady && FRetry) {
        FRetry->SetInterval(std::min(FRetry->Interval() * 2, LastRetry));
        FRetry->SetEnabled(true);
    }
}

void TPulseCard::Lose() {
    // One notification, so the applet learns of the loss once: its read of the control fails.
    FNotices.Notify(pcVolume);
    FWasReady = true;
    if (!FRetry) {
        FRetry = FApplication.CreateTimer();
        FRetry->OnTimer = [this] {
            TryReconnect();
        };
    }
    FRetry->SetInterval(FirstRetry);
    FRetry->SetEnabled(true);
}

void TPulseCard::TryReconnect() {
    // The attempt runs on the loop; its failure sets the next, longer delay.
    FRetry->SetEnabled(false);
    Start();
}

unsigned TPulseCard::RetryDelay() const {
    return FRetry && FRetry->Enabled() ? FRetry->Interval() : 0;
}

std::vector<TPulseSinkName> TPulseCard::Sinks(int milliseconds) {
    std::vector<TPulseSinkName> sinks;
    if (!Connect(milliseconds))
        return sinks;
    struct TListing {
        std::vector<TPulseSinkName>& Sinks;
        bool Done = false;
    } listing{sinks};
    const auto add = [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
        auto& listing = *static_cast<TListing*>(userdata);
        if (eol != 0)
            listing.Done = true;
        else if (info && info->name)
            listing.Sinks.push_back(
                {info->name, info->description ? info->description : info->name});
    };
    pa_operation* operation = pa_context_get_sink_info_list(FContext, add, &listing);
    if (!operation)
        return sinks;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!listing.Done && FState == stReady && std::chrono::steady_clock::now() < deadline)
        FLoop.Iterate(50);
    // An answer that comes later must not reach the listing, which is gone by then.
    pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return sinks;
}

UINT TPulseCard::WaveOutGetNumDevs() {
    if (Connect(ConnectTimeout))
        return 1;
    if (FChosen.empty())
        FWarnings << "kestrelwave: the sound server cannot be reached: " << pa_strerror(FError)
                  << std::endl;
    else
        FWarnings << "kestrelwave: the sound server's sink \"" << FChosen
                  << "\" cannot be opened: " << pa_strerror(FError) << std::endl;
    return 0;
}

MMRESULT TPulseCard::Open(HMIXER* phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD_PTR,
                          DWORD fdwOpen) {
    ui::HWND window = nullptr;
    if (const MMRESULT result = CheckOpen(phmx, uMxId, dwCallback, fdwOpen, window))
        return result;
    if (!Connect(ConnectTimeout))
        return MMSYSERR_NODRIVER;
    *phmx = FNotices.Open(window);
    return MMSYSERR_NOERROR;
}

MMRESULT TPulseCard::Close(HMIXER hmx) {
    if (!FNotices.Close(hmx))
        return MMSYSERR_INVALHANDLE;
    if (FNotices.Empty()) {
        Release();
        FState = stIdle;
        FWasReady = false;
        FRetry.reset();
    }
    return MMSYSERR_NOERROR;
}

MMRESULT TPulseCard::GetDevCaps(UINT_PTR uMxId, MIXERCAPSA* pmxcaps, UINT cbmxcaps) {
    if (uMxId != 0 && !FNotices.Known(reinterpret_cast<HMIXEROBJ>(uMxId)))
        return MMSYSERR_BADDEVICEID;
    return FillCaps(pmxcaps, cbmxcaps, FSink.Description);
}

MMRESULT TPulseCard::GetLineInfo(HMIXEROBJ hmxobj, MIXERLINEA* pmxl, DWORD fdwInfo) {
    if (!FNotices.Known(hmxobj))
        return MMSYSERR_INVALHANDLE;
    if (!pmxl || pmxl->cbStruct != sizeof(MIXERLINEA))
        return MMSYSERR_INVALPARAM;
    if (FState != stReady)
        return MMSYSERR_NODRIVER;
    bool source = false;
    if (const MMRESULT result = QueriedLine(*pmxl, fdwInfo, source))
        return result;
    FillLine(*pmxl, source, source ? 2 : std::max<DWORD>(FSink.Volume.channels, 1), source ? 0 : 2,
             FSink.Description);
    return MMSYSERR_NOERROR;
}

MMRESULT TPulseCard::GetLineControls(HMIXEROBJ hmxobj, MIXERLINECONTROLSA* pmxlc,
                                     DWORD fdwControls) {
    if (!FNotices.Known(hmxobj))
        return MMSYSERR_INVALHANDLE;
    if (!ControlQueryFits(pmxlc))
        return MMSYSERR_INVALPARAM;
    if (FState != stReady)
        return MMSYSERR_NODRIVER;
    if ((fdwControls & MIXER_GETLINECONTROLSF_QUERYMASK) != MIXER_GETLINECONTROLSF_ONEBYTYPE)
        return MMSYSERR_NOTSUPPORTED;
    if (pmxlc->dwLineID != SpeakersLine && pmxlc->dwLineID != SynthesizerLine)
        return MIXERR_INVALLINE;
    const bool volume = pmxlc->dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME;
    if (pmxlc->dwLineID == SynthesizerLine ||
        (!volume && pmxlc->dwControlType != MIXERCONTROL_CONTROLTYPE_MUTE))
        return MIXERR_INVALCONTROL;
    MIXERCONTROLA& record = pmxlc->pamxctrl[0];
    std::memset(&record, 0, sizeof(record));
    record.cbStruct = sizeof(MIXERCONTROLA);
    record.dwControlID = volume ? pcVolume : pcMute;
    record.dwControlType = pmxlc->dwControlType;
    record.fdwControl = volume ? 0 : MIXERCONTROL_CONTROLF_UNIFORM;
    const char* name = volume ? "Volume" : "Mute";
    std::strncpy(record.szShortName, name, MIXER_SHORT_NAME_CHARS - 1);
    std::strncpy(record.szName, name, MIXER_LONG_NAME_CHARS - 1);
    record.Bounds.lMinimum = 0;
    record.Bounds.lMaximum = volume ? Full : 1;
    record.Metrics.cSteps = static_cast<DWORD>(record.Bounds.lMaximum);
    return MMSYSERR_NOERROR;
}

MMRESULT TPulseCard::CheckDetails(HMIXEROBJ hmxobj, const MIXERCONTROLDETAILS* pmxcd) const {
    if (!FNotices.Known(hmxobj))
        return MMSYSERR_INVALHANDLE;
    if (!DetailsFit(pmxcd))
        return MMSYSERR_INVALPARAM;
    if (FState != stReady)
        return MMSYSERR_NODRIVER;
    if (pmxcd->dwControlID != pcVolume && pmxcd->dwControlID != pcMute)
        return MIXERR_INVALCONTROL;
    return MMSYSERR_NOERROR;
}

MMRESULT TPulseCard::GetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd, DWORD) {
    if (const MMRESULT result = CheckDetails(hmxobj, pmxcd))
        return result;
    auto* values = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails);
    const unsigned channels = std::max<unsigned>(FSink.Volume.channels, 1);
    for (DWORD c = 0; c < pmxcd->cChannels; ++c)
        values[c].dwValue =
            pmxcd->dwControlID == pcMute
                ? (FSink.Mute ? 1 : 0)
                : MixerFromPulseVolume(FSink.Volume.values[std::min<unsigned>(c, channels - 1)]);
    return MMSYSERR_NOERROR;
}

MMRESULT TPulseCard::SetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd, DWORD) {
    if (const MMRESULT result = CheckDetails(hmxobj, pmxcd))
        return result;
    const auto* values = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails);
    const bool mute = pmxcd->dwControlID == pcMute;
    const DWORD max = mute ? 1 : Full;
    for (DWORD c = 0; c < pmxcd->cChannels; ++c)
        if (values[c].dwValue > max)
            return MIXERR_INVALVALUE;
    bool sent = false;
    if (mute) {
        sent = Sent(pa_context_set_sink_mute_by_index(FContext, FSink.Index, values[0].dwValue != 0,
                                                      &OnWritten, this));
        if (sent)
            FSink.Mute = values[0].dwValue != 0;
    } else {
        pa_cvolume volume = FSink.Volume;
        const bool equal = std::all_of(values, values + pmxcd->cChannels, [&](const auto& v) {
            return v.dwValue == values[0].dwValue;
        });
        if (pmxcd->cChannels == 1 || equal)
            pa_cvolume_set(&volume, volume.channels, PulseVolumeFromMixer(values[0].dwValue));
        else
            for (DWORD c = 0; c < std::min<DWORD>(pmxcd->cChannels, volume.channels); ++c)
                volume.values[c] = PulseVolumeFromMixer(values[c].dwValue);
        sent = Sent(
            pa_context_set_sink_volume_by_index(FContext, FSink.Index, &volume, &OnWritten, this));
        if (sent)
            FSink.Volume = volume;
    }
    if (!sent)
        return MMSYSERR_ERROR;
    ++FWrites;
    // The server does not echo a write that changes nothing, and every handle is owed a
    // notification of each write; the echo of one that does is then no change.
    FNotices.Notify(pmxcd->dwControlID);
    return MMSYSERR_NOERROR;
}

} // namespace winmm
