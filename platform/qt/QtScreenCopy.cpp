// Parts of a bitmap put straight on an X window.
#include "platform/qt/QtScreenCopy.h"

#include <algorithm>
#include <cstring>

#include <QGuiApplication>

#include "platform/qt/QtApplication.h"

namespace qtui {
namespace {

// Pixels of depth 24 are 32 bits each, least significant byte first: blue, green, red and one
// more, as the bitmap keeps them, so that a row is written as it lies in memory.
bool PixelsAsKept(const xcb_setup_t* setup) {
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == 24)
            return formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    return false;
}

bool RootIsTrueColour(const xcb_screen_t& screen) {
    if (screen.root_depth != 24)
        return false;
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
         xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen.root_visual)
                return visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       visuals.data->red_mask == 0xff0000 && visuals.data->green_mask == 0xff00 &&
                       visuals.data->blue_mask == 0xff;
    return false;
}

qint64 Area(const QRect& rect) {
    return qint64(rect.width()) * rect.height();
}

} // namespace

QVarLengthArray<QRect, 8> PutParts(std::span<const QRect> rects) {
    QVarLengthArray<QRect, 8> parts;
    for (QRect next : rects) {
        if (next.isEmpty())
            continue;
        // A box grown by one merge may now overlap a part kept before: looked at again.
        for (qsizetype i = 0; i < parts.size();) {
            const QRect box = parts[i] | next;
            if (parts[i].intersects(next) && Area(box) <= Area(parts[i]) + Area(next)) {
                next = box;
                parts.remove(i);
                i = 0;
            } else {
                ++i;
            }
        }
        parts.push_back(next);
    }
    return parts;
}

void ScaleRow(const std::uint8_t* from, int width, int scale, std::uint32_t* to) {
    // An empty bitmap has no rows to point at.
    if (width <= 0)
        return;
    if (scale == 1) {
        std::memcpy(to, from, std::size_t(width) * gdi::PixelBytes);
        return;
    }
    for (const std::uint8_t* const end = from + width * gdi::PixelBytes; from != end;
         from += gdi::PixelBytes) {
        std::uint32_t pixel;
        std::memcpy(&pixel, from, sizeof pixel);
        to = std::fill_n(to, scale, pixel);
    }
}

std::unique_ptr<TXScreenCopy> TXScreenCopy::ForApplication() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (OnWayland() || !x11 || !x11->connection())
        return nullptr;
    xcb_connection_t* connection = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen || !PixelsAsKept(setup) || !RootIsTrueColour(*screen))
        return nullptr;
    return std::make_unique<TXScreenCopy>(connection, screen->root);
}

TXScreenCopy::TXScreenCopy(xcb_connection_t* connection, xcb_window_t root)
    : FConnection(connection), FContext(xcb_generate_id(connection)) {
    // A context made on the root serves every window of the root's depth, whichever window
    // Qt makes anew for the face.
    xcb_create_gc(connection, FContext, root, 0, nullptr);
    // The request's length is counted in 4-byte units; its head takes 24 bytes.
    FMaxBytes = std::size_t(xcb_get_maximum_request_length(connection)) * 4 - 24;
}

TXScreenCopy::~TXScreenCopy() {
    xcb_free_gc(FConnection, FContext);
    xcb_flush(FConnection);
}

void TXScreenCopy::Put(xcb_window_t window, const gdi::TBitmap24& source, const gdi::TRect& part,
                       int scale) {
    const gdi::TRect r = gdi::Intersect(part, source.Bounds());
    if (r.Width() <= 0 || r.Height() <= 0 || scale < 1)
        return;
    const std::size_t width = std::size_t(r.Width()) * scale;
    // Rows of device pixels in one request: as many as fit, at least one source row's worth.
    const int rowsPerPut = std::max<int>(1, int(FMaxBytes / (width * 4)) / scale) * scale;
    const int deviceTop = r.Top * scale, deviceHeight = r.Height() * scale;
    for (int first = 0; first < deviceHeight; first += rowsPerPut) {
        const int rows = std::min(rowsPerPut, deviceHeight - first);
        // Only grown: a smaller part leaves the rest as it was, unread.
        if (FPixels.size() < width * rows)
            FPixels.resize(width * rows);
        for (int row = 0; row < rows; ++row) {
            std::uint32_t* to = FPixels.data() + width * row;
            // A scaled source row is widened once; the device rows below it are copies.
            if (row % scale != 0)
                std::copy_n(to - width, width, to);
            else
                ScaleRow(source.ScanLine((deviceTop + first + row) / scale) +
                             r.Left * gdi::PixelBytes,
                         r.Width(), scale, to);
        }
        xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, FContext,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(r.Left * scale),
                      static_cast<std::int16_t>(deviceTop + first), 0, 24,
                      static_cast<std::uint32_t>(width * rows * 4),
                      reinterpret_cast<const std::uint8_t*>(FPixels.data()));
    }
}

void TXScreenCopy::Flush() {
    xcb_flush(FConnection);
}

} // namespace qtui
