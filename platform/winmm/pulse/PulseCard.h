// The sound server (PulseAudio, or PipeWire's pulse layer) spoken to in its own protocol: one
// sink presented as a mixer device with a speakers line (the sink's volume on each channel of
// its map, its mute) and a synthesizer source without controls. The client runs on the
// application's event loop; the server's change events arrive without polling.
#pragma once

#include <iostream>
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

// A sink as the server names and describes it.
struct TPulseSinkName {
    std::string Name;
    std::string Description;
};

// A sink of the server as the mixer device's lines and controls.
class TPulseBackend : public IMixerBackend {
public:
    // `sink` names the sink to control; empty, the server's default sink, followed when the
    // default changes.
    TPulseBackend(ui::IApplication& application, std::string sink);
    ~TPulseBackend() override;
    TPulseBackend(const TPulseBackend&) = delete;
    TPulseBackend& operator=(const TPulseBackend&) = delete;

    TBackendOpen Open(int milliseconds) override;
    void Close() override;
    const TDeviceLayout& Layout() const override { return FLayout; }
    MMRESULT Read(DWORD controlId, std::vector<DWORD>& values) override;
    MMRESULT Write(DWORD controlId, const std::vector<DWORD>& values) override;
    std::string Unavailable() const override;

    const std::string& SinkName() const { return FSink.Name; }
    // Whether the last open failed because no server listens (yet), rather than on a sink.
    bool NoServer() const { return FState == stFailed && FError == PA_ERR_CONNECTIONREFUSED; }
    // The server's sinks, connecting first; empty when the server cannot be reached.
    std::vector<TPulseSinkName> Sinks(int milliseconds);

private:
    enum TState { stIdle, stConnecting, stReady, stFailed };
    struct TSink {
        std::uint32_t Index = PA_INVALID_INDEX;
        std::string Name, Description;
        pa_channel_map Map{};
        pa_cvolume Volume{};
        bool Mute = false;
    };
    // A write made while the followed default sink is gone, for the one that takes its place.
    struct TWaiting {
        bool Volume = false, Mute = false;
        pa_volume_t Loudest = 0;
        bool Muted = false;
    };

    void Start();
    // The context's callbacks stopped and its operations cancelled; it is let go later, never
    // inside one of its own callbacks.
    void Drop();
    void Release();
    void Failed(int error);
    void WaitWhileConnecting(int milliseconds);
    void LoadSink();
    void Refresh();
    void Apply(const pa_sink_info& info);
    void Take(const pa_sink_info& info);
    void SendWaiting();
    void MakeLayout();
    void Written(bool success);
    bool Current(pa_context* context) const { return context && context == FContext; }

    static void OnState(pa_context* context, void* backend);
    static void OnEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                        void* backend);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* backend);
    static void OnSinkLoaded(pa_context* context, const pa_sink_info* info, int eol, void* backend);
    static void OnSinkRefreshed(pa_context* context, const pa_sink_info* info, int eol,
                                void* backend);
    static void OnWritten(pa_context* context, int success, void* backend);

    std::string FChosen; // the sink asked for; empty: the default
    TPulseLoop FLoop;
    pa_context* FContext = nullptr;
    std::vector<pa_context*> FDropped; // disconnected, to let go outside their callbacks
    TState FState = stIdle;
    bool FAnnounce = false; // an open was answered Pending: its outcome is reported
    int FError = 0;         // the server's error code of the last failure
    TSink FSink;
    TWaiting FWaiting;
    TDeviceLayout FLayout;
    int FWrites = 0;        // own writes the server has not answered yet
    bool FQuerying = false; // a refresh of the sink is under way
    bool FDirty = false;    // the sink changed since the refresh under way began
};

// The sound server driver: the mixer device over a sink of the server.
class TPulseCard : public TMixerDevice {
public:
    TPulseCard(ui::IApplication& application, std::string sink, std::ostream& warnings = std::cerr)
        : TPulseCard(application, std::make_unique<TPulseBackend>(application, std::move(sink)),
                     warnings) {}

    // The sink in use (its name), and the server's sinks; empty when not connected.
    const std::string& SinkName() const { return FServer.SinkName(); }
    bool NoServer() const { return FServer.NoServer(); }
    std::vector<TPulseSinkName> Sinks(int milliseconds) { return FServer.Sinks(milliseconds); }

private:
    TPulseCard(ui::IApplication& application, std::unique_ptr<TPulseBackend> backend,
               std::ostream& warnings)
        : TMixerDevice(&application, std::move(backend), warnings),
          FServer(static_cast<TPulseBackend&>(Backend())) {}

    TPulseBackend& FServer;
};

// The names the "Sound card" menu shows for the sinks: the description, and where two sinks
// share one, the sink's name beside it.
std::vector<std::string> SinkCaptions(const std::vector<TPulseSinkName>& sinks);

// A sink's volume as the mixer's 0 to 65535 and back: the server's own scale, which is cubic in
// the amplitude, from silence to its normal (100 %) volume.
DWORD MixerFromPulseVolume(pa_volume_t volume);
pa_volume_t PulseVolumeFromMixer(DWORD value);

// Where a channel of the server's map plays.
TChannelPosition PositionOfPulseChannel(pa_channel_position_t position);

} // namespace winmm
