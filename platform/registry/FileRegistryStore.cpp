// The file store: flock on a lock file beside the registry file, reload on change, write-back
// through a temporary file that is flushed and renamed over the old one, once it is sure the
// file is still the one it read.
#include "platform/registry/FileRegistryStore.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/RegularFile.h"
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

// Run as root for another user (sudo -E), what the store makes belongs to the one whose folder
// it is, so that the next start as that user can read and write it.
void GiveToFolderOwner(int fd, const std::string& folder) {
    struct stat owner {};
    if (::geteuid() == 0 && ::stat(folder.c_str(), &owner) == 0 && owner.st_uid != 0)
        [[maybe_unused]]
        const int ignored = ::fchown(fd, owner.st_uid, owner.st_gid);
}

// Makes the folder and its parents, as `mkdir -p` does.
void MakeFolders(const std::string& folder) {
    for (std::size_t cut = folder.find('/', 1);; cut = folder.find('/', cut + 1)) {
        const std::string part = folder.substr(0, cut);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) == 0)
            if (const int made = ::open(part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                made >= 0) {
                GiveToFolderOwner(made, FolderOf(part));
                ::close(made);
            }
        if (cut == std::string::npos)
            break;
    }
}

// How long a lock another program holds is waited for before the run goes on read-only.
constexpr auto LockWait = std::chrono::seconds(3);
constexpr auto LockRetry = std::chrono::milliseconds(20);

// The temporary files of a save: hidden, and named so that no copy of a person's own matches.
const char* const TemporaryMark = ".kw-";

// The name itself when nothing has it yet, else the first of NAME.1, NAME.2 ... that is free,
// so that a file kept aside never replaces one kept before.
std::string FreeName(const std::string& name) {
    std::string free = name;
    for (int n = 1; ::access(free.c_str(), F_OK) == 0; ++n)
        free = name + "." + std::to_string(n);
    return free;
}

// A new file under the first free name of NAME, NAME.1, ...: made here and now, never through
// a symbolic link or over a file another user planted.
int CreateFresh(IFileCalls& calls, const std::string& name, std::string& made) {
    for (int n = 0; n < 1000; ++n) {
        made = n == 0 ? name : name + "." + std::to_string(n);
        const int fd =
            calls.Open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string BaseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// What `mine` changed against `base`, made in `theirs`: the keys it made and the values it set.
void ApplyChanges(const TRegistryData& base, const TRegistryData& mine, TRegistryData& theirs) {
    for (const auto& [folded, key] : mine.Keys()) {
        const TRegKey* before = base.Find(key.Path);
        if (!before) {
            theirs.Create(key.Path);
        }
        for (const auto& [name, value] : key.Values) {
            const TRegValue* old = before ? before->Find(name) : nullptr;
            if (!old || !(*old == value))
                theirs.Create(key.Path).Set(name, value);
        }
    }
}

} // namespace

std::string DefaultRegistryPath(IWarnings& warnings) {
    std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (config.empty()) {
        char here[4096];
        config = std::string(::getcwd(here, sizeof here) ? here : ".") + "/.config";
        warnings.Warn("no home folder is known; settings are kept in " + config +
                      "/kestrelwave/registry.reg");
    }
    return config + "/kestrelwave/registry.reg";
}

TFileRegistryStore::TFileRegistryStore(std::string path, IWarnings& warnings, IFileCalls& calls)
    : FPath(std::move(path)), FWarnings(warnings), FCalls(calls) {
    MakeFolders(FolderOf(FPath));
}

TFileRegistryStore::~TFileRegistryStore() {
    if (FLockFd >= 0)
        ::close(FLockFd);
}

void TFileRegistryStore::Warn(const std::string& message) const {
    FWarnings.Warn(message);
}

void TFileRegistryStore::KeepForTheRun(const std::string& why) {
    if (!FKeptReason.empty())
        return;
    FKeptReason = why;
    Warn("settings file " + FPath + " " + why +
         "; it is left as it is and nothing is saved in "
         "this run");
}

void TFileRegistryStore::Lock() {
    if (FLockGivenUp)
        return;
    // The lock is the file written's, wherever a link to it is reached from; a link planted
    // by another user chooses nothing, not even where the lock is made.
    bool refused = false;
    const std::string lock = Target(&refused) + ".lock";
    if (refused) {
        FLockGivenUp = FUnusable = true;
        KeepForTheRun("is a link that another user made in a folder anyone may write");
        return;
    }
    if (FLockFd < 0) {
        FLockFd =
            FCalls.Open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat info {};
        if (FLockFd >= 0)
            GiveToFolderOwner(FLockFd, FolderOf(lock));
        if (FLockFd >= 0 && (::fstat(FLockFd, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(FLockFd);
            FLockFd = -1;
            errno = EINVAL;
        }
        if (FLockFd < 0) {
            // Without a lock file the folder cannot be written either, so there is nothing to
            // guard; where it can, a lock that cannot be had leaves the file alone.
            const int error = errno;
            FLockGivenUp = true;
            if (::access(FolderOf(lock).c_str(), W_OK) == 0)
                KeepForTheRun("cannot be locked (" + lock + ": " + std::strerror(error) + ")");
            return;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + LockWait;
    while (::flock(FLockFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (std::chrono::steady_clock::now() >= deadline) {
            FLockGivenUp = true;
            KeepForTheRun("is locked by another program (" + lock + ")");
            return;
        }
        std::this_thread::sleep_for(LockRetry);
    }
}

void TFileRegistryStore::Unlock() {
    if (FLockFd >= 0)
        ::flock(FLockFd, LOCK_UN);
}

std::string TFileRegistryStore::Target(bool* refused) const {
    std::string path = FPath;
    struct stat info {};
    for (int hops = 0; hops < 40 && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
         ++hops) {
        struct stat folder {};
        if (info.st_uid != ::geteuid() && ::stat(FolderOf(path).c_str(), &folder) == 0 &&
            (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) &&
            info.st_uid != folder.st_uid) {
            if (refused)
                *refused = true;
            return path;
        }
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
    // under way, so every one of them is stale. Only the store's own names are swept, and only
    // files of this user's (or, run as root, of the folder's owner, to whom it gives them).
    const std::string target = Target();
    const std::string folder = FolderOf(target);
    const std::string prefix = "." + BaseName(target) + TemporaryMark;
    struct stat place {};
    if (::stat(folder.c_str(), &place) != 0)
        return;
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name, path = folder + "/" + name;
        struct stat info {};
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            (info.st_uid == ::geteuid() || (::geteuid() == 0 && info.st_uid == place.st_uid)))
            ::unlink(path.c_str());
    }
    ::closedir(entries);
}

void TFileRegistryStore::KeepAside(const std::string& problem) {
    const std::string aside = FreeName(FPath + ".corrupt");
    FData = {};
    if (FCalls.Rename(FPath.c_str(), aside.c_str()) == 0) {
        Warn("settings file " + FPath + " cannot be read (" + problem + "); kept as " + aside +
             ", starting from defaults");
        FLoadedText.reset();
        return;
    }
    // The file stays where it is, so it must not be written over in this run.
    KeepForTheRun("cannot be read (" + problem + ") nor moved aside; starting from defaults");
}

void TFileRegistryStore::KeepBadCopy() {
    std::string copy;
    const int fd = CreateFresh(FCalls, FPath + ".bad", copy);
    if (fd >= 0)
        GiveToFolderOwner(fd, FolderOf(copy));
    const bool kept = fd >= 0 && WriteAll(FCalls, fd, *FLoadedText) && FCalls.Fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!kept)
        throw ERegistryException("Cannot save settings to " + FPath +
                                 " (the lines it skipped cannot be kept in " + copy + ": " +
                                 std::strerror(error) + ")");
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

TFileRegistryStore::TRead TFileRegistryStore::ReadFile(const std::string& path,
                                                       std::string& text) const {
    if (ReadRegularFile(path, std::string::npos, text, FCalls))
        return TRead::Whole;
    return errno == ENOENT ? TRead::Missing : TRead::Failed;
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
        FUnusable = true;
        KeepForTheRun("is not a regular file");
        return;
    }
    std::string text;
    switch (ReadFile(FPath, text)) {
    case TRead::Missing:
        FData = {};
        FLoadedText.reset();
        return;
    case TRead::Failed:
        // What could not be read whole is never replaced: the settings read so far stay.
        FReadFailed = true;
        KeepForTheRun(std::string("cannot be read (") + std::strerror(errno) + ")");
        return;
    case TRead::Whole:
        break;
    }
    // The bytes decide, not the time stamp, which file systems keep to the second.
    if (!FLoadedText || text != *FLoadedText)
        Parse(text);
}

void TFileRegistryStore::UpdateWritable() {
    if (!FKeptReason.empty()) {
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
    if (!FLoadedOnce && FKeptReason.empty())
        RemoveStaleTemporaries();
    if (!FUnusable && !FReadFailed)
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
    const std::string folder = FolderOf(target);
    std::string temp;
    int fd = -1;
    auto fail = [&](const std::string& step, int error) {
        if (fd >= 0)
            ::close(fd);
        if (!temp.empty())
            ::unlink(temp.c_str());
        const std::string reason = "Cannot save settings to " + FPath + " (" +
                                   (step.empty() ? "" : step + ": ") + std::strerror(error) + ")";
        // Said once however often it fails, for the caller may carry on without it.
        if (reason != FSaveFailure)
            Warn(reason);
        FSaveFailure = reason;
        throw ERegistryException(reason);
    };
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    for (int attempt = 0;; ++attempt) {
        const std::string text = FormatRegFile(FData);
        temp = folder + "/." + BaseName(target) + TemporaryMark + "XXXXXX";
        fd = ::mkstemp(temp.data());
        if (fd < 0) {
            temp.clear();
            fail("", errno);
        }
        // The file replaced keeps its mode, and its owner and group, as root too.
        struct stat made {};
        if (!existed)
            GiveToFolderOwner(fd, folder);
        if (existed) {
            if (::fchmod(fd, old.st_mode & 07777) != 0)
                fail("mode", errno);
            if (::fstat(fd, &made) == 0 &&
                (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
                ::fchown(fd, old.st_uid, old.st_gid) != 0)
                fail("owner", errno);
        }
        if (!WriteAll(FCalls, fd, text))
            fail("write", errno);
        if (FCalls.Fsync(fd) != 0)
            fail("fsync", errno);
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0)
            fail("close", errno);
        // Another program may have replaced the file since it was read: its content is taken
        // up with this change made in it, rather than written over.
        std::string now;
        const TRead read = ReadFile(target, now);
        const bool same = read == TRead::Whole ? FLoadedText && now == *FLoadedText
                                               : read == TRead::Missing && !FLoadedText;
        if (!same && read != TRead::Failed && attempt < 3) {
            std::vector<ERegFileSyntax> skipped;
            try {
                TRegistryData theirs =
                    read == TRead::Whole ? ParseRegFile(now, skipped) : TRegistryData{};
                std::vector<ERegFileSyntax> ignored;
                const TRegistryData base =
                    FLoadedText ? ParseRegFile(*FLoadedText, ignored) : TRegistryData{};
                ApplyChanges(base, FData, theirs);
                FData = std::move(theirs);
                if (read == TRead::Whole)
                    FLoadedText = now;
                else
                    FLoadedText.reset();
                ::unlink(temp.c_str());
                temp.clear();
                continue;
            } catch (const ERegFileSyntax& error) {
                // What replaced it is no export: it is kept aside, and this one is written.
                std::string aside;
                const int copy = CreateFresh(FCalls, FPath + ".corrupt", aside);
                const bool kept = copy >= 0 && WriteAll(FCalls, copy, now);
                if (copy >= 0)
                    ::close(copy);
                if (!kept)
                    fail("keep what replaced it aside", errno);
                Warn("settings file " + FPath + " was replaced by another program with what " +
                     "cannot be read (" + error.what() + "); that is kept as " + aside);
            }
        }
        // An edit from outside may still come between that read and the rename: the two names
        // are swapped at once instead, and what was swapped out must be what was read.
        if (read == TRead::Whole && FCalls.Exchange(temp.c_str(), target.c_str()) == 0) {
            std::string out;
            const bool kept = ReadFile(temp, out) == TRead::Whole && out == now;
            ::unlink(temp.c_str());
            temp.clear();
            FLoadedText = text;
            if (kept || attempt >= 3)
                break;
            // Theirs came in the gap: it is taken up with this change, and written once more.
            std::vector<ERegFileSyntax> skipped, ignored;
            try {
                TRegistryData theirs = ParseRegFile(out, skipped);
                ApplyChanges(ParseRegFile(now, ignored), FData, theirs);
                FData = std::move(theirs);
            } catch (const ERegFileSyntax&) {
                break;
            }
            continue;
        }
        if (errno != EINVAL && errno != ENOSYS && read == TRead::Whole)
            fail("rename", errno);
        if (FCalls.Rename(temp.c_str(), target.c_str()) != 0)
            fail("rename", errno);
        FLoadedText = text;
        break;
    }
    // The rename itself is on the disk only once the folder is.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    FSaveFailure.clear();
}

} // namespace reg
