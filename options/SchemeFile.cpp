// Encoding and decoding of the scheme record.
#include "options/SchemeFile.h"

#include <algorithm>

namespace {

// Packs a scheme into the fixed record and unpacks it byte by byte, so the result does not depend
// on the machine's byte order. The colours start behind 1 length byte and 255 name bytes, and nine
// of them at 4 bytes each end at 292.
constexpr std::size_t ColoursOffset = 256;

} // namespace

void EncodeScheme(const TScheme& scheme, TSchemeBuffer& buffer) {
    const std::size_t length = std::min<std::size_t>(scheme.Name.size(), 255);
    buffer[0] = static_cast<std::uint8_t>(length);
    std::copy_n(scheme.Name.begin(), length, buffer.begin() + 1);
    // The lowest byte goes first: 0x00112233 is stored as 33 22 11 00.
    for (std::size_t i = 0; i < scheme.Colours.size(); ++i)
        for (std::size_t b = 0; b < 4; ++b)
            buffer[ColoursOffset + 4 * i + b] =
                static_cast<std::uint8_t>((scheme.Colours[i] >> (8 * b)) & 0xFF);
}

TScheme DecodeScheme(const TSchemeBuffer& buffer) {
    TScheme scheme;
    // The length is a single byte, so even its largest value, 255, ends the name right where the
    // colours begin.
    scheme.Name.assign(buffer.begin() + 1, buffer.begin() + 1 + buffer[0]);
    for (std::size_t i = 0; i < scheme.Colours.size(); ++i) {
        gdi::TColor colour = 0;
        for (std::size_t b = 0; b < 4; ++b)
            colour |= gdi::TColor(buffer[ColoursOffset + 4 * i + b]) << (8 * b);
        scheme.Colours[i] = colour;
    }
    return scheme;
}
