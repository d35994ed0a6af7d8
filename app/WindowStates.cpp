// The tray icon's picture, the window's shown and hidden states, and the menu commands that
// switch them or end the program.
#include "app/unMain.h"
#include "platform/Translate.h"

namespace {

// A stored icon number outside the lists shows the first icon; the number itself is kept.
int IconIndex(const gdi::TImageList& list, std::int32_t number) {
    return number >= 0 && number < list.Count() ? number : 0;
}

} // namespace

void TfmMain::ShowTrayState() {
    const std::string state = FMuted || Has(mcMasterVolume) ? LevelText() : "";
    if (state == FTrayState || !TrayIcon)
        return;
    FTrayState = state;
    TrayIcon->SetState(state);
}

void TfmMain::ShowNormalTrayIcon() {
    ShowTrayPicture(ilOriginal, IconIndex(ilOriginal, FTrayIconOriginal));
}

void TfmMain::ShowMutedTrayIcon() {
    ShowTrayPicture(ilMuted, IconIndex(ilMuted, FTrayIconMuted));
}

void TfmMain::ShowTrayPicture(const gdi::TImageList& list, int index) {
    // The tray's pictures are drawn once, so a list and an index name one: a picture already
    // shown is not built and sent to the tray again.
    const TTrayPicture picture{&list, index};
    if (picture == FTrayPicture)
        return;
    FTrayPicture = picture;
    TrayIcon->SetIcon(list.Image(index), list.Mask(index));
}

void TfmMain::ShowMuteTrayIcon() {
    if (FMuted)
        ShowMutedTrayIcon();
    else
        ShowNormalTrayIcon();
}

void TfmMain::MinimizeToTray() {
    // Without a notification area a hidden window could never be found again: the window
    // manager iconifies it instead, and an iconified window is not one hidden in the tray, so
    // the next start does not begin hidden.
    const bool tray = TrayIcon->Available();
    if (tray)
        FWindow->Hide();
    else
        FWindow->Minimize();
    miMinimize.Caption = Tr("Menu", "Restore");
    FStartMinimized = tray;
}

void TfmMain::RestoreWindow() {
    FWindow->Show();
    Application.Restore();
    Application.BringToFront();
    miMinimize.Caption = Tr("Menu", "Minimize");
    FStartMinimized = false;
}

void TfmMain::AppMinimize() {
    if (TrayIcon->Available())
        FWindow->Hide();
    miMinimize.Caption = Tr("Menu", "Restore");
}

void TfmMain::TrayAvailabilityChange() {
    const bool tray = TrayIcon->Available();
    FWindow->SetTaskListEntry(!tray);
    if (!tray && !FWindow->Visible())
        tmTrayWait->SetEnabled(true);
}

void TfmMain::ShowApplicationHint() {
    const std::string hint = Application.Hint();
    if (!hint.empty() && !MouseIsDown)
        DrawIndicatorText(hint);
}

void TfmMain::WindowPointerLeave() {
    if (!MouseIsDown)
        DrawIndicatorText("Kestrelwave");
}

void TfmMain::miMinimizeClick() {
    if (miMinimize.Caption != Tr("Menu", "Restore"))
        MinimizeToTray();
    else
        RestoreWindow();
}

void TfmMain::miMuteClick() {
    ToggleMute();
}

void TfmMain::miExitClick() {
    FWindow->Close();
}
