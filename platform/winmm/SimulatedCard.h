// An in-memory sound card that answers the mixer calls from a profile, for tests and for trying
// the applet without hardware. It logs every call, fails calls on demand and can be changed "from
// outside", posting the notification a real driver would.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winmm/MixerBackend.h"
#include "platform/winmm/MixerDevice.h"
#include "platform/winmm/MixerDriver.h"

namespace winmm {

struct TSimControl {
    DWORD Type = 0;
    DWORD Flags = 0;
    LONG Min = 0;
    LONG Max = 65535;
    // Initial values, one per channel of the line; a uniform control keeps one value.
    std::vector<DWORD> Values;
    std::string Name;
};

struct TSimLine {
    DWORD ComponentType = 0;
    DWORD Channels = 2;
    std::string Name;
    std::vector<TSimControl> Controls;
    std::vector<TSimLine> Sources; // only destinations have sources
};

struct TSimProfile {
    std::string ProductName;
    UINT WaveDevices = 1;
    UINT MixerDevices = 1;
    std::vector<TSimLine> Destinations;
};

// The named profiles: full, notone, nobass, nosynth, mono, quad, uniform, nocard.
// An unknown name raises Exception.
TSimProfile SimProfile(const std::string& name);
std::vector<std::string> SimProfileNames();

struct TSimCall {
    explicit TSimCall(std::string_view name, DWORD target = 0, DWORD flags = 0, DWORD channels = 0)
        : Name(name), Target(target), Flags(flags), Channels(channels) {}

    // The mixer call, e.g. "mixerSetControlDetails": a literal, so that logging allocates less.
    std::string_view Name;
    DWORD Target = 0; // device, line or control identifier the call addressed
    DWORD Flags = 0;
    DWORD Channels = 0;        // control transfers only
    std::vector<DWORD> Values; // values written or read, control transfers only
    MMRESULT Result = MMSYSERR_NOERROR;
};

// The simulated card is a mixer device over the profile, with a log and faults in front of it.
// Its targets are what a test sets; the menus' actions change them as a sound server would.
class TSimulatedCard : public IMixerDriver {
public:
    // With an application, notifications and changes of targets are merged and posted as a
    // real device's are; without one each goes out at once.
    explicit TSimulatedCard(TSimProfile profile, ui::IApplication* application = nullptr);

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
    bool Connect(int milliseconds) override { return FDevice.Connect(milliseconds); }
    IMixerTargets& Targets() override { return FDevice.Targets(); }

    // The targets as another program leaves them: the change is reported.
    void SetTargets(TTargetState targets);
    // The limit the applet gives the output in use, 100 without one.
    int VolumeLimit() const;

    const std::vector<TSimCall>& Calls() const { return FCalls; }
    std::size_t CountCalls(const std::string& name) const;
    void ClearCalls() { FCalls.clear(); }

    // Makes the named call answer `code`, after `skip` calls that still succeed, `times` times
    // (a negative count: for ever).
    void FailCall(const std::string& name, MMRESULT code, int skip = 0, int times = -1);
    void ClearFaults() { FFaults.clear(); }

    // Another program changes a control: the values (one per channel of the card) are set and
    // every open handle with a callback window is sent MM_MIXM_CONTROL_CHANGE through the
    // message queue.
    void ChangeFromOutside(DWORD controlId, const std::vector<DWORD>& values);

    // The identifier of the control of that type on the first line of that component type, 0 when
    // there is none.
    DWORD ControlId(DWORD lineComponentType, DWORD controlType) const;
    // A control's values on every channel of the card.
    std::vector<DWORD> Values(DWORD controlId) const;
    std::size_t OpenHandles() const { return FDevice.OpenHandles(); }
    const std::string& ProductName() const;

private:
    struct TFault {
        MMRESULT Code;
        int Skip;
        int Times;
    };

    class TBackend;

    MMRESULT Log(TSimCall call);
    MMRESULT Answer(MMRESULT result) { return FCalls.back().Result = result; }

    TBackend* FCard; // owned by the device
    std::map<std::string, TFault, std::less<>> FFaults;
    std::vector<TSimCall> FCalls;
    TMixerDevice FDevice;
};

} // namespace winmm
