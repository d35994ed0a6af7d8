// Composition of the back buffer and the colour setters that recolour, redraw and store.
#include "app/unMain.h"
#include "skin/Recolour.h"
#include "skin/SkinRects.h"

namespace {

// Copies a cell of a button strip to its place in the window.
void DrawCell(TfmMain& form, const gdi::TBitmap24& strip, TSkinRect cell, TSkinRect place) {
    const gdi::TRect& to = SkinRects[place];
    gdi::CopyRect(form.imBuffer, to.Left, to.Top, strip, SkinRects[cell]);
}

void DrawPresetButtonsReleased(TfmMain& form) {
    DrawCell(form, form.imPresets, rcPreset1Up, rcPreset1);
    DrawCell(form, form.imPresets, rcPreset2Up, rcPreset2);
    DrawCell(form, form.imPresets, rcPreset3Up, rcPreset3);
    DrawCell(form, form.imPresets, rcPreset4Up, rcPreset4);
}

void DrawCornerButtonsReleased(TfmMain& form) {
    form.ilNormalize.Draw(form.imBuffer, NormalizeLeft, NormalizeTop, 0);
    form.ilMute.Draw(form.imBuffer, MuteLeft, MuteTop, 0);
}

} // namespace

void TfmMain::DrawDial() {
    ilVolume.Draw(imBuffer, DialLeft, DialTop, FMuted ? 1 : 0);
    const gdi::TBitmap24& tone = FMuted ? imToneMuted : imTone;
    gdi::CopyRect(imBuffer, TrebleToneBar.Left, TrebleToneBar.Top, tone, tone.Bounds());
    gdi::CopyRect(imBuffer, BassToneBar.Left, BassToneBar.Top, tone, tone.Bounds());
}

void TfmMain::RefreshDisplay() {
    gdi::CopyRect(imBuffer, 0, 0, imBkg, imBkg.Bounds());
    DrawCell(*this, imMinimize, rcMinimizeUp, rcMinimize);
    DrawCell(*this, imPresets, rcStoreUp, rcStore);
    DrawPresetButtonsReleased(*this);
    DrawCornerButtonsReleased(*this);
    ReadMixerState();
    DrawDial();
    if (FMuted)
        ShowMutedTrayIcon();
    else
        ShowNormalTrayIcon();
    ShowTreble(false, true, true, false);
    ShowBass(false, true, true, false);
    ShowVolume(false, true, true, false);
    DrawIndicatorText("Kestrelwave");
    FWindow->Repaint();
}

void TfmMain::RebuildVolumeImages() {
    ColourDial(FHighColor, FMidColor, FLowColor);
    ShowTreble(true, false, false, false);
    ShowBass(true, false, false, false);
    ShowVolume(true, false, false, false);
    DrawDial();
    ShowTreble(false, true, true, false);
    ShowBass(false, true, true, false);
    ShowVolume(false, true, true, false);
    DrawIndicatorText("Kestrelwave");
}

void TfmMain::SetBkgColor(gdi::TColor value) {
    if (value == FBkgColor)
        return;
    FBkgColor = value;
    Colorize(imPreBkg, imBkg, value);
    RefreshDisplay();
    WriteColor("FBkgColor", static_cast<std::int32_t>(value));
}

void TfmMain::SetPresetsColor(gdi::TColor value) {
    if (value == FPresetsColor)
        return;
    FPresetsColor = value;
    Colorize(imPrePresets, imPresets, value);
    Colorize(imPreMinimize, imMinimize, value);
    DrawCell(*this, imMinimize, rcMinimizeUp, rcMinimize);
    DrawCell(*this, imPresets, StoreMode ? rcStoreDown : rcStoreUp, rcStore);
    DrawPresetButtonsReleased(*this);
    FWindow->Repaint();
    WriteColor("FPresetsColor", static_cast<std::int32_t>(value));
}

void TfmMain::SetSliderColor(gdi::TColor value) {
    if (value == FSliderColor)
        return;
    FSliderColor = value;
    ColourCornerButtons(value);
    DrawCornerButtonsReleased(*this);
    ColourKnob(value);
    ShowTreble(false, false, true, false);
    ShowBass(false, false, true, false);
    ShowVolume(false, false, true, false);
    FWindow->Repaint();
    WriteColor("FSliderColor", static_cast<std::int32_t>(value));
}

void TfmMain::SetHighColor(gdi::TColor value) {
    if (value == FHighColor)
        return;
    FHighColor = value;
    RebuildVolumeImages();
    FWindow->Repaint();
    WriteColor("FHighColor", static_cast<std::int32_t>(value));
}

void TfmMain::SetMidColor(gdi::TColor value) {
    if (value == FMidColor)
        return;
    FMidColor = value;
    RebuildVolumeImages();
    FWindow->Repaint();
    WriteColor("FMidColor", static_cast<std::int32_t>(value));
}

void TfmMain::SetLowColor(gdi::TColor value) {
    if (value == FLowColor)
        return;
    FLowColor = value;
    RebuildVolumeImages();
    FWindow->Repaint();
    WriteColor("FLowColor", static_cast<std::int32_t>(value));
}

void TfmMain::SetIndicatorBkgColor(gdi::TColor value) {
    if (value == FIndicatorBkgColor)
        return;
    FIndicatorBkgColor = value;
    SetCharsetBackground(imPreCharset, imCharset, value);
    DrawIndicatorText("Kestrelwave");
    WriteColor("FIndicatorBkgColor", static_cast<std::int32_t>(value));
}

void TfmMain::SetIndicatorFrgColor(gdi::TColor value) {
    if (value == FIndicatorFrgColor)
        return;
    FIndicatorFrgColor = value;
    SetCharsetForeground(imPreCharset, imCharset, value);
    DrawIndicatorText("Kestrelwave");
    WriteColor("FIndicatorFrgColor", static_cast<std::int32_t>(value));
}
