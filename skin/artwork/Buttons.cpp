// The push buttons: store and presets, minimize, normalize and mute, each raised when released
// and sunken when pressed, with its symbol moved by a pixel as it goes down.
#include <cmath>

#include "skin/artwork/Artwork.h"
#include "skin/artwork/Bevel.h"

namespace artwork {
namespace {

constexpr int Symbol = 56;

const std::vector<const char*> StoreDot = {".##.", "####", "####", ".##."};
const std::vector<const char*> Digits[4] = {
    {".#.", "##.", ".#.", ".#.", "###"},
    {"##.", "..#", ".#.", "#..", "###"},
    {"##.", "..#", ".#.", "..#", "##."},
    {"#.#", "#.#", "###", "..#", "..#"},
};
const std::vector<const char*> Bar = {"######", "######"};
const std::vector<const char*> CentreMark = {".###.", "#...#", "#.#.#", "#...#", ".###."};
const std::vector<const char*> Speaker = {
    "..#....", ".##.#.#", "###..#.", ".##.#.#", "..#....",
};

// A raised button in a rectangle of `image`, or a sunken one when pressed.
void DrawButton(gdi::TBitmap24& image, const gdi::TRect& cell, const TShape& shape, bool pressed) {
    for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x)
            if (shape(x, y))
                image.SetPixel(x, y, Grey(pressed ? 176 : Neutral));
    if (pressed)
        Bevel(image, cell, shape, {{80, 240}, {144, 208}});
    else
        Bevel(image, cell, shape, {{255, 72}, {224, 136}});
}

TShape Whole(const gdi::TRect& cell) {
    return [cell](int x, int y) {
        return cell.Contains(x, y);
    };
}

// The corner buttons beside the dial: a square with softened corners, less what lies within 38
// pixels of the pad's centre, so the shape is exactly what the pointer can press.
TShape CornerButton(int windowLeft, int windowTop) {
    return [=](int x, int y) {
        if (x < 0 || y < 0 || x >= 14 || y >= 14)
            return false;
        if ((x == 0 || x == 13) && (y == 0 || y == 13))
            return false;
        return std::hypot(windowLeft + x - 39.0, windowTop + y - 94.0) > 38.0;
    };
}

gdi::TBitmap24 MaskOf(const TShape& shape) {
    gdi::TBitmap24 mask(14, 14);
    mask.Fill(Grey(255));
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x)
            if (shape(x, y))
                mask.SetPixel(x, y, 0);
    return mask;
}

gdi::TBitmap24 CornerButtonImage(int windowLeft, const std::vector<const char*>& symbol,
                                 int symbolLeft, bool pressed) {
    gdi::TBitmap24 button(14, 14);
    button.Fill(Grey(Neutral));
    DrawButton(button, button.Bounds(), CornerButton(windowLeft, 59), pressed);
    Stamp(button, symbol, symbolLeft + pressed, 3 + pressed, Symbol);
    return button;
}

} // namespace

gdi::TBitmap24 PresetStrip() {
    gdi::TBitmap24 strip(70, 20);
    strip.Fill(Grey(Neutral));
    for (int pressed = 0; pressed < 2; ++pressed)
        for (int cell = 0; cell < 5; ++cell) {
            const gdi::TRect r{cell * 14, pressed * 10, cell * 14 + 14, pressed * 10 + 10};
            DrawButton(strip, r, Whole(r), pressed);
            if (cell == 0)
                Stamp(strip, StoreDot, r.Left + 5 + pressed, r.Top + 3 + pressed, Symbol);
            else
                Stamp(strip, Digits[cell - 1], r.Left + 5 + pressed, r.Top + 2 + pressed, Symbol);
        }
    return strip;
}

gdi::TBitmap24 MinimizeButton() {
    gdi::TBitmap24 button(14, 18);
    for (int pressed = 0; pressed < 2; ++pressed) {
        const gdi::TRect r{0, pressed * 9, 14, pressed * 9 + 9};
        DrawButton(button, r, Whole(r), pressed);
        Stamp(button, Bar, 4 + pressed, r.Top + 5 + pressed, Symbol);
    }
    return button;
}

gdi::TBitmap24 NormalizeButton(bool pressed) {
    return CornerButtonImage(5, CentreMark, 3, pressed);
}

gdi::TBitmap24 NormalizeMask() {
    return MaskOf(CornerButton(5, 59));
}

gdi::TBitmap24 MuteButton(bool pressed) {
    return CornerButtonImage(61, Speaker, 4, pressed);
}

gdi::TBitmap24 MuteMask() {
    return MaskOf(CornerButton(61, 59));
}

} // namespace artwork
