// Conversions of bitmaps and regions to Qt's forms.
#include "platform/qt/QtImages.h"

#include <algorithm>

namespace qtui {

QImage MaskedImage(const gdi::TBitmap24& image, const gdi::TBitmap24& mask) {
    QImage result(image.Width(), image.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const gdi::TColor c = image.Pixel(x, y);
            const bool opaque = mask.Pixel(x, y) == 0;
            result.setPixel(
                x, y, qRgba(gdi::RedOf(c), gdi::GreenOf(c), gdi::BlueOf(c), opaque ? 255 : 0));
        }
    return result;
}

QImage OpaqueImage(const gdi::TBitmap24& bitmap, const gdi::TRect& part) {
    const gdi::TRect r = gdi::Intersect(part, bitmap.Bounds());
    const int width = std::max(r.Width(), 0), height = std::max(r.Height(), 0);
    QImage result(width, height, QImage::Format_RGB32);
    // The rows are walked by pointer: the image's own accessors are calls Qt makes out of line.
    uchar* rows = result.bits();
    const qsizetype stride = result.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = bitmap.ScanLine(r.Top + y) + r.Left * 3;
        auto* to = reinterpret_cast<QRgb*>(rows + y * stride);
        for (int x = 0; x < width; ++x, from += 3)
            to[x] = qRgb(from[2], from[1], from[0]);
    }
    return result;
}

QRegion ToQRegion(const gdi::TRegion& region) {
    QRegion result;
    for (const gdi::TRect& r : region.Rects())
        result += QRect(r.Left, r.Top, r.Width(), r.Height());
    return result;
}

} // namespace qtui
