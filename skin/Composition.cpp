// Composition of the back buffer and the colour setters that recolour, redraw and store.
#include "app/RegistryLayout.h"
#include "app/unMain.h"
#include "skin/Recolour.h"
#include "skin/SkinRects.h"

namespace {

// Copies a cell of a button strip to its place in the window.
void DrawCell(TfmMain& form, const gdi::TBitmap24& strip, TSkinRect cell, TSkinRect place) {
    // Only the corner of `place` is used; the size copied is that of `cell`, so the two rectangles
    // must match in size.
    const gdi::TRect& to = SkinRects[place];
    gdi::CopyRect(form.imBuffer, to.Left, to.Top, strip, SkinRects[cell]);
}

void DrawPresetButtonsReleased(TfmMain& form) {
    for (THitRegion preset : {hrPreset1, hrPreset2, hrPreset3, hrPreset4})
        form.DrawButton(preset, false);
}

void DrawCornerButtonsReleased(TfmMain& form) {
    form.DrawButton(hrNormalize, false);
    form.DrawButton(hrMute, false);
}

} // namespace

// Changes the back buffer only: the caller has to repaint before the button's new look reaches the
// window. Regions that are not buttons draw nothing.
void TfmMain::DrawButton(THitRegion button, bool pressed) {
    switch (button) {
    case hrMinimize:
        DrawCell(*this, imMinimize, pressed ? rcMinimizeDown : rcMinimizeUp, rcMinimize);
        break;
    case hrStore:
        DrawCell(*this, imPresets, pressed ? rcStoreDown : rcStoreUp, rcStore);
        break;
    case hrPreset1:
    case hrPreset2:
    case hrPreset3:
    case hrPreset4: {
        const int index = PresetOf(button) - 1;
        // Counts on the enum listing each preset's released cell directly before its pressed one:
        // index 2 pressed gives rcPreset1Up + 5, which is rcPreset3Down.
        const auto cell = static_cast<TSkinRect>(rcPreset1Up + 2 * index + (pressed ? 1 : 0));
        DrawCell(*this, imPresets, cell, static_cast<TSkinRect>(rcPreset1 + index));
        break;
    }
    case hrNormalize:
        ilNormalize.Draw(imBuffer, NormalizeLeft, NormalizeTop, pressed ? 1 : 0);
        break;
    case hrMute:
        ilMute.Draw(imBuffer, MuteLeft, MuteTop, pressed ? 1 : 0);
        break;
    default:
        break;
    }
}

void TfmMain::DrawDial() {
    // Remembers which look is in the buffer, so that ShowMuted can skip the redraw while the mute
    // state still matches it.
    DrawnMuted = FMuted;
    ilVolume.Draw(imBuffer, DialLeft, DialTop, FMuted ? 1 : 0);
    const gdi::TBitmap24& tone = FMuted ? imToneMuted : imTone;
    gdi::CopyRect(imBuffer, TrebleToneBar.Left, TrebleToneBar.Top, tone, tone.Bounds());
    gdi::CopyRect(imBuffer, BassToneBar.Left, BassToneBar.Top, tone, tone.Bounds());
}

void TfmMain::RefreshDisplay() {
    gdi::CopyRect(imBuffer, 0, 0, imBkg, imBkg.Bounds());
    DrawButton(hrMinimize, false);
    DrawButton(hrStore, false);
    DrawPresetButtonsReleased(*this);
    DrawCornerButtonsReleased(*this);
    ReadMixerState();
    DrawDial();
    ShowMuteTrayIcon();
    // The background copy has already wiped the knobs, so nothing is lifted here; putting back the
    // old save-under pixels would stamp the former face onto the new one.
    ShowKnobs(false, true, true);
    DrawIndicatorText("Kestrelwave");
    FWindow->Repaint();
}

// The knobs must be lifted before the dial and bars are drawn and saved again afterwards.
// Otherwise parts of a knob outside the thin tone bars would stay in the buffer and be saved as if
// they were background.
void TfmMain::RebuildVolumeImages() {
    ColourDial(FHighColor, FMidColor, FLowColor);
    ShowKnobs(true, false, false);
    DrawDial();
    ShowKnobs(false, true, true);
    DrawIndicatorText("Kestrelwave");
}

void TfmMain::SetBkgColor(gdi::TColor value) {
    if (value == FBkgColor)
        return;
    FBkgColor = value;
    // Recolours from the untouched template, not from the last result, so rounding does not build
    // up over repeated changes.
    Colorize(imPreBkg, imBkg, value);
    RefreshDisplay();
    WriteColor(layout::ColorSettings[crBkg].Name, static_cast<std::int32_t>(value));
}

void TfmMain::SetPresetsColor(gdi::TColor value) {
    if (value == FPresetsColor)
        return;
    FPresetsColor = value;
    Colorize(imPrePresets, imPresets, value);
    Colorize(imPreMinimize, imMinimize, value);
    DrawButton(hrMinimize, false);
    // The store button keeps its pressed look while store mode is on.
    DrawButton(hrStore, StoreMode);
    DrawPresetButtonsReleased(*this);
    FWindow->Repaint();
    WriteColor(layout::ColorSettings[crPresets].Name, static_cast<std::int32_t>(value));
}

void TfmMain::SetSliderColor(gdi::TColor value) {
    if (value == FSliderColor)
        return;
    FSliderColor = value;
    ColourCornerButtons(value);
    DrawCornerButtonsReleased(*this);
    ColourKnob(value);
    // The knobs are drawn again where they were last drawn, so those places must be current.
    CatchUpFace();
    // Draws without lifting or saving: the new knob covers the old one at the same place, and the
    // save-under pixels stay valid. Saving now would capture the knob itself.
    ShowKnobs(false, false, true);
    FWindow->Repaint();
    WriteColor(layout::ColorSettings[crSlider].Name, static_cast<std::int32_t>(value));
}

void TfmMain::SetHighColor(gdi::TColor value) {
    if (value == FHighColor)
        return;
    // Set before the rebuild, which reads all three level colours from the fields.
    FHighColor = value;
    RebuildVolumeImages();
    FWindow->Repaint();
    WriteColor(layout::ColorSettings[crHigh].Name, static_cast<std::int32_t>(value));
}

void TfmMain::SetMidColor(gdi::TColor value) {
    if (value == FMidColor)
        return;
    FMidColor = value;
    RebuildVolumeImages();
    FWindow->Repaint();
    WriteColor(layout::ColorSettings[crMid].Name, static_cast<std::int32_t>(value));
}

void TfmMain::SetLowColor(gdi::TColor value) {
    if (value == FLowColor)
        return;
    FLowColor = value;
    RebuildVolumeImages();
    FWindow->Repaint();
    WriteColor(layout::ColorSettings[crLow].Name, static_cast<std::int32_t>(value));
}

void TfmMain::SetIndicatorBkgColor(gdi::TColor value) {
    if (value == FIndicatorBkgColor)
        return;
    // DrawIndicatorText fills the face from this field, so it is set before the redraw. That call
    // also copies the indicator to the screen or marks it as waiting, hence no Repaint here.
    FIndicatorBkgColor = value;
    SetCharsetBackground(imPreCharset, imCharset, value);
    DrawIndicatorText("Kestrelwave");
    WriteColor(layout::ColorSettings[crIndicatorBkg].Name, static_cast<std::int32_t>(value));
}

void TfmMain::SetIndicatorFrgColor(gdi::TColor value) {
    if (value == FIndicatorFrgColor)
        return;
    FIndicatorFrgColor = value;
    // Touches only the ink pixels, so the background colour already in the working character set
    // is kept.
    SetCharsetForeground(imPreCharset, imCharset, value);
    DrawIndicatorText("Kestrelwave");
    WriteColor(layout::ColorSettings[crIndicatorFrg].Name, static_cast<std::int32_t>(value));
}
