// The registry kept in one text file: each outermost transaction locks the file, reads it again
// when another process changed it, and writes it back atomically when something changed.
#pragma once

#include <ctime>
#include <iosfwd>
#include <string>

#include "platform/registry/RegistryStore.h"

namespace reg {

class TFileRegistryStore : public IRegistryStore {
public:
    // Warnings (a corrupt file kept aside, a read-only file) go to `warnings`, one line each.
    explicit TFileRegistryStore(std::string path, std::ostream& warnings);
    ~TFileRegistryStore() override;
    TFileRegistryStore(const TFileRegistryStore&) = delete;
    TFileRegistryStore& operator=(const TFileRegistryStore&) = delete;

    TRegistryData& Begin() override;
    void End(bool changed) override;
    bool Writable() const override { return FWritable; }

    const std::string& Path() const { return FPath; }

private:
    struct TStamp {
        bool Exists = false;
        unsigned long long Device = 0;
        unsigned long long Inode = 0;
        long long Size = 0;
        std::timespec Modified{};
        bool operator==(const TStamp& other) const;
    };

    TStamp StampOf() const;
    void Reload(const TStamp& stamp);
    void KeepAside(const std::string& problem);
    void Save();
    void Lock();
    void Unlock();
    void Warn(const std::string& message) const;

    std::string FPath;
    std::ostream& FWarnings;
    TRegistryData FData;
    TStamp FLoaded;
    bool FLoadedOnce = false;
    bool FWritable = false;
    bool FReadOnlyReported = false;
    bool FDirty = false;
    int FDepth = 0;
    int FLockFd = -1;
};

// $XDG_CONFIG_HOME/kestrelwave/registry.reg, or ~/.config/kestrelwave/registry.reg.
std::string DefaultRegistryPath();

} // namespace reg
