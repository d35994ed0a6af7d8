// Pixel arithmetic of the recolouring, row by row over the bitmaps' own bytes.
#include "skin/Recolour.h"

#include <algorithm>

#include "model/VolumeMapping.h"

namespace {

// Every byte of the row, the zero fourth byte of a pixel staying zero.
void DimRow(const std::uint8_t* from, std::uint8_t* to, int bytes) {
    // Each byte is read before its own place is written, so both pointers may name the same row,
    // as BuildMutedImages does with the dial. Dividing first drops the remainder: 255 gives 63 × 3
    // = 189, and values below 4 become 0.
    for (int i = 0; i < bytes; ++i)
        to[i] = static_cast<std::uint8_t>((from[i] / 4) * 3);
}

// Step 0 gives from and step 32 gives to. The difference may be negative, so the same line rises
// or falls: from 255 to 0 at step 16 is 127.5, which rounds to 128.
std::uint8_t Blend(std::uint8_t from, std::uint8_t to, int step) {
    // from − (from − to) × step / 32, exact multiples of 1/32 rounded to the even neighbour.
    return static_cast<std::uint8_t>(RoundHalfEven(from - (from - to) * step / 32.0));
}

gdi::TColor Between(gdi::TColor from, gdi::TColor to, int step) {
    return gdi::Rgb(Blend(gdi::RedOf(from), gdi::RedOf(to), step),
                    Blend(gdi::GreenOf(from), gdi::GreenOf(to), step),
                    Blend(gdi::BlueOf(from), gdi::BlueOf(to), step));
}

// The choice rests on the template's blue byte and not on what the character set holds now, so ink
// and background can be recoloured in either order and as often as needed. The character set must
// be at least as large as the template.
void ColourWhere(const gdi::TBitmap24& pre, gdi::TBitmap24& charset, gdi::TColor color, bool ink) {
    // The rows store a pixel as blue, green, red, so the colour is laid out in that order before
    // it is copied.
    const std::uint8_t bytes[3] = {gdi::BlueOf(color), gdi::GreenOf(color), gdi::RedOf(color)};
    for (int y = 0; y < pre.Height(); ++y) {
        const std::uint8_t* from = pre.ScanLine(y);
        std::uint8_t* to = charset.ScanLine(y);
        for (int x = 0; x < pre.Width(); ++x)
            if ((from[x * gdi::PixelBytes] == 0) == ink)
                std::copy(bytes, bytes + 3, to + x * gdi::PixelBytes);
    }
}

} // namespace

// The loop runs over the working image, so the template must be at least as large. A template byte
// of 224 with a colour channel of 240 gives 224 × 1.25 = 280, which is cut to 255 before it is
// narrowed to a byte. The fourth byte of a pixel is not written.
void Colorize(const gdi::TBitmap24& pre, gdi::TBitmap24& working, gdi::TColor color) {
    const double factors[3] = {gdi::BlueOf(color) / 192.0, gdi::GreenOf(color) / 192.0,
                               gdi::RedOf(color) / 192.0};
    for (int y = 0; y < working.Height(); ++y) {
        const std::uint8_t* from = pre.ScanLine(y);
        std::uint8_t* to = working.ScanLine(y);
        for (int x = 0; x < working.Width() * gdi::PixelBytes; x += gdi::PixelBytes)
            for (int c = 0; c < 3; ++c)
                to[x + c] = static_cast<std::uint8_t>(
                    std::min(255, RoundHalfEven(from[x + c] * factors[c])));
    }
}

std::array<gdi::TColor, 65> LevelRamp(gdi::TColor high, gdi::TColor mid, gdi::TColor low) {
    std::array<gdi::TColor, 65> ramp{};
    // Both halves use steps 0 to 32 of Between: 32 falls in the second half at step 0 and is
    // exactly mid, and 64 is step 32, exactly low.
    for (int j = 0; j < 65; ++j)
        ramp[j] = j < 32 ? Between(high, mid, j) : Between(mid, low, j - 32);
    return ramp;
}

void BuildVolumeImage(gdi::TBitmap24& volume, gdi::TBitmap24& tone, gdi::TColor high,
                      gdi::TColor mid, gdi::TColor low) {
    const auto ramp = LevelRamp(high, mid, low);
    // Each circle lies one pixel lower than the last and is drawn over it, so the order from 0 to
    // 64 leaves the earlier colours showing only at the top.
    for (int j = 0; j <= 64; ++j) {
        gdi::Ellipse(volume, {0, j - 1, 64, j + 63}, ramp[j], gdi::Rgb(255, 255, 255));
        // 65 colours go onto 64 columns: 0 to 31 fill columns 63 down to 32, then 32 to 64 fill
        // columns 32 down to 0. Column 32 is written twice and keeps mid.
        const int column = j < 32 ? 63 - j : 64 - j;
        tone.Fill({column, 0, column + 1, tone.Height()}, ramp[j]);
    }
    // The balance centre: a dark line beside a light one.
    for (int y = 0; y < volume.Height(); ++y) {
        std::uint8_t* row = volume.ScanLine(y);
        for (int c = 0; c < 3; ++c) {
            std::uint8_t& dark = row[30 * gdi::PixelBytes + c];
            dark = static_cast<std::uint8_t>((dark / 4) * 3);
            std::uint8_t& light = row[32 * gdi::PixelBytes + c];
            // The limit comes before the narrowing, as 192 gives 64 × 4 = 256, which would wrap to
            // 0 in a byte.
            light = static_cast<std::uint8_t>(std::min(255, (light / 3) * 4));
        }
    }
}

// The dial is overwritten, so its bright form must be put away before this call, and a second call
// without a rebuild would dim it again. The muted tone bar is made afresh from a source that stays
// as it was.
void BuildMutedImages(gdi::TBitmap24& volume, const gdi::TBitmap24& tone,
                      gdi::TBitmap24& toneMuted) {
    for (int y = 0; y < volume.Height(); ++y)
        DimRow(volume.ScanLine(y), volume.ScanLine(y), volume.Width() * gdi::PixelBytes);
    for (int y = 0; y < tone.Height(); ++y)
        DimRow(tone.ScanLine(y), toneMuted.ScanLine(y), tone.Width() * gdi::PixelBytes);
}

void SetCharsetForeground(const gdi::TBitmap24& pre, gdi::TBitmap24& charset, gdi::TColor color) {
    ColourWhere(pre, charset, color, true);
}

void SetCharsetBackground(const gdi::TBitmap24& pre, gdi::TBitmap24& charset, gdi::TColor color) {
    ColourWhere(pre, charset, color, false);
}
