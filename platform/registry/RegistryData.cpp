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
    const std::string folded = FoldCase(path);
    if (auto key = FKeys.find(folded); key != FKeys.end())
        return key->second;
    // Parents first, below the hive itself, so that an export lists every level. A key that
    // exists has all of its parents, so the walk up stops at the first parent found.
    std::vector<std::size_t> missing;
    const std::size_t hive = path.find('\\');
    for (std::size_t cut = path.rfind('\\'); cut != std::string::npos && cut > hive;
         cut = path.rfind('\\', cut - 1)) {
        if (FKeys.find(std::string_view(folded).substr(0, cut)) != FKeys.end())
            break;
        missing.push_back(cut);
    }
    for (auto cut = missing.rbegin(); cut != missing.rend(); ++cut)
        FKeys.try_emplace(folded.substr(0, *cut), path.substr(0, *cut));
    return FKeys.try_emplace(folded, path).first->second;
}

} // namespace reg
