// Rectangles and colours of the drawing layer: (Left,Top)-(Right,Bottom), right and bottom
// exclusive; colours as 0x00BBGGRR.
#pragma once

#include <algorithm>
#include <cstdint>

namespace gdi {

// Half-open rectangles and packed colours as plain constexpr values. Because right and bottom are
// exclusive, a width is a bare subtraction, and rectangles sharing an edge share no pixel.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(int x, int y) const {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    constexpr bool operator==(const TRect&) const = default;
};

// Rectangles that do not meet give an inverted result, not a zeroed one: columns 0 to 4 and 6 to 9
// yield Left 6 and Right 4, a width of -2. IsEmpty() has to be asked before the size is used.
constexpr TRect Intersect(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

using TColor = std::uint32_t;

// Red takes the low byte: Rgb(1, 2, 3) is 0x00030201.
constexpr TColor Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}
constexpr std::uint8_t RedOf(TColor color) {
    return color & 0xFF;
}
constexpr std::uint8_t GreenOf(TColor color) {
    return (color >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(TColor color) {
    return (color >> 16) & 0xFF;
}

} // namespace gdi
