// The grey templates, masks and character set of the skin, drawn by code. Grey 192 is the
// neutral tone that recolouring turns into the role colour; masks are black where drawn.
#pragma once

#include "platform/gdi/Bitmap24.h"

namespace artwork {

gdi::TBitmap24 WindowFace();     // imPreBkg, 80 x 134
gdi::TBitmap24 PresetStrip();    // imPrePresets, 70 x 20: store and 1 to 4, released over pressed
gdi::TBitmap24 MinimizeButton(); // imPreMinimize, 14 x 18: released over pressed
gdi::TBitmap24 NormalizeButton(bool pressed); // imPreNormalize, imPreNormalizePressed
gdi::TBitmap24 NormalizeMask();               // imNormalizeMask
gdi::TBitmap24 MuteButton(bool pressed);      // imPreMute, imPreMutePressed
gdi::TBitmap24 MuteMask();                    // imMuteMask
gdi::TBitmap24 Knob();                        // imPreKnob, 7 x 7
gdi::TBitmap24 KnobMask();                    // imKnobMask: 3, 5, 7, 7, 7, 5, 3 pixels a row
gdi::TBitmap24 DialMask();                    // imVolumeMask: the disc inscribed in 64 x 64
gdi::TBitmap24 Charset();                     // imPreCharset, 160 x 16: black ink on white

constexpr gdi::TColor Grey(int level) {
    return gdi::Rgb(static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                    static_cast<std::uint8_t>(level));
}
constexpr int Neutral = 192;

} // namespace artwork
