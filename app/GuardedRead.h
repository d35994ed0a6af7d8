// Registry reads guarded one by one: a missing or wrongly typed value gives its default.
#pragma once

#include <string>

#include "platform/registry/Registry.h"

template <class T, class TRead>
T ReadOr(T fallback, TRead read) {
    try {
        return read();
    } catch (const Exception&) {
        return fallback;
    }
}

// For the strings whose empty value counts as missing.
inline std::string ReadStringOr(const reg::TRegistry& registry, const std::string& name,
                                const std::string& fallback) {
    std::string value = ReadOr(std::string(), [&] { return registry.ReadString(name); });
    return value.empty() ? fallback : value;
}
