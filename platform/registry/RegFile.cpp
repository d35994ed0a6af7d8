// Reading and writing the export syntax: "Windows Registry Editor Version 5.00", [key] headers,
// "name"="text", "name"=dword:0000012c and hex(type): byte lists for everything else.
#include "platform/registry/RegFile.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace reg {
namespace {

const char* const Header = "Windows Registry Editor Version 5.00";

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsHive(const std::string& path) {
    const std::string hive = FoldCase(path.substr(0, path.find('\\')));
    return hive == "hkey_local_machine" || hive == "hkey_current_user";
}

// The registry's own limits: a key name of 255 characters, 512 levels below a hive, a value
// name of 16,383 characters.
constexpr std::size_t MaxKeyName = 255;
constexpr int MaxKeyDepth = 512;
constexpr std::size_t MaxValueName = 16383;

void CheckKeyPath(const std::string& path, int line) {
    if (!IsHive(path))
        throw ERegFileSyntax(line, "\"" + path.substr(0, 40) + "\" is not under a known hive");
    int depth = 0;
    for (std::size_t start = path.find('\\'); start != std::string::npos; ++depth) {
        const std::size_t end = path.find('\\', start + 1);
        const std::size_t length = (end == std::string::npos ? path.size() : end) - start - 1;
        if (length > MaxKeyName)
            throw ERegFileSyntax(line, "a key name is longer than " + std::to_string(MaxKeyName) +
                                           " characters");
        if (depth >= MaxKeyDepth)
            throw ERegFileSyntax(line, "a key lies deeper than " + std::to_string(MaxKeyDepth) +
                                           " levels");
        start = end;
    }
}

// UTF-16LE code units of a text, as string values are kept in byte lists. A byte that is not
// part of well-formed UTF-8 becomes the lone unit U+DC00 plus the byte, which reads back as that
// byte, so that every text survives the trip.
std::vector<std::uint8_t> ToUtf16(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    auto put = [&bytes](unsigned unit) {
        bytes.push_back(unit & 0xFF);
        bytes.push_back((unit >> 8) & 0xFF);
    };
    for (std::size_t i = 0; i < text.size();) {
        unsigned code = 0;
        const std::size_t length = Utf8Length(text, i, code);
        if (length == 0) {
            put(0xDC00 | static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        i += length;
        if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 | (code >> 10));
            put(0xDC00 | (code & 0x3FF));
        } else {
            put(code);
        }
    }
    return bytes;
}

void PutUtf8(std::string& text, unsigned code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text of UTF-16LE code units: pairs of surrogates make one character, a lone U+DC80 to
// U+DCFF is the byte it stands for, and any other lone surrogate is kept as its three bytes.
std::string FromUtf16(const std::uint8_t* units, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned code = units[2 * i] | (units[2 * i + 1] << 8);
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < count) {
            const unsigned low = units[2 * i + 2] | (units[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                PutUtf8(text, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (code >= 0xDC80 && code < 0xDD00)
            text += static_cast<char>(code & 0xFF);
        else
            PutUtf8(text, code);
    }
    return text;
}

// A string value's byte list: UTF-16LE ending in one NUL unit, which is not part of the text.
std::string StringOfBytes(const std::vector<std::uint8_t>& bytes) {
    std::size_t count = bytes.size() / 2;
    if (count > 0 && bytes[2 * count - 2] == 0 && bytes[2 * count - 1] == 0)
        --count;
    return FromUtf16(bytes.data(), count);
}

std::vector<std::uint8_t> BytesOfString(const std::string& text) {
    std::vector<std::uint8_t> bytes = ToUtf16(text);
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// A quoted string starting at text[pos]; pos ends after the closing quote.
std::string ParseQuoted(const std::string& text, std::size_t& pos, int line) {
    if (pos >= text.size() || text[pos] != '"')
        throw ERegFileSyntax(line, "a quoted name or text was expected");
    std::string result;
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            ++pos;
            return result;
        }
        if (c == '\\') {
            if (++pos >= text.size())
                break;
            if (text[pos] != '\\' && text[pos] != '"')
                throw ERegFileSyntax(line, "unknown escape \\" + std::string(1, text[pos]));
        }
        result += text[pos];
    }
    throw ERegFileSyntax(line, "a quoted text is not closed");
}

std::vector<std::uint8_t> ParseHexBytes(const std::string& text, int line) {
    std::vector<std::uint8_t> bytes;
    // Bytes between commas; an empty last one, after a final comma, ends the list.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t comma = text.find(',', start);
        const bool last = comma == std::string::npos;
        const std::string item = Trim(text.substr(start, last ? std::string::npos : comma - start));
        start = last ? text.size() : comma + 1;
        if (item.empty() && last)
            break;
        if (item.size() != 2 || !std::isxdigit(static_cast<unsigned char>(item[0])) ||
            !std::isxdigit(static_cast<unsigned char>(item[1])))
            throw ERegFileSyntax(line, "\"" + item.substr(0, 20) + "\" is not a hexadecimal byte");
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(item, nullptr, 16)));
    }
    return bytes;
}

TRegValue ParseValue(const std::string& text, int line) {
    if (StartsWith(text, "\"")) {
        std::size_t pos = 0;
        std::string value = ParseQuoted(text, pos, line);
        if (!Trim(text.substr(pos)).empty())
            throw ERegFileSyntax(line, "unexpected text after the value");
        return TRegValue::String(std::move(value));
    }
    if (StartsWith(FoldCase(text), "dword:")) {
        const std::string digits = Trim(text.substr(6));
        if (digits.empty() || digits.size() > 8 ||
            digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw ERegFileSyntax(line, "\"" + digits.substr(0, 20) + "\" is not a dword");
        return TRegValue::Dword(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
    }
    if (StartsWith(FoldCase(text), "hex")) {
        std::uint32_t type = REG_BINARY;
        std::size_t colon = text.find(':');
        if (colon == std::string::npos)
            throw ERegFileSyntax(line, "a hex value needs a colon");
        const std::string kind = text.substr(3, colon - 3);
        if (!kind.empty()) {
            // A type is a 32-bit number: up to eight hexadecimal digits in parentheses.
            if (kind.size() < 3 || kind.size() > 10 || kind.front() != '(' || kind.back() != ')' ||
                kind.find_first_not_of("0123456789abcdefABCDEF", 1) != kind.size() - 1)
                throw ERegFileSyntax(line, "\"hex" + kind.substr(0, 20) + "\" is not a value type");
            type = static_cast<std::uint32_t>(std::stoul(kind.substr(1), nullptr, 16));
        }
        std::vector<std::uint8_t> bytes = ParseHexBytes(text.substr(colon + 1), line);
        if ((type == REG_SZ || type == REG_EXPAND_SZ) && bytes.size() % 2 == 0)
            return TRegValue::String(StringOfBytes(bytes), type);
        if (type == REG_DWORD && bytes.size() == 4)
            return TRegValue::Dword(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                    (std::uint32_t(bytes[3]) << 24));
        return TRegValue::Bytes(type, std::move(bytes));
    }
    throw ERegFileSyntax(line, "\"" + text.substr(0, 20) + "\" is not a registry value");
}

std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string HexList(std::uint32_t type, const std::vector<std::uint8_t>& bytes) {
    char prefix[24];
    if (type == REG_BINARY)
        std::snprintf(prefix, sizeof prefix, "hex:");
    else
        std::snprintf(prefix, sizeof prefix, "hex(%x):", type);
    std::string out = prefix;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", bytes[i]);
        if (i)
            out += ',';
        out += byte;
    }
    return out;
}

// Whether a value line holds a hex list, which alone may go on over several lines.
bool IsHexValue(const std::string& line) {
    std::size_t pos = 0;
    if (line[0] == '@') {
        pos = 1;
    } else if (line[0] == '"') {
        for (pos = 1; pos < line.size() && line[pos] != '"'; ++pos)
            if (line[pos] == '\\')
                ++pos;
        ++pos;
    } else {
        return false;
    }
    return pos < line.size() && line[pos] == '=' &&
           StartsWith(FoldCase(Trim(line.substr(pos + 1))), "hex");
}

bool HasControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20)
            return true;
    return false;
}

std::string FormatValue(const TRegValue& value) {
    if (value.Raw)
        return HexList(value.Type, value.Data);
    switch (value.Type) {
    case REG_SZ:
        // Line breaks and other control characters cannot stand inside quotes, nor bytes that
        // are not UTF-8 in a UTF-8 file, so such text is kept as code units.
        return HasControlCharacter(value.Text) || !IsUtf8(value.Text)
                   ? HexList(REG_SZ, BytesOfString(value.Text))
                   : Quote(value.Text);
    case REG_EXPAND_SZ:
        return HexList(REG_EXPAND_SZ, BytesOfString(value.Text));
    case REG_DWORD: {
        char number[16];
        std::snprintf(number, sizeof number, "dword:%08x", value.Number);
        return number;
    }
    default:
        return HexList(value.Type, value.Data);
    }
}

} // namespace

TRegistryData ParseRegFile(const std::string& text, std::vector<ERegFileSyntax>& skipped) {
    // The system's registry editor writes UTF-16LE with a byte-order mark.
    if (StartsWith(text, "\xFF\xFE"))
        return ParseRegFile(FromUtf16(reinterpret_cast<const std::uint8_t*>(text.data()) + 2,
                                      (text.size() - 2) / 2),
                            skipped);
    TRegistryData data;
    std::size_t next = 0;
    int lineNumber = 0;
    bool headerSeen = false;
    TRegKey* key = nullptr;
    int keyLine = 0;
    // The next line without its line break; false at the end of the text.
    auto read = [&](std::string& line) {
        if (next >= text.size())
            return false;
        std::size_t end = text.find('\n', next);
        if (end == std::string::npos)
            end = text.size();
        line.assign(text, next, end - next);
        next = end + 1;
        ++lineNumber;
        return true;
    };
    std::string raw;
    while (read(raw)) {
        const int firstLine = lineNumber;
        if (lineNumber == 1 && StartsWith(raw, "\xEF\xBB\xBF"))
            raw.erase(0, 3);
        std::string line = Trim(raw);
        // A hex list may go on over several lines, each but the last ending in a backslash.
        if (!line.empty() && line.back() == '\\' && IsHexValue(line)) {
            std::string more;
            while (!line.empty() && line.back() == '\\' && read(more)) {
                line.pop_back();
                line += Trim(more);
            }
        }
        if (line.empty() || line[0] == ';')
            continue;
        if (!headerSeen) {
            // Not an export at all: nothing in it can be trusted.
            if (line != Header)
                throw ERegFileSyntax(firstLine, "the file does not begin with \"" +
                                                    std::string(Header) + "\"");
            headerSeen = true;
            continue;
        }
        try {
            if (line[0] == '[') {
                key = nullptr;
                keyLine = firstLine;
                if (line.back() != ']' || line.size() < 3 || line[1] == '-')
                    throw ERegFileSyntax(firstLine,
                                         "\"" + line.substr(0, 40) + "\" is not a key header");
                const std::string path = line.substr(1, line.size() - 2);
                CheckKeyPath(path, firstLine);
                key = &data.Create(path);
                continue;
            }
            if (!key)
                throw ERegFileSyntax(firstLine, keyLine
                                                    ? "the key on line " + std::to_string(keyLine) +
                                                          " was not read"
                                                    : "a value stands before the first key");
            std::string name;
            std::size_t pos = 0;
            if (line[0] == '@') {
                pos = 1;
            } else {
                name = ParseQuoted(line, pos, firstLine);
                if (name.size() > MaxValueName)
                    throw ERegFileSyntax(firstLine, "a value name is longer than " +
                                                        std::to_string(MaxValueName) +
                                                        " characters");
            }
            if (pos >= line.size() || line[pos] != '=')
                throw ERegFileSyntax(firstLine, "an equals sign was expected after the name");
            key->Set(name, ParseValue(Trim(line.substr(pos + 1)), firstLine));
        } catch (const ERegFileSyntax& error) {
            skipped.push_back(error);
        }
    }
    if (!headerSeen && !Trim(text).empty())
        throw ERegFileSyntax(1, "the file does not begin with \"" + std::string(Header) + "\"");
    return data;
}

TRegistryData ParseRegFile(const std::string& text) {
    std::vector<ERegFileSyntax> skipped;
    TRegistryData data = ParseRegFile(text, skipped);
    if (!skipped.empty())
        throw skipped.front();
    return data;
}

std::string FormatRegFile(const TRegistryData& data) {
    using TEntry = std::pair<const std::string, TRegKey>;
    std::vector<const TEntry*> keys;
    for (const TEntry& entry : data.Keys())
        keys.push_back(&entry);
    // A key without values below the hive is made again, when the file is read, by the first
    // key written below it: where that one spells it the same, it is left out, since writing
    // every parent would repeat its path once for every level below it. Decided from the last
    // key back, so that what is written below each key is known.
    std::vector<bool> written(keys.size(), true);
    for (std::size_t i = keys.size(); i-- > 0;) {
        const auto& [folded, key] = *keys[i];
        if (!key.Values.empty() || key.Path.find('\\') == std::string::npos)
            continue;
        const std::string below = folded + "\\";
        const auto under = [&](std::size_t j) {
            return j < keys.size() && keys[j]->first.compare(0, below.size(), below) == 0;
        };
        std::size_t j = static_cast<std::size_t>(
            std::lower_bound(
                keys.begin() + static_cast<std::ptrdiff_t>(i) + 1, keys.end(), below,
                [](const TEntry* entry, const std::string& name) { return entry->first < name; }) -
            keys.begin());
        while (under(j) && !written[j])
            ++j;
        if (under(j) && keys[j]->second.Path.compare(0, key.Path.size(), key.Path) == 0)
            written[i] = false;
    }
    std::string out = std::string(Header) + "\n";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!written[i])
            continue;
        const TRegKey& key = keys[i]->second;
        out += "\n[" + key.Path + "]\n";
        for (const auto& [name, value] : key.Values)
            out +=
                (name.empty() ? std::string("@") : Quote(name)) + "=" + FormatValue(value) + "\n";
    }
    return out;
}

} // namespace reg
