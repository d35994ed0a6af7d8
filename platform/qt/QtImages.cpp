// Conversions of bitmaps and regions to Qt's forms.
#include "platform/qt/QtImages.h"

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

QRegion ToQRegion(const gdi::TRegion& region) {
    QRegion result;
    for (const gdi::TRect& r : region.Rects())
        result += QRect(r.Left, r.Top, r.Width(), r.Height());
    return result;
}

} // namespace qtui
