// The BMP layout: file header, information header, rows bottom-up padded to four bytes.
#include "platform/gdi/BmpFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/Exception.h"

namespace gdi {
namespace {

// Builds the file image in one memory buffer, headers first and pixel rows after, and hands it to
// the stream in a single write. Put appends an integer low byte first whatever the host's byte
// order, so Put(out, 54, 4) gives 36 00 00 00. The sequence of Put calls is the header layout
// itself: moving one or changing its width shifts every field behind it.
void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

void WriteBmp(const std::string& path, const TBitmap24& bitmap) {
    // The file keeps three bytes a pixel, each row padded to four bytes.
    const std::size_t rowBytes = (std::size_t(bitmap.Width()) * 3 + 3) & ~std::size_t(3);
    // At a width of 5, 15 colour bytes round up to a row of 16; 3 such rows make 48 image bytes
    // and a file of 102.
    const auto imageBytes = static_cast<std::uint32_t>(rowBytes * bitmap.Height());
    std::vector<char> out;
    out.push_back('B');
    out.push_back('M');
    Put(out, 54 + imageBytes, 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(bitmap.Width()), 4);
    Put(out, static_cast<std::uint32_t>(bitmap.Height()), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);
    Put(out, imageBytes, 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    // A positive height in the header means that the bottom row comes first.
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const char*>(bitmap.ScanLine(y));
        const std::size_t start = out.size();
        for (int x = 0; x < bitmap.Width(); ++x, row += PixelBytes)
            out.insert(out.end(), row, row + 3);
        out.resize(start + rowBytes, 0);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file)
        throw Exception("Cannot write " + path + ": " + std::strerror(errno));
}

} // namespace gdi
