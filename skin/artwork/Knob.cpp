// The knob of the sliders and the pad, a small ball lit from the top left, and the disc masks.
#include <cmath>

#include "skin/artwork/Artwork.h"

namespace artwork {
namespace {

// Opaque pixels of the knob's rows, centred: 3, 5, 7, 7, 7, 5, 3.
bool OnKnob(int x, int y) {
    static const int widths[7] = {3, 5, 7, 7, 7, 5, 3};
    const int margin = (7 - widths[y]) / 2;
    return x >= margin && x < 7 - margin;
}

gdi::TBitmap24 DiscMask(int size) {
    gdi::TBitmap24 mask(size, size);
    mask.Fill(Grey(255));
    const auto spans = gdi::EllipseSpans({0, 0, size, size});
    for (int y = 0; y < size; ++y)
        mask.Fill({spans[y].first, y, spans[y].second, y + 1}, 0);
    return mask;
}

} // namespace

gdi::TBitmap24 Knob() {
    gdi::TBitmap24 knob(7, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const double fromLight = std::hypot(x - 2.0, y - 2.0);
            const int grey = static_cast<int>(std::lround(236 - 22 * fromLight));
            knob.SetPixel(x, y, Grey(OnKnob(x, y) ? std::max(grey, 96) : 0));
        }
    return knob;
}

gdi::TBitmap24 KnobMask() {
    gdi::TBitmap24 mask(7, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            mask.SetPixel(x, y, OnKnob(x, y) ? 0 : Grey(255));
    return mask;
}

gdi::TBitmap24 DialMask() {
    return DiscMask(64);
}

} // namespace artwork
