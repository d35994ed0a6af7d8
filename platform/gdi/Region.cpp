// Regions as sorted pixel spans per row.
#include "platform/gdi/Region.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/Bitmap24.h"

namespace gdi {

// Holds a pixel set as a map from row to sorted, disjoint spans. Rectangle, Ellipse and Union add
// through AddSpan, which restores the order after each insertion, and Bounds and Rects rely on it.
// A row is in the map only if it has a span: IsEmpty looks at the map alone, and Bounds takes the
// front and back of each row.
TRegion TRegion::Rectangle(const TRect& rect) {
    TRegion region;
    if (!rect.IsEmpty())
        for (int y = rect.Top; y < rect.Bottom; ++y)
            region.AddSpan(y, rect.Left, rect.Right);
    return region;
}

TRegion TRegion::Ellipse(const TRect& bounds) {
    TRegion region;
    const auto spans = EllipseSpans(bounds);
    // Empty spans are skipped because AddSpan would create the row and make the region count as
    // not empty.
    for (int row = 0; row < int(spans.size()); ++row)
        if (spans[row].second > spans[row].first)
            region.AddSpan(bounds.Top + row, spans[row].first, spans[row].second);
    return region;
}

void TRegion::AddSpan(int y, int left, int right) {
    TSpans& spans = FRows[y];
    spans.emplace_back(left, right);
    std::sort(spans.begin(), spans.end());
    TSpans merged;
    for (const auto& span : spans) {
        // Touching spans join as well: [0, 3) and [3, 5) become [0, 5). The maximum matters when a
        // span lies inside the one before: [0, 9) followed by [2, 4) stays [0, 9).
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    spans = std::move(merged);
}

void TRegion::Union(const TRegion& other) {
    for (const auto& [y, spans] : other.FRows)
        for (const auto& span : spans)
            AddSpan(y, span.first, span.second);
}

bool TRegion::Contains(int x, int y) const {
    auto row = FRows.find(y);
    if (row == FRows.end())
        return false;
    return std::any_of(row->second.begin(), row->second.end(),
                       [x](const auto& span) { return x >= span.first && x < span.second; });
}

TRect TRegion::Bounds() const {
    if (FRows.empty())
        return {};
    // The map is ordered by row, so its first and last keys give top and bottom; left and right
    // start at the extremes for the first row to replace.
    TRect bounds{INT_MAX, FRows.begin()->first, INT_MIN, FRows.rbegin()->first + 1};
    for (const auto& [y, spans] : FRows) {
        bounds.Left = std::min(bounds.Left, spans.front().first);
        bounds.Right = std::max(bounds.Right, spans.back().second);
    }
    return bounds;
}

std::vector<TRect> TRegion::Rects() const {
    std::vector<TRect> rects;
    auto row = FRows.begin();
    while (row != FRows.end()) {
        auto band = row;
        int bottom = row->first + 1;
        // A gap between rows or a different span list ends the band. Rows 4, 5 and 6, each with
        // [1, 3), become the one rectangle (1,4)-(3,7).
        for (++row; row != FRows.end() && row->first == bottom && row->second == band->second;
             ++row)
            ++bottom;
        for (const auto& span : band->second)
            rects.push_back({span.first, band->first, span.second, bottom});
    }
    return rects;
}

} // namespace gdi
