// The tray icon's clicks: one double-click interval after the first click the timer decides
// between a single click (hide or restore) and a double click (mute or the external mixer).
#include "app/unMain.h"

void TfmMain::TrayIconClick() {
    StartClickTimer();
}

void TfmMain::TrayIconDblClick() {
    StartClickTimer();
}

void TfmMain::StartClickTimer() {
    // Every click after the first within one interval makes it a double click; the timer keeps
    // running from the first.
    TraySecondClick = tmDoubleClick->Enabled();
    if (!tmDoubleClick->Enabled())
        tmDoubleClick->SetEnabled(true);
}

void TfmMain::tmDoubleClickTimer() {
    tmDoubleClick->SetEnabled(false);
    if (!TraySecondClick) {
        miMinimizeClick();
        return;
    }
    if (FDoubleClickMute)
        ToggleMute();
    else
        LaunchMixerApp();
}

void TfmMain::TrayIconMiddleClick() {
    ToggleMute();
}
