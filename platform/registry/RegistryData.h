// The registry's content in memory: keys by full path (hive first), each with typed values, all
// names compared without regard to case.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reg {

constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;

struct TRegValue {
    std::uint32_t Type = REG_NONE;
    std::string Text;               // REG_SZ and REG_EXPAND_SZ, UTF-8
    std::uint32_t Number = 0;       // REG_DWORD
    std::vector<std::uint8_t> Data; // every other type, as read
    // The bytes as read, in Data, for a dword or string whose bytes do not fit its type (a dword
    // of other than four bytes, a string of an odd number of bytes); written back unchanged.
    bool Raw = false;

    static TRegValue String(std::string text, std::uint32_t type = REG_SZ) {
        return {type, std::move(text), 0, {}, false};
    }
    static TRegValue Dword(std::uint32_t number) { return {REG_DWORD, {}, number, {}, false}; }
    static TRegValue Bytes(std::uint32_t type, std::vector<std::uint8_t> bytes) {
        const bool typed = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_DWORD;
        return {type, {}, 0, std::move(bytes), typed};
    }
    bool operator==(const TRegValue&) const = default;
};

// ASCII case folding, as key and value names are compared.
std::string FoldCase(const std::string& name);

struct TRegKey {
    explicit TRegKey(std::string path = {}) : Path(std::move(path)) {}

    std::string Path;                                      // spelled as when the key was first made
    std::vector<std::pair<std::string, TRegValue>> Values; // in the order they were first set

    const TRegValue* Find(const std::string& name) const;
    void Set(const std::string& name, TRegValue value);
    bool operator==(const TRegKey& other) const {
        return Path == other.Path && Values == other.Values;
    }

private:
    // Where each value stands in Values, by folded name, so that a key of many values is read
    // in linear time.
    std::map<std::string, std::size_t> FIndex;
};

class TRegistryData {
public:
    const TRegKey* Find(const std::string& path) const;
    TRegKey* Find(const std::string& path);
    // Makes the key and every missing parent; returns the key.
    TRegKey& Create(const std::string& path);
    // The keys in the order of their folded paths, as an export lists them.
    const std::map<std::string, TRegKey, std::less<>>& Keys() const { return FKeys; }
    bool operator==(const TRegistryData&) const = default;

private:
    std::map<std::string, TRegKey, std::less<>> FKeys; // by folded path
};

} // namespace reg
