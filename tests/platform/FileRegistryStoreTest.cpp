// The registry file: written back only on change and atomically, read again after another
// process wrote it, a corrupt file kept aside, a read-only file left alone, and two processes
// writing at once losing nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/registry/FileRegistryStore.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"
#include "tests/support/AsUser.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"
#include "tests/support/WarningsText.h"

namespace {

using namespace reg;

// The path below the root key. In the file's text and in parsed data it follows
// "HKEY_LOCAL_MACHINE\\", so tests that look there put that prefix before it.
const std::string Key = "SOFTWARE\\Marbleton Software\\Kestrelwave";

// One whole round of open, change and close. The result of OpenKey is left unchecked on purpose of
// the callers: where the store refuses the key, the call that follows raises ERegistryException,
// and that exception is what the tests of refused writes wait for.
void WriteValue(IRegistryStore& store, const std::string& name, int value) {
    TRegistry registry(store);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(Key, true);
    registry.WriteInteger(name, value);
    registry.CloseKey();
}

// Opens without creating, so a read cannot add the key it looks for. A missing key or value comes
// out as ERegistryException from ReadInteger, which lets a test tell "absent" from a stored 0.
int ReadValue(IRegistryStore& store, const std::string& name) {
    TRegistry registry(store);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(Key, false);
    return registry.ReadInteger(name);
}

// Each test gets its own object, and so its own folder. Folder has to stay declared before Path,
// whose initializer calls it. The folders config/kestrelwave do not exist at first: the store
// makes them, which is why some tests construct a store just to be able to put a file at Path.
class FileStore : public testing::Test {
protected:
    TTempFolder Folder;
    std::string Path = Folder.File("config/kestrelwave/registry.reg");
    // Gathers what every store given it says, in order. Tests that compare the whole text after an
    // earlier store has run use a local one, so that only the store in question is heard.
    TWarningsText Warnings;
};

TEST_F(FileStore, MakesItsFolderAndWritesTheExportSyntax) {
    TFileRegistryStore store(Path, Warnings);
    WriteValue(store, "X", 300);
    const std::string text = ReadWholeFile(Path);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the header.
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    // 300 is 0x12c, padded to the eight hex digits of a dword.
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\" + Key + "]\n\"X\"=dword:0000012c\n"),
              std::string::npos);
    EXPECT_EQ(Warnings.Text(), "");
}

TEST_F(FileStore, ReadingWritesNothingAndLeavesNoTemporaryFiles) {
    {
        // The first store is gone before the second one starts, so the read below has to come from
        // the file and not from memory.
        TFileRegistryStore store(Path, Warnings);
        WriteValue(store, "X", 1);
    }
    struct stat before {};
    ::stat(Path.c_str(), &before);
    TFileRegistryStore store(Path, Warnings);
    EXPECT_EQ(ReadValue(store, "X"), 1);
    // Writes the value the file already holds: a write that changes nothing must not cause a save.
    WriteValue(store, "X", 1);
    struct stat after {};
    ::stat(Path.c_str(), &after);
    // A save puts a new file in the old one's place, which would show as another inode number. The
    // same number means that the file was not replaced.
    EXPECT_EQ(before.st_ino, after.st_ino);
    int files = 0;
    for (const char* name : {"registry.reg", "registry.reg.lock"})
        files +=
            ::access(Folder.File(std::string("config/kestrelwave/") + name).c_str(), F_OK) == 0;
    EXPECT_EQ(files, 2);
}

TEST_F(FileStore, SeesWhatAnotherProcessWrote) {
    TFileRegistryStore mine(Path, Warnings);
    TFileRegistryStore theirs(Path, Warnings);
    WriteValue(mine, "Mine", 1);
    WriteValue(theirs, "Theirs", 2);
    // By now the first store's last view of the file is older than "Theirs". If it saved that view
    // with Mine set to 3, the other store's value would be lost, so it has to read the file again
    // first.
    WriteValue(mine, "Mine", 3);
    const TRegistryData data = ParseRegFile(ReadWholeFile(Path));
    const TRegKey* key = data.Find("HKEY_LOCAL_MACHINE\\" + Key);
    EXPECT_EQ(*key->Find("Mine"), TRegValue::Dword(3));
    EXPECT_EQ(*key->Find("Theirs"), TRegValue::Dword(2));
}

TEST_F(FileStore, SkipsABadLineKeepsTheRestAndCopiesTheFileAsideBeforeWriting) {
    { TFileRegistryStore store(Path, Warnings); }
    // The damaged text is kept in a variable because the copy set aside later must equal it byte
    // for byte, bad line included.
    const std::string truncated = ReadWholeFile(TestData("truncated.reg"));
    WriteWholeFile(Path, truncated);
    TFileRegistryStore store(Path, Warnings);
    EXPECT_EQ(ReadValue(store, "X"), 100);
    EXPECT_THROW(ReadValue(store, "Y"), ERegistryException);
    // Two reads have gone by and the text is compared whole, so this also checks that the second
    // read did not repeat the message.
    EXPECT_EQ(Warnings.Text(), "kestrelwave: settings file " + Path +
                                   ", line 5: \"dwor\" is not a registry value; the line is "
                                   "skipped\n");
    EXPECT_EQ(::access((Path + ".bad").c_str(), F_OK), -1) << "nothing is copied by a read";
    WriteValue(store, "Z", 5);
    EXPECT_EQ(ReadWholeFile(Path + ".bad"), truncated);
    EXPECT_EQ(ReadValue(store, "X"), 100);
    EXPECT_EQ(ReadValue(store, "Z"), 5);
    // The file is now one the store wrote itself, without the bad line, so this second change has
    // nothing to set aside.
    WriteValue(store, "Z", 6);
    EXPECT_EQ(::access((Path + ".bad.1").c_str(), F_OK), -1) << "one copy of one file";
}

TEST_F(FileStore, KeepsAFileThatIsNoExportAsideWhole) {
    { TFileRegistryStore store(Path, Warnings); }
    WriteWholeFile(Path, "REGEDIT4\n");
    TFileRegistryStore store(Path, Warnings);
    EXPECT_THROW(ReadValue(store, "X"), ERegistryException);
    // Unlike a file with one bad line, which is copied only before a write, a file without the
    // right header is set aside by the read itself.
    EXPECT_EQ(ReadWholeFile(Path + ".corrupt"), "REGEDIT4\n");
    EXPECT_EQ(Warnings.Text(), "kestrelwave: settings file " + Path +
                                   " cannot be read (line 1: the file does not begin with "
                                   "\"Windows Registry Editor Version 5.00\"); kept as " +
                                   Path + ".corrupt, starting from defaults\n");
    WriteValue(store, "X", 5);
    EXPECT_EQ(ReadValue(store, "X"), 5);

    // A second such file does not replace the first one kept aside.
    WriteWholeFile(Path, "garbage");
    // A new store meets the second unreadable file while the name .corrupt is taken, so it has to
    // move on to .corrupt.1.
    TFileRegistryStore later(Path, Warnings);
    EXPECT_THROW(ReadValue(later, "X"), ERegistryException);
    EXPECT_EQ(ReadWholeFile(Path + ".corrupt.1"), "garbage");
    EXPECT_EQ(ReadWholeFile(Path + ".corrupt"), "REGEDIT4\n");
}

TEST_F(FileStore, AChangeOfTheSameSizeAndTimeIsStillSeen) {
    // File systems that keep times to the second, and reuse a freed inode, show a new file
    // with the same stamp: the bytes decide.
    TFileRegistryStore mine(Path, Warnings);
    WriteValue(mine, "X", 1);
    struct stat before {};
    ::stat(Path.c_str(), &before);
    std::string text = ReadWholeFile(Path);
    // Both strings are 14 characters long, six for "dword:" and eight digits, so the file's size
    // stays the same.
    text.replace(text.find("dword:00000001"), 14, "dword:00000002");
    {
        // Opening for both reading and writing does not truncate or replace the file, so the text
        // is written over the old bytes in the same inode.
        std::fstream file(Path, std::ios::in | std::ios::out | std::ios::binary);
        file << text;
    }
    // Puts back the access and modification times that the write above changed.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, Path.c_str(), times, 0);
    struct stat after {};
    ::stat(Path.c_str(), &after);
    // These are conditions of the test, not results: if inode or size differed, the store could
    // notice the change by them and the read below would prove nothing about the bytes.
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(ReadValue(mine, "X"), 2);
}

// The store's system calls, one of which fails with EIO from its given use on.
class TFaultyCalls : public IFileCalls {
public:
    // The skip count is the number of uses that succeed before the failures begin; with 0 the
    // first use fails already.
    TFaultyCalls(std::string call, int skip) : FCall(std::move(call)), FSkip(skip) {}
    int Open(const char* path, int flags, mode_t mode) override {
        return Fails("open") ? -1 : SystemFileCalls().Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        return Fails("read") ? -1 : SystemFileCalls().Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        return Fails("write") ? -1 : SystemFileCalls().Write(fd, buffer, size);
    }
    int Fsync(int fd) override { return Fails("fsync") ? -1 : SystemFileCalls().Fsync(fd); }
    int Rename(const char* from, const char* to) override {
        return Fails("rename") ? -1 : SystemFileCalls().Rename(from, to);
    }
    // Answers to "rename" as well, so that a fault given under that name hits the replacing step
    // whichever of the two calls the store makes.
    int Exchange(const char* first, const char* second) override {
        return Fails("rename") ? -1 : SystemFileCalls().Exchange(first, second);
    }

private:
    bool Fails(const std::string& call) {
        // The count goes down only for the named call, because the first test ends the condition
        // for the others. With a skip of 1, the first use finds 1 > 0 and passes, the second finds
        // 0 > 0 false and fails, and the count then stays below zero, so later uses fail too.
        if (call != FCall || FSkip-- > 0)
            return false;
        // The wrapped calls report failure as the system does, by -1 and errno. EIO is where the
        // "Input/output error" in the expected messages comes from.
        errno = EIO;
        return true;
    }
    std::string FCall;
    int FSkip;
};

// A file the store cannot read whole: what happens to it, and what it says.
struct TKeptCase {
    const char* Case;
    mode_t Mode;       // of the file, which is a registry export of some 150 KB
    const char* Fault; // a call of the store that fails, or none
    int Skip;          // the uses of that call that succeed first
    bool WithoutRoot;  // modes mean nothing to root
    const char* Said;  // after the file's name in the one message
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the struct's
// raw bytes.
void PrintTo(const TKeptCase& c, std::ostream* os) {
    *os << c.Case;
}

// FileStore is a test class already, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second testing::Test base.
class KeptFile : public FileStore, public testing::WithParamInterface<TKeptCase> {};

TEST_P(KeptFile, KeepsItsBytesStaysReadOnlyForTheRunAndSaysWhyOnce) {
    {
        TFileRegistryStore store(Path, Warnings);
        TRegistry registry(store);
        registry.RootKey = HKEY_LOCAL_MACHINE;
        registry.OpenKey(Key, true);
        // Each line takes about 35 bytes, so the file comes out far above the 100000 bytes
        // asserted below. A read that breaks off after its first piece then leaves most of a real
        // file unread, and saving that piece would lose data.
        for (int i = 0; i < 5000; ++i)
            registry.WriteString("Value" + std::to_string(i), std::string(20, 'v'));
        registry.CloseKey();
    }
    ::chmod(Path.c_str(), GetParam().Mode);
    const std::string before = ReadWholeFile(Path);
    ASSERT_GT(before.size(), 100000u);
    // The steps report by a string, empty when all went well, so the same lambda can be called
    // directly or handed to RunWithoutRootRights.
    const auto check = [&]() -> std::string {
        TWarningsText warnings;
        TFaultyCalls calls(GetParam().Fault ? GetParam().Fault : "", GetParam().Skip);
        TFileRegistryStore store(Path, warnings, calls);
        // Three writes, each of which has to raise. The message is compared whole afterwards, so a
        // store that explained itself at every write would fail here.
        for (int i = 0; i < 3; ++i) {
            try {
                WriteValue(store, "X", i);
                return "a write did not raise";
            } catch (const ERegistryException&) {
            }
        }
        // Asked after the failures: the store must have settled on read-only and not merely have
        // refused single writes.
        if (store.Writable())
            return "the store is writable";
        const std::string said = "kestrelwave: settings file " + Path + " " + GetParam().Said +
                                 "; it is left as it is and nothing is saved in this run\n";
        if (warnings.Text() != said)
            return "it said: " + warnings.Text();
        return {};
    };
    // Root passes over permission bits, so the cases that depend on the mode must run without
    // root's rights. The injected faults work for any user.
    EXPECT_EQ(GetParam().WithoutRoot ? RunWithoutRootRights(Folder.Path(), check) : check(), "");
    ::chmod(Path.c_str(), 0600);
    // The mode was set back just above so that this read can succeed for an ordinary user as well.
    EXPECT_EQ(ReadWholeFile(Path), before) << "the file keeps its bytes";
    EXPECT_EQ(::access((Path + ".bad").c_str(), F_OK), -1);
}

// WriteOnly shows that being able to write is not enough: a file whose contents cannot be read
// must not be replaced. The two fault cases keep mode 0600 and let one use of the call succeed, so
// the failure comes after a good start.
INSTANTIATE_TEST_SUITE_P(
    States, KeptFile,
    testing::Values(
        TKeptCase{"ModeNone", 0000, nullptr, 0, true, "cannot be read (Permission denied)"},
        TKeptCase{"WriteOnly", 0200, nullptr, 0, true, "cannot be read (Permission denied)"},
        TKeptCase{"OpenFails", 0600, "open", 1, false, "cannot be read (Input/output error)"},
        TKeptCase{"ReadFailsPartWay", 0600, "read", 1, false,
                  "cannot be read (Input/output error)"}),
    [](const testing::TestParamInfo<TKeptCase>& info) { return std::string(info.param.Case); });

TEST_F(FileStore, APathThatIsNoRegularFileIsRefusedAndNothingIsWritten) {
    // The fifo matters because a plain open of one for reading blocks until a writer turns up; the
    // store has to find out what the path is without hanging.
    for (const std::string kind : {"folder", "fifo"}) {
        const std::string path = Folder.File(kind);
        if (kind == "folder")
            ::mkdir(path.c_str(), 0700);
        else
            ::mkfifo(path.c_str(), 0600);
        TWarningsText warnings;
        TFileRegistryStore store(path, warnings);
        TRegistry registry(store);
        registry.RootKey = HKEY_LOCAL_MACHINE;
        // A refused OpenKey answers false even when asked to create; it does not raise.
        EXPECT_FALSE(registry.OpenKey(Key, true)) << kind;
        EXPECT_FALSE(store.Writable());
        EXPECT_EQ(warnings.Text(), "kestrelwave: settings file " + path +
                                       " is not a regular file; it is left as it is and nothing "
                                       "is saved in this run\n");
    }
}

// Another user's file in a folder anyone may write: read by nobody, it is never replaced.
TEST_F(FileStore, AnotherUsersFileInASharedFolderIsNeverReplaced) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    // The mode is set again by chmod because mkdir's is cut by the umask. The leading 1 is the
    // sticky bit: anyone may make files here, but only a file's or the folder's owner, or root,
    // may remove or rename them.
    const std::string shared = Folder.File("shared");
    ::mkdir(shared.c_str(), 01777);
    ::chmod(shared.c_str(), 01777);
    const std::string theirs = shared + "/registry.reg";
    WriteWholeFile(theirs, "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n");
    ::chmod(theirs.c_str(), 0600);
    const std::string handed = Folder.File("handed");
    ::mkdir(handed.c_str(), 0700);
    EXPECT_EQ(RunWithoutRootRights(handed,
                                   [&]() -> std::string {
                                       TWarningsText warnings;
                                       TFileRegistryStore store(theirs, warnings);
                                       try {
                                           WriteValue(store, "X", 1);
                                           return "the write did not raise";
                                       } catch (const ERegistryException&) {
                                       }
                                       return {};
                                   }),
              "");
    struct stat info {};
    ASSERT_EQ(::stat(theirs.c_str(), &info), 0);
    // A save by replacement would have made a file of the second user's, so the owner gives away a
    // replacement even if the text looked right.
    EXPECT_EQ(info.st_uid, 0u) << "still the first user's";
    EXPECT_EQ(ReadWholeFile(theirs).find("\"X\""), std::string::npos);
}

// A failed step of a save: the file as it was, no temporary left, the reason said once.
TEST_F(FileStore, ASaveThatFailsAtAnyStepLeavesTheFileAsItWas) {
    // The three steps in which a save can break: putting the bytes in a new file, flushing them,
    // and giving that file the name. The rounds share Path, so each begins by making sure that X
    // is 1.
    for (const char* call : {"write", "fsync", "rename"}) {
        {
            TWarningsText ignored;
            TFileRegistryStore store(Path, ignored);
            WriteValue(store, "X", 1);
        }
        const std::string before = ReadWholeFile(Path);
        TWarningsText warnings;
        TFaultyCalls calls(call, 0);
        TFileRegistryStore store(Path, warnings, calls);
        EXPECT_THROW(WriteValue(store, "X", 2), ERegistryException) << call;
        // The second failure has the same cause, and the text checked below holds one message for
        // both.
        EXPECT_THROW(WriteValue(store, "X", 3), ERegistryException) << call;
        EXPECT_EQ(ReadWholeFile(Path), before) << call;
        EXPECT_EQ(warnings.Text(), "kestrelwave: Cannot save settings to " + Path + " (" + call +
                                       ": Input/output error)\n");
        // Counts whatever is in the folder instead of asking for names, so a temporary file left
        // behind shows up as a third entry under any name.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(Folder.File("config/kestrelwave")))
            ++files;
        EXPECT_EQ(files, 2u) << "the file and its lock, after " << call;
    }
}

// As root, or another user's file that this one may write: the owner, group and mode stay.
TEST_F(FileStore, AReplacedFileKeepsItsOwnerAndMode) {
    {
        TFileRegistryStore store(Path, Warnings);
        WriteValue(store, "X", 1);
    }
    ::chmod(Path.c_str(), 0640);
    // Only root may give a file to another user. For others the file stays their own, and the
    // checks below compare with their own ids.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(Path.c_str(), 65534, 65534), 0);
    }
    {
        TFileRegistryStore store(Path, Warnings);
        WriteValue(store, "X", 2);
    }
    struct stat info {};
    ASSERT_EQ(::stat(Path.c_str(), &info), 0);
    // A save makes a new file, which would have its creator's ids and its own mode unless the
    // store carried the old ones over. The mask keeps the permission bits and drops the file type.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_uid, root ? 65534u : ::geteuid());
    EXPECT_EQ(info.st_gid, root ? 65534u : ::getegid());
    EXPECT_NE(ReadWholeFile(Path).find("\"X\"=dword:00000002"), std::string::npos);
}

// `sudo -E kestrelwave`: what root makes in another user's home is that user's, so that the
// next start as the user reads and writes it.
TEST_F(FileStore, WhatRootMakesInAUsersHomeIsTheUsers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    // The home belongs to the user and is empty, so root has to make both folders, the file and
    // the lock. The loop below looks at each, since one left to root could stop the user's next
    // run.
    const std::string home = Folder.File("home");
    ::mkdir(home.c_str(), 0700);
    ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
    const std::string path = home + "/.config/kestrelwave/registry.reg";
    {
        TFileRegistryStore store(path, Warnings);
        WriteValue(store, "X", 1);
    }
    for (const std::string& made :
         {home + "/.config", home + "/.config/kestrelwave", path, path + ".lock"}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_uid, 65534u) << made;
    }
}

// An editor that replaces the file between the store's read and its write: both changes stay.
TEST_F(FileStore, AFileReplacedWhileSavingIsReadAgainAndTheChangeMadeInIt) {
    TFileRegistryStore store(Path, Warnings);
    WriteValue(store, "X", 1);
    TRegistry registry(store);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(Key, true); // the transaction has read the file
    const std::string edited = Folder.File("config/kestrelwave/edited");
    // The file ends inside the section of Key, so a line added at the end becomes a value of that
    // key.
    WriteWholeFile(edited, ReadWholeFile(Path) + "\"FromTheEditor\"=dword:00000005\n");
    ASSERT_EQ(::rename(edited.c_str(), Path.c_str()), 0);
    // The open transaction still holds the file as it was before the editor. The change has to be
    // made in the new contents: writing out the old view would drop FromTheEditor.
    registry.WriteInteger("Mine", 6);
    registry.CloseKey();
    const TRegistryData data = ParseRegFile(ReadWholeFile(Path));
    const TRegKey* key = data.Find("HKEY_LOCAL_MACHINE\\" + Key);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->Find("FromTheEditor"), nullptr) << "the editor's change was written over";
    EXPECT_EQ(*key->Find("FromTheEditor"), TRegValue::Dword(5));
    EXPECT_EQ(*key->Find("Mine"), TRegValue::Dword(6));
    EXPECT_EQ(*key->Find("X"), TRegValue::Dword(1));
}

// What another program puts in the file's place while the store saves, and is no export at
// all, is kept aside before the store writes its own.
TEST_F(FileStore, AFileReplacedWithWhatIsNoExportWhileSavingIsKeptAside) {
    TFileRegistryStore store(Path, Warnings);
    WriteValue(store, "X", 1);
    TRegistry registry(store);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(Key, true);
    // This time the path is written over directly while the transaction is open, with text that
    // has no export header, so there is nothing to merge the change into.
    WriteWholeFile(Path, "notes of another program\n");
    registry.WriteInteger("Mine", 6);
    registry.CloseKey();
    EXPECT_EQ(ReadWholeFile(Path + ".corrupt"), "notes of another program\n");
    EXPECT_EQ(ReadValue(store, "Mine"), 6);
}

// Links another user planted where the store makes its lock and its copy are not followed.
TEST_F(FileStore, PlantedLinksForTheLockAndTheCopyAreNotFollowed) {
    { TFileRegistryStore store(Path, Warnings); }
    // The header is right and one line is bad, which is what makes the store keep a .bad copy
    // before it writes.
    WriteWholeFile(Path, "Windows Registry Editor Version 5.00\n\nnot a line\n");
    const std::string victim = Folder.File("victim");
    WriteWholeFile(victim, "theirs");
    // The name for the copy is taken by a link. Opening it for writing in the plain way would
    // overwrite the victim; the store has to pass on to .bad.1, as it does when a file has the
    // name.
    ASSERT_EQ(::symlink(victim.c_str(), (Path + ".bad").c_str()), 0);
    {
        TFileRegistryStore store(Path, Warnings);
        WriteValue(store, "X", 1);
    }
    EXPECT_EQ(ReadWholeFile(victim), "theirs");
    EXPECT_NE(ReadWholeFile(Path + ".bad.1").find("not a line"), std::string::npos);

    ::unlink((Path + ".lock").c_str());
    ASSERT_EQ(::symlink(victim.c_str(), (Path + ".lock").c_str()), 0);
    TWarningsText warnings;
    TFileRegistryStore store(Path, warnings);
    // For the lock there is no second name to turn to, since other processes look for this one.
    // The store gives up writing instead.
    EXPECT_THROW(WriteValue(store, "X", 2), ERegistryException);
    EXPECT_EQ(ReadWholeFile(victim), "theirs");
    EXPECT_NE(warnings.Text().find("cannot be locked"), std::string::npos) << warnings.Text();
}

// Another program that holds the lock and never lets go: the store waits a while, then goes on
// read-only and says so.
TEST_F(FileStore, ALockHeldForeverIsWaitedForABoundedTimeThenTheRunIsReadOnly) {
    {
        TFileRegistryStore store(Path, Warnings);
        WriteValue(store, "X", 1);
    }
    // A flock belongs to the open file, not to the process. The child inherits this descriptor,
    // but its store opens the lock file anew and so has to wait like any other program.
    const int held = ::open((Path + ".lock").c_str(), O_RDWR);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // A failed EXPECT in the child would not reach the parent, so the child gathers its three
    // results in flags and reports them by its exit status. It leaves by _exit, which runs no
    // destructors, so the folder is not removed under the parent.
    if (child == 0) {
        TWarningsText warnings;
        TFileRegistryStore store(Path, warnings);
        bool raised = false, read = false;
        try {
            WriteValue(store, "X", 2);
        } catch (const ERegistryException&) {
            raised = true;
        }
        try {
            // Without the lock the store may still read: the value is the one saved before, not
            // the 2 that was refused.
            read = ReadValue(store, "X") == 1;
        } catch (const std::exception&) {
        }
        const bool said = warnings.Text() == "kestrelwave: settings file " + Path +
                                                 " is locked by another program (" + Path +
                                                 ".lock); it is left as it is and nothing is "
                                                 "saved in this run\n";
        ::_exit(raised && read && said ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(held);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(ReadWholeFile(Path).find("\"X\"=dword:00000001"), std::string::npos);
}

// Keys 512 deep are written once each, not once for every parent: the file stays a small
// multiple of the data it holds.
TEST_F(FileStore, DeepKeysAreWrittenWithoutTheirParentsOwnSections) {
    // The path grows to 4408 characters, so the four keys with their values make some 17.7 KB of
    // data and the limit is about 35 KB. A section for each of the 500 parents would add over 1
    // MB.
    std::string deep = "HKEY_LOCAL_MACHINE";
    std::string data;
    for (int level = 0; level < 500; ++level)
        deep += "\\Level" + std::to_string(level);
    TRegistryData registry;
    for (const char* leaf : {"A", "B", "C", "D"}) {
        registry.Create(deep + "\\" + leaf).Set("Value", TRegValue::Dword(1));
        data += deep + "\\" + leaf + "Value1";
    }
    const std::string text = FormatRegFile(registry);
    EXPECT_LT(text.size(), 2 * data.size());
    // Leaving the parents out is allowed only because reading a deep key creates them again;
    // comparing the whole registry checks that.
    EXPECT_EQ(ParseRegFile(text), registry) << "the parents come back from their children";
}

TEST_F(FileStore, WritesThroughASymbolicLinkToItsTarget) {
    const std::string target = Folder.File("dotfiles/kestrelwave.reg");
    ::mkdir(Folder.File("dotfiles").c_str(), 0700);
    WriteWholeFile(target, "Windows Registry Editor Version 5.00\n");
    { TFileRegistryStore store(Path, Warnings); } // makes the folder
    // A relative link is resolved from the folder it stands in, config/kestrelwave, so two steps
    // up lead to the test's own folder.
    ASSERT_EQ(::symlink("../../dotfiles/kestrelwave.reg", Path.c_str()), 0);
    TFileRegistryStore store(Path, Warnings);
    WriteValue(store, "X", 9);
    // lstat looks at the link itself. A save that renamed its new file over Path would have put a
    // regular file here and left the target unchanged.
    struct stat link {};
    ::lstat(Path.c_str(), &link);
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link stays a link";
    EXPECT_NE(ReadWholeFile(target).find("\"X\"=dword:00000009"), std::string::npos);
    EXPECT_EQ(ReadValue(store, "X"), 9);
}

TEST_F(FileStore, StaleTemporaryFilesAreRemovedAndOnesOwnCopiesKept) {
    { TFileRegistryStore store(Path, Warnings); }
    // The first two names have the form of the store's own temporaries: a leading dot, the file's
    // name, ".kw-" and six characters. The others resemble them in part, and a looser pattern
    // would delete them.
    for (const char* name :
         {".registry.reg.kw-aB3xQz", ".registry.reg.kw-Q1w2E3", "registry.reg.aB3xQz",
          "registry.reg.201224", "registry.reg.backup", "registry.reg.bad"})
        WriteWholeFile(Folder.File(std::string("config/kestrelwave/") + name), "partial");
    TFileRegistryStore store(Path, Warnings);
    WriteValue(store, "X", 1);
    auto exists = [&](const char* name) {
        return ::access(Folder.File(std::string("config/kestrelwave/") + name).c_str(), F_OK) == 0;
    };
    EXPECT_FALSE(exists(".registry.reg.kw-aB3xQz"));
    EXPECT_FALSE(exists(".registry.reg.kw-Q1w2E3"));
    EXPECT_TRUE(exists("registry.reg.aB3xQz")) << "a name of the person's own";
    EXPECT_TRUE(exists("registry.reg.201224"));
    EXPECT_TRUE(exists("registry.reg.backup"));
    EXPECT_TRUE(exists("registry.reg.bad"));
}

TEST_F(FileStore, AFailedSaveSaysWhyOnceAndReleasesTheLock) {
    TFileRegistryStore store(Path, Warnings);
    WriteValue(store, "X", 1);
    {
        // The header and the key's line alone take 97 bytes, so no save fits in 64 and the write
        // fails with "File too large".
        const TFileSizeLimit full(64);
        for (int i = 0; i < 3; ++i)
            EXPECT_THROW(WriteValue(store, "Y", i), ERegistryException);
    }
    EXPECT_EQ(Warnings.Text(),
              "kestrelwave: Cannot save settings to " + Path + " (write: File too large)\n");
    const int lock = ::open((Path + ".lock").c_str(), O_RDWR);
    // LOCK_NB makes a lock that is still held an immediate failure instead of a wait that could
    // hang the test.
    EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0) << "the lock was released";
    ::flock(lock, LOCK_UN);
    ::close(lock);
    // The transaction ended: the next one reads the file again and saves what was kept.
    WriteValue(store, "Z", 3);
    const TRegistryData data = ParseRegFile(ReadWholeFile(Path));
    // 2 is the last value of the loop. The failed saves did not drop the change from memory, so
    // the save of Z took Y along.
    EXPECT_EQ(*data.Find("HKEY_LOCAL_MACHINE\\" + Key)->Find("Y"), TRegValue::Dword(2));
}

TEST_F(FileStore, LeavesAReadOnlyFileAsItWas) {
    {
        TFileRegistryStore store(Path, Warnings);
        WriteValue(store, "X", 7);
    }
    ::chmod(Path.c_str(), 0400);
    const std::string before = ReadWholeFile(Path);
    const std::string problem = RunWithoutRootRights(Folder.Path(), [&]() -> std::string {
        TWarningsText warnings;
        TFileRegistryStore store(Path, warnings);
        // A file that can be read but not written is still used: its values count, and only
        // changes are refused.
        if (ReadValue(store, "X") != 7)
            return "the value was not read";
        try {
            WriteValue(store, "X", 8);
            return "the write did not raise";
        } catch (const ERegistryException&) {
        }
        if (warnings.Text().find("is read-only; changes will not be saved") == std::string::npos)
            return "no warning: " + warnings.Text();
        return {};
    });
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ReadWholeFile(Path), before);
}

TEST_F(FileStore, AFolderThatCannotBeWrittenRaisesOnEveryWrite) {
    const std::string folder = Folder.File("locked");
    ::mkdir(folder.c_str(), 0500);
    // Mode 0500 lets the folder be entered and listed but nothing be made in it, and that holds
    // back an ordinary user only, hence the run without root's rights.
    const std::string problem = RunWithoutRootRights(Folder.Path(), [&]() -> std::string {
        TWarningsText warnings;
        TFileRegistryStore store(folder + "/registry.reg", warnings);
        TRegistry registry(store);
        registry.RootKey = HKEY_LOCAL_MACHINE;
        if (registry.OpenKey(Key, true))
            return "a key was created";
        try {
            // Goes on although no key was opened: a program that ignores the false from OpenKey
            // must still learn that its value is not saved.
            registry.WriteInteger("X", 1);
            return "the write did not raise";
        } catch (const ERegistryException&) {
        }
        return {};
    });
    EXPECT_EQ(problem, "");
    EXPECT_EQ(::access((folder + "/registry.reg").c_str(), F_OK), -1);
}

TEST_F(FileStore, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int Writes = 150;
    {
        TFileRegistryStore store(Path, Warnings);
        WriteValue(store, "Start", 0);
    }
    std::vector<pid_t> children;
    for (const char* prefix : {"A", "B"}) {
        // Each child builds its own store after the fork, so the two share nothing but the files
        // on disk. Every WriteValue is a transaction of its own, which gives the two processes 300
        // chances to get between each other's read and write.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TWarningsText ignored;
            TFileRegistryStore store(Path, ignored);
            for (int i = 0; i < Writes; ++i)
                WriteValue(store, prefix + std::to_string(i), i);
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const TRegistryData data = ParseRegFile(ReadWholeFile(Path));
    const TRegKey* key = data.Find("HKEY_LOCAL_MACHINE\\" + Key);
    ASSERT_NE(key, nullptr);
    // A0 to A149, B0 to B149 and Start are all different names, so 301 values must be there. One
    // save made from an old view of the file would lower the count.
    EXPECT_EQ(key->Values.size(), 1u + 2 * Writes);
}

TEST(DefaultRegistryPath, WithoutHomeOrConfigFolderUsesThePasswordDatabasesHome) {
    // Copied into a string at once, because the pointer from getenv may no longer hold the old
    // text after the environment is changed.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = config ? config : "";
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    TWarningsText warnings;
    const std::string path = DefaultRegistryPath(warnings);
    ::setenv("HOME", home.c_str(), 1);
    // The old pointer serves only to tell whether the variable was set; its text comes from the
    // copy. A variable that was unset stays so.
    if (config)
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    EXPECT_EQ(path,
              std::string(::getpwuid(::getuid())->pw_dir) + "/.config/kestrelwave/registry.reg");
    EXPECT_EQ(warnings.Text(), "");
}

} // namespace

namespace {

constexpr uid_t Nobody = 65534;

// What another user plants in a folder anyone may write, and what the store must leave alone.
struct TPlantedCase {
    const char* Case;
    bool TargetExists; // the link points at a file of root's own, or at none yet
};

class PlantedLinks : public testing::TestWithParam<TPlantedCase> {
protected:
    TTempFolder Folder;
};

// A link that "nobody" made in a sticky folder anyone may write chooses nothing: no file and no
// lock is made where it points, a file there is not rewritten, the run is read-only and says
// why once; and a temporary file of theirs there is not swept away.
TEST_P(PlantedLinks, ChooseNothingAndAnotherUsersTemporaryStays) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    const std::string shared = Folder.File("shared"), own = Folder.File("root-only");
    ::mkdir(shared.c_str(), 01777);
    ::chmod(shared.c_str(), 01777);
    ::mkdir(own.c_str(), 0700);
    const std::string planted = own + "/planted.reg", link = shared + "/a1.reg";
    const std::string before = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n";
    if (GetParam().TargetExists)
        WriteWholeFile(planted, before);
    ASSERT_EQ(::symlink(planted.c_str(), link.c_str()), 0);
    // lchown changes the owner of the link itself. chown would follow it to the target, which in
    // one case does not exist and in the other has to stay root's.
    ASSERT_EQ(::lchown(link.c_str(), Nobody, Nobody), 0);
    // The name fits the store's pattern for temporaries of a1.reg, so nothing but its owner tells
    // it from one the store may remove.
    const std::string theirs = shared + "/.a1.reg.kw-abc123";
    WriteWholeFile(theirs, "theirs");
    ASSERT_EQ(::chown(theirs.c_str(), Nobody, Nobody), 0);

    TWarningsText warnings;
    {
        TFileRegistryStore store(link, warnings);
        EXPECT_THROW(WriteValue(store, "X", 1), ERegistryException);
        EXPECT_THROW(WriteValue(store, "X", 2), ERegistryException);
        EXPECT_FALSE(store.Writable());
    }
    EXPECT_EQ(warnings.Text(), "kestrelwave: settings file " + link +
                                   " is a link that another user made in a folder anyone may "
                                   "write; it is left as it is and nothing is saved in this run\n");
    // The lock is made beside the file it guards, so a store that followed the link would show it
    // by a lock in root's folder even without writing the file.
    EXPECT_EQ(::access((planted + ".lock").c_str(), F_OK), -1) << "a lock where the link points";
    if (GetParam().TargetExists)
        EXPECT_EQ(ReadWholeFile(planted), before);
    else
        EXPECT_EQ(::access(planted.c_str(), F_OK), -1) << "a file where the link points";
    EXPECT_EQ(ReadWholeFile(theirs), "theirs");

    // The same folder, a file of root's own: its stale temporary goes, theirs stays.
    const std::string mine = shared + "/b.reg", stale = shared + "/.b.reg.kw-xyz789",
                      foreign = shared + "/.b.reg.kw-abc123";
    WriteWholeFile(stale, "stale");
    WriteWholeFile(foreign, "theirs");
    ASSERT_EQ(::chown(foreign.c_str(), Nobody, Nobody), 0);
    {
        TWarningsText ignored;
        TFileRegistryStore store(mine, ignored);
        WriteValue(store, "X", 1);
    }
    EXPECT_EQ(::access(stale.c_str(), F_OK), -1) << "a stale temporary of root's own";
    EXPECT_EQ(ReadWholeFile(foreign), "theirs") << "another user's file was swept";
}

INSTANTIATE_TEST_SUITE_P(Store, PlantedLinks,
                         testing::Values(TPlantedCase{"ToNoFileYet", false},
                                         TPlantedCase{"ToRootsOwnFile", true}),
                         [](const auto& info) { return std::string(info.param.Case); });

// Calls through which another program edits the file at the last moment of a save: after the
// store's read of it, just before the new one takes its name.
class TLateEditCalls : public IFileCalls {
public:
    TLateEditCalls(std::string path, std::string edit) : FPath(std::move(path)), FEdit(edit) {}
    int Open(const char* path, int flags, mode_t mode) override {
        return SystemFileCalls().Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        return SystemFileCalls().Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        return SystemFileCalls().Write(fd, buffer, size);
    }
    int Fsync(int fd) override { return SystemFileCalls().Fsync(fd); }
    int Rename(const char* from, const char* to) override {
        // The edit is hung on both calls because either may be the one by which the new file takes
        // its name.
        EditOnce();
        return SystemFileCalls().Rename(from, to);
    }
    int Exchange(const char* first, const char* second) override {
        EditOnce();
        return SystemFileCalls().Exchange(first, second);
    }

private:
    // As an editor saves: a file of its own renamed over the store's.
    void EditOnce() {
        if (FEdit.empty())
            return;
        // Works on the files directly and not through this object's calls, so the edit does not
        // set off another edit.
        WriteWholeFile(FPath + ".editor", FEdit);
        std::rename((FPath + ".editor").c_str(), FPath.c_str());
        // Emptied after the first use, so that when the store tries again it finds the file at
        // rest. An edit at every try would change the file under each new attempt.
        FEdit.clear();
    }
    std::string FPath, FEdit;
};

// A string with an escape the syntax has not is no value: the line is skipped and said, the
// others are read, and the file as it was is kept before it is written.
TEST_F(FileStore, AStringWithAnUnknownEscapeIsSkippedAndSaid) {
    std::filesystem::create_directories(Folder.File("config/kestrelwave"));
    // In the file the strings read a\qb and c\\d. The second is a proper escape for one backslash,
    // so Fine has to come back as c\d.
    WriteWholeFile(Path, "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\" + Key +
                             "]\n\"Odd\"=\"a\\qb\"\n\"Fine\"=\"c\\\\d\"\n");
    TFileRegistryStore store(Path, Warnings);
    TRegistry registry(store);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(registry.OpenKey(Key, false));
    EXPECT_FALSE(registry.ValueExists("Odd"));
    EXPECT_EQ(registry.ReadString("Fine"), "c\\d");
    registry.CloseKey();
    EXPECT_NE(Warnings.Text().find("line 4: unknown escape \\q; the line is skipped"),
              std::string::npos)
        << Warnings.Text();
}

TEST_F(FileStore, AnOutsideEditBetweenTheLastReadAndTheRenameIsKept) {
    {
        TFileRegistryStore store(Path, Warnings);
        WriteValue(store, "X", 1);
    }
    std::string edited = ReadWholeFile(Path);
    // The text replaced is the 18 characters of X's own line, put back unchanged with the Outside
    // line after it, so the edit only adds.
    edited.replace(edited.find("\"X\"=dword:00000001"), 18,
                   "\"X\"=dword:00000001\n\"Outside\"=dword:00000007");
    TLateEditCalls calls(Path, edited);
    TFileRegistryStore store(Path, Warnings, calls);
    WriteValue(store, "Y", 2);
    TWarningsText ignored;
    // A store that has not seen the file before reads it, so the three values below come from the
    // disk and not from what the writing store remembers.
    TFileRegistryStore reader(Path, ignored);
    EXPECT_EQ(ReadValue(reader, "Outside"), 7) << ReadWholeFile(Path);
    EXPECT_EQ(ReadValue(reader, "Y"), 2);
    EXPECT_EQ(ReadValue(reader, "X"), 1);
}

} // namespace
