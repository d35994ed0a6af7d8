// Checking UTF-8 byte by byte.
#include "platform/Utf8.h"

std::size_t Utf8Length(const std::string& text, std::size_t i, unsigned& code) {
    const unsigned char c = text[i];
    if (c < 0x80) {
        code = c;
        return 1;
    }
    // Lead bytes 0x80 to 0xC1 and from 0xF5 up start no sequence and give 0.
    const std::size_t length = c >= 0xF0 && c < 0xF5 ? 4
                               : c >= 0xE0           ? (c < 0xF0 ? 3 : 0)
                               : c >= 0xC2           ? 2
                                                     : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    // The shift leaves the lead byte's payload bits: for three bytes the mask is 0x0F, so E2 82 AC
    // starts with 2 and ends as 0x20AC.
    code = c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = text[i + k];
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms fall below the least value of their length: E0 80 80 decodes to 0, under
    // 0x800.
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return 0;
    return length;
}

bool IsUtf8(const std::string& text) {
    unsigned code = 0;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n)
        if ((n = Utf8Length(text, i, code)) == 0)
            return false;
    return true;
}
