// Control state and mixer synchronisation: knob positions from the mixer's cached values and
// back, mute, normalize, and the reaction to the mixer's change notifications.
#include "app/unMain.h"
#include "model/VolumeMapping.h"
#include "platform/Translate.h"
#include "skin/Indicator.h"
#include "skin/SkinRects.h"

#include <algorithm>
#include <utility>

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
        RememberBalance();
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

TfmMain::TShares TfmMain::ChannelShares() const {
    const std::int32_t left = Mixer->GetControlValue(mcMasterVolume, 0) - VolumeMin;
    const std::int32_t right = Mixer->GetControlValue(mcMasterVolume, 1) - VolumeMin;
    const std::int32_t louder = std::max(left, right);
    return louder > 0 ? TShares{double(left) / louder, double(right) / louder} : FWheelShares;
}

void TfmMain::RememberBalance() {
    // The ratio of the channels, kept while the volume is above silence, so that turning down
    // to nothing and back up again finds the balance it had.
    FWheelShares = ChannelShares();
}

std::int32_t TfmMain::VolumeLevel() const {
    // A sound server tells the level itself, above a limit's top too.
    if (const winmm::IMixerTargets* targets = DriverTargets())
        if (const int level = targets->LevelPercent(); level >= 0)
            return level;
    return VolumePercent(Mixer->GetControlValue(mcMasterVolume, 0),
                         Mixer->GetControlValue(mcMasterVolume, 1), VolumeMin, VolumeMax);
}

std::string TfmMain::LevelText() const {
    std::string level = FMuted ? Tr("Tray", "Muted")
                               : TrArg(Tr("Tray", "Volume %1 %"), {std::to_string(VolumeLevel())});
    // Named where it is not the default output: an input, a stream, another output.
    const winmm::TTargetState& state = TargetState();
    const winmm::TMixerTarget& controlled = state.Controlled;
    const bool named = controlled.Kind != winmm::TTargetKind::Output ||
                       (!state.DefaultOutput.empty() && controlled.Choice != state.DefaultOutput);
    return named && !controlled.Caption.empty() ? controlled.Caption + ": " + level : level;
}

void TfmMain::WheelVolume(int notches) {
    TurnVolume(notches * WheelStep(VolumeMin, VolumeMax));
}

void TfmMain::TurnVolume(std::int32_t delta) {
    if (!Has(mcMasterVolume) || !RangesSet || delta == 0)
        return;
    // The louder channel moves by a twentieth of the range a notch, stopping at the ends, and
    // the other keeps its ratio to it, as the sound server's own balance does.
    RememberBalance();
    const std::int32_t left = Mixer->GetControlValue(mcMasterVolume, 0) - VolumeMin;
    const std::int32_t right = Mixer->GetControlValue(mcMasterVolume, 1) - VolumeMin;
    const std::int32_t range = static_cast<std::int32_t>(VolumeMax) - VolumeMin;
    // At the top already, where a level above a limit reads too, a turn up writes nothing:
    // the level stays as it is.
    if (delta > 0 && std::max(left, right) >= range) {
        ShowWheelLevel();
        return;
    }
    SetLouderChannel(std::clamp(std::max(left, right) + delta, 0, range));
}

void TfmMain::SetLouderChannel(std::int32_t louder) {
    Mixer->SetStereoValue(mcMasterVolume, {VolumeMin + RoundHalfEven(louder * FWheelShares.Left),
                                           VolumeMin + RoundHalfEven(louder * FWheelShares.Right)});
    ShowWheelLevel();
}

void TfmMain::ShowWheelLevel() {
    ReadMixerState();
    if (!FWindow->Visible()) {
        FFaceBehind = true;
        return;
    }
    ShowVolume(true, true, true, true);
    FWindow->Repaint();
}

void TfmMain::CatchUpFace() {
    if (!FFaceBehind)
        return;
    FFaceBehind = false;
    // As a reported change is drawn, into the buffer only: the paint that found the face behind
    // copies it to the screen.
    const bool deferred = std::exchange(FIndicatorDeferred, true), waiting = FIndicatorWaiting;
    ShowKnobs(true, true, true);
    ShowMuted();
    FIndicatorDeferred = deferred;
    FIndicatorWaiting = waiting;
}

void TfmMain::MixerControlChange(TMidiMixer&, TMixerControlType) {
    // While the button is held, the pointer owns the knobs, so the echo of its own writes
    // cannot pull them back.
    if (MouseIsDown)
        return;
    // Off the screen only the state is taken, and the tray's icon, which is on the screen.
    if (!FWindow->Visible()) {
        ReadMixerState();
        if (Has(mcMasterMute))
            ShowMuteTrayIcon();
        FFaceBehind = true;
        return;
    }
    // What follows draws every knob and the readout, as catching up would.
    FFaceBehind = false;
    const bool mutedLook = DrawnMuted;
    const gdi::TRect trebleBefore = KnobRect(hrTreble), bassBefore = KnobRect(hrBass),
                     volumeBefore = KnobRect(hrVolume);
    // The readout's pixels are those of its text: the same text drawn again changes none.
    const std::string readoutBefore = FIndicatorShown;
    // The readouts drawn on the way go to the screen with the knobs, in the one paint below.
    struct TDeferred {
        TfmMain& Form;
        ~TDeferred() { Form.FIndicatorDeferred = false; }
    } deferred{*this};
    FIndicatorDeferred = true;
    FIndicatorWaiting = false;
    ShowMixerState();
    // The mute look with its readout, "Muted" or the volume, after every reported change.
    ShowMuted();
    FIndicatorDeferred = false;
    // A new mute look changes the dial and the tone bars; otherwise only the knobs that moved
    // are painted again, in one paint, since the whole shaped window is a rectangle for every
    // run of its shape on the screen.
    if (DrawnMuted != mutedLook) {
        FWindow->Repaint();
        return;
    }
    const gdi::TRect trebleAfter = KnobRect(hrTreble), bassAfter = KnobRect(hrBass),
                     volumeAfter = KnobRect(hrVolume);
    // A change too small to show, as most of a storm of them are, draws the readout as it was:
    // the screen has it already.
    const bool readoutChanged = FIndicatorWaiting && FIndicatorShown != readoutBefore;
    const gdi::TRect readout = readoutChanged ? SkinRects[rcIndicator] : gdi::TRect{};
    if (trebleAfter == trebleBefore && bassAfter == bassBefore && volumeAfter == volumeBefore &&
        !readoutChanged)
        return;
    // A knob that stayed adds nothing: an empty rectangle paints nothing.
    auto moved = [](const gdi::TRect& rect, bool stayed) {
        return stayed ? gdi::TRect{} : rect;
    };
    const bool trebleStayed = trebleAfter == trebleBefore, bassStayed = bassAfter == bassBefore,
               volumeStayed = volumeAfter == volumeBefore;
    FWindow->Repaint({moved(trebleBefore, trebleStayed), moved(trebleAfter, trebleStayed),
                      moved(bassBefore, bassStayed), moved(bassAfter, bassStayed),
                      moved(volumeBefore, volumeStayed), moved(volumeAfter, volumeStayed),
                      readout});
}

void TfmMain::ShowMixerState() {
    ReadMixerState();
    ShowKnobs(true, true, true);
}
