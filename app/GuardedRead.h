// Registry access of the applet: its keys under HKEY_LOCAL_MACHINE opened as every operation
// opens them, and reads guarded one by one, a missing or wrongly typed value giving its default.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry/Registry.h"

// Opens one of the program's keys with the right to create it when it is missing.
inline bool OpenMachineKey(reg::TRegistry& registry, const std::string& key) {
    registry.RootKey = reg::HKEY_LOCAL_MACHINE;
    return registry.OpenKey(key, true);
}

// Ends a transaction that only read. A key it made that cannot be saved (a full disk, a folder
// that cannot be written) is no reason to stop reading: the store has said why, once.
inline void CloseAfterReading(reg::TRegistry& registry) {
    try {
        registry.CloseKey();
    } catch (const reg::ERegistryException&) {
    }
}

// Reads that may each make a key, kept in one transaction of the store: the keys they make are
// saved together once it ends, not one save each. As with CloseAfterReading, a save that fails
// leaves the reading done.
class TReadingTogether {
public:
    explicit TReadingTogether(reg::IRegistryStore& store) : FStore(store) { FStore.Begin(); }
    ~TReadingTogether() {
        try {
            FStore.End(false);
        } catch (const reg::ERegistryException&) {
        }
    }
    TReadingTogether(const TReadingTogether&) = delete;
    TReadingTogether& operator=(const TReadingTogether&) = delete;

private:
    reg::IRegistryStore& FStore;
};

// A write that fails without a word (a colour, the options dialog's write-back and memory): a
// store that cannot take it loses that value only, and the program goes on without a box.
template <class TWrite>
void WriteSilently(TWrite write) {
    try {
        write();
    } catch (const Exception&) {
    }
}

template <class T, class TRead>
T ReadOr(T fallback, TRead read) {
    try {
        return read();
    } catch (const Exception&) {
        return fallback;
    }
}

// A stored integer, or the fallback where it is missing or of another type. Its type is looked
// at instead of a read raised and caught: at a first start every value is missing, and each
// exception runs the unwinder through the tables of every library on its way.
inline std::int32_t ReadIntegerOr(const reg::TRegistry& registry, const std::string& name,
                                  std::int32_t fallback) {
    return registry.GetDataType(name) == reg::rdInteger ? registry.ReadInteger(name) : fallback;
}

inline bool ReadBoolOr(const reg::TRegistry& registry, const std::string& name, bool fallback) {
    return ReadIntegerOr(registry, name, fallback ? 1 : 0) != 0;
}

// For the strings whose empty value counts as missing.
inline std::string ReadStringOr(const reg::TRegistry& registry, const std::string& name,
                                const std::string& fallback) {
    std::string value = ReadOr(std::string(), [&] { return registry.ReadString(name); });
    return value.empty() ? fallback : value;
}
