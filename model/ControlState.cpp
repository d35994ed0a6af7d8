// Control state and mixer synchronisation: knob positions from the mixer's cached values and
// back, mute, normalize, and the reaction to the mixer's change notifications.
#include "app/unMain.h"
#include "model/VolumeMapping.h"

#include <algorithm>

namespace {

TVolumeRange VolumeRange(const TfmMain& form) {
    return {form.VolumeMin, form.VolumeMax, form.VolumeStep};
}

} // namespace

void TfmMain::ReadMixerState() {
    TrebleX = Has(mcTreble)
                  ? ToneKnobFromValue(Mixer->GetControlValue(mcTreble, 0), TrebleMin, TrebleStep)
                  : ToneWithoutControl;
    BassX = Has(mcBass) ? ToneKnobFromValue(Mixer->GetControlValue(mcBass, 0), BassMin, BassStep)
                        : ToneWithoutControl;
    if (Has(mcMasterVolume)) {
        const TKnob knob = VolumeKnobFromChannels(Mixer->GetControlValue(mcMasterVolume, 0),
                                                  Mixer->GetControlValue(mcMasterVolume, 1),
                                                  VolumeRange(*this), FReverse);
        VolumeX = knob.X;
        VolumeY = knob.Y;
    } else {
        VolumeX = VolumeXWithoutControl;
        VolumeY = PadCentreY;
    }
    if (Has(mcMasterMute))
        FMuted = Mixer->GetControlValue(mcMasterMute, 0) != Mixer->ControlMin(mcMasterMute);
    ShowTrayState();
}

void TfmMain::ApplyToMixer() {
    // Without ranges (activation failed) the positions mean nothing, and writing them would
    // silence the card.
    if (Has(mcTreble) && RangesSet) {
        const std::int32_t v = ToneValueFromKnob(TrebleX, TrebleMin, TrebleStep);
        Mixer->SetStereoValue(mcTreble, {v, v});
    }
    if (Has(mcBass) && RangesSet) {
        const std::int32_t v = ToneValueFromKnob(BassX, BassMin, BassStep);
        Mixer->SetStereoValue(mcBass, {v, v});
    }
    if (Has(mcMasterVolume) && RangesSet)
        Mixer->SetStereoValue(mcMasterVolume, ChannelsFromVolumeKnob({VolumeX, VolumeY},
                                                                     VolumeRange(*this), FReverse));
    if (Has(mcMasterMute))
        Mixer->SetControlValue(mcMasterMute, 0,
                               FMuted ? Mixer->ControlMax(mcMasterMute)
                                      : Mixer->ControlMin(mcMasterMute));
}

void TfmMain::ToggleMute() {
    if (!Has(mcMasterMute))
        return;
    FMuted = !FMuted;
    Mixer->SetControlValue(mcMasterMute, 0,
                           FMuted ? Mixer->ControlMax(mcMasterMute)
                                  : Mixer->ControlMin(mcMasterMute));
}

void TfmMain::Normalize() {
    auto halfRange = [](std::uint16_t max, std::uint16_t min) {
        return (static_cast<std::int32_t>(max) - min) / 2;
    };
    if (FNormalizeTreble && Has(mcTreble) && RangesSet) {
        const std::int32_t v = halfRange(TrebleMax, TrebleMin);
        Mixer->SetStereoValue(mcTreble, {v, v});
    }
    if (FNormalizeBass && Has(mcBass) && RangesSet) {
        const std::int32_t v = halfRange(BassMax, BassMin);
        Mixer->SetStereoValue(mcBass, {v, v});
    }
    if (FNormalizeBalance && Has(mcMasterVolume) && RangesSet) {
        const std::int32_t m = (Mixer->GetControlValue(mcMasterVolume, 0) +
                                Mixer->GetControlValue(mcMasterVolume, 1)) /
                               2;
        Mixer->SetStereoValue(mcMasterVolume, {m, m});
    }
    if (FNormalizeVolume && Has(mcMasterVolume) && RangesSet)
        Mixer->SetStereoValue(mcMasterVolume,
                              NormalizedVolume(Mixer->GetControlValue(mcMasterVolume, 0),
                                               Mixer->GetControlValue(mcMasterVolume, 1), VolumeMin,
                                               VolumeMax));
}

void TfmMain::WheelVolume(int notches) {
    if (!Has(mcMasterVolume) || !RangesSet || notches == 0)
        return;
    // Both channels move by the same amount, so their difference, the balance, stays exactly;
    // at the ends of the range the move stops short rather than bend the balance.
    const std::int32_t left = Mixer->GetControlValue(mcMasterVolume, 0);
    const std::int32_t right = Mixer->GetControlValue(mcMasterVolume, 1);
    std::int32_t delta = notches * WheelStep(VolumeMin, VolumeMax);
    delta = std::min<std::int32_t>(delta, VolumeMax - std::max(left, right));
    delta = std::max<std::int32_t>(delta, VolumeMin - std::min(left, right));
    Mixer->SetStereoValue(mcMasterVolume, {left + delta, right + delta});
    ReadMixerState();
    ShowVolume(true, true, true, true);
    FWindow->Repaint();
}

void TfmMain::MixerControlChange(TMidiMixer&, TMixerControlType) {
    // While the button is held, the pointer owns the knobs, so the echo of its own writes
    // cannot pull them back.
    if (MouseIsDown)
        return;
    const bool mutedLook = DrawnMuted;
    const gdi::TRect trebleBefore = KnobRect(hrTreble), bassBefore = KnobRect(hrBass),
                     volumeBefore = KnobRect(hrVolume);
    ShowMixerState();
    // A new mute look changes the dial and the tone bars; otherwise only the knobs that moved
    // are painted again, in one paint, since the whole shaped window is a rectangle for every
    // run of its shape on the screen.
    if (DrawnMuted != mutedLook) {
        FWindow->Repaint();
        return;
    }
    const gdi::TRect trebleAfter = KnobRect(hrTreble), bassAfter = KnobRect(hrBass),
                     volumeAfter = KnobRect(hrVolume);
    if (trebleAfter == trebleBefore && bassAfter == bassBefore && volumeAfter == volumeBefore)
        return;
    // A knob that stayed adds nothing: an empty rectangle paints nothing.
    auto moved = [](const gdi::TRect& rect, bool stayed) {
        return stayed ? gdi::TRect{} : rect;
    };
    const bool trebleStayed = trebleAfter == trebleBefore, bassStayed = bassAfter == bassBefore,
               volumeStayed = volumeAfter == volumeBefore;
    FWindow->Repaint({moved(trebleBefore, trebleStayed), moved(trebleAfter, trebleStayed),
                      moved(bassBefore, bassStayed), moved(bassAfter, bassStayed),
                      moved(volumeBefore, volumeStayed), moved(volumeAfter, volumeStayed)});
}

void TfmMain::ShowMixerState() {
    ReadMixerState();
    ShowKnobs(true, true, true);
    // The mute look is redrawn only when it changes, so a volume change leaves the indicator
    // showing what it showed.
    if (FMuted != DrawnMuted)
        ShowMuted();
}
