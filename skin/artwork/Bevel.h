// Bevels: the rims of a shape shaded as if lit from the top left, raised or sunken.
#pragma once

#include <functional>
#include <vector>

#include "platform/gdi/Bitmap24.h"

namespace artwork {

using TShape = std::function<bool(int x, int y)>;

// One ring of the rim: the grey of its pixels that face the top left and of those that face
// the bottom right; pixels that face neither keep their grey. A raised shape is light at the
// top left, a sunken one dark.
struct TRing {
    int TopLeft;
    int BottomRight;
};

// Shades the rings of `shape` within `area`, outermost first. Each ring is the pixels of what is
// left of the shape that touch the outside; its direction comes from the outside neighbours.
void Bevel(gdi::TBitmap24& image, const gdi::TRect& area, const TShape& shape,
           const std::vector<TRing>& rings);

// A shape of rows of characters, '#' inside, with its top left at (left, top).
TShape RowsShape(const std::vector<const char*>& rows, int left, int top);

// Draws the '#' pixels of rows at (left, top) in a grey.
void Stamp(gdi::TBitmap24& image, const std::vector<const char*>& rows, int left, int top,
           int grey);

} // namespace artwork
