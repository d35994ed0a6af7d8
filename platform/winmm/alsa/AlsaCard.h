// The real sound card: libasound's simple mixer on an ALSA control device, presented as one
// mixer device with a speakers line (the master element, its switch as mute, the tone elements)
// and a MIDI synthesizer source (the synth element, or a line without controls).
#pragma once

#include <array>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/winmm/ChangeNotices.h"
#include "platform/winmm/DriverCalls.h"
#include "platform/winmm/MixerDriver.h"
#include "platform/winmm/alsa/AlsaApi.h"

namespace winmm {

// Stable, nonzero identifiers of the controls.
enum TAlsaControl : DWORD {
    acMasterVolume = 1,
    acMasterMute,
    acTreble,
    acBass,
    acSynthVolume,
    acSynthMute,
};

class TAlsaCard : public IMixerDriver {
public:
    // The device is an ALSA control device name such as "default" or "hw:0". The application's
    // event loop watches the device's descriptors and runs the reconnection timer.
    // Why a device cannot be opened goes to `warnings`.
    TAlsaCard(ui::IApplication& application, std::string device,
              const TAlsaApi& api = SystemAlsaApi(), std::ostream& warnings = std::cerr);
    ~TAlsaCard() override;
    TAlsaCard(const TAlsaCard&) = delete;
    TAlsaCard& operator=(const TAlsaCard&) = delete;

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

    // Whether the device is open now; false while it is lost and being waited for.
    bool Connected() const { return FMixer != nullptr; }
    // The delay before the next attempt to reopen a lost device, 0 when none is due.
    unsigned RetryDelay() const;

private:
    struct TControl {
        DWORD Id;
        DWORD Type;
        snd_mixer_elem_t* Element;
        bool Switch; // the element's playback switch, shown inverted as mute
        bool Uniform;
    };

    MMRESULT Load();
    void Unload();
    void Watch();
    void OnReadable();
    void Lose();
    void TryReopen();
    // An event of the device: the element's controls whose values differ from those last seen.
    void NotifyElement(snd_mixer_elem_t* element);
    // The control's values on every channel now, as last seen; false when they cannot be read.
    bool ReadAll(const TControl& control, std::vector<std::int32_t>& values) const;
    void Remember(const TControl& control);
    static int ElementChanged(snd_mixer_elem_t* element, unsigned int mask);

    const TControl* FindControl(DWORD id) const;
    MMRESULT CheckDetails(HMIXEROBJ hmxobj, const MIXERCONTROLDETAILS* pmxcd,
                          const TControl*& control) const;
    DWORD Channels(snd_mixer_elem_t* element) const;
    DWORD LineChannels(bool source) const;
    // A control's value on one channel; a library error code when the read fails.
    int ReadValue(const TControl& control, int channel, std::int32_t& value) const;
    int WriteValue(const TControl& control, int channel, std::int32_t value);
    int WriteAll(const TControl& control, std::int32_t value);

    ui::IApplication& FApplication;
    std::string FDevice;
    const TAlsaApi& A;
    std::ostream& FWarnings;
    int FLoadError = 0; // the library's error of the last attempt to open the device
    snd_mixer_t* FMixer = nullptr;
    snd_mixer_elem_t* FMaster = nullptr;
    snd_mixer_elem_t* FSynth = nullptr;
    std::vector<TControl> FControls;
    std::string FProductName;
    std::vector<std::unique_ptr<ui::IFdWatch>> FWatches;
    std::unique_ptr<ui::ITimer> FRetry;
    TChangeNotices FNotices;
    // Set by the element callback during event handling; the device closes once it returns.
    bool FElementRemoved = false;
    std::map<DWORD, std::vector<std::int32_t>> FSeen; // the values last read or written
};

// The volume of an element with a dB range, as the 0 to 1 that a person hears: the cube root of
// the amplitude above the range's floor, so the middle of the pad sounds like the middle.
double PerceivedFromDecibels(double decibels, double minDecibels, double maxDecibels);
double DecibelsFromPerceived(double perceived, double minDecibels, double maxDecibels);

// A libasound error code as a mixer result code.
MMRESULT ResultOfAlsaError(int error);

} // namespace winmm
