// The indicator and the three knobs: text in the dot-matrix character set, knobs moved with
// their save-under buffers, the readouts, and the mute appearance.
#include "skin/Indicator.h"

#include <algorithm>
#include <cstring>

#include "app/unMain.h"
#include "model/VolumeMapping.h"
#include "platform/ui/Text1252.h"
#include "skin/SkinRects.h"

std::string IndicatorText(const std::string& text) {
    // The readouts are plain ASCII, which is its own Windows-1252: they are upper-cased where
    // they stand, without the conversions' copies.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        std::string places(IndicatorPlaces, ' ');
        for (std::size_t i = 0; i < text.size() && i < places.size(); ++i)
            places[i] = text[i] >= 'a' && text[i] <= 'z' ? char(text[i] - 'a' + 'A') : text[i];
        return places;
    }
    std::string places = ui::UpperCase1252(ui::Utf8ToWindows1252(text));
    places.resize(IndicatorPlaces, ' ');
    return places;
}

namespace {

constexpr int GlyphWidth = 4, GlyphHeight = 7;

} // namespace

void DrawIndicatorGlyphs(gdi::TBitmap24& buffer, const gdi::TBitmap24& charset,
                         const std::string& places, gdi::TColor background) {
    const gdi::TRect face = SkinRects[rcIndicator];
    const bool fits = gdi::Intersect(face, buffer.Bounds()) == face && charset.Width() >= 32 * 5 &&
                      charset.Height() >= 16;
    if (!fits) {
        // Only a buffer or character set smaller than the skin's takes the clipped way.
        buffer.Fill(face, background);
        for (int k = 0; k < IndicatorPlaces; ++k) {
            const int code = static_cast<unsigned char>(places[k]);
            if (code < 32 || code > 95)
                continue;
            const int gx = 5 * ((code - 32) % 32), gy = 8 * ((code - 32) / 32);
            gdi::CopyRect(buffer, IndicatorTextLeft + IndicatorPitch * k, IndicatorTextTop, charset,
                          {gx, gy, gx + GlyphWidth, gy + GlyphHeight});
        }
        return;
    }
    // The face is one row of background copied down, then every glyph row by row: copies of
    // the character set, which is already in the indicator's colours.
    buffer.Fill({face.Left, face.Top, face.Right, face.Top + 1}, background);
    const std::size_t rowBytes = std::size_t(face.Width()) * gdi::PixelBytes;
    const std::uint8_t* first = buffer.ScanLine(face.Top) + face.Left * gdi::PixelBytes;
    for (int y = face.Top + 1; y < face.Bottom; ++y)
        std::memcpy(buffer.ScanLine(y) + face.Left * gdi::PixelBytes, first, rowBytes);
    for (int k = 0; k < IndicatorPlaces; ++k) {
        const int code = static_cast<unsigned char>(places[k]);
        if (code < 32 || code > 95)
            continue;
        const int gx = 5 * ((code - 32) % 32), gy = 8 * ((code - 32) / 32);
        const int x = IndicatorTextLeft + IndicatorPitch * k;
        for (int row = 0; row < GlyphHeight; ++row)
            std::memcpy(buffer.ScanLine(IndicatorTextTop + row) + x * gdi::PixelBytes,
                        charset.ScanLine(gy + row) + gx * gdi::PixelBytes,
                        GlyphWidth * gdi::PixelBytes);
    }
}

std::int32_t ToneDecibels(std::int32_t value, std::uint16_t min, std::uint16_t max) {
    const std::int32_t divisor = (static_cast<std::int32_t>(max) - min) / 29;
    return divisor == 0 ? 0 : value / divisor - 14;
}

std::int32_t ToneValueOfDecibels(std::int32_t decibels, std::uint16_t min, std::uint16_t max) {
    const std::int32_t divisor = (static_cast<std::int32_t>(max) - min) / 29;
    // The middle of the values that read as those decibels.
    return std::clamp((decibels + 14) * divisor + divisor / 2, static_cast<std::int32_t>(min),
                      static_cast<std::int32_t>(max));
}

std::string ToneReadout(const std::string& label, std::int32_t value, std::uint16_t min,
                        std::uint16_t max) {
    return label + " " + std::to_string(ToneDecibels(value, min, max)) + " @B";
}

std::int32_t VolumePercent(std::int32_t left, std::int32_t right, std::uint16_t min,
                           std::uint16_t max) {
    const std::int32_t span = static_cast<std::int32_t>(max) - min;
    return span == 0 ? 0 : RoundHalfEven(static_cast<double>((left + right) * 50) / span);
}

void TfmMain::DrawIndicatorText(const std::string& text) {
    // A readout drawn on a face that is behind comes after the changes it missed, as it did.
    CatchUpFace();
    FIndicatorShown = text;
    DrawIndicatorGlyphs(imBuffer, imCharset, IndicatorText(text), FIndicatorBkgColor);
    if (!FIndicatorDeferred)
        FWindow->CopyToScreen(SkinRects[rcIndicator], imBuffer);
    else
        FIndicatorWaiting = true;
}

namespace {

// One knob of a tone track: lift it from where it was drawn, save what lies under its new place,
// draw it there.
void MoveSliderKnob(TfmMain& form, gdi::TBitmap24& saved, std::int32_t& drawnX, std::int32_t x,
                    int top, bool erase, bool save, bool draw) {
    if (erase)
        gdi::CopyRect(form.imBuffer, drawnX - 4, top, saved, saved.Bounds());
    if (save)
        gdi::CopyRect(saved, 0, 0, form.imBuffer, {x - 4, top, x + 3, top + 7});
    if (draw)
        form.ilKnob.Draw(form.imBuffer, x - 4, top, 0);
    drawnX = x;
}

} // namespace

void TfmMain::ShowTreble(bool erase, bool save, bool draw, bool readout) {
    if (!Has(mcTreble))
        return;
    MoveSliderKnob(*this, imTrebleRem, DrawnTrebleX, TrebleX, SkinRects[rcTreble].Top, erase, save,
                   draw);
    if (readout)
        DrawIndicatorText(
            ToneReadout("Treble", Mixer->GetControlValue(mcTreble, 0), TrebleMin, TrebleMax));
}

void TfmMain::ShowBass(bool erase, bool save, bool draw, bool readout) {
    if (!Has(mcBass))
        return;
    MoveSliderKnob(*this, imBassRem, DrawnBassX, BassX, SkinRects[rcBass].Top, erase, save, draw);
    if (readout)
        DrawIndicatorText(ToneReadout("Bass", Mixer->GetControlValue(mcBass, 0), BassMin, BassMax));
}

void TfmMain::ShowVolume(bool erase, bool save, bool draw, bool readout) {
    if (!Has(mcMasterVolume))
        return;
    if (erase)
        gdi::CopyRect(imBuffer, DrawnVolumeX - 3, DrawnVolumeY - 3, imVolumeRem,
                      imVolumeRem.Bounds());
    if (save)
        gdi::CopyRect(imVolumeRem, 0, 0, imBuffer,
                      {VolumeX - 3, VolumeY - 3, VolumeX + 4, VolumeY + 4});
    if (draw)
        ilKnob.Draw(imBuffer, VolumeX - 3, VolumeY - 3, 0);
    DrawnVolumeX = VolumeX;
    DrawnVolumeY = VolumeY;
    if (readout)
        DrawIndicatorText("Volume " + std::to_string(VolumeLevel()));
}

void TfmMain::ShowKnobs(bool erase, bool save, bool draw) {
    ShowTreble(erase, save, draw, false);
    ShowBass(erase, save, draw, false);
    ShowVolume(erase, save, draw, false);
}

void TfmMain::ShowMuted() {
    if (!Has(mcMasterMute))
        return;
    // The dial and the tone bars change only with the mute look; drawn in it already, they
    // are left as they are, knobs and all.
    if (FMuted != DrawnMuted) {
        ShowKnobs(true, false, false);
        DrawDial();
        ShowKnobs(false, true, true);
    }
    ShowMuteTrayIcon();
    // Every caller has just drawn the knobs, so only the readout is left to draw.
    if (FMuted)
        DrawIndicatorText("Muted");
    else
        ShowVolume(false, false, false, true);
}
