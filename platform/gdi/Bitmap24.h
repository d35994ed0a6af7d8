// TBitmap24: a bitmap of 24-bit colour whose rows of pixels are addressed directly, and the
// drawing operations on it. A pixel is kept as four bytes, blue, green, red and a zero: the
// layout of the X server's 24-bit visuals, so the face goes to the screen without conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/Rect.h"

namespace gdi {

// Bytes a pixel takes in a row; the fourth stays zero.
constexpr int PixelBytes = 4;

class TBitmap24 {
public:
    TBitmap24() = default;
    // A black bitmap; width and height must not be negative.
    TBitmap24(int width, int height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect Bounds() const { return {0, 0, FWidth, FHeight}; }
    // Bytes from one row to the next: PixelBytes a pixel.
    std::size_t Stride() const { return FStride; }

    // Row y, top row first, as blue, green, red and zero bytes.
    std::uint8_t* ScanLine(int y) { return FBits.data() + std::size_t(y) * FStride; }
    const std::uint8_t* ScanLine(int y) const { return FBits.data() + std::size_t(y) * FStride; }
    const std::uint8_t* Bits() const { return FBits.data(); }

    // Pixels outside the bitmap read as black and are not written.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    void Fill(const TRect& rect, TColor color);
    void Fill(TColor color) { Fill(Bounds(), color); }

    bool operator==(const TBitmap24& other) const;

private:
    int FWidth = 0;
    int FHeight = 0;
    std::size_t FStride = 0;
    std::vector<std::uint8_t> FBits;
};

// Copies source rectangle `from` of `source` so that its top left lands at (x, y) of `dest`;
// whatever falls outside either bitmap is left out.
void CopyRect(TBitmap24& dest, int x, int y, const TBitmap24& source, const TRect& from);

// Draws the pixels of `image` whose mask pixel is black at (x, y) of `dest`; white mask pixels
// leave the destination as it was. Image and mask have one size.
void DrawMasked(TBitmap24& dest, int x, int y, const TBitmap24& image, const TBitmap24& mask);

// The ellipse inscribed in `bounds` (right and bottom exclusive): the pixels on its edge in the
// pen colour, those inside in the brush colour.
void Ellipse(TBitmap24& dest, const TRect& bounds, TColor pen, TColor brush);

// For each row of `bounds`, the pixels [first, second) inside the inscribed ellipse: those whose
// centre lies within it. Rows the ellipse does not reach have an empty span.
std::vector<std::pair<int, int>> EllipseSpans(const TRect& bounds);

} // namespace gdi
