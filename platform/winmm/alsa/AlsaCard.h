// The real sound card: libasound's simple mixer on an ALSA control device, presented as one
// mixer device with a speakers line (the master element, its switch as mute, the tone elements)
// and a MIDI synthesizer source (the synth element, or a line without controls); or, for the
// card's input, its capture element in the speakers' place.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/winmm/MixerBackend.h"
#include "platform/winmm/MixerDevice.h"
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

// A libasound error code as a mixer result code.
MMRESULT ResultOfAlsaError(int error);

// The elements of an ALSA control device as the mixer device's lines and controls. The
// application's event loop watches the device's descriptors.
class TAlsaBackend : public IMixerBackend {
public:
    // `kind` is Output for the playback elements, Input for the capture element.
    TAlsaBackend(ui::IApplication& application, std::string device, TTargetKind kind,
                 const TAlsaApi& api);
    ~TAlsaBackend() override;
    TAlsaBackend(const TAlsaBackend&) = delete;
    TAlsaBackend& operator=(const TAlsaBackend&) = delete;

    TBackendOpen Open(int milliseconds) override;
    void Close() override;
    const TDeviceLayout& Layout() const override { return FLayout; }
    MMRESULT Read(DWORD controlId, std::vector<DWORD>& values) override;
    MMRESULT Write(DWORD controlId, const std::vector<DWORD>& values) override;
    std::string Unavailable() const override;
    MMRESULT Refusal() const override { return ResultOfAlsaError(FLoadError); }

private:
    struct TControl {
        DWORD Id;
        DWORD Type;
        snd_mixer_elem_t* Element;
        bool Switch; // the element's playback switch, shown inverted as mute
        bool Uniform;
        std::vector<snd_mixer_selem_channel_id_t> Channels; // of its line's positions
    };

    int Load();
    void Unload();
    void Watch();
    void OnReadable();
    void Lose();
    // An event of the device: the element's controls.
    void NotifyElement(snd_mixer_elem_t* element);
    // The control's values on each of its channels; a library error code when a read fails.
    int ReadAll(const TControl& control, std::vector<DWORD>& values) const;
    // The element of the speakers' line, and those of the tone controls and the synthesizer.
    struct TElements {
        snd_mixer_elem_t *Master = nullptr, *Treble = nullptr, *Bass = nullptr, *Synth = nullptr;
    };
    TElements FindElements(snd_mixer_t* mixer) const;
    static int ElementChanged(snd_mixer_elem_t* element, unsigned int mask);

    const TControl* FindControl(DWORD id) const;
    // The element's playback channels and where each plays.
    void ChannelsOf(snd_mixer_elem_t* element, std::vector<snd_mixer_selem_channel_id_t>& ids,
                    std::vector<TChannelPosition>& positions) const;
    int ReadValue(const TControl& control, snd_mixer_selem_channel_id_t channel,
                  DWORD& value) const;
    int WriteValue(const TControl& control, const snd_mixer_selem_channel_id_t* channel,
                   DWORD value);

    ui::IApplication& FApplication;
    std::string FDevice;
    const TAlsaApi& A;
    const TAlsaDirection& D; // playback or capture
    int FLoadError = 0;      // the library's error of the last attempt to open the device
    snd_mixer_t* FMixer = nullptr;
    std::vector<TControl> FControls;
    TDeviceLayout FLayout;
    std::vector<std::unique_ptr<ui::IFdWatch>> FWatches;
    // Set by the element callback during event handling; the device closes once it returns.
    bool FElementRemoved = false;
};

// The ALSA driver: the mixer device over an ALSA control device such as "default" or "hw:0".
std::unique_ptr<TMixerDevice> AlsaCard(ui::IApplication& application, std::string device,
                                       TTargetKind kind = TTargetKind::Output,
                                       const TAlsaApi& api = SystemAlsaApi(),
                                       IWarnings& warnings = StandardError());

// The volume of an element with a dB range, as the 0 to 1 that a person hears: the cube root of
// the amplitude above the range's floor, so the middle of the pad sounds like the middle.
double PerceivedFromDecibels(double decibels, double minDecibels, double maxDecibels);
double DecibelsFromPerceived(double perceived, double minDecibels, double maxDecibels);

} // namespace winmm
