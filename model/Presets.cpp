// The four presets: the mixer's treble, bass, master volume and mute stored with the preset's
// name in its registry key, and written back to the mixer on recall.
#include "app/GuardedRead.h"
#include "app/RegistryLayout.h"
#include "app/unMain.h"
#include "skin/SkinRects.h"

// Stores the mixer's cached values under a preset's registry key, or writes a stored preset back
// to the mixer. StoreMode decides which of the two a preset press does, and a completed store
// switches it off again. A recall changes the mixer first and then rebuilds knobs, mute look and
// readout from the mixer's cache, so the display follows what the mixer holds and not what the
// registry said.
void TfmMain::ToggleStoreMode() {
    StoreMode = !StoreMode;
    DrawButton(hrStore, StoreMode);
}

void TfmMain::PressPreset(int n) {
    if (StoreMode)
        StorePreset(n);
    else
        RecallPreset(n);
}

void TfmMain::StorePreset(int n) {
    // A store that writes nothing is said to have failed, rather than to have stored.
    bool stored = true;
    {
        reg::TRegistry registry(Registry);
        OpenMachineKey(registry, layout::PresetKey(n));
        try {
            registry.WriteString(layout::PresetName, FPresetNames[n]);
            // Controls the card lacks are left out of the key, so values already there for them
            // stay untouched.
            if (Has(mcTreble))
                registry.WriteInteger(layout::PresetTreble, Mixer->GetControlValue(mcTreble, 0));
            if (Has(mcBass))
                registry.WriteInteger(layout::PresetBass, Mixer->GetControlValue(mcBass, 0));
            if (Has(mcMasterVolume)) {
                registry.WriteInteger(layout::PresetRightVolume,
                                      Mixer->GetControlValue(mcMasterVolume, 1));
                registry.WriteInteger(layout::PresetLeftVolume,
                                      Mixer->GetControlValue(mcMasterVolume, 0));
            }
            // 1 for sound on, as every stored preset has it.
            if (Has(mcMasterMute))
                registry.WriteBool(layout::PresetMute, Mixer->GetControlValue(mcMasterMute, 0) ==
                                                           Mixer->ControlMin(mcMasterMute));
            registry.CloseKey();
        } catch (const Exception&) {
            // Values written before the failure remain in the key; only the readout tells of it.
            stored = false;
        }
    }
    DrawButton(hrStore, false);
    StoreMode = false;
    DrawIndicatorText(stored ? "Stored" : "Not stored");
}

void TfmMain::RecallPreset(int n) {
    {
        reg::TRegistry registry(Registry);
        OpenMachineKey(registry, layout::PresetKey(n));
        // Each value falls back on its own; a fallback that fails ends the recall of values.
        try {
            FPresetNames[n] =
                ReadStringOr(registry, layout::PresetName, layout::DefaultPresetName(n));
            DrawIndicatorText(FPresetNames[n]);
            // The midpoint between the ends, not half the span: 100 and 300 give 200, 0 and 65535
            // give 32767.
            auto middle = [](std::uint16_t max, std::uint16_t min) {
                return (static_cast<std::int32_t>(max) + min) / 2;
            };
            if (Has(mcTreble)) {
                // The fallback covers both a value that cannot be read and a mixer write that
                // fails. A second failure, in the fallback itself, leaves for the outer catch and
                // skips the remaining controls.
                try {
                    Mixer->SetControlValue(mcTreble, 0, registry.ReadInteger(layout::PresetTreble));
                } catch (const Exception&) {
                    Mixer->SetControlValue(mcTreble, 0, middle(TrebleMax, TrebleMin));
                }
            }
            if (Has(mcBass)) {
                try {
                    Mixer->SetControlValue(mcBass, 0, registry.ReadInteger(layout::PresetBass));
                } catch (const Exception&) {
                    Mixer->SetControlValue(mcBass, 0, middle(BassMax, BassMin));
                }
            }
            if (Has(mcMasterVolume)) {
                try {
                    Mixer->SetControlValue(mcMasterVolume, 1,
                                           registry.ReadInteger(layout::PresetRightVolume));
                    Mixer->SetControlValue(mcMasterVolume, 0,
                                           registry.ReadInteger(layout::PresetLeftVolume));
                } catch (const Exception&) {
                    // Right may already have been written when left fails, so both channels are
                    // set to the middle, and a recalled right never stays beside a default left.
                    const std::int32_t m = middle(VolumeMax, VolumeMin);
                    Mixer->SetControlValue(mcMasterVolume, 1, m);
                    Mixer->SetControlValue(mcMasterVolume, 0, m);
                }
            }
            if (Has(mcMasterMute)) {
                const std::int32_t soundOn = Mixer->ControlMin(mcMasterMute);
                try {
                    // The stored flag means sound on, the reverse of the control: nonzero writes
                    // the control's minimum, 0 its maximum. A preset without the value recalls
                    // with sound on.
                    Mixer->SetControlValue(mcMasterMute, 0,
                                           registry.ReadInteger(layout::PresetMute) != 0
                                               ? soundOn
                                               : Mixer->ControlMax(mcMasterMute));
                } catch (const Exception&) {
                    Mixer->SetControlValue(mcMasterMute, 0, soundOn);
                }
            }
        } catch (const Exception&) {
            // A fallback write that failed: the recall ends, silently, as recalls do.
        }
        registry.CloseKey();
    }
    // Runs after a partial recall too. It must precede the drawing calls, since it derives the
    // knob positions and FMuted from the cached values.
    ReadMixerState();
    ShowKnobs(true, true, true);
    ShowMuted();
    // Drawn again because ShowMuted puts its own readout, "Muted" or the volume, on the indicator;
    // the preset's name has to come last to remain.
    DrawIndicatorText(FPresetNames[n]);
    FWindow->Repaint();
}
