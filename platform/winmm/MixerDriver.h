// The driver behind the mixer calls: one installed at a time answers every call of mmsystem.h.
#pragma once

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
