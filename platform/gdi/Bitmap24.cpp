// Pixel access, fills, copies, masked drawing and ellipses on bitmaps of 24-bit colour.
#include "platform/gdi/Bitmap24.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace gdi {

TBitmap24::TBitmap24(int width, int height) {
    // Checked before the conversion to size_t, which would turn a negative size into a huge one. A
    // zero width or height is allowed and gives a bitmap without pixels.
    if (width < 0 || height < 0)
        throw std::invalid_argument("bitmap size must not be negative");
    FWidth = width;
    FHeight = height;
    FStride = std::size_t(width) * PixelBytes;
    FBits.assign(FStride * std::size_t(height), 0);
}

TColor TBitmap24::Pixel(int x, int y) const {
    if (!Bounds().Contains(x, y))
        return 0;
    // Bytes lie in the order blue, green, red, so they are read backwards for Rgb. A place outside
    // the bitmap reads as 0 and raises no error.
    const std::uint8_t* p = ScanLine(y) + x * PixelBytes;
    return Rgb(p[2], p[1], p[0]);
}

void TBitmap24::SetPixel(int x, int y, TColor color) {
    if (!Bounds().Contains(x, y))
        return;
    std::uint8_t* p = ScanLine(y) + x * PixelBytes;
    p[0] = BlueOf(color);
    p[1] = GreenOf(color);
    p[2] = RedOf(color);
}

void TBitmap24::Fill(const TRect& rect, TColor color) {
    const TRect r = Intersect(rect, Bounds());
    if (r.IsEmpty())
        return;
    // The fourth byte is written as zero, which DrawMasked needs to recognise black in a mask and
    // operator== needs to find equal colours equal.
    const std::uint8_t pixel[PixelBytes] = {BlueOf(color), GreenOf(color), RedOf(color), 0};
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::uint8_t* p = ScanLine(y) + r.Left * PixelBytes;
        for (int x = r.Left; x < r.Right; ++x, p += PixelBytes)
            std::memcpy(p, pixel, PixelBytes);
    }
}

bool TBitmap24::operator==(const TBitmap24& other) const {
    if (FWidth != other.FWidth || FHeight != other.FHeight)
        return false;
    // Whole pixels are compared, the fourth byte included.
    for (int y = 0; y < FHeight; ++y)
        if (std::memcmp(ScanLine(y), other.ScanLine(y), std::size_t(FWidth) * PixelBytes) != 0)
            return false;
    return true;
}

void CopyRect(TBitmap24& dest, int x, int y, const TBitmap24& source, const TRect& from) {
    TRect src = Intersect(from, source.Bounds());
    // Shift the destination by what the source clip took away, then clip the destination.
    int dx = x + (src.Left - from.Left), dy = y + (src.Top - from.Top);
    const TRect target = Intersect({dx, dy, dx + src.Width(), dy + src.Height()}, dest.Bounds());
    if (target.IsEmpty())
        return;
    // What the destination clip cut off at the left or top is skipped in the source too: with dx =
    // -3 the target starts at 0 and the source moves 3 columns on.
    src.Left += target.Left - dx;
    src.Top += target.Top - dy;
    const std::size_t bytes = std::size_t(target.Width()) * PixelBytes;
    for (int row = 0; row < target.Height(); ++row)
        std::memmove(dest.ScanLine(target.Top + row) + target.Left * PixelBytes,
                     source.ScanLine(src.Top + row) + src.Left * PixelBytes, bytes);
}

void DrawMasked(TBitmap24& dest, int x, int y, const TBitmap24& image, const TBitmap24& mask) {
    // The loops use one offset for both bitmaps after clipping against the image's size alone, so
    // a smaller mask would be read past its end.
    if (image.Width() != mask.Width() || image.Height() != mask.Height())
        throw std::invalid_argument("image and mask differ in size");
    const TRect target = Intersect({x, y, x + image.Width(), y + image.Height()}, dest.Bounds());
    for (int dy = target.Top; dy < target.Bottom; ++dy) {
        const std::uint8_t* m = mask.ScanLine(dy - y);
        const std::uint8_t* s = image.ScanLine(dy - y);
        std::uint8_t* d = dest.ScanLine(dy);
        for (int dx = target.Left; dx < target.Right; ++dx) {
            const int sx = (dx - x) * PixelBytes;
            std::uint32_t masked;
            std::memcpy(&masked, m + sx, PixelBytes);
            // A black mask pixel is a zero word: its fourth byte is zero too.
            if (masked == 0)
                std::memcpy(d + dx * PixelBytes, s + sx, PixelBytes);
        }
    }
}

// Gives one span for each row of the bounds, first column included and last excluded; {0, 0} marks
// a row without pixels. For bounds {0, 0, 4, 4}, row 0 has v = -0.75 and half about 1.32, which
// gives columns 1 and 2, the span {1, 3}; row 1 has half about 1.94 and gives {0, 4}.
std::vector<std::pair<int, int>> EllipseSpans(const TRect& bounds) {
    std::vector<std::pair<int, int>> spans(std::max(0, bounds.Height()), {0, 0});
    const double rx = bounds.Width() / 2.0, ry = bounds.Height() / 2.0;
    if (rx <= 0 || ry <= 0)
        return spans;
    const double cx = bounds.Left + rx, cy = bounds.Top + ry;
    for (int row = 0; row < bounds.Height(); ++row) {
        const double v = (bounds.Top + row + 0.5 - cy) / ry;
        const double reach = 1.0 - v * v;
        if (reach < 0)
            continue;
        // Pixel centres x + 0.5 with |x + 0.5 - cx| <= rx * sqrt(reach).
        const double half = rx * std::sqrt(reach);
        const int first = static_cast<int>(std::ceil(cx - half - 0.5));
        const int last = static_cast<int>(std::floor(cx + half - 0.5));
        // The last column is turned into an excluded end, and rounding is kept from reaching
        // outside the bounds.
        if (last >= first)
            spans[row] = {std::max(first, bounds.Left), std::min(last + 1, bounds.Right)};
    }
    return spans;
}

void Ellipse(TBitmap24& dest, const TRect& bounds, TColor pen, TColor brush) {
    const auto spans = EllipseSpans(bounds);
    const int rows = static_cast<int>(spans.size());
    for (int row = 0; row < rows; ++row) {
        const auto [first, last] = spans[row];
        if (last <= first)
            continue;
        // A pixel is on the edge unless its neighbours on all four sides are in the figure: the
        // inside of a row is what the rows above and below also cover, less its two ends.
        int from = first + 1, to = last - 1;
        for (int other : {row - 1, row + 1}) {
            if (other < 0 || other >= rows) {
                // The first and last rows lack a neighbour, so their inside is made empty and they
                // are drawn wholly with the pen.
                to = from;
                break;
            }
            // In the 4 by 4 figure, row 1 starts with the inside 1 to 3; row 0 with {1, 3} and row
            // 2 with {0, 4} leave it so, and the pen takes columns 0 and 3, the brush 1 and 2.
            from = std::max(from, spans[other].first);
            to = std::min(to, spans[other].second);
        }
        const int y = bounds.Top + row;
        if (to > from) {
            dest.Fill({first, y, from, y + 1}, pen);
            dest.Fill({from, y, to, y + 1}, brush);
            dest.Fill({to, y, last, y + 1}, pen);
        } else {
            // Without an inside the whole span is edge; this also covers rows one or two pixels
            // wide.
            dest.Fill({first, y, last, y + 1}, pen);
        }
    }
}

} // namespace gdi
