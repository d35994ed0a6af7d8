// Bitmaps of the drawing layer seen as Qt images.
#pragma once

#include <QImage>
#include <QRegion>

#include "platform/gdi/Bitmap24.h"
#include "platform/gdi/Region.h"

namespace qtui {

// A view of the bitmap's rows, without a copy; valid while the bitmap is unchanged in size.
inline QImage ImageView(const gdi::TBitmap24& bitmap) {
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(),
                  static_cast<qsizetype>(bitmap.Stride()), QImage::Format_BGR888);
}

// An image with alpha: pixels whose mask pixel is black are opaque, the others transparent.
QImage MaskedImage(const gdi::TBitmap24& image, const gdi::TBitmap24& mask);

QRegion ToQRegion(const gdi::TRegion& region);

} // namespace qtui
