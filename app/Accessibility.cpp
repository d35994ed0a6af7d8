// The face as a screen reader sees it: the sliders, buttons and indicator drawn on it, each
// set or pressed through the operations of the gesture it stands for.
#include <algorithm>

#include "app/unMain.h"
#include "input/HitRegions.h"
#include "model/VolumeMapping.h"
#include "platform/Translate.h"
#include "skin/Indicator.h"
#include "skin/SkinRects.h"

namespace {

// Builds the list of parts that a screen reader can read and operate, and hands it to the window
// in one call. The parts' callbacks capture the form, so a reading is taken when it is asked for,
// not when the list is made. Volume, balance and tone sliders appear only where the mixer has the
// control and the ranges are set, and their setters check the same two conditions again. Volume
// and balance meet in FWheelShares, the proportions of the left and right channels, and both end
// in SetLouderChannel.
constexpr gdi::TRect Pad = {PadCentreX - PadRadius, PadCentreY - PadRadius,
                            PadCentreX + PadRadius + 1, PadCentreY + PadRadius + 1};

} // namespace

// Which parts exist and the limits of the tone sliders are worked out once per call, so a mixer
// with other controls or ranges needs a new call.
void TfmMain::DescribeForAccessibility() {
    using ui::TAccessibleRole;
    std::vector<ui::TAccessiblePart> parts;
    if (Has(mcMasterVolume) && RangesSet) {
        ui::TAccessiblePart volume{Tr("Face", "Volume"), TAccessibleRole::Slider, Pad, 0,
                                   FVolumeTop};
        volume.Value = [this] {
            return static_cast<int>(VolumeLevel());
        };
        volume.SetValue = [this](int percent) {
            SetVolumePercent(percent);
        };
        parts.push_back(std::move(volume));
        ui::TAccessiblePart balance{Tr("Face", "Balance"), TAccessibleRole::Slider, Pad, -100, 100};
        balance.Value = [this] {
            return Balance();
        };
        balance.SetValue = [this](int value) {
            SetBalance(value);
        };
        parts.push_back(std::move(balance));
    }
    struct TTone {
        const char* Name;
        TMixerControlType Control;
        TSkinRect Track;
        const std::uint16_t &Min, &Max;
    };
    for (const TTone& tone :
         {TTone{TrNoop("Face", "Treble"), mcTreble, rcTreble, TrebleMin, TrebleMax},
          TTone{TrNoop("Face", "Bass"), mcBass, rcBass, BassMin, BassMax}}) {
        if (!Has(tone.Control) || !RangesSet)
            continue;
        ui::TAccessiblePart slider{
            Tr("Face", tone.Name), TAccessibleRole::Slider, SkinRects[tone.Track],
            ToneDecibels(tone.Min, tone.Min, tone.Max), ToneDecibels(tone.Max, tone.Min, tone.Max)};
        // The control is copied because the table entry ends with the loop. The two limits are
        // bound by reference to TrebleMin, BassMax and the like themselves, so they outlast the
        // entry and a later change of range is seen.
        slider.Value = [this, control = tone.Control, &min = tone.Min, &max = tone.Max] {
            return static_cast<int>(ToneDecibels(Mixer->GetControlValue(control, 0), min, max));
        };
        slider.SetValue = [this, control = tone.Control](int decibels) {
            SetToneDecibels(control, decibels);
        };
        parts.push_back(std::move(slider));
    }
    if (Has(mcMasterMute)) {
        ui::TAccessiblePart mute{Tr("Face", "Mute"), TAccessibleRole::ToggleButton, MuteSquare};
        mute.Press = [this] {
            ToggleMute();
        };
        mute.Checked = [this] {
            return FMuted;
        };
        parts.push_back(std::move(mute));
    }
    ui::TAccessiblePart normalize{Tr("Face", "Normalize"), TAccessibleRole::Button,
                                  NormalizeSquare};
    normalize.Press = [this] {
        Normalize();
    };
    parts.push_back(std::move(normalize));
    ui::TAccessiblePart store{Tr("Face", "Store"), TAccessibleRole::ToggleButton,
                              SkinRects[rcStore]};
    store.Press = [this] {
        ToggleStoreMode();
        FWindow->Repaint();
    };
    store.Checked = [this] {
        return StoreMode;
    };
    parts.push_back(std::move(store));
    const TSkinRect presets[] = {rcPreset1, rcPreset2, rcPreset3, rcPreset4};
    // The names count from 1 and the rectangles from 0: preset 1 takes FPresetNames[1] and
    // presets[0]. The press callback copies n, which is gone by the time it runs.
    for (int n = 1; n <= 4; ++n) {
        ui::TAccessiblePart preset{FPresetNames[n], TAccessibleRole::Button,
                                   SkinRects[presets[n - 1]]};
        preset.Press = [this, n] {
            PressPreset(n);
            FWindow->Repaint();
        };
        parts.push_back(std::move(preset));
    }
    ui::TAccessiblePart indicator{"", TAccessibleRole::Label, SkinRects[rcIndicator]};
    indicator.Text = [this] {
        // "@B" is the character set's "dB".
        std::string text = FIndicatorShown;
        // Only the first "@B" is replaced, so "-6 @B" is read out as "-6 dB"; a text without it
        // passes unchanged.
        if (const auto at = text.find("@B"); at != std::string::npos)
            text.replace(at, 2, "dB");
        return text;
    };
    parts.push_back(std::move(indicator));
    FWindow->SetAccessibleParts(std::move(parts));
}

int TfmMain::Balance() const {
    // At silence the balance is the one remembered for coming back.
    const TShares shares = ChannelShares();
    // Negative is left, positive is right: shares of 1 and 0.75 give -25, for which SetBalance
    // sets those same shares.
    return RoundHalfEven((shares.Right - shares.Left) * 100);
}

void TfmMain::SetVolumePercent(int percent) {
    if (!Has(mcMasterVolume) || !RangesSet)
        return;
    // The level as the readout gives it becomes the percentage, the channels' ratio kept as the
    // wheel keeps it: the louder channel's where the sound system tells its level, else their
    // mean. The top of the range is the output's limit.
    RememberBalance();
    const std::int32_t range = static_cast<std::int32_t>(VolumeMax) - VolumeMin;
    const winmm::IMixerTargets* targets = DriverTargets();
    const double share = targets && targets->LevelPercent() >= 0
                             ? 1.0
                             : (FWheelShares.Left + FWheelShares.Right) / 2;
    // With a range of 65535, a top of 100 and shares of 1 and 0.5, 40 percent is 26214, and
    // divided by the mean 0.75 the louder channel gets 34952; the other's 17476 brings the mean
    // back to 26214. At 90 percent the quotient, 78642, passes the range and is held at 65535.
    SetLouderChannel(
        std::clamp(RoundHalfEven(range * percent / double(FVolumeTop) / share), 0, range));
}

void TfmMain::SetBalance(int balance) {
    if (!Has(mcMasterVolume) || !RangesSet)
        return;
    // SetLouderChannel takes a level counted from VolumeMin, hence the subtraction. The louder
    // channel stays where it is, and only the other one is lowered.
    const std::int32_t louder = std::max(Mixer->GetControlValue(mcMasterVolume, 0),
                                         Mixer->GetControlValue(mcMasterVolume, 1)) -
                                VolumeMin;
    const double share = 1 - std::abs(balance) / 100.0;
    // The side the balance leans to keeps 1: at 30 the left share is 0.7 and the right 1. The
    // value is taken to lie within -100 and 100, the limits given to the Balance slider.
    FWheelShares = balance >= 0 ? TShares{share, 1} : TShares{1, share};
    SetLouderChannel(louder);
}

// Any control other than mcTreble is handled as the bass. The knob's position is set first, since
// the show call and ApplyToMixer come after it.
void TfmMain::SetToneDecibels(TMixerControlType control, int decibels) {
    if (!Has(control) || !RangesSet)
        return;
    // As a drag of the knob: the knob placed, shown with its readout, and written.
    if (control == mcTreble) {
        TrebleX = ToneKnobFromValue(ToneValueOfDecibels(decibels, TrebleMin, TrebleMax), TrebleMin,
                                    TrebleStep);
        ShowTreble(true, true, true, true);
    } else {
        BassX =
            ToneKnobFromValue(ToneValueOfDecibels(decibels, BassMin, BassMax), BassMin, BassStep);
        ShowBass(true, true, true, true);
    }
    ApplyToMixer();
    FWindow->Repaint();
}
