// Pictures written as rows of characters, one per pixel, with a palette for the characters.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap24.h"

namespace artwork {

using TPalette = std::map<char, gdi::TColor>;

// Characters missing from the palette, '.' among them, are left black in the image and white
// (transparent) in the mask.
struct TPixelArt {
    gdi::TBitmap24 Image;
    gdi::TBitmap24 Mask;
};

TPixelArt DrawPixelArt(const std::vector<std::string>& rows, const TPalette& palette);

} // namespace artwork
