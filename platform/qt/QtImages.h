// Bitmaps of the drawing layer seen as Qt images.
#pragma once

#include <QImage>
#include <QRegion>

#include "platform/gdi/Bitmap24.h"
#include "platform/gdi/Region.h"

namespace qtui {

// A part of the bitmap, opaque, in the X window's own pixel format (32 bits, no alpha), which
// Qt's painter copies without blending or converting: an image of another format is converted
// whole first, by Qt's pool of threads.
QImage OpaqueImage(const gdi::TBitmap24& bitmap, const gdi::TRect& part);

// An image with alpha: pixels whose mask pixel is black are opaque, the others transparent.
QImage MaskedImage(const gdi::TBitmap24& image, const gdi::TBitmap24& mask);

// The picture at `size`, scaled by the largest whole factor that fits (at least 1) and centred,
// the rest transparent: pixel art stays crisp. Straight ARGB32, its pixels as they were.
QImage WholeFactorImage(const QImage& picture, const QSize& size);

QRegion ToQRegion(const gdi::TRegion& region);

// The same rectangle in the other's terms: Qt's right and bottom are the last pixel's, the
// drawing layer's the first one past it.
inline QRect ToQRect(const gdi::TRect& r) {
    return {r.Left, r.Top, r.Width(), r.Height()};
}
inline gdi::TRect ToRect(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

} // namespace qtui
