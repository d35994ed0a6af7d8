// The sound server backend: a context on the application's loop, the controlled sink, source
// or stream kept as the server last reported it (reads answer from it at once), change events
// turned into the controls that may have changed, a switch of the default or of the object's
// channels reported as a new layout, a lost server or object reported once, a stream that ends
// reported as ended; and the server's sinks, sources and streams listed from the same events.
#include "platform/winmm/pulse/PulseCard.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <pulse/error.h>
#include <pulse/proplist.h>
#include <pulse/volume.h>
#include <type_traits>

namespace winmm {
namespace {

// Top of the mixer's scale. Control values run from 0 to this, and FTop is the server volume that
// stands at the top.
constexpr DWORD Full = 65535;
// Bounds in percent of the server's normal volume. The lower one keeps FTop above zero, and
// MixerFromPulseVolume divides by it.
constexpr int LowestLimit = 10, HighestLimit = 150;

// Requests pass the backend itself as userdata, so it has to outlive the callbacks of its context.
// The destructor sees to that through Release.
TPulseBackend& Backend(void* userdata) {
    return *static_cast<TPulseBackend*>(userdata);
}

// Operations answer through their callbacks; the handle itself is not kept.
bool Sent(pa_operation* operation) {
    // Null means the request was not sent. Callers that care read the reason from pa_context_errno
    // while the context is still held.
    if (!operation)
        return false;
    // This gives up our reference alone; the request goes on and still reaches its callback.
    pa_operation_unref(operation);
    return true;
}

// Building a std::string from a null pointer is undefined, and the server's optional strings may
// be null.
std::string Text(const char* text) {
    return text ? text : "";
}

// Copies everything out, because libpulse keeps the info structure valid only while the callback
// runs.
TPulseObject ObjectOf(const pa_sink_info& info) {
    return {info.index,       Text(info.name), Text(info.description),
            info.channel_map, info.volume,     info.mute != 0};
}

TPulseObject ObjectOf(const pa_source_info& info) {
    TPulseObject object{info.index,       Text(info.name), Text(info.description),
                        info.channel_map, info.volume,     info.mute != 0};
    // A monitor is the recording side of a sink. The mark lets Listed keep it out of the inputs.
    object.Monitor = info.monitor_of_sink != PA_INVALID_INDEX;
    return object;
}

// The index in decimal serves as the stream's name: stream 42 is named "42", its choice is
// "pulse-stream:42", and LoadTarget turns the digits back into the index.
TPulseObject ObjectOf(const pa_sink_input_info& info) {
    // A stream is known by the application that plays it.
    std::string application = Text(pa_proplist_gets(info.proplist, PA_PROP_APPLICATION_NAME));
    TPulseObject object{info.index,
                        std::to_string(info.index),
                        application.empty() ? Text(info.name) : application,
                        info.channel_map,
                        info.volume,
                        info.mute != 0};
    // An index, not a name; MakeTargets looks it up among the listed sinks to tell where the
    // stream plays.
    object.Sink = info.sink;
    return object;
}

// The prefix of a target's choice by its kind.
std::string ChoiceOf(TTargetKind kind, const std::string& name) {
    // StreamOf and SinkNameOf find an object by building its choice here again and comparing whole
    // strings, so a prefix changed here stays consistent with them.
    switch (kind) {
    case TTargetKind::Output:
        return "pulse:" + name;
    case TTargetKind::Input:
        return "pulse-input:" + name;
    case TTargetKind::Stream:
        return "pulse-stream:" + name;
    }
    return name;
}

} // namespace

// The server's calls for one kind of object: its events' facility, loading it by name (none for
// streams) or index, asking for it again, and setting its volume and mute.
struct TPulseBackend::TCalls {
    unsigned Facility;
    // Null for streams, so a caller has to take ByIndex for them, as LoadTarget does.
    pa_operation* (*ByName)(pa_context*, const char*, void*);
    // ByName and ByIndex answer through OnLoaded, which adopts the object anew with Take.
    pa_operation* (*ByIndex)(pa_context*, std::uint32_t, void*);
    // Asks the same question as ByIndex but answers through OnRefreshed, which updates the values
    // of the object already held.
    pa_operation* (*Again)(pa_context*, std::uint32_t, void*);
    // Both setters answer through OnWritten. A request counted in FWrites needs that answer to be
    // counted off again.
    pa_operation* (*SetVolume)(pa_context*, std::uint32_t, const pa_cvolume*, void*);
    pa_operation* (*SetMute)(pa_context*, std::uint32_t, bool, void*);

    static const TCalls& For(TTargetKind kind);
};

const TPulseBackend::TCalls& TPulseBackend::TCalls::For(TTargetKind kind) {
    // The tables are static, so the reference each backend keeps in FCalls stays valid. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    static const TCalls sinks{
        PA_SUBSCRIPTION_EVENT_SINK,
        [](pa_context* c, const char* name, void* b) {
            return pa_context_get_sink_info_by_name(c, name, &OnLoaded<pa_sink_info>, b);
        },
        [](pa_context* c, std::uint32_t index, void* b) {
            return pa_context_get_sink_info_by_index(c, index, &OnLoaded<pa_sink_info>, b);
        },
        [](pa_context* c, std::uint32_t index, void* b) {
            return pa_context_get_sink_info_by_index(c, index, &OnRefreshed<pa_sink_info>, b);
        },
        [](pa_context* c, std::uint32_t index, const pa_cvolume* volume, void* b) {
            return pa_context_set_sink_volume_by_index(c, index, volume, &OnWritten, b);
        },
        [](pa_context* c, std::uint32_t index, bool mute, void* b) {
            return pa_context_set_sink_mute_by_index(c, index, mute, &OnWritten, b);
        }};
    static const TCalls sources{
        PA_SUBSCRIPTION_EVENT_SOURCE,
        [](pa_context* c, const char* name, void* b) {
            return pa_context_get_source_info_by_name(c, name, &OnLoaded<pa_source_info>, b);
        },
        [](pa_context* c, std::uint32_t index, void* b) {
            return pa_context_get_source_info_by_index(c, index, &OnLoaded<pa_source_info>, b);
        },
        [](pa_context* c, std::uint32_t index, void* b) {
            return pa_context_get_source_info_by_index(c, index, &OnRefreshed<pa_source_info>, b);
        },
        [](pa_context* c, std::uint32_t index, const pa_cvolume* volume, void* b) {
            return pa_context_set_source_volume_by_index(c, index, volume, &OnWritten, b);
        },
        [](pa_context* c, std::uint32_t index, bool mute, void* b) {
            return pa_context_set_source_mute_by_index(c, index, mute, &OnWritten, b);
        }};
    // The server looks up a playing stream by index alone, hence the null ByName.
    static const TCalls streams{
        PA_SUBSCRIPTION_EVENT_SINK_INPUT,
        nullptr,
        [](pa_context* c, std::uint32_t index, void* b) {
            return pa_context_get_sink_input_info(c, index, &OnLoaded<pa_sink_input_info>, b);
        },
        [](pa_context* c, std::uint32_t index, void* b) {
            return pa_context_get_sink_input_info(c, index, &OnRefreshed<pa_sink_input_info>, b);
        },
        [](pa_context* c, std::uint32_t index, const pa_cvolume* volume, void* b) {
            return pa_context_set_sink_input_volume(c, index, volume, &OnWritten, b);
        },
        [](pa_context* c, std::uint32_t index, bool mute, void* b) {
            return pa_context_set_sink_input_mute(c, index, mute, &OnWritten, b);
        }};
    switch (kind) {
    case TTargetKind::Input:
        return sources;
    case TTargetKind::Stream:
        return streams;
    case TTargetKind::Output:
        break;
    }
    return sinks;
}

// A volume above `top` shows as full scale. With top 65536, a volume of 32768 is a share of 0.5,
// and 32767.5 rounds to 32768. `top` must not be zero.
DWORD MixerFromPulseVolume(pa_volume_t volume, pa_volume_t top) {
    const double share = std::min<double>(volume, top) / top;
    return static_cast<DWORD>(std::lround(share * Full));
}

// The way back, with values above Full cut to Full. With top 65536, mixer value 32768 becomes
// 32769, which MixerFromPulseVolume reads as 32768 again, so the control does not creep.
pa_volume_t PulseVolumeFromMixer(DWORD value, pa_volume_t top) {
    return static_cast<pa_volume_t>(std::lround(double(std::min(value, Full)) * top / Full));
}

// Not reversible: the front and rear top channels share one position, and unmatched ones become
// Aux. Values are therefore matched to channels by their order, not by position.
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

// Counts first and writes afterwards, so that the first of several equal descriptions gets its
// name too: two objects "USB Audio" named a and b become "USB Audio (a)" and "USB Audio (b)". The
// result has the order of `objects`, which MakeTargets relies on.
std::vector<std::string> Captions(const std::vector<TPulseObject>& objects) {
    std::map<std::string, int> uses;
    for (const TPulseObject& object : objects)
        ++uses[object.Description];
    std::vector<std::string> captions;
    for (const TPulseObject& object : objects)
        captions.push_back(uses[object.Description] > 1
                               ? object.Description + " (" + object.Name + ")"
                               : object.Description);
    return captions;
}

// For an output or input, an empty name means following the server's default, which ServerInfo
// then looks up.
std::unique_ptr<TMixerDevice> PulseCard(ui::IApplication& application, TTargetKind kind,
                                        std::string name, IWarnings& warnings) {
    return std::make_unique<TMixerDevice>(
        &application, std::make_unique<TPulseBackend>(application, kind, std::move(name)),
        warnings);
}

// The kind, and with it the table of calls, is fixed for the backend's life. The top is the normal
// volume until TakeLimit finds another.
TPulseBackend::TPulseBackend(ui::IApplication& application, TTargetKind kind, std::string name)
    : FKind(kind), FCalls(TCalls::For(kind)), FChosen(std::move(name)), FLoop(application),
      FTop(PA_VOLUME_NORM) {}

TPulseBackend::~TPulseBackend() {
    Release();
}

// Cuts the current context off without freeing it. Failed calls this, often from inside a callback
// of that very context, so the last reference waits in FDropped until Release.
void TPulseBackend::Drop() {
    if (!FContext)
        return;
    // Cleared before disconnecting, since the disconnect itself changes the state and would come
    // back through OnState as another failure.
    pa_context_set_state_callback(FContext, nullptr, nullptr);
    pa_context_set_subscribe_callback(FContext, nullptr, nullptr);
    // Disconnecting cancels every operation in flight, so no answer of this context comes.
    pa_context_disconnect(FContext);
    FDropped.push_back(FContext);
    FContext = nullptr;
}

// Empties the lists but leaves FTargets as it was; whoever wants the change shown calls
// MakeTargets afterwards, as Failed does.
void TPulseBackend::Forget() {
    FSinks.clear();
    FSources.clear();
    FStreams.clear();
    FDefaultSink.clear();
    FDefaultSource.clear();
}

// Drop comes first so that the current context joins the parked ones and is released with them.
// This frees contexts, so it belongs outside their callbacks.
void TPulseBackend::Release() {
    Drop();
    for (pa_context* context : FDropped)
        pa_context_unref(context);
    FDropped.clear();
}

void TPulseBackend::Start() {
    Release();
    // Set before connecting, because the connection can fail within the call and Failed ignores an
    // error when the state is already stFailed.
    FState = stConnecting;
    // Answers of the former context will not come any more. A count or question left over from it
    // would keep Refresh waiting for good.
    FWrites = 0;
    FQuerying = FDirty = false;
    Forget();
    FContext = pa_context_new(FLoop.Api(), "Kestrelwave");
    if (!FContext) {
        Failed(PA_ERR_INTERNAL);
        return;
    }
    // Installed before the connect call so that no change of state is missed.
    pa_context_set_state_callback(FContext, &OnState, this);
    // A server that is not running is not started for us: the user chose not to run one.
    if (pa_context_connect(FContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        Failed(pa_context_errno(FContext));
}

// Runs the loop until a callback moves the state on: Take to ready, or Failed. The steady clock
// keeps a change of the system time from stretching or cutting the wait.
void TPulseBackend::WaitWhileConnecting(int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (FState == stConnecting) {
        // Worked out anew each round, as one iteration may end early. The cast cuts fractions, so
        // less than a millisecond left counts as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            Failed(PA_ERR_TIMEOUT);
            return;
        }
        FLoop.Iterate(static_cast<int>(left.count()));
    }
}

// A ready backend answers at once and one still connecting carries on; otherwise the connection is
// started anew. With 0 milliseconds nothing is waited for, and the outcome follows as an event.
TBackendOpen TPulseBackend::Open(int milliseconds) {
    if (FState != stReady && FState != stConnecting)
        Start();
    if (FState == stConnecting && milliseconds > 0) {
        // The caller gets the outcome as the return value, so Take and Failed must not report it
        // as an event as well.
        FAnnounce = false;
        WaitWhileConnecting(milliseconds);
    }
    if (FState == stConnecting) {
        // From here the outcome is owed as an event: Reshaped from Take or Lost from Failed.
        FAnnounce = true;
        return TBackendOpen::Pending;
    }
    return FState == stReady ? TBackendOpen::Ready : TBackendOpen::Failed;
}

void TPulseBackend::Close() {
    Release();
    FState = stIdle;
    FAnnounce = false;
    FObject = {};
    // A level chosen for an object that went away must not reach whatever a later Open finds.
    FWaiting = {};
}

std::string TPulseBackend::Unavailable() const {
    // Indexed by the number of the kind, so the words must stay in the order of TTargetKind's
    // values.
    static const char* const what[] = {"sink", "source", "stream"};
    if (FChosen.empty())
        return std::string("the sound server cannot be reached: ") + pa_strerror(FError);
    return std::string("the sound server's ") + what[static_cast<int>(FKind)] + " \"" + FChosen +
           "\" cannot be opened: " + pa_strerror(FError);
}

// Like the other callbacks, does nothing for a context that Current refuses. Readiness of the
// connection is not yet readiness of the backend, which waits for Take.
void TPulseBackend::OnState(pa_context* context, void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    if (!backend.Current(context))
        return;
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        // Events are subscribed to before anything is listed, so an object that appears in between
        // is still announced.
        pa_context_set_subscribe_callback(context, &OnEvent, &backend);
        Sent(
            pa_context_subscribe(context,
                                 static_cast<pa_subscription_mask_t>(
                                     PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE |
                                     PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SERVER),
                                 nullptr, nullptr));
        // The lists first, so that the object's answer comes after theirs and the open is
        // whole when it is ready.
        backend.LoadLists();
        backend.LoadTarget();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        backend.Failed(pa_context_errno(context));
        break;
    // The steps on the way to a connection need no action.
    default:
        break;
    }
}

void TPulseBackend::LoadTarget() {
    // The default is named by the server's information, which the lists ask for.
    if (FChosen.empty())
        return;
    bool sent = false;
    if (FKind == TTargetKind::Stream) {
        char* end = nullptr;
        const unsigned long index = std::strtoul(FChosen.c_str(), &end, 10);
        // Refuses trailing characters and numbers outside the range of an index: "42" passes,
        // "42x" stops at the x, and 4294967295 is the invalid index itself.
        if (*end || index >= PA_INVALID_INDEX) {
            Failed(PA_ERR_NOENTITY);
            return;
        }
        sent = Sent(FCalls.ByIndex(FContext, static_cast<std::uint32_t>(index), this));
    } else {
        sent = Sent(FCalls.ByName(FContext, FChosen.c_str(), this));
    }
    if (!sent)
        Failed(pa_context_errno(FContext));
}

// Loads the default that ServerInfo found; OnLoaded then takes it as the new object.
void TPulseBackend::LoadByName(const std::string& name) {
    if (!Sent(FCalls.ByName(FContext, name.c_str(), this)))
        Failed(pa_context_errno(FContext));
}

void TPulseBackend::LoadLists() {
    // The first request that cannot be sent skips the rest, so there is one failure to report. The
    // server's information goes first, so the names of the defaults are known when the lists
    // arrive.
    if (!Sent(pa_context_get_server_info(FContext, &OnServerInfo, this)) ||
        !Sent(pa_context_get_sink_info_list(FContext, &OnListed<pa_sink_info>, this)) ||
        !Sent(pa_context_get_source_info_list(FContext, &OnListed<pa_source_info>, this)) ||
        !Sent(pa_context_get_sink_input_info_list(FContext, &OnListed<pa_sink_input_info>, this)))
        Failed(pa_context_errno(FContext));
}

void TPulseBackend::OnServerInfo(pa_context* context, const pa_server_info* info, void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    if (backend.Current(context))
        backend.ServerInfo(info);
}

// Runs at the start and again on each server event. A null `info` means the question failed and
// leaves both names empty.
void TPulseBackend::ServerInfo(const pa_server_info* info) {
    FDefaultSink = info ? Text(info->default_sink_name) : "";
    FDefaultSource = info ? Text(info->default_source_name) : "";
    // Done before the test for a chosen object, since the defaults are shown whichever object is
    // controlled.
    MakeTargets();
    if (!FChosen.empty())
        return;
    const std::string& name = FKind == TTargetKind::Output ? FDefaultSink : FDefaultSource;
    if (name.empty()) {
        // While the followed object is replaced the server may name none for a moment.
        if (FState != stReady)
            Failed(PA_ERR_NOENTITY);
        return;
    }
    // A change of the default to the object in use changes nothing.
    if (FState == stReady && FObject.Index != PA_INVALID_INDEX && FObject.Name == name)
        return;
    LoadByName(name);
}

// A lookup answers once with the object and once more with a null `info` to end it; a negative
// `eol` means it failed. The plain ending needs nothing.
template <class TInfo>
void TPulseBackend::OnLoaded(pa_context* context, const TInfo* info, int eol, void* userdata) {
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
        backend.Take(ObjectOf(*info));
}

// Rebuilds the layout from FObject. The channels keep the server's order, the same in which Read
// gives and Write takes the values.
void TPulseBackend::MakeLayout() {
    TDeviceLine speakers{MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Master", {}, {}, {}};
    for (unsigned c = 0; c < FObject.Map.channels; ++c)
        speakers.Channels.push_back(PositionOfPulseChannel(FObject.Map.map[c]));
    // A line needs at least one channel; Read likewise gives at least one value.
    if (speakers.Channels.empty())
        speakers.Channels.push_back(TChannelPosition::Mono);
    // The volume has a value for each channel, the mute one for all of them, which is why Read
    // answers a single value for it.
    speakers.Controls = {{pcVolume, MIXERCONTROL_CONTROLTYPE_VOLUME, false, 0, Full, "Volume"},
                         {pcMute, MIXERCONTROL_CONTROLTYPE_MUTE, true, 0, 1, "Mute"}};
    // The synthesizer line has no controls, so the layout offers just the volume and the mute.
    speakers.Sources.push_back({MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                                "Synth",
                                {TChannelPosition::FrontLeft, TChannelPosition::FrontRight},
                                {},
                                {}});
    FLayout = {};
    FLayout.ProductName = FObject.Description;
    FLayout.Destinations.push_back(std::move(speakers));
}

// Makes a loaded object the controlled one, at the first open and after a change of default.
// State, limit and layout are settled before Reshaped, because a listener may read them at once.
void TPulseBackend::Take(const TPulseObject& object) {
    // Noted before the state is set below, which would make every load look like a switch.
    const bool switched = FState == stReady;
    FObject = object;
    if (FObject.Description.empty())
        FObject.Description = FObject.Name;
    FState = stReady;
    // Needs the new object's name, as the limit is asked for by name.
    TakeLimit();
    MakeLayout();
    SendWaiting();
    MakeTargets();
    // Another object, or the end of an open that was answered Pending: it is read again whole.
    const bool reshaped = switched || FAnnounce;
    FAnnounce = false;
    if (reshaped && Events)
        Events->Reshaped();
}

// Sets which server volume counts as full scale. Inputs, streams and outputs without limits keep
// the normal volume, 65536. A limit of 150 gives 98304; a limit of 5 is raised to 10 and gives
// 6554.
void TPulseBackend::TakeLimit() {
    FTop = PA_VOLUME_NORM;
    if (FKind != TTargetKind::Output || !FLimits || FObject.Name.empty())
        return;
    const int limit = std::clamp(FLimits(FObject.Name), LowestLimit, HighestLimit);
    FTop = static_cast<pa_volume_t>(std::lround(double(PA_VOLUME_NORM) * limit / 100));
}

// The server's volume is left alone and only its reading moves: 65536 reads as 65535 under a limit
// of 100, but as 43690 under 150.
void TPulseBackend::SetVolumeLimits(TVolumeLimits limits) {
    FLimits = std::move(limits);
    const pa_volume_t before = FTop;
    TakeLimit();
    // The same volume is another place on the face now.
    if (FTop != before && FState == stReady && Events)
        Events->Changed(pcVolume);
}

// Sends what FObject holds, so the caller changes that first. The count rises only for a request
// that went out, which is how Write tells success from failure.
void TPulseBackend::SendVolume() {
    if (Sent(FCalls.SetVolume(FContext, FObject.Index, &FObject.Volume, this)))
        ++FWrites;
}

void TPulseBackend::SendMute() {
    if (Sent(FCalls.SetMute(FContext, FObject.Index, FObject.Mute, this)))
        ++FWrites;
}

void TPulseBackend::SendWaiting() {
    // The level chosen while no object was there goes to the new one, with its own balance.
    if (FWaiting.Volume) {
        // Scales all channels so that the loudest gets the waiting level: 40000 and 20000 with a
        // waiting 30000 become 30000 and 15000.
        pa_cvolume_scale(&FObject.Volume, FWaiting.Loudest);
        SendVolume();
    }
    if (FWaiting.Mute) {
        FObject.Mute = FWaiting.Muted;
        SendMute();
    }
    // Cleared so that a later change of default does not get the old level again.
    FWaiting = {};
}

// The event packs the kind of object and what happened to it into one number; the masks take them
// apart.
void TPulseBackend::OnEvent(pa_context* context, pa_subscription_event_type_t type,
                            std::uint32_t index, void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    if (backend.Current(context))
        backend.OnEvent(type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK,
                        type & PA_SUBSCRIPTION_EVENT_TYPE_MASK, index);
}

void TPulseBackend::OnEvent(unsigned facility, unsigned kind, std::uint32_t index) {
    // The lists come first for every event. A request failing there drops the context, hence the
    // test of FContext right after.
    ListEvent(facility, kind, index);
    // Indexes count separately for each kind of object, so sink 3 and source 3 are different
    // things and the facility has to match too.
    if (!FContext || FState != stReady || facility != FCalls.Facility || index != FObject.Index)
        return;
    if (kind == PA_SUBSCRIPTION_EVENT_CHANGE) {
        Refresh();
    } else if (kind == PA_SUBSCRIPTION_EVENT_REMOVE) {
        // The state stays ready without an object: Read goes on giving the last values, Write
        // keeps a choice in FWaiting, and LevelPercent gives -1.
        FObject.Index = PA_INVALID_INDEX;
        if (FKind == TTargetKind::Stream) {
            // A stream that ends is over for good: the face goes back to what it had.
            FTargets.Ended = true;
            if (Events)
                Events->TargetsChanged();
        } else if (!FChosen.empty()) {
            // The server names a new default, which a server event brings; a chosen object
            // is lost.
            Failed(PA_ERR_NOENTITY);
        }
    }
}

// Keeps the lists current. A removal is applied at once; news is asked about and arrives through
// OnListed.
void TPulseBackend::ListEvent(unsigned facility, unsigned kind, std::uint32_t index) {
    const bool removed = kind == PA_SUBSCRIPTION_EVENT_REMOVE;
    // Stays true for events that ask nothing, so they are not taken for a failed request.
    bool sent = true;
    switch (facility) {
    case PA_SUBSCRIPTION_EVENT_SERVER:
        sent = Sent(pa_context_get_server_info(FContext, &OnServerInfo, this));
        break;
    case PA_SUBSCRIPTION_EVENT_SINK:
        // A sink reports every change of its volume: only a new one is asked about.
        if (removed && FSinks.erase(index))
            MakeTargets();
        else if (kind == PA_SUBSCRIPTION_EVENT_NEW)
            sent = Sent(
                pa_context_get_sink_info_by_index(FContext, index, &OnListed<pa_sink_info>, this));
        break;
    case PA_SUBSCRIPTION_EVENT_SOURCE:
        // Monitors are never listed, and their changes not asked about.
        if (removed && FSources.erase(index))
            MakeTargets();
        else if (kind == PA_SUBSCRIPTION_EVENT_NEW || FSources.count(index))
            sent = Sent(pa_context_get_source_info_by_index(FContext, index,
                                                            &OnListed<pa_source_info>, this));
        break;
    case PA_SUBSCRIPTION_EVENT_SINK_INPUT:
        if (removed && FStreams.erase(index))
            MakeTargets();
        else if (!removed)
            sent = Sent(pa_context_get_sink_input_info(FContext, index,
                                                       &OnListed<pa_sink_input_info>, this));
        break;
    default:
        break;
    }
    if (!sent)
        Failed(pa_context_errno(FContext));
}

// Serves whole lists and single objects alike: one call for each object, then one with `eol` set.
// The targets are made at that end, once per answer. An error, such as an object gone meanwhile,
// ends the same way.
template <class TInfo>
void TPulseBackend::OnListed(pa_context* context, const TInfo* info, int eol, void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    if (!backend.Current(context))
        return;
    // Picks the list by the type of the info structure, so one template serves all three kinds.
    auto& list = [&]() -> std::map<std::uint32_t, TPulseObject>& {
        if constexpr (std::is_same_v<TInfo, pa_sink_info>)
            return backend.FSinks;
        else if constexpr (std::is_same_v<TInfo, pa_source_info>)
            return backend.FSources;
        else
            return backend.FStreams;
    }();
    if (eol)
        backend.MakeTargets();
    else if (info)
        backend.Listed(list, ObjectOf(*info));
}

void TPulseBackend::Listed(std::map<std::uint32_t, TPulseObject>& list,
                           const TPulseObject& object) {
    if (object.Monitor)
        return;
    // Replaces an entry of the same index, so a repeated answer updates it instead of adding a
    // second.
    TPulseObject& listed = list[object.Index] = object;
    if (listed.Description.empty())
        listed.Description = listed.Name;
}

// Builds the whole state anew from the lists and compares it with the last one. Callers can
// therefore run it after any change, and listeners hear of it only when something differs.
void TPulseBackend::MakeTargets() {
    TTargetState state;
    state.Streams = true;
    state.Ended = FTargets.Ended;
    // While no object is held, the last controlled one stays named.
    state.Controlled = FTargets.Controlled;
    if (FObject.Index != PA_INVALID_INDEX)
        state.Controlled = {FKind, ChoiceOf(FKind, FObject.Name), FObject.Name,
                            FObject.Description};
    // The maps are ordered by index, which gives the targets a steady order. The copy into a
    // vector is what lets captions[i] belong to objects[i].
    const auto add = [&](TTargetKind kind, const std::map<std::uint32_t, TPulseObject>& list) {
        std::vector<TPulseObject> objects;
        for (const auto& [index, object] : list)
            objects.push_back(object);
        const std::vector<std::string> captions = Captions(objects);
        for (std::size_t i = 0; i < objects.size(); ++i)
            state.Targets.push_back({kind, ChoiceOf(kind, objects[i].Name), objects[i].Name,
                                     captions[i], "", objects[i].Mute});
    };
    add(TTargetKind::Output, FSinks);
    add(TTargetKind::Input, FSources);
    // Streams are told apart by their order among the streams of one application.
    std::map<std::string, int> seen;
    for (const auto& [index, stream] : FStreams) {
        // Two streams of "Player" become "Player" and "Player (2)". The number is for display and
        // moves up when an earlier stream ends; the choice holds the index and does not change.
        const int n = ++seen[stream.Description];
        // The sink may not be listed, and the stream then shows no output.
        const auto sink = FSinks.find(stream.Sink);
        state.Targets.push_back(
            {TTargetKind::Stream, ChoiceOf(TTargetKind::Stream, stream.Name), stream.Name,
             n > 1 ? stream.Description + " (" + std::to_string(n) + ")" : stream.Description,
             sink == FSinks.end() ? "" : ChoiceOf(TTargetKind::Output, sink->second.Name),
             stream.Mute});
    }
    for (const auto& [index, sink] : FSinks)
        if (sink.Name == FDefaultSink)
            state.DefaultOutput = ChoiceOf(TTargetKind::Output, sink.Name);
    // The server names its defaults, so they are matched by name. A default that is not listed,
    // such as a monitor, leaves DefaultInput empty, and SetInputMute then does nothing.
    for (const auto& [index, source] : FSources)
        if (source.Name == FDefaultSource) {
            state.DefaultInput = ChoiceOf(TTargetKind::Input, source.Name);
            state.InputMuted = source.Mute;
        }
    if (state == FTargets)
        return;
    // Stored before the event, so that a listener asking for the targets gets the new ones.
    FTargets = std::move(state);
    if (Events)
        Events->TargetsChanged();
}

// The pointer leads into FStreams and lasts until that entry is erased or the lists are cleared.
// Null means no listed stream has this choice.
const TPulseObject* TPulseBackend::StreamOf(const std::string& choice) const {
    for (const auto& [index, stream] : FStreams)
        if (ChoiceOf(TTargetKind::Stream, stream.Name) == choice)
            return &stream;
    return nullptr;
}

// Empty when no listed sink has this choice; callers take that as nothing to do.
std::string TPulseBackend::SinkNameOf(const std::string& choice) const {
    for (const auto& [index, sink] : FSinks)
        if (ChoiceOf(TTargetKind::Output, sink.Name) == choice)
            return sink.Name;
    return {};
}

// Sent without a callback and not counted in FWrites. The result shows when the server reports the
// stream's change and ListEvent asks about it.
void TPulseBackend::SetStreamMute(const std::string& stream, bool mute) {
    if (const TPulseObject* found = FContext ? StreamOf(stream) : nullptr)
        Sent(pa_context_set_sink_input_mute(FContext, found->Index, mute, nullptr, nullptr));
}

void TPulseBackend::MoveStream(const std::string& stream, const std::string& output) {
    const TPulseObject* found = FContext ? StreamOf(stream) : nullptr;
    // Both ends have to be listed; with either unknown nothing is sent.
    if (const std::string sink = SinkNameOf(output); found && !sink.empty())
        Sent(pa_context_move_sink_input_by_name(FContext, found->Index, sink.c_str(), nullptr,
                                                nullptr));
}

void TPulseBackend::SetDefaultOutput(const std::string& output) {
    const std::string sink = FContext ? SinkNameOf(output) : "";
    if (sink.empty())
        return;
    Sent(pa_context_set_default_sink(FContext, sink.c_str(), nullptr, nullptr));
    // Streams already playing are moved one by one, so they follow the choice without relying on
    // the server to move them.
    for (const auto& [index, stream] : FStreams)
        Sent(pa_context_move_sink_input_by_name(FContext, index, sink.c_str(), nullptr, nullptr));
}

void TPulseBackend::SetInputMute(bool mute) {
    if (!FContext || FTargets.DefaultInput.empty())
        return;
    Sent(pa_context_set_source_mute_by_name(FContext, FDefaultSource.c_str(), mute, nullptr,
                                            nullptr));
    // Shown at once, so that a second press of the key before the server's answer toggles back.
    for (auto& [index, source] : FSources)
        if (source.Name == FDefaultSource)
            source.Mute = mute;
    // Puts the new mute into InputMuted and tells the listeners.
    MakeTargets();
}

// Percent of the server's normal volume, not of the limit: the loudest channel at 98304 gives 150
// whatever FTop is. Without an object it gives -1.
int TPulseBackend::LevelPercent() const {
    if (FState != stReady || FObject.Index == PA_INVALID_INDEX)
        return -1;
    return static_cast<int>(
        std::lround(pa_cvolume_max(&FObject.Volume) * 100.0 / double(PA_VOLUME_NORM)));
}

// Any number of changes during one question leads to a single further question, since FDirty is a
// mark and not a count.
void TPulseBackend::Refresh() {
    // One question at a time, and none while own writes are under way: an answer to it would
    // show a value older than the one written. A change meanwhile asks again afterwards.
    if (FQuerying || FWrites > 0) {
        FDirty = true;
        return;
    }
    // Cleared before asking, so a change that arrives while the answer is under way sets it again.
    FDirty = false;
    FQuerying = Sent(FCalls.Again(FContext, FObject.Index, this));
}

// Called with the object and then without it at the end of the answer. FQuerying lasts until that
// end, and an error ends it as well.
template <class TInfo>
void TPulseBackend::OnRefreshed(pa_context* context, const TInfo* info, int, void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    if (!backend.Current(context))
        return;
    if (info) {
        // A write sent after the question makes this answer outdated, so it is dropped and asked
        // for again later.
        if (backend.FWrites > 0)
            backend.FDirty = true;
        else if (info->index == backend.FObject.Index)
            backend.Apply(ObjectOf(*info));
        return;
    }
    backend.FQuerying = false;
    // With writes still out, Refresh just sets the mark again, and Written asks after the last of
    // them.
    if (backend.FDirty)
        backend.Refresh();
}

// Takes over the channels, volume and mute but keeps name and description. The maps are compared
// before the old one is overwritten.
void TPulseBackend::Apply(const TPulseObject& object) {
    // Other channels: the device is read again whole.
    const bool reshaped = !pa_channel_map_equal(&object.Map, &FObject.Map);
    FObject.Map = object.Map;
    FObject.Volume = object.Volume;
    FObject.Mute = object.Mute;
    if (!Events)
        return;
    if (reshaped) {
        // The new layout has to stand before Reshaped, as the device is read again from it.
        MakeLayout();
        Events->Reshaped();
        return;
    }
    // The server reports the object for any change of it; the device reports only the
    // controls whose values changed.
    Events->Changed(pcVolume);
    Events->Changed(pcMute);
}

void TPulseBackend::OnWritten(pa_context* context, int success, void* userdata) {
    TPulseBackend& backend = Backend(userdata);
    if (backend.Current(context))
        backend.Written(success != 0);
}

// Counts one write off. With five writes out and a change reported meanwhile, the server is asked
// once, after the fifth answer, so a moving control does not jump back to older values.
void TPulseBackend::Written(bool success) {
    FWrites = std::max(FWrites - 1, 0);
    // A refused write leaves the object as it was: the next answer shows what it is.
    if (!success)
        FDirty = true;
    if (FWrites == 0 && FDirty && FState == stReady && FObject.Index != PA_INVALID_INDEX)
        Refresh();
}

// The one way into stFailed, from any step. Lost comes last, when state, lists and flags are
// settled.
void TPulseBackend::Failed(int error) {
    // A connection that fails at once says so twice: through its state and its result.
    if (FState == stFailed)
        return;
    FError = error;
    // Noted before the state changes, because only an object once ready, or an open answered
    // Pending, can be reported as lost. A waiting Open returns the failure itself.
    const bool wasReady = FState == stReady;
    FState = stFailed;
    FObject.Index = PA_INVALID_INDEX;
    Drop();
    // Nothing of the server is there to be chosen while it is away.
    Forget();
    MakeTargets();
    const bool lost = wasReady || FAnnounce;
    FAnnounce = false;
    if (lost && Events)
        Events->Lost();
}

// Answers from FObject without asking the server. Any control other than the mute is taken as the
// volume.
MMRESULT TPulseBackend::Read(DWORD controlId, std::vector<DWORD>& values) {
    if (FState != stReady)
        return MMSYSERR_NODRIVER;
    if (controlId == pcMute) {
        values.assign(1, FObject.Mute ? 1 : 0);
        return MMSYSERR_NOERROR;
    }
    // At least one value, to go with the Mono channel that MakeLayout gives an object without
    // channels.
    values.resize(std::max<unsigned>(FObject.Volume.channels, 1));
    for (unsigned c = 0; c < FObject.Volume.channels; ++c)
        values[c] = MixerFromPulseVolume(FObject.Volume.values[c], FTop);
    return MMSYSERR_NOERROR;
}

// Changes FObject first, since the senders read it, and restores it if nothing went out. Success
// means the request was sent; a refusal by the server comes later through Written, which has the
// object read again.
MMRESULT TPulseBackend::Write(DWORD controlId, const std::vector<DWORD>& values) {
    if (FState != stReady || values.empty())
        return MMSYSERR_NODRIVER;
    const bool mute = controlId == pcMute;
    if (FObject.Index == PA_INVALID_INDEX) {
        // An ended stream takes nothing; the face is about to leave it.
        if (FKind == TTargetKind::Stream)
            return MMSYSERR_NOERROR;
        // The followed default went; the server names the next one in a moment.
        if (mute) {
            FWaiting.Mute = true;
            FWaiting.Muted = values[0] != 0;
        } else {
            FWaiting.Volume = true;
            // One level is kept rather than one for each channel, because the next object may have
            // other channels; SendWaiting applies it with that object's own balance.
            FWaiting.Loudest =
                PulseVolumeFromMixer(*std::max_element(values.begin(), values.end()), FTop);
        }
        return MMSYSERR_NOERROR;
    }
    // A sender that got its request out raises FWrites, so comparing with this count shows whether
    // it worked.
    const int before = FWrites;
    if (mute) {
        const bool previous = FObject.Mute;
        FObject.Mute = values[0] != 0;
        SendMute();
        if (FWrites == before)
            FObject.Mute = previous;
    } else {
        pa_cvolume volume = FObject.Volume;
        // A single value sets all channels alike. Otherwise there must be one value for each
        // channel, and a wrong number is refused before FObject is touched.
        if (values.size() == 1)
            pa_cvolume_set(&volume, volume.channels, PulseVolumeFromMixer(values[0], FTop));
        else if (values.size() != volume.channels)
            return MMSYSERR_INVALPARAM;
        else
            for (unsigned c = 0; c < volume.channels; ++c)
                volume.values[c] = PulseVolumeFromMixer(values[c], FTop);
        const pa_cvolume previous = FObject.Volume;
        FObject.Volume = volume;
        SendVolume();
        if (FWrites == before)
            FObject.Volume = previous;
    }
    return FWrites > before ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

} // namespace winmm
