// The sound server backend: a context on the application's loop, the sink kept as the server
// last reported it (reads answer from it at once), change events turned into the controls whose
// values changed, a switch of the default sink or of the sink's channels reported as a new
// layout, and a lost server or sink reported once.
#include "platform/winmm/pulse/PulseCard.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <pulse/error.h>
#include <pulse/volume.h>

namespace winmm {
namespace {

// The top of the mixer's volume range, which stands for PA_VOLUME_NORM, the server's 100 percent.
constexpr DWORD Full = 65535;

TPulseBackend& Backend(void* userdata) {
    return *static_cast<TPulseBackend*>(userdata);
}

// Operations answer through their callbacks; the handle itself is not kept.
bool Sent(pa_operation* operation) {
    // A null operation means the request was not sent, and the context's errno holds the reason.
    // Giving up the reference below does not cancel a request that was sent.
    if (!operation)
        return false;
    pa_operation_unref(operation);
    return true;
}

} // namespace

// Amplification above PA_VOLUME_NORM is cut to full, so 150 percent reads as 65535. Half of the
// norm gives 32767.5, which rounds to 32768.
DWORD MixerFromPulseVolume(pa_volume_t volume) {
    const double share = std::min<double>(volume, PA_VOLUME_NORM) / PA_VOLUME_NORM;
    return static_cast<DWORD>(std::lround(share * Full));
}

// A mixer value survives the way there and back: 32768 becomes 32769 of 65536, which
// MixerFromPulseVolume turns into 32768 again. Without the rounding in both directions, a written
// value could come back one lower.
pa_volume_t PulseVolumeFromMixer(DWORD value) {
    return static_cast<pa_volume_t>(
        std::lround(double(std::min(value, Full)) * PA_VOLUME_NORM / Full));
}

TChannelPosition PositionOfPulseChannel(pa_channel_position_t position) {
    switch (position) {
    case PA_CHANNEL_POSITION_MONO:
        return TChannelPosition::Mono;
    case PA_CHANNEL_POSITION_FRONT_LEFT:
        return TChannelPosition::FrontLeft;
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
        return TChannelPosition::FrontRight;
    case PA_CHANNEL_POSITION_FRONT_CENTER:
        return TChannelPosition::FrontCenter;
    case PA_CHANNEL_POSITION_LFE:
        return TChannelPosition::Lfe;
    case PA_CHANNEL_POSITION_REAR_LEFT:
        return TChannelPosition::RearLeft;
    case PA_CHANNEL_POSITION_REAR_RIGHT:
        return TChannelPosition::RearRight;
    case PA_CHANNEL_POSITION_REAR_CENTER:
        return TChannelPosition::RearCenter;
    case PA_CHANNEL_POSITION_SIDE_LEFT:
        return TChannelPosition::SideLeft;
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
        return TChannelPosition::SideRight;
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
        return TChannelPosition::FrontLeftOfCenter;
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
        return TChannelPosition::FrontRightOfCenter;
    // Front and rear top channels fold into one position, so two channels of a sink may report the
    // same place.
    case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
    case PA_CHANNEL_POSITION_TOP_REAR_LEFT:
        return TChannelPosition::TopLeft;
    case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_TOP_REAR_RIGHT:
        return TChannelPosition::TopRight;
    case PA_CHANNEL_POSITION_TOP_CENTER:
    case PA_CHANNEL_POSITION_TOP_FRONT_CENTER:
    case PA_CHANNEL_POSITION_TOP_REAR_CENTER:
        return TChannelPosition::TopCenter;
    default:
        return TChannelPosition::Aux;
    }
}

// Counts the descriptions first, then writes the captions in the order of the sinks, so a
// caption's index is its sink's index. Two sinks described "Speakers" become "Speakers (a)" and
// "Speakers (b)" by their names; a unique description stays as it is.
std::vector<std::string> SinkCaptions(const std::vector<TPulseSinkName>& sinks) {
    std::map<std::string, int> uses;
    for (const TPulseSinkName& sink : sinks)
        ++uses[sink.Description];
    std::vector<std::string> captions;
    for (const TPulseSinkName& sink : sinks)
        captions.push_back(uses[sink.Description] > 1 ? sink.Description + " (" + sink.Name + ")"
                                                      : sink.Description);
    return captions;
}

// An empty sink name means following the server's default sink; any other name ties the backend to
// that sink, and losing it loses the device.
TPulseBackend::TPulseBackend(ui::IApplication& application, std::string sink)
    : FChosen(std::move(sink)), FLoop(application) {}

TPulseBackend::~TPulseBackend() {
    Release();
}

void TPulseBackend::Drop() {
    if (!FContext)
        return;
    // The callbacks go first, because disconnecting changes the context's state and would
    // otherwise call OnState in the middle of the drop.
    pa_context_set_state_callback(FContext, nullptr, nullptr);
    pa_context_set_subscribe_callback(FContext, nullptr, nullptr);
    // Disconnecting cancels every operation in flight, so no answer of this context comes.
    pa_context_disconnect(FContext);
    // The context is set aside, not released, because Drop can run inside one of its own
    // callbacks, as when OnState calls Failed. Release gives up the reference later.
    FDropped.push_back(FContext);
    FContext = nullptr;
}

void TPulseBackend::Release() {
    Drop();
    for (pa_context* context : FDropped)
        pa_context_unref(context);
    FDropped.clear();
}

void TPulseBackend::Start() {
    Release();
    // Set before connecting: on a retry the state may still be stFailed, in which Failed ignores
    // errors, and a connection refused at once would go unnoticed.
    FState = stConnecting;
    // The answers that would have counted these down were cancelled with the old context, so the
    // bookkeeping starts from zero.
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

// Runs the loop until a callback moves the state on, through Take or Failed, or until the time is
// up. The remaining time is cut to whole milliseconds, so with 0.6 ms left the wait already counts
// as timed out.
void TPulseBackend::WaitWhileConnecting(int milliseconds) {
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

// Starts a new attempt from idle or failed and otherwise joins the one under way. A waiting open
// tells its outcome through the result alone; without waiting time the answer is Pending, and
// FAnnounce makes Take or Failed report the outcome as an event.
TBackendOpen TPulseBackend::Open(int milliseconds) {
    if (FState != stReady && FState != stConnecting)
        Start();
    if (FState == stConnecting && milliseconds > 0) {
        FAnnounce = false;
        WaitWhileConnecting(milliseconds);
    }
    if (FState == stConnecting) {
        FAnnounce = true;
        return TBackendOpen::Pending;
    }
    return FState == stReady ? TBackendOpen::Ready : TBackendOpen::Failed;
}

// Ends without a Lost event, since the caller asked for it, and forgets the sink and any level
// still waiting for one.
void TPulseBackend::Close() {
    Release();
    FState = stIdle;
    FAnnounce = false;
    FSink = {};
    FWaiting = {};
}

std::string TPulseBackend::Unavailable() const {
    if (FChosen.empty())
        return std::string("the sound server cannot be reached: ") + pa_strerror(FError);
    return "the sound server's sink \"" + FChosen + "\" cannot be opened: " + pa_strerror(FError);
}

void TPulseBackend::OnState(pa_context* context, void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    if (!backend.Current(context))
        return;
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        // The subscription is requested before the sink is read, so a change made after that
        // reading already raises an event.
        pa_context_set_subscribe_callback(context, &OnEvent, &backend);
        Sent(pa_context_subscribe(context,
                                  static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK |
                                                                      PA_SUBSCRIPTION_MASK_SERVER),
                                  nullptr, nullptr));
        backend.LoadSink();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        backend.Failed(pa_context_errno(context));
        break;
    default:
        break;
    }
}

// A chosen sink is asked for by name directly. For the default there are two steps: OnServerInfo
// learns its name and then asks for that sink. Both ways end in OnSinkLoaded.
void TPulseBackend::LoadSink() {
    if (!FChosen.empty()) {
        if (!Sent(pa_context_get_sink_info_by_name(FContext, FChosen.c_str(), &OnSinkLoaded, this)))
            Failed(pa_context_errno(FContext));
        return;
    }
    if (!Sent(pa_context_get_server_info(FContext, &OnServerInfo, this)))
        Failed(pa_context_errno(FContext));
}

void TPulseBackend::OnServerInfo(pa_context* context, const pa_server_info* info, void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    if (!backend.Current(context))
        return;
    const char* name = info && info->default_sink_name ? info->default_sink_name : "";
    if (!*name) {
        // While the followed sink is replaced the server may name none for a moment.
        if (backend.FState != stReady)
            backend.Failed(PA_ERR_NOENTITY);
        return;
    }
    // A change of the default to the sink in use changes nothing.
    if (backend.FState == stReady && backend.FSink.Index != PA_INVALID_INDEX &&
        backend.FSink.Name == name)
        return;
    // Reached on the first load, for a new default, and when the followed sink was removed and
    // returned under the same name: its removal cleared the index, so the name check above does
    // not hold it back.
    if (!Sent(pa_context_get_sink_info_by_name(context, name, &OnSinkLoaded, &backend)))
        backend.Failed(pa_context_errno(context));
}

// The library calls this with the sink, then once more with a positive eol and no sink, which is
// ignored here; a negative eol means the request failed.
void TPulseBackend::OnSinkLoaded(pa_context* context, const pa_sink_info* info, int eol,
                                 void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    if (!backend.Current(context))
        return;
    if (eol < 0) {
        // The default named a moment ago may be gone already; the next server event names
        // the one after it.
        if (backend.FState != stReady || !backend.FChosen.empty())
            backend.Failed(PA_ERR_NOENTITY);
        return;
    }
    if (info)
        backend.Take(*info);
}

void TPulseBackend::MakeLayout() {
    TDeviceLine speakers{MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Master", {}, {}, {}};
    for (unsigned c = 0; c < FSink.Map.channels; ++c)
        speakers.Channels.push_back(PositionOfPulseChannel(FSink.Map.map[c]));
    // A line keeps at least one channel, matching Read, which returns at least one volume value.
    if (speakers.Channels.empty())
        speakers.Channels.push_back(TChannelPosition::Mono);
    speakers.Controls = {{pcVolume, MIXERCONTROL_CONTROLTYPE_VOLUME, false, 0, Full, "Volume"},
                         {pcMute, MIXERCONTROL_CONTROLTYPE_MUTE, true, 0, 1, "Mute"}};
    // The synthesizer has no controls of its own, and its channel pair stays the same whatever
    // channels the sink has.
    speakers.Sources.push_back({MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                                "Synth",
                                {TChannelPosition::FrontLeft, TChannelPosition::FrontRight},
                                {},
                                {}});
    FLayout = {};
    FLayout.ProductName = FSink.Description;
    FLayout.Destinations.push_back(std::move(speakers));
}

void TPulseBackend::Take(const pa_sink_info& info) {
    // Must be read before FState is set below: being ready already means that this sink replaces
    // another.
    const bool switched = FState == stReady;
    FSink.Index = info.index;
    FSink.Name = info.name ? info.name : "";
    // The strings belong to the library and last only for the callback, so they are copied; a sink
    // without a description goes by its name.
    FSink.Description = info.description && *info.description ? info.description : FSink.Name;
    FSink.Map = info.channel_map;
    FSink.Volume = info.volume;
    FSink.Mute = info.mute != 0;
    // The state, the layout and the waiting levels are settled before Reshaped, so a listener that
    // reads back from within the event finds the new sink complete.
    FState = stReady;
    MakeLayout();
    SendWaiting();
    // Another sink, or the end of an open that was answered Pending: it is read again whole.
    const bool reshaped = switched || FAnnounce;
    FAnnounce = false;
    if (reshaped && Events)
        Events->Reshaped();
}

void TPulseBackend::SendWaiting() {
    // The level chosen while no sink was there goes to the new one, with its own balance.
    if (FWaiting.Volume) {
        // Scaling sets the loudest channel to the given level and keeps the proportions: a sink at
        // 40000 and 20000 with a waiting level of 30000 ends at 30000 and 15000.
        pa_cvolume_scale(&FSink.Volume, FWaiting.Loudest);
        if (Sent(pa_context_set_sink_volume_by_index(FContext, FSink.Index, &FSink.Volume,
                                                     &OnWritten, this)))
            ++FWrites;
    }
    if (FWaiting.Mute) {
        FSink.Mute = FWaiting.Muted;
        if (Sent(pa_context_set_sink_mute_by_index(FContext, FSink.Index, FSink.Mute, &OnWritten,
                                                   this)))
            ++FWrites;
    }
    // Cleared whether or not the requests were sent, so an old level is not applied to a later
    // sink.
    FWaiting = {};
}

void TPulseBackend::OnEvent(pa_context* context, pa_subscription_event_type_t type,
                            std::uint32_t index, void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    // The type packs two numbers: the facility says what the event is about, the kind whether it
    // is new, changed or removed.
    const unsigned facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const unsigned kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (!backend.Current(context) || backend.FState != stReady)
        return;
    // Server events matter only while following the default, where they may announce another sink.
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER && backend.FChosen.empty()) {
        if (!Sent(pa_context_get_server_info(context, &OnServerInfo, &backend)))
            backend.Failed(pa_context_errno(context));
        return;
    }
    if (facility != PA_SUBSCRIPTION_EVENT_SINK || index != backend.FSink.Index)
        return;
    if (kind == PA_SUBSCRIPTION_EVENT_CHANGE) {
        backend.Refresh();
    } else if (kind == PA_SUBSCRIPTION_EVENT_REMOVE) {
        // The state stays ready without a sink: Read goes on answering from the last values, and
        // Write keeps its level in FWaiting until Take brings the next sink.
        backend.FSink.Index = PA_INVALID_INDEX;
        // The server names a new default, which a server event brings; a chosen sink is lost.
        if (!backend.FChosen.empty())
            backend.Failed(PA_ERR_NOENTITY);
    }
}

void TPulseBackend::Refresh() {
    // One question at a time, and none while own writes are under way: an answer to it would
    // show a value older than the one written. A change meanwhile asks again afterwards.
    if (FQuerying || FWrites > 0) {
        FDirty = true;
        return;
    }
    // Cleared before asking, so that a change arriving during the question marks it again. Three
    // changes during one question thus lead to a single further question.
    FDirty = false;
    FQuerying =
        Sent(pa_context_get_sink_info_by_index(FContext, FSink.Index, &OnSinkRefreshed, this));
}

// Called with the sink and then without it, or just without it on an error; the call without a
// sink is the one that ends the question.
void TPulseBackend::OnSinkRefreshed(pa_context* context, const pa_sink_info* info, int,
                                    void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    if (!backend.Current(context))
        return;
    if (info) {
        // A write sent after the question may not show in this answer, so the answer is discarded
        // and Written asks again once the writes are done.
        if (backend.FWrites > 0)
            backend.FDirty = true;
        else if (info->index == backend.FSink.Index)
            backend.Apply(*info);
        return;
    }
    backend.FQuerying = false;
    // If writes are still under way, Refresh only marks FDirty again and leaves the question to
    // Written.
    if (backend.FDirty)
        backend.Refresh();
}

void TPulseBackend::Apply(const pa_sink_info& info) {
    // Other channels: the device is read again whole.
    if (!pa_channel_map_equal(&info.channel_map, &FSink.Map)) {
        // Map, volume and mute are replaced together, before the layout is rebuilt from the map
        // and the listener is told to read everything again.
        FSink.Map = info.channel_map;
        FSink.Volume = info.volume;
        FSink.Mute = info.mute != 0;
        MakeLayout();
        if (Events)
            Events->Reshaped();
        return;
    }
    // The server reports a sink for any change of it: only controls whose values changed
    // are reported.
    bool volumeChanged = false;
    // Compared in mixer units, so a change that Read would not show raises no event: 65536 and
    // 70000 on the server both read as 65535.
    for (unsigned c = 0; !volumeChanged && c < info.volume.channels; ++c)
        volumeChanged = MixerFromPulseVolume(info.volume.values[c]) !=
                        MixerFromPulseVolume(FSink.Volume.values[c]);
    const bool muteChanged = (info.mute != 0) != FSink.Mute;
    // Stored before the events go out, so a listener that reads from within Changed gets the new
    // values.
    FSink.Volume = info.volume;
    FSink.Mute = info.mute != 0;
    if (volumeChanged && Events)
        Events->Changed(pcVolume);
    if (muteChanged && Events)
        Events->Changed(pcMute);
}

void TPulseBackend::OnWritten(pa_context* context, int success, void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    if (backend.Current(context))
        backend.Written(success != 0);
}

void TPulseBackend::Written(bool success) {
    // Each answer settles one write sent by Write or SendWaiting; the count does not fall below
    // zero.
    FWrites = std::max(FWrites - 1, 0);
    // A refused write leaves the sink as it was: the next answer shows what it is.
    if (!success)
        FDirty = true;
    // Only the last outstanding answer asks again: with two writes under way and a change seen
    // meanwhile, the first answer leaves the count at 1 and the second starts the refresh.
    if (FWrites == 0 && FDirty && FState == stReady && FSink.Index != PA_INVALID_INDEX)
        Refresh();
}

void TPulseBackend::Failed(int error) {
    // A connection that fails at once says so twice: through its state and its result.
    if (FState == stFailed)
        return;
    FError = error;
    // Read before the state changes, since it decides below whether anyone must be told: Lost goes
    // out only if the device was ready or an open was answered Pending.
    const bool wasReady = FState == stReady;
    FState = stFailed;
    FSink.Index = PA_INVALID_INDEX;
    // Drop and not Release, because this often runs inside a callback of the very context being
    // given up.
    Drop();
    const bool lost = wasReady || FAnnounce;
    FAnnounce = false;
    if (lost && Events)
        Events->Lost();
}

// Answers from the kept sink without asking the server, so it does not block. Mute is a single
// value, volume one value per channel of the sink.
MMRESULT TPulseBackend::Read(DWORD controlId, std::vector<DWORD>& values) {
    if (FState != stReady)
        return MMSYSERR_NODRIVER;
    if (controlId == pcMute) {
        values.assign(1, FSink.Mute ? 1 : 0);
        return MMSYSERR_NOERROR;
    }
    values.resize(std::max<unsigned>(FSink.Volume.channels, 1));
    for (unsigned c = 0; c < FSink.Volume.channels; ++c)
        values[c] = MixerFromPulseVolume(FSink.Volume.values[c]);
    return MMSYSERR_NOERROR;
}

// Sends the change and at once treats it as done, so a Read right after shows it. If the server
// refuses, Written asks for the real values. Success therefore means sent, not applied.
MMRESULT TPulseBackend::Write(DWORD controlId, const std::vector<DWORD>& values) {
    if (FState != stReady || values.empty())
        return MMSYSERR_NODRIVER;
    const bool mute = controlId == pcMute;
    if (FSink.Index == PA_INVALID_INDEX) {
        // The followed default sink went; the server names the next one in a moment.
        if (mute) {
            FWaiting.Mute = true;
            FWaiting.Muted = values[0] != 0;
        } else {
            FWaiting.Volume = true;
            // Only the loudest level is kept, since the next sink may have other channels;
            // SendWaiting fits it to that sink's balance.
            FWaiting.Loudest =
                PulseVolumeFromMixer(*std::max_element(values.begin(), values.end()));
        }
        return MMSYSERR_NOERROR;
    }
    bool sent = false;
    if (mute) {
        sent = Sent(pa_context_set_sink_mute_by_index(FContext, FSink.Index, values[0] != 0,
                                                      &OnWritten, this));
        if (sent)
            FSink.Mute = values[0] != 0;
    } else {
        // Changed in a copy, so that FSink keeps its values when the count does not match or the
        // request cannot be sent.
        pa_cvolume volume = FSink.Volume;
        // One value applies to all channels; otherwise there must be exactly one per channel, so
        // two values for a six-channel sink are refused.
        if (values.size() == 1)
            pa_cvolume_set(&volume, volume.channels, PulseVolumeFromMixer(values[0]));
        else if (values.size() != volume.channels)
            return MMSYSERR_INVALPARAM;
        else
            for (unsigned c = 0; c < volume.channels; ++c)
                volume.values[c] = PulseVolumeFromMixer(values[c]);
        sent = Sent(
            pa_context_set_sink_volume_by_index(FContext, FSink.Index, &volume, &OnWritten, this));
        if (sent)
            FSink.Volume = volume;
    }
    if (!sent)
        return MMSYSERR_ERROR;
    // Counted only once sent, since a request that was not sent brings no answer to count it down
    // again.
    ++FWrites;
    return MMSYSERR_NOERROR;
}

// Opens the backend if needed and waits for the list. Opening and listing may each take the given
// time, so a call can last about twice as long. A failed open gives an empty list, and a timeout
// gives the sinks received so far.
std::vector<TPulseSinkName> TPulseBackend::Sinks(int milliseconds) {
    std::vector<TPulseSinkName> sinks;
    if (Open(milliseconds) != TBackendOpen::Ready)
        return sinks;
    struct TListing {
        std::vector<TPulseSinkName>& Sinks;
        bool Done = false;
    } listing{sinks};
    // The lambda captures nothing, as a C callback requires, and reaches the listing through
    // userdata. A nonzero eol ends the wait for both the end of the list and an error.
    const auto add = [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
        auto& listing = *static_cast<TListing*>(userdata);
        if (eol != 0)
            listing.Done = true;
        else if (info && info->name)
            listing.Sinks.push_back({info->name, info->description && *info->description
                                                     ? info->description
                                                     : info->name});
    };
    // The handle is kept here, unlike in Sent, because a late listing has to be cancelled.
    pa_operation* operation = pa_context_get_sink_info_list(FContext, add, &listing);
    if (!operation)
        return sinks;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Turns of at most 50 ms let the deadline be checked in time; a connection lost meanwhile ends
    // the wait through FState.
    while (!listing.Done && FState == stReady && std::chrono::steady_clock::now() < deadline)
        FLoop.Iterate(50);
    // An answer that comes later must not reach the listing, which is gone by then.
    if (FContext)
        pa_operation_cancel(operation);
    // Given up in either case: when the context was dropped during the wait, its disconnection
    // already cancelled the operation, but this reference remains.
    pa_operation_unref(operation);
    return sinks;
}

} // namespace winmm
