// The file store: flock on a lock file beside the registry file, reload on change, write-back
// through a temporary file that is flushed and renamed over the old one.
#include "platform/registry/FileRegistryStore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

std::string DefaultRegistryPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/kestrelwave/registry.reg";
}

bool TFileRegistryStore::TStamp::operator==(const TStamp& other) const {
    return Exists == other.Exists && Device == other.Device && Inode == other.Inode &&
           Size == other.Size && Modified.tv_sec == other.Modified.tv_sec &&
           Modified.tv_nsec == other.Modified.tv_nsec;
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

TFileRegistryStore::TStamp TFileRegistryStore::StampOf() const {
    struct stat info {};
    if (::stat(FPath.c_str(), &info) != 0)
        return {};
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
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

void TFileRegistryStore::KeepAside(const std::string& problem) {
    std::string aside = FPath + ".corrupt";
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = FPath + ".corrupt." + std::to_string(n);
    if (::rename(FPath.c_str(), aside.c_str()) == 0) {
        Warn("settings file " + FPath + " cannot be read (" + problem + "); kept as " + aside +
             ", starting from defaults");
        FLoaded = {};
        return;
    }
    // The file stays where it is, so it must not be written over in this run.
    Warn("settings file " + FPath + " cannot be read (" + problem +
         ") nor moved aside; starting from defaults and saving nothing");
    FLoaded = StampOf();
    FWritable = false;
    FReadOnlyReported = true;
}

void TFileRegistryStore::Reload(const TStamp& stamp) {
    FData = {};
    FLoaded = stamp;
    if (!stamp.Exists)
        return;
    std::ifstream file(FPath, std::ios::binary);
    if (!file) {
        Warn("settings file " + FPath + " cannot be opened (" + std::strerror(errno) +
             "); starting from defaults");
        return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    try {
        FData = ParseRegFile(text.str());
    } catch (const ERegFileSyntax& error) {
        KeepAside(error.what());
    }
}

TRegistryData& TFileRegistryStore::Begin() {
    if (FDepth++ > 0)
        return FData;
    Lock();
    const TStamp stamp = StampOf();
    if (!FLoadedOnce || !(stamp == FLoaded)) {
        Reload(stamp);
        FLoadedOnce = true;
    }
    if (!FReadOnlyReported || FWritable) {
        const bool folderWritable = ::access(FolderOf(FPath).c_str(), W_OK) == 0;
        const bool fileWritable = !FLoaded.Exists || ::access(FPath.c_str(), W_OK) == 0;
        FWritable = folderWritable && fileWritable;
        if (!FWritable && !FReadOnlyReported) {
            Warn("settings file " + FPath + " is read-only; changes will not be saved");
            FReadOnlyReported = true;
        }
    }
    return FData;
}

void TFileRegistryStore::End(bool changed) {
    FDirty |= changed;
    if (FDepth == 0 || --FDepth > 0)
        return;
    try {
        if (FDirty && FWritable)
            Save();
        FDirty = false;
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

void TFileRegistryStore::Save() {
    const std::string text = FormatRegFile(FData);
    std::string temp = FPath + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    auto fail = [&](const std::string& step) {
        const std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        throw ERegistryException("Cannot save settings to " + FPath + " (" + step + ": " + reason +
                                 ")");
    };
    if (fd < 0)
        throw ERegistryException("Cannot save settings to " + FPath + " (" + std::strerror(errno) +
                                 ")");
    struct stat old {};
    ::fchmod(fd, ::stat(FPath.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600);
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        ::close(fd);
        fail("write");
    }
    if (::close(fd) != 0)
        fail("close");
    if (::rename(temp.c_str(), FPath.c_str()) != 0)
        fail("rename");
    FLoaded = StampOf();
}

} // namespace reg
