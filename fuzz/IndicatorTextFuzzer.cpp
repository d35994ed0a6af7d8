// Any text, as preset names and hints reach the indicator: converted to the 8-bit character set,
// upper-cased, cut to 13 places and drawn from the character set, never outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "skin/Indicator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string places = IndicatorText(text);
    if (places.size() != static_cast<std::size_t>(IndicatorPlaces))
        std::abort();
    static const gdi::TBitmap24 charset(160, 16);
    gdi::TBitmap24 buffer(80, 134);
    DrawIndicatorGlyphs(buffer, charset, places, gdi::Rgb(0, 64, 0));
    return 0;
}
