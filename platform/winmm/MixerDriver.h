// The driver behind the mixer calls: one installed at a time answers every call of mmsystem.h.
#pragma once

#include <functional>

#include "platform/winmm/MixerTargets.h"
#include "platform/winmm/mmsystem.h"

namespace winmm {

class IMixerDriver {
public:
    virtual ~IMixerDriver() = default;
    virtual UINT WaveOutGetNumDevs() = 0;
    virtual MMRESULT Open(HMIXER* phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                          DWORD fdwOpen) = 0;
    virtual MMRESULT Close(HMIXER hmx) = 0;
    virtual MMRESULT GetDevCaps(UINT_PTR uMxId, MIXERCAPSA* pmxcaps, UINT cbmxcaps) = 0;
    virtual MMRESULT GetLineInfo(HMIXEROBJ hmxobj, MIXERLINEA* pmxl, DWORD fdwInfo) = 0;
    virtual MMRESULT GetLineControls(HMIXEROBJ hmxobj, MIXERLINECONTROLSA* pmxlc,
                                     DWORD fdwControls) = 0;
    virtual MMRESULT GetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                                       DWORD fdwDetails) = 0;
    virtual MMRESULT SetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                                       DWORD fdwDetails) = 0;

    // Opens the device now, waiting up to `milliseconds`; whether it is ready.
    virtual bool Connect(int milliseconds) = 0;
    // Whether the last open failed on a device that may come soon (a sound server that does
    // not listen yet).
    virtual bool NotYet() const { return false; }
    // What the sound system offers beside the mixer calls.
    virtual IMixerTargets& Targets() = 0;
    // The targets or their state changed; raised at most once a turn of the event loop.
    std::function<void()> OnTargetsChange;
};

// Makes the driver answer the mixer calls; nullptr leaves a machine without any sound device.
// The caller keeps the driver alive while it is installed.
void InstallMixerDriver(IMixerDriver* driver);
IMixerDriver* InstalledMixerDriver();

// Installs a driver for the lifetime of the guard and puts the previous one back afterwards.
class TMixerDriverInstallation {
public:
    explicit TMixerDriverInstallation(IMixerDriver& driver) : FPrevious(InstalledMixerDriver()) {
        InstallMixerDriver(&driver);
    }
    ~TMixerDriverInstallation() { InstallMixerDriver(FPrevious); }
    TMixerDriverInstallation(const TMixerDriverInstallation&) = delete;
    TMixerDriverInstallation& operator=(const TMixerDriverInstallation&) = delete;

private:
    IMixerDriver* FPrevious;
};

} // namespace winmm
