// Turning character rows into an image and its black-and-white mask.
#include "skin/artwork/PixelArt.h"

#include <stdexcept>

namespace artwork {

// Sizes both bitmaps from the first row and starts with a fully white mask. A character found in
// the palette colours its image pixel and blackens the same mask pixel. A row of another length
// throws std::logic_error, and an empty list gives two 0 x 0 bitmaps.
TPixelArt DrawPixelArt(const std::vector<std::string>& rows, const TPalette& palette) {
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(rows[0].size()) : 0;
    TPixelArt art{gdi::TBitmap24(width, height), gdi::TBitmap24(width, height)};
    art.Mask.Fill(gdi::Rgb(255, 255, 255));
    for (int y = 0; y < height; ++y) {
        if (static_cast<int>(rows[y].size()) != width)
            throw std::logic_error("pixel art rows differ in length");
        for (int x = 0; x < width; ++x) {
            auto colour = palette.find(rows[y][x]);
            if (colour == palette.end())
                continue;
            art.Image.SetPixel(x, y, colour->second);
            art.Mask.SetPixel(x, y, 0);
        }
    }
    return art;
}

} // namespace artwork
