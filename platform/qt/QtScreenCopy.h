// Parts of a bitmap put straight on an X window, a plain image put for each: for a window the
// size of the face this costs less than a trip through Qt's backing store, keeps no second copy
// of the picture and waits on nothing from the X server.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>
#include <xcb/xcb.h>

#include <QRect>
#include <QVarLengthArray>

#include "platform/gdi/Bitmap24.h"

namespace qtui {

// A row of `width` pixels of a bitmap, each `scale` times: the bitmap's pixels are already
// those of depth 24 with the least significant byte first.
void ScaleRow(const std::uint8_t* from, int width, int scale, std::uint32_t* to);

// The parts to put for `rects`, empty ones left out: two that overlap are put as their bounding
// box where it is no larger than the two together (a knob moved by a pixel or two), which saves
// a request and the rows they share; two far apart stay two.
QVarLengthArray<QRect, 8> PutParts(std::span<const QRect> rects);

class TXScreenCopy {
public:
    // Null unless the application runs on X with 24-bit true colour in 32-bit pixels with the
    // least significant byte first, red, green and blue in the usual places: the screen's own
    // visual, which Qt gives every window that asks for no alpha.
    static std::unique_ptr<TXScreenCopy> ForApplication();
    TXScreenCopy(xcb_connection_t* connection, xcb_window_t root);
    ~TXScreenCopy();
    TXScreenCopy(const TXScreenCopy&) = delete;
    TXScreenCopy& operator=(const TXScreenCopy&) = delete;

    // Puts `part` of `source` at the same place of the window, each pixel `scale` device pixels
    // wide and high.
    void Put(xcb_window_t window, const gdi::TBitmap24& source, const gdi::TRect& part, int scale);
    // Sends what was put.
    void Flush();

private:
    xcb_connection_t* FConnection;
    xcb_gcontext_t FContext;
    std::size_t FMaxBytes; // of an image's data in one request
    std::vector<std::uint32_t> FPixels;
};

} // namespace qtui
