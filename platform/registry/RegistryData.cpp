// Keys and values of the in-memory registry.
#include "platform/registry/RegistryData.h"

#include <algorithm>

namespace reg {

std::string FoldCase(const std::string& name) {
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return folded;
}

const TRegValue* TRegKey::Find(const std::string& name) const {
    const auto at = FIndex.find(FoldCase(name));
    return at == FIndex.end() ? nullptr : &Values[at->second].second;
}

void TRegKey::Set(const std::string& name, TRegValue value) {
    const auto [at, added] = FIndex.try_emplace(FoldCase(name), Values.size());
    if (added)
        Values.emplace_back(name, std::move(value));
    else
        Values[at->second].second = std::move(value);
}

const TRegKey* TRegistryData::Find(const std::string& path) const {
    auto key = FKeys.find(FoldCase(path));
    return key == FKeys.end() ? nullptr : &key->second;
}

TRegKey* TRegistryData::Find(const std::string& path) {
    auto key = FKeys.find(FoldCase(path));
    return key == FKeys.end() ? nullptr : &key->second;
}

TRegKey& TRegistryData::Create(const std::string& path) {
    // Parents first, below the hive itself, so that an export lists every level.
    for (std::size_t cut = path.find('\\'); cut != std::string::npos;
         cut = path.find('\\', cut + 1)) {
        const std::string parent = path.substr(0, cut);
        if (parent.find('\\') != std::string::npos && !Find(parent))
            FKeys.try_emplace(FoldCase(parent), parent);
    }
    auto [key, added] = FKeys.try_emplace(FoldCase(path), path);
    return key->second;
}

} // namespace reg
