// The registry kept in one text file: each outermost transaction locks the file, reads it again
// when its bytes changed, and writes it back atomically when something changed.
#pragma once

#include <optional>
#include <string>

#include "platform/Warnings.h"
#include "platform/registry/FileCalls.h"
#include "platform/registry/RegistryStore.h"

namespace reg {

class TFileRegistryStore : public IRegistryStore {
public:
    // Warnings (lines skipped, a corrupt file kept aside, a read-only file) go to `warnings`,
    // one line each. The file is read and written through `calls`.
    TFileRegistryStore(std::string path, IWarnings& warnings,
                       IFileCalls& calls = SystemFileCalls());
    ~TFileRegistryStore() override;
    TFileRegistryStore(const TFileRegistryStore&) = delete;
    TFileRegistryStore& operator=(const TFileRegistryStore&) = delete;

    TRegistryData& Begin() override;
    void End(bool changed) override;
    bool Writable() const override { return FWritable; }

    const std::string& Path() const { return FPath; }

private:
    enum class TRead { Whole, Missing, Failed };
    // The whole file, opened without blocking; Failed with errno set otherwise.
    TRead ReadFile(const std::string& path, std::string& text) const;
    // The file is neither read again nor written for the rest of the run; said once.
    void KeepForTheRun(const std::string& why);
    void Refresh();
    void Parse(const std::string& text);
    void KeepAside(const std::string& problem);
    void KeepBadCopy();
    void RemoveStaleTemporaries() const;
    void UpdateWritable();
    void Save();
    // The file written: the target of a symbolic link, the path itself otherwise. A link that
    // another user made in a folder anyone may write (and that is sticky) is not followed, as
    // the kernel's protected links are not: `refused` says so, and the link itself is given.
    std::string Target(bool* refused = nullptr) const;
    void Lock();
    void Unlock();
    void Warn(const std::string& message) const;

    std::string FPath;
    IWarnings& FWarnings;
    IFileCalls& FCalls;
    TRegistryData FData;
    // The bytes last read or written; none while there is no file.
    std::optional<std::string> FLoadedText;
    bool FLoadedOnce = false;
    bool FWritable = false;
    bool FReadOnlyReported = false;
    // The path is a folder, a FIFO or a device: nothing is read from it or written to it.
    bool FUnusable = false;
    // Why the file is left as it is for the rest of the run (it could not be read whole, or
    // locked); empty while it may be written.
    std::string FKeptReason;
    bool FLockGivenUp = false; // no lock is tried again
    bool FReadFailed = false;  // the file is not read again
    // Lines were skipped: the file as it was is copied aside before it is first written.
    bool FBadCopyOwed = false;
    std::string FSaveFailure; // the reason of the last failed save, said once
    bool FDirty = false;
    int FDepth = 0;
    int FLockFd = -1;
};

// $XDG_CONFIG_HOME/kestrelwave/registry.reg, or ~/.config/kestrelwave/registry.reg with the home
// folder from HOME or the password database; where there is none, the working folder, which is
// said on `warnings`.
std::string DefaultRegistryPath(IWarnings& warnings);

} // namespace reg
