// TImageList: images of one size, each kept as its own copy with its mask and drawn through it.
#pragma once

#include <vector>

#include "platform/gdi/Bitmap24.h"

namespace gdi {

class TImageList {
public:
    TImageList() = default;
    TImageList(int width, int height) : FWidth(width), FHeight(height) {}

    // Changes the size of the images and empties the list.
    void SetSize(int width, int height);
    void Clear() { FEntries.clear(); }
    // Adds copies of the image and its mask, both of the list's size; returns the new index.
    int Add(const TBitmap24& image, const TBitmap24& mask);
    // Draws entry `index` through its mask with its top left at (x, y).
    void Draw(TBitmap24& dest, int x, int y, int index) const;

    int Count() const { return static_cast<int>(FEntries.size()); }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    const TBitmap24& Image(int index) const { return Entry(index).Image; }
    const TBitmap24& Mask(int index) const { return Entry(index).Mask; }

private:
    struct TEntry {
        TBitmap24 Image;
        TBitmap24 Mask;
    };
    const TEntry& Entry(int index) const;

    int FWidth = 0;
    int FHeight = 0;
    std::vector<TEntry> FEntries;
};

} // namespace gdi
