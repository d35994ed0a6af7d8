// TRegion: a set of pixels built from rectangles and ellipses, as a window shape is.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/gdi/Rect.h"

namespace gdi {

class TRegion {
public:
    TRegion() = default;
    static TRegion Rectangle(const TRect& rect);
    // The pixels of the ellipse inscribed in `bounds`, as Ellipse fills them.
    static TRegion Ellipse(const TRect& bounds);

    void Union(const TRegion& other);
    bool Contains(int x, int y) const;
    bool IsEmpty() const { return FRows.empty(); }
    TRect Bounds() const;
    // Rectangles covering the region without overlap, top to bottom, left to right; rows with
    // the same spans are merged into one band.
    std::vector<TRect> Rects() const;

    bool operator==(const TRegion&) const = default;

private:
    using TSpans = std::vector<std::pair<int, int>>; // sorted, disjoint [left, right)
    void AddSpan(int y, int left, int right);

    std::map<int, TSpans> FRows;
};

} // namespace gdi
