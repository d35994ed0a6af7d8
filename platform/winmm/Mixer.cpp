// The mixer calls, each handed to the installed driver.
#include "platform/winmm/MixerDriver.h"

namespace winmm {
namespace {
// Forwards the mixer calls to one installed driver and returns its answers unchanged. The driver
// is held in a single pointer shared by the whole program, and each call tests it first: with none
// installed, the call answers with a fixed result of its own. The pointer is not owned, so a
// driver must outlive its installation.
IMixerDriver* installedDriver = nullptr;
}

// Replaces the earlier driver without closing its handles; nullptr leaves none installed.
void InstallMixerDriver(IMixerDriver* driver) {
    installedDriver = driver;
}
IMixerDriver* InstalledMixerDriver() {
    return installedDriver;
}

} // namespace winmm

using winmm::installedDriver;

MMRESULT mixerOpen(HMIXER* phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                   DWORD fdwOpen) {
    // Returns before `phmx` is touched, so the caller's handle keeps its old value.
    if (!installedDriver)
        return MMSYSERR_NODRIVER;
    return installedDriver->Open(phmx, uMxId, dwCallback, dwInstance, fdwOpen);
}

MMRESULT mixerClose(HMIXER hmx) {
    // Without a driver no handle can be open, hence the invalid handle result.
    return installedDriver ? installedDriver->Close(hmx) : MMSYSERR_INVALHANDLE;
}

MMRESULT mixerGetDevCapsA(UINT_PTR uMxId, MIXERCAPSA* pmxcaps, UINT cbmxcaps) {
    return installedDriver ? installedDriver->GetDevCaps(uMxId, pmxcaps, cbmxcaps)
                           : MMSYSERR_BADDEVICEID;
}

MMRESULT mixerGetLineInfoA(HMIXEROBJ hmxobj, MIXERLINEA* pmxl, DWORD fdwInfo) {
    return installedDriver ? installedDriver->GetLineInfo(hmxobj, pmxl, fdwInfo)
                           : MMSYSERR_INVALHANDLE;
}

MMRESULT mixerGetLineControlsA(HMIXEROBJ hmxobj, MIXERLINECONTROLSA* pmxlc, DWORD fdwControls) {
    return installedDriver ? installedDriver->GetLineControls(hmxobj, pmxlc, fdwControls)
                           : MMSYSERR_INVALHANDLE;
}

MMRESULT mixerGetControlDetailsA(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd, DWORD fdwDetails) {
    return installedDriver ? installedDriver->GetControlDetails(hmxobj, pmxcd, fdwDetails)
                           : MMSYSERR_INVALHANDLE;
}

MMRESULT mixerSetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd, DWORD fdwDetails) {
    return installedDriver ? installedDriver->SetControlDetails(hmxobj, pmxcd, fdwDetails)
                           : MMSYSERR_INVALHANDLE;
}

UINT waveOutGetNumDevs() {
    // The result is a count with no room for an error code, so a missing driver reads as no
    // devices.
    return installedDriver ? installedDriver->WaveOutGetNumDevs() : 0;
}
