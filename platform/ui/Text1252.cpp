// Windows-1252: U+00A0 to U+00FF map to themselves, 0x80 to 0x9F hold the typographic extras.
#include "platform/ui/Text1252.h"

#include <array>
#include <cstdint>

namespace ui {
namespace {

// The code points of 0x80 to 0x9F; 0 where the code page leaves the byte unused.
constexpr std::array<char32_t, 32> High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Code 0 returns in the first test, so it can't match the zeros that mark unused bytes in High.
// U+20AC is found at index 0 and gives 0x80, U+0178 at index 31 gives 0x9F.
char ToByte(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == code)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string Utf8ToWindows1252(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = text[i];
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // A continuation byte with no lead before it is replaced alone.
        if (lead >= 0x80 && lead < 0xC0) {
            result += '?';
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three further
        // bytes. E2 82 AC starts as 2, becomes 0x82, then 0x20AC, and ends as byte 0x80.
        char32_t code = extra ? lead & (0x3F >> extra) : lead;
        // A sequence cut off by the end of the text is invalid, and the loop then reads none of
        // its further bytes.
        bool valid = i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = text[i + k];
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        result += valid ? ToByte(code) : '?';
        // After a bad sequence only the lead is skipped, so the byte that broke it is read afresh:
        // C3 41 gives "?A".
        i += valid ? extra + 1 : 1;
    }
    return result;
}

std::string Windows1252ToUtf8(const std::string& text) {
    std::string result;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        char32_t code = byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : byte;
        // A zero from High is an unused byte and becomes the replacement character; a real NUL
        // byte stays NUL.
        if (code == 0 && byte != 0)
            code = 0xFFFD;
        if (code < 0x80) {
            result += static_cast<char>(code);
        } else if (code < 0x800) {
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Three bytes are enough, since no code here exceeds 0xFFFD.
            result += static_cast<char>(0xE0 | (code >> 12));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return result;
}

std::string UpperCase1252(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        const auto byte = static_cast<unsigned char>(c);
        // 0xF7 is the division sign, and taking 0x20 from it would give the multiplication sign
        // 0xD7.
        if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
            c = static_cast<char>(byte - 0x20);
        else if (byte == 0x9A || byte == 0x9C || byte == 0x9E)
            c = static_cast<char>(byte - 0x10);
        else if (byte == 0xFF)
            c = static_cast<char>(0x9F);
    }
    return result;
}

} // namespace ui
