// Reading and writing the export syntax: "Windows Registry Editor Version 5.00", [key] headers,
// "name"="text", "name"=dword:0000012c and hex(type): byte lists for everything else.
#include "platform/registry/RegFile.h"

#include <cctype>
#include <cstdio>
#include <sstream>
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

// UTF-16LE with a terminating NUL, as string values of other types are stored.
std::vector<std::uint8_t> ToUtf16(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    auto put = [&bytes](unsigned unit) {
        bytes.push_back(unit & 0xFF);
        bytes.push_back(unit >> 8);
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        unsigned code = c;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra)
            code = c & (0x3F >> extra);
        ++i;
        for (; extra > 0 && i < text.size(); --extra, ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 | (code >> 10));
            put(0xDC00 | (code & 0x3FF));
        } else {
            put(code);
        }
    }
    put(0);
    return bytes;
}

std::string FromUtf16(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned code = bytes[i] | (bytes[i + 1] << 8);
        if (code == 0)
            break;
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size()) {
            const unsigned low = bytes[i + 2] | (bytes[i + 3] << 8);
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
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
    return text;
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
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        item = Trim(item);
        if (item.empty() && items.eof())
            break;
        if (item.size() != 2 || !std::isxdigit(static_cast<unsigned char>(item[0])) ||
            !std::isxdigit(static_cast<unsigned char>(item[1])))
            throw ERegFileSyntax(line, "\"" + item + "\" is not a hexadecimal byte");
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
            throw ERegFileSyntax(line, "\"" + digits + "\" is not a dword");
        return TRegValue::Dword(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
    }
    if (StartsWith(FoldCase(text), "hex")) {
        std::uint32_t type = REG_BINARY;
        std::size_t colon = text.find(':');
        if (colon == std::string::npos)
            throw ERegFileSyntax(line, "a hex value needs a colon");
        const std::string kind = text.substr(3, colon - 3);
        if (!kind.empty()) {
            if (kind.size() < 3 || kind.front() != '(' || kind.back() != ')' ||
                kind.find_first_not_of("0123456789abcdefABCDEF", 1) != kind.size() - 1)
                throw ERegFileSyntax(line, "\"hex" + kind + "\" is not a value type");
            type = static_cast<std::uint32_t>(std::stoul(kind.substr(1), nullptr, 16));
        }
        std::vector<std::uint8_t> bytes = ParseHexBytes(text.substr(colon + 1), line);
        if (type == REG_SZ || type == REG_EXPAND_SZ)
            return TRegValue::String(FromUtf16(bytes), type);
        if (type == REG_DWORD && bytes.size() == 4)
            return TRegValue::Dword(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                    (std::uint32_t(bytes[3]) << 24));
        return {type, {}, 0, std::move(bytes)};
    }
    throw ERegFileSyntax(line, "\"" + text + "\" is not a registry value");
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
    switch (value.Type) {
    case REG_SZ:
        // Line breaks cannot stand inside quotes, so such text is kept as code units.
        return HasControlCharacter(value.Text) ? HexList(REG_SZ, ToUtf16(value.Text))
                                               : Quote(value.Text);
    case REG_EXPAND_SZ:
        return HexList(REG_EXPAND_SZ, ToUtf16(value.Text));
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

TRegistryData ParseRegFile(const std::string& text) {
    TRegistryData data;
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    bool headerSeen = false;
    TRegKey* key = nullptr;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        const int firstLine = lineNumber;
        if (lineNumber == 1 && StartsWith(raw, "\xEF\xBB\xBF"))
            raw.erase(0, 3);
        std::string line = Trim(raw);
        // A hex list may go on over several lines, each but the last ending in a backslash.
        while (!line.empty() && line.back() == '\\' && IsHexValue(line)) {
            std::string next;
            if (!std::getline(lines, next))
                break;
            ++lineNumber;
            line = line.substr(0, line.size() - 1) + Trim(next);
        }
        if (line.empty() || line[0] == ';')
            continue;
        if (!headerSeen) {
            if (line != Header)
                throw ERegFileSyntax(firstLine, "the file does not begin with \"" +
                                                    std::string(Header) + "\"");
            headerSeen = true;
            continue;
        }
        if (line[0] == '[') {
            if (line.back() != ']' || line.size() < 3 || line[1] == '-')
                throw ERegFileSyntax(firstLine, "\"" + line + "\" is not a key header");
            const std::string path = line.substr(1, line.size() - 2);
            if (!IsHive(path))
                throw ERegFileSyntax(firstLine, "\"" + path + "\" is not under a known hive");
            key = &data.Create(path);
            continue;
        }
        if (!key)
            throw ERegFileSyntax(firstLine, "a value stands before the first key");
        std::string name;
        std::size_t pos = 0;
        if (line[0] == '@') {
            pos = 1;
        } else {
            name = ParseQuoted(line, pos, firstLine);
        }
        if (pos >= line.size() || line[pos] != '=')
            throw ERegFileSyntax(firstLine, "an equals sign was expected after the name");
        key->Set(name, ParseValue(Trim(line.substr(pos + 1)), firstLine));
    }
    if (!headerSeen && !Trim(text).empty())
        throw ERegFileSyntax(1, "the file does not begin with \"" + std::string(Header) + "\"");
    return data;
}

std::string FormatRegFile(const TRegistryData& data) {
    std::string out = std::string(Header) + "\n";
    for (const auto& [folded, key] : data.Keys()) {
        out += "\n[" + key.Path + "]\n";
        for (const auto& [name, value] : key.Values)
            out +=
                (name.empty() ? std::string("@") : Quote(name)) + "=" + FormatValue(value) + "\n";
    }
    return out;
}

} // namespace reg
