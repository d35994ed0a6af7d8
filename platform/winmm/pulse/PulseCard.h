// The sound server (PulseAudio, or PipeWire's pulse layer) spoken to in its own protocol: one
// sink presented as a mixer device with a speakers line (the sink's volume with its channels,
// its mute) and a synthesizer source without controls. The client runs on the application's
// event loop; the server's change events arrive without polling.
#pragma once

#include <iostream>
#include <memory>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/winmm/ChangeNotices.h"
#include "platform/winmm/DriverCalls.h"
#include "platform/winmm/MixerDriver.h"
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

class TPulseCard : public IMixerDriver {
public:
    // `sink` names the sink to control; empty, the server's default sink, followed when the
    // default changes. Why the server or sink cannot be reached goes to `warnings`.
    TPulseCard(ui::IApplication& application, std::string sink, std::ostream& warnings = std::cerr);
    ~TPulseCard() override;
    TPulseCard(const TPulseCard&) = delete;
    TPulseCard& operator=(const TPulseCard&) = delete;

    UINT WaveOutGetNumDevs() override;
    MMRESULT Open(HMIXER* phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                  DWORD fdwOpen) override;
    MMRESULT Close(HMIXER hmx) override;
    MMRESULT GetDevCaps(UINT_PTR uMxId, MIXERCAPSA* pmxcaps, UINT cbmxcaps) override;
    MMRESULT GetLineInfo(HMIXEROBJ hmxobj, MIXERLINEA* pmxl, DWORD fdwInfo) override;
    MMRESULT GetLineControls(HMIXEROBJ hmxobj, MIXERLINECONTROLSA* pmxlc,
                             DWORD fdwControls) override;
    MMRESULT GetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                               DWORD fdwDetails) override;
    MMRESULT SetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                               DWORD fdwDetails) override;

    // Connects and loads the sink, waiting up to `milliseconds`; whether it is ready.
    bool Connect(int milliseconds);
    // Whether the sink is loaded now; false while the server is away and being waited for.
    bool Connected() const { return FState == stReady; }
    // The delay before the next attempt to reach a lost server or sink, 0 when none is due.
    unsigned RetryDelay() const;
    // The sink in use (its name), and the server's sinks; empty when not connected.
    const std::string& SinkName() const { return FSink.Name; }
    std::vector<TPulseSinkName> Sinks(int milliseconds);

private:
    enum TState { stIdle, stConnecting, stReady, stFailed };
    struct TSink {
        std::uint32_t Index = PA_INVALID_INDEX;
        std::string Name, Description;
        pa_cvolume Volume{};
        bool Mute = false;
    };

    void Start();
    // Stops the context's callbacks reaching the card; the context itself stays until Release.
    void Detach();
    void Release();
    void Failed(int error);
    void Lose();
    void TryReconnect();
    void WaitWhileConnecting(int milliseconds);
    // The sink named, or the server's default.
    void LoadSink();
    void Refresh();
    void Apply(const pa_sink_info& info);
    void Take(const pa_sink_info& info);
    void Written(bool success);

    static void OnState(pa_context* context, void* card);
    static void OnEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                        void* card);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* card);
    static void OnSinkLoaded(pa_context* context, const pa_sink_info* info, int eol, void* card);
    static void OnSinkRefreshed(pa_context* context, const pa_sink_info* info, int eol, void* card);
    static void OnWritten(pa_context* context, int success, void* card);

    MMRESULT CheckDetails(HMIXEROBJ hmxobj, const MIXERCONTROLDETAILS* pmxcd) const;

    ui::IApplication& FApplication;
    std::string FChosen; // the sink asked for; empty: the default
    std::ostream& FWarnings;
    TPulseLoop FLoop;
    TChangeNotices FNotices;
    pa_context* FContext = nullptr;
    TState FState = stIdle;
    int FError = 0;         // the server's error code of the last failure
    bool FWasReady = false; // a loss is being recovered from
    TSink FSink;
    int FWrites = 0;        // own writes the server has not answered yet
    bool FQuerying = false; // a refresh of the sink is under way
    bool FDirty = false;    // the sink changed since the refresh under way began
    std::unique_ptr<ui::ITimer> FRetry;
};

// A sink's volume as the mixer's 0 to 65535 and back: the server's own scale, which is cubic in
// the amplitude, from silence to its normal (100 %) volume.
DWORD MixerFromPulseVolume(pa_volume_t volume);
pa_volume_t PulseVolumeFromMixer(DWORD value);

} // namespace winmm
