// The desktop's volume keys and the notification of the level, for changes made while the
// face is hidden: the keys, the tray icon's wheel and its middle button.
#include "app/GuardedRead.h"
#include "app/RegistryLayout.h"
#include "app/unMain.h"
#include "platform/Translate.h"
#include "skin/Indicator.h"

void TfmMain::VolumeKeyPress(ui::TVolumeKey key) {
    switch (key) {
    case ui::TVolumeKey::Raise:
        WheelVolume(1);
        break;
    case ui::TVolumeKey::Lower:
        WheelVolume(-1);
        break;
    case ui::TVolumeKey::Mute:
        if (!Has(mcMasterMute))
            return;
        ToggleMute();
        break;
    }
    NotifyLevel();
}

void TfmMain::TakeVolumeKeys(bool take) {
    VolumeKeys.reset();
    if (!take)
        return;
    VolumeKeys = Application.CreateVolumeKeys();
    if (VolumeKeys)
        VolumeKeys->OnKey = [this](ui::TVolumeKey key) {
            VolumeKeyPress(key);
        };
}

namespace {

// Stores a desktop option at once, as the dialog applies it.
void StoreOption(reg::IRegistryStore& store, int kind, bool value) {
    WriteSilently([&] {
        reg::TRegistry registry(store);
        OpenMachineKey(registry, layout::ProgramKey);
        registry.WriteBool(layout::Option(kind).Name, value);
        registry.CloseKey();
    });
}

} // namespace

void TfmMain::SetVolumeKeys(bool value) {
    if (value == FVolumeKeys)
        return;
    FVolumeKeys = value;
    TakeVolumeKeys(value);
    StoreOption(Registry, okVolumeKeys, value);
}

void TfmMain::SetNotifications(bool value) {
    if (value == FNotifications)
        return;
    FNotifications = value;
    StoreOption(Registry, okNotifications, value);
}

void TfmMain::SetReverseWheel(bool value) {
    if (value == FReverseWheel)
        return;
    FReverseWheel = value;
    StoreOption(Registry, okReverseWheel, value);
}

void TfmMain::NotifyLevel() {
    // A face on the screen shows the level itself.
    if (!FNotifications || !Notifier || FWindow->Visible())
        return;
    if (FMuted) {
        Notifier->Notify("Kestrelwave", Tr("Tray", "Muted"), 0);
    } else if (Has(mcMasterVolume) && RangesSet) {
        const std::int32_t percent =
            VolumePercent(Mixer->GetControlValue(mcMasterVolume, 0),
                          Mixer->GetControlValue(mcMasterVolume, 1), VolumeMin, VolumeMax);
        Notifier->Notify("Kestrelwave", TrArg(Tr("Tray", "Volume %1 %"), {std::to_string(percent)}),
                         percent);
    }
}
