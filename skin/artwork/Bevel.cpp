// Rings of a shape's rim, each shaded by the side it faces.
#include "skin/artwork/Bevel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "skin/artwork/Artwork.h"

namespace artwork {

// The shape is sampled once into a grid local to the area, then peeled ring by ring. Each ring
// shades the pixels on the present edge and removes them, so the next ring works one pixel further
// in.
void Bevel(gdi::TBitmap24& image, const gdi::TRect& area, const TShape& shape,
           const std::vector<TRing>& rings) {
    const int width = area.Width(), height = area.Height();
    std::vector<char> inside(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            inside[y * width + x] = shape(area.Left + x, area.Top + y);
    // Places beyond the area count as outside, so a shape that fills its area still gets a rim
    // along the border.
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && inside[y * width + x];
    };
    for (const TRing& ring : rings) {
        // Removals go into a copy, so the whole ring is judged against the same grid; clearing in
        // place would make the neighbours look like edge pixels and eat through the shape in one
        // pass.
        std::vector<char> next = inside;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Only the four side neighbours decide: a pixel that touches the outside just at a
                // corner waits for a later ring.
                if (!in(x, y) || in(x - 1, y) + in(x + 1, y) + in(x, y - 1) + in(x, y + 1) == 4)
                    continue;
                next[y * width + x] = 0;
                // The outward direction, from the outside pixels around it: smooth on curves.
                double nx = 0, ny = 0;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (!in(x + dx, y + dy)) {
                            nx += dx;
                            ny += dy;
                        }
                const double length = std::hypot(nx, ny);
                // Outside pixels on opposite sides can cancel out, as in the middle of a thin
                // line. Such a pixel has no direction and keeps its grey, but it is still removed
                // from the next ring.
                if (length == 0)
                    continue;
                // The cosine with the direction of the light, which comes from the top left.
                const double facing = -(nx + ny) / (length * std::sqrt(2.0));
                const int base = image.Pixel(area.Left + x, area.Top + y) & 0xFF;
                const int target = facing > 0 ? ring.TopLeft : ring.BottomRight;
                // The full grey is reached from a cosine of 2/3. A straight left edge has 0.71 and
                // so takes TopLeft entirely, while a direction to the top right has 0 and changes
                // nothing.
                const double weight = std::min(1.0, std::fabs(facing) * 1.5);
                image.SetPixel(
                    area.Left + x, area.Top + y,
                    Grey(static_cast<int>(std::lround(base + (target - base) * weight))));
            }
        inside = std::move(next);
    }
}

TShape RowsShape(const std::vector<const char*>& rows, int left, int top) {
    // The list of rows is copied into the function, but its entries are pointers, so the character
    // data must outlive the shape.
    return [rows, left, top](int x, int y) {
        const int row = y - top, column = x - left;
        if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0 ||
            column >= static_cast<int>(std::strlen(rows[row])))
            return false;
        return rows[row][column] == '#';
    };
}

void Stamp(gdi::TBitmap24& image, const std::vector<const char*>& rows, int left, int top,
           int grey) {
    // Each row ends at its own terminator, so rows may differ in length; characters other than '#'
    // leave the image as it is.
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        for (int column = 0; rows[row][column]; ++column)
            if (rows[row][column] == '#')
                image.SetPixel(left + column, top + row, Grey(grey));
}

} // namespace artwork
