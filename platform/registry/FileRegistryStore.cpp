// The file store: flock on a lock file beside the registry file, reload on change, write-back
// through a temporary file that is flushed and renamed over the old one.
#include "platform/registry/FileRegistryStore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/XdgFolders.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"

namespace reg {
namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder and its parents, as `mkdir -p` does.
void MakeFolders(const std::string& folder) {
    for (std::size_t cut = folder.find('/', 1);; cut = folder.find('/', cut + 1)) {
        const std::string part = folder.substr(0, cut);
        if (!part.empty())
            ::mkdir(part.c_str(), 0700);
        if (cut == std::string::npos)
            break;
    }
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The name itself when nothing has it yet, else the first of NAME.1, NAME.2 ... that is free,
// so that a file kept aside never replaces one kept before.
std::string FreeName(const std::string& name) {
    std::string free = name;
    for (int n = 1; ::access(free.c_str(), F_OK) == 0; ++n)
        free = name + "." + std::to_string(n);
    return free;
}

} // namespace

std::string DefaultRegistryPath(std::ostream& warnings) {
    std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (config.empty()) {
        char here[4096];
        config = std::string(::getcwd(here, sizeof here) ? here : ".") + "/.config";
        warnings << "kestrelwave: no home folder is known; settings are kept in " << config
                 << "/kestrelwave/registry.reg" << std::endl;
    }
    return config + "/kestrelwave/registry.reg";
}

TFileRegistryStore::TFileRegistryStore(std::string path, std::ostream& warnings)
    : FPath(std::move(path)), FWarnings(warnings) {
    MakeFolders(FolderOf(FPath));
}

TFileRegistryStore::~TFileRegistryStore() {
    if (FLockFd >= 0)
        ::close(FLockFd);
}

void TFileRegistryStore::Warn(const std::string& message) const {
    FWarnings << "kestrelwave: " << message << std::endl;
}

void TFileRegistryStore::Lock() {
    if (FLockFd < 0)
        FLockFd = ::open((FPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without a lock file the folder cannot be written either, so there is nothing to guard.
    if (FLockFd >= 0)
        while (::flock(FLockFd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

void TFileRegistryStore::Unlock() {
    if (FLockFd >= 0)
        ::flock(FLockFd, LOCK_UN);
}

std::string TFileRegistryStore::Target() const {
    std::string path = FPath;
    struct stat info {};
    for (int hops = 0; hops < 40 && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
         ++hops) {
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0)
            break;
        link.resize(static_cast<std::size_t>(n));
        path = link[0] == '/' ? link : FolderOf(path) + "/" + link;
    }
    return path;
}

void TFileRegistryStore::RemoveStaleTemporaries() const {
    // A write killed part way leaves its temporary file behind; under the lock no write is
    // under way, so every one of them is stale.
    const std::string target = Target();
    const std::string folder = FolderOf(target);
    const std::string base = target.substr(target.rfind('/') + 1) + ".";
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.size() != base.size() + 6 || name.compare(0, base.size(), base) != 0)
            continue;
        const std::string suffix = name.substr(base.size());
        // The six random letters and digits of a temporary name, never a word of a person's
        // own copy such as "backup".
        const bool random = std::all_of(suffix.begin(), suffix.end(),
                                        [](unsigned char c) { return std::isalnum(c); }) &&
                            !std::all_of(suffix.begin(), suffix.end(),
                                         [](unsigned char c) { return std::islower(c); });
        if (random)
            ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(entries);
}

void TFileRegistryStore::KeepAside(const std::string& problem) {
    const std::string aside = FreeName(FPath + ".corrupt");
    FData = {};
    if (::rename(FPath.c_str(), aside.c_str()) == 0) {
        Warn("settings file " + FPath + " cannot be read (" + problem + "); kept as " + aside +
             ", starting from defaults");
        FLoadedText.reset();
        return;
    }
    // The file stays where it is, so it must not be written over in this run.
    Warn("settings file " + FPath + " cannot be read (" + problem +
         ") nor moved aside; starting from defaults and saving nothing");
    FUnusable = true;
}

void TFileRegistryStore::KeepBadCopy() {
    const std::string copy = FreeName(FPath + ".bad");
    std::ofstream file(copy, std::ios::binary);
    file << *FLoadedText;
    file.close();
    if (!file)
        throw ERegistryException("Cannot save settings to " + FPath +
                                 " (the lines it skipped cannot be kept in " + copy + ")");
    Warn("settings file " + FPath + " as it was, with the lines skipped, is kept as " + copy);
    FBadCopyOwed = false;
}

void TFileRegistryStore::Parse(const std::string& text) {
    std::vector<ERegFileSyntax> skipped;
    try {
        FData = ParseRegFile(text, skipped);
    } catch (const ERegFileSyntax& error) {
        // Not a registry export at all: it is kept aside whole.
        KeepAside(error.what());
        return;
    }
    FLoadedText = text;
    for (const ERegFileSyntax& error : skipped)
        Warn("settings file " + FPath + ", " + error.what() + "; the line is skipped");
    FBadCopyOwed = !skipped.empty();
}

void TFileRegistryStore::Refresh() {
    struct stat info {};
    if (::stat(FPath.c_str(), &info) != 0) {
        FData = {};
        FLoadedText.reset();
        return;
    }
    // A FIFO would hang the open, a folder or device is no settings file.
    if (!S_ISREG(info.st_mode)) {
        if (!FUnusable)
            Warn("settings file " + FPath +
                 " is not a regular file; starting from defaults and saving nothing");
        FUnusable = true;
        return;
    }
    const int fd = ::open(FPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Warn("settings file " + FPath + " cannot be opened (" + std::strerror(errno) +
             "); starting from defaults");
        if (fd >= 0)
            ::close(fd);
        FData = {};
        return;
    }
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // The bytes decide, not the time stamp, which file systems keep to the second.
    if (!FLoadedText || text != *FLoadedText)
        Parse(text);
}

void TFileRegistryStore::UpdateWritable() {
    if (FUnusable) {
        FWritable = false;
        return;
    }
    if (FReadOnlyReported && !FWritable)
        return;
    const std::string target = Target();
    const bool folderWritable = ::access(FolderOf(target).c_str(), W_OK) == 0;
    const bool fileWritable = !FLoadedText || ::access(target.c_str(), W_OK) == 0;
    FWritable = folderWritable && fileWritable;
    if (!FWritable && !FReadOnlyReported) {
        Warn("settings file " + FPath + " is read-only; changes will not be saved");
        FReadOnlyReported = true;
    }
}

TRegistryData& TFileRegistryStore::Begin() {
    if (FDepth > 0) {
        ++FDepth;
        return FData;
    }
    Lock();
    // Whatever fails before the transaction has begun leaves no lock behind.
    struct TUnlockUnlessBegun {
        TFileRegistryStore& Store;
        bool Begun = false;
        ~TUnlockUnlessBegun() {
            if (!Begun)
                Store.Unlock();
        }
    } guard{*this};
    if (!FLoadedOnce)
        RemoveStaleTemporaries();
    if (!FUnusable)
        Refresh();
    FLoadedOnce = true;
    UpdateWritable();
    FDepth = 1;
    guard.Begun = true;
    return FData;
}

void TFileRegistryStore::End(bool changed) {
    FDirty |= changed;
    if (FDepth == 0 || --FDepth > 0)
        return;
    // The lock goes with the outermost transaction, whether its save succeeds or not.
    struct TUnlock {
        TFileRegistryStore& Store;
        ~TUnlock() { Store.Unlock(); }
    } unlock{*this};
    if (FDirty && FWritable)
        Save();
    FDirty = false;
}

void TFileRegistryStore::Save() {
    if (FBadCopyOwed)
        KeepBadCopy();
    const std::string target = Target();
    const std::string text = FormatRegFile(FData);
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    auto fail = [&](const std::string& step, int error) {
        if (fd >= 0)
            ::unlink(temp.c_str());
        const std::string reason = "Cannot save settings to " + FPath + " (" +
                                   (step.empty() ? "" : step + ": ") + std::strerror(error) + ")";
        // Said once however often it fails, for the caller may carry on without it.
        if (reason != FSaveFailure)
            Warn(reason);
        FSaveFailure = reason;
        throw ERegistryException(reason);
    };
    if (fd < 0)
        fail("", errno);
    struct stat old {};
    ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600);
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail("write", error);
    }
    if (::close(fd) != 0)
        fail("close", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        fail("rename", errno);
    // The rename itself is on the disk only once the folder is.
    if (const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    FLoadedText = text;
    FSaveFailure.clear();
}

} // namespace reg
