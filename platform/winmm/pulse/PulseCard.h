// The sound server (PulseAudio, or PipeWire's pulse layer) spoken to in its own protocol: one
// sink, source or application's stream presented as a mixer device with a speakers line (its
// volume on each channel of its map, its mute) and a synthesizer source without controls; and
// the server's outputs, inputs and streams kept live as targets. The client runs on the
// application's event loop; the server's change events arrive without polling.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/winmm/MixerBackend.h"
#include "platform/winmm/MixerDevice.h"
#include "platform/winmm/pulse/PulseLoop.h"

namespace winmm {

enum TPulseControl : DWORD {
    pcVolume = 1,
    pcMute,
};

// What the server knows of a sink, source or stream, as far as the face and the menus need it.
struct TPulseObject {
    std::uint32_t Index = PA_INVALID_INDEX;
    std::string Name, Description;
    pa_channel_map Map{};
    pa_cvolume Volume{};
    bool Mute = false;
    std::uint32_t Sink = PA_INVALID_INDEX; // a stream's output
    bool Monitor = false;                  // a source that only echoes a sink
};

class TPulseBackend : public IMixerBackend {
public:
    // Controls an output (a sink, by name), an input (a source, by name) or a stream (by its
    // index); an output or input without a name is the server's default, followed when the
    // default changes.
    TPulseBackend(ui::IApplication& application, TTargetKind kind, std::string name);
    ~TPulseBackend() override;
    TPulseBackend(const TPulseBackend&) = delete;
    TPulseBackend& operator=(const TPulseBackend&) = delete;

    TBackendOpen Open(int milliseconds) override;
    void Close() override;
    const TDeviceLayout& Layout() const override { return FLayout; }
    MMRESULT Read(DWORD controlId, std::vector<DWORD>& values) override;
    MMRESULT Write(DWORD controlId, const std::vector<DWORD>& values) override;
    std::string Unavailable() const override;
    // No server listens (yet), rather than a sink or stream that is not there.
    bool NotYet() const override {
        return FState == stFailed && FError == PA_ERR_CONNECTIONREFUSED;
    }

    void SetStreamMute(const std::string& stream, bool mute) override;
    void MoveStream(const std::string& stream, const std::string& output) override;
    void SetDefaultOutput(const std::string& output) override;
    void SetInputMute(bool mute) override;
    int LevelPercent() const override;
    void SetVolumeLimits(TVolumeLimits limits) override;

private:
    enum TState { stIdle, stConnecting, stReady, stFailed };
    // A write made while the followed default is gone, for the one that takes its place.
    struct TWaiting {
        bool Volume = false, Mute = false;
        pa_volume_t Loudest = 0;
        bool Muted = false;
    };
    // The server's calls for the kind of object controlled.
    struct TCalls;

    void Start();
    // The context's callbacks stopped and its operations cancelled; it is let go later, never
    // inside one of its own callbacks.
    void Drop();
    void Release();
    // The server's lists as unknown.
    void Forget();
    void Failed(int error);
    void WaitWhileConnecting(int milliseconds);
    void LoadTarget();
    void LoadByName(const std::string& name);
    void Refresh();
    void Apply(const TPulseObject& object);
    void Take(const TPulseObject& object);
    void SendWaiting();
    void SendVolume();
    void SendMute();
    void MakeLayout();
    void Written(bool success);
    // The top of the face's range: the output's limit, the normal volume elsewhere.
    void TakeLimit();
    bool Current(pa_context* context) const { return context && context == FContext; }

    // The lists behind the targets.
    void LoadLists();
    void Listed(std::map<std::uint32_t, TPulseObject>& list, const TPulseObject& object);
    void OnEvent(unsigned facility, unsigned kind, std::uint32_t index);
    void ListEvent(unsigned facility, unsigned kind, std::uint32_t index);
    void ServerInfo(const pa_server_info* info);
    void MakeTargets();
    const TPulseObject* StreamOf(const std::string& choice) const;
    std::string SinkNameOf(const std::string& choice) const;

    static void OnState(pa_context* context, void* backend);
    static void OnEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                        void* backend);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* backend);
    template <class TInfo>
    static void OnLoaded(pa_context* context, const TInfo* info, int eol, void* backend);
    template <class TInfo>
    static void OnRefreshed(pa_context* context, const TInfo* info, int eol, void* backend);
    template <class TInfo>
    static void OnListed(pa_context* context, const TInfo* info, int eol, void* backend);
    static void OnWritten(pa_context* context, int success, void* backend);

    const TTargetKind FKind;
    const TCalls& FCalls;
    std::string FChosen; // the object asked for; empty: the default
    TPulseLoop FLoop;
    pa_context* FContext = nullptr;
    std::vector<pa_context*> FDropped; // disconnected, to let go outside their callbacks
    TState FState = stIdle;
    bool FAnnounce = false; // an open was answered Pending: its outcome is reported
    int FError = 0;         // the server's error code of the last failure
    TPulseObject FObject;   // what the face controls
    TWaiting FWaiting;
    TDeviceLayout FLayout;
    int FWrites = 0;        // own writes the server has not answered yet
    bool FQuerying = false; // a refresh of the object is under way
    bool FDirty = false;    // the object changed since the refresh under way began
    TVolumeLimits FLimits;
    pa_volume_t FTop;
    // The server's sinks, its sources that are no monitors, and its streams, by index.
    std::map<std::uint32_t, TPulseObject> FSinks, FSources, FStreams;
    std::string FDefaultSink, FDefaultSource;
};

// The sound server driver: the mixer device over a sink, source or stream of the server.
std::unique_ptr<TMixerDevice> PulseCard(ui::IApplication& application, TTargetKind kind,
                                        std::string name, IWarnings& warnings = StandardError());

// The names the menus show for objects of one kind: the description, and where two share one,
// the name beside it.
std::vector<std::string> Captions(const std::vector<TPulseObject>& objects);

// A volume as the mixer's 0 to 65535 and back: the server's own scale, which is cubic in the
// amplitude, from silence to `top` (its normal volume unless a limit says otherwise); above the
// top reads as full.
DWORD MixerFromPulseVolume(pa_volume_t volume, pa_volume_t top = PA_VOLUME_NORM);
pa_volume_t PulseVolumeFromMixer(DWORD value, pa_volume_t top = PA_VOLUME_NORM);

// Where a channel of the server's map plays.
TChannelPosition PositionOfPulseChannel(pa_channel_position_t position);

} // namespace winmm
