// Conversions of bitmaps and regions to Qt's forms.
#include "platform/qt/QtImages.h"

#include <algorithm>

namespace qtui {

// Copies the drawing layer's bitmaps into Qt images, and its regions into Qt regions one rectangle
// at a time. Each function returns a new object that shares no pixels with its source, so the
// source may change afterwards. They keep no state between calls and can be called in any order.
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
    // A part that reaches past the bitmap is cut to it, so the image can be smaller than asked for
    // and starts at the cut corner; a caller that places it must use that corner.
    const gdi::TRect r = gdi::Intersect(part, bitmap.Bounds());
    const int width = std::max(r.Width(), 0), height = std::max(r.Height(), 0);
    QImage result(width, height, QImage::Format_RGB32);
    // The rows are walked by pointer: the image's own accessors are calls Qt makes out of line.
    uchar* rows = result.bits();
    const qsizetype stride = result.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        // The bytes of a pixel lie blue, green, red, hence the indexes 2, 1, 0 below.
        const std::uint8_t* from = bitmap.ScanLine(r.Top + y) + r.Left * gdi::PixelBytes;
        auto* to = reinterpret_cast<QRgb*>(rows + y * stride);
        for (int x = 0; x < width; ++x, from += gdi::PixelBytes)
            to[x] = qRgb(from[2], from[1], from[0]);
    }
    return result;
}

QImage WholeFactorImage(const QImage& picture, const QSize& size) {
    QImage scaled(size, QImage::Format_ARGB32);
    scaled.fill(0);
    if (picture.isNull())
        return scaled;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // A 16x16 picture at 40x40 gets factor 2, is drawn 32x32 and starts at (4, 4). One of 64x64
    // gives 0, raised to 1, and only its top left 40x40 is kept.
    const int factor =
        std::max(1, std::min(size.width() / argb.width(), size.height() / argb.height()));
    const int width = std::min(argb.width() * factor, size.width());
    const int height = std::min(argb.height() * factor, size.height());
    const int left = (size.width() - width) / 2, top = (size.height() - height) / 2;
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(argb.constScanLine(y / factor));
        auto* to = reinterpret_cast<QRgb*>(scaled.scanLine(top + y)) + left;
        for (int x = 0; x < width; ++x)
            to[x] = from[x / factor];
    }
    return scaled;
}

QRegion ToQRegion(const gdi::TRegion& region) {
    QRegion result;
    for (const gdi::TRect& r : region.Rects())
        result += ToQRect(r);
    return result;
}

} // namespace qtui
