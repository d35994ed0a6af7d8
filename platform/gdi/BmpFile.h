// Writing a bitmap as a 24-bit BMP file, for looking at skin images.
#pragma once

#include <string>

#include "platform/gdi/Bitmap24.h"

namespace gdi {

// Raises Exception naming the file when it cannot be written.
void WriteBmp(const std::string& path, const TBitmap24& bitmap);

} // namespace gdi
