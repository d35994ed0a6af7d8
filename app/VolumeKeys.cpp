// The desktop's volume keys and the microphone's, and the notification of the level, for
// changes made while the face is hidden: the keys, the tray icon's wheel and its middle button.
#include "app/GuardedRead.h"
#include "app/unMain.h"
#include "options/unOptions.h"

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
    case ui::TVolumeKey::MicMute:
        ToggleMicMute();
        return;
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

void TfmMain::SetVolumeKeys(bool value) {
    if (value == FVolumeKeys)
        return;
    FVolumeKeys = value;
    TakeVolumeKeys(value);
    WriteSilently([&] { WriteOption(okVolumeKeys, value); });
}

void TfmMain::SetNotifications(bool value) {
    if (value == FNotifications)
        return;
    FNotifications = value;
    WriteSilently([&] { WriteOption(okNotifications, value); });
}

void TfmMain::SetReverseWheel(bool value) {
    if (value == FReverseWheel)
        return;
    FReverseWheel = value;
    WriteSilently([&] { WriteOption(okReverseWheel, value); });
}

void TfmMain::NotifyLevel() {
    // A face on the screen shows the level itself.
    if (!FNotifications || !Notifier || FWindow->Visible())
        return;
    if (FMuted || (Has(mcMasterVolume) && RangesSet))
        Notifier->Notify("Kestrelwave", LevelText(), FMuted ? 0 : VolumeLevel());
}
