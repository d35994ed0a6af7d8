// The registry file: written back only on change and atomically, read again after another
// process wrote it, a corrupt file kept aside, a read-only file left alone, and two processes
// writing at once losing nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/registry/FileRegistryStore.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"
#include "tests/support/AsUser.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace reg;

const std::string Key = "SOFTWARE\\Marbleton Software\\Kestrelwave";

void WriteValue(IRegistryStore& store, const std::string& name, int value) {
    TRegistry registry(store);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(Key, true);
    registry.WriteInteger(name, value);
    registry.CloseKey();
}

int ReadValue(IRegistryStore& store, const std::string& name) {
    TRegistry registry(store);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(Key, false);
    return registry.ReadInteger(name);
}

class FileStore : public testing::Test {
protected:
    TTempFolder Folder;
    std::string Path = Folder.File("config/kestrelwave/registry.reg");
    std::ostringstream Warnings;
};

TEST_F(FileStore, MakesItsFolderAndWritesTheExportSyntax) {
    TFileRegistryStore store(Path, Warnings);
    WriteValue(store, "X", 300);
    const std::string text = ReadWholeFile(Path);
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\" + Key + "]\n\"X\"=dword:0000012c\n"),
              std::string::npos);
    EXPECT_EQ(Warnings.str(), "");
}

TEST_F(FileStore, ReadingWritesNothingAndLeavesNoTemporaryFiles) {
    {
        TFileRegistryStore store(Path, Warnings);
        WriteValue(store, "X", 1);
    }
    struct stat before {};
    ::stat(Path.c_str(), &before);
    TFileRegistryStore store(Path, Warnings);
    EXPECT_EQ(ReadValue(store, "X"), 1);
    WriteValue(store, "X", 1);
    struct stat after {};
    ::stat(Path.c_str(), &after);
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
    WriteValue(mine, "Mine", 3);
    const TRegistryData data = ParseRegFile(ReadWholeFile(Path));
    const TRegKey* key = data.Find("HKEY_LOCAL_MACHINE\\" + Key);
    EXPECT_EQ(*key->Find("Mine"), TRegValue::Dword(3));
    EXPECT_EQ(*key->Find("Theirs"), TRegValue::Dword(2));
}

TEST_F(FileStore, KeepsACorruptFileAsideAndStartsFromDefaults) {
    { TFileRegistryStore store(Path, Warnings); }
    const std::string corrupt = ReadWholeFile("tests/data/truncated.reg");
    WriteWholeFile(Path, corrupt);
    TFileRegistryStore store(Path, Warnings);
    EXPECT_THROW(ReadValue(store, "X"), ERegistryException);
    EXPECT_EQ(ReadWholeFile(Path + ".corrupt"), corrupt);
    EXPECT_EQ(Warnings.str(), "kestrelwave: settings file " + Path +
                                  " cannot be read (line 5: \"dwor\" is not a registry value); "
                                  "kept as " +
                                  Path + ".corrupt, starting from defaults\n");
    WriteValue(store, "X", 5);
    EXPECT_EQ(ReadValue(store, "X"), 5);
    EXPECT_EQ(ReadWholeFile(Path + ".corrupt"), corrupt);

    // A second corrupt file does not replace the first one kept aside.
    WriteWholeFile(Path, "garbage");
    TFileRegistryStore later(Path, Warnings);
    EXPECT_THROW(ReadValue(later, "X"), ERegistryException);
    EXPECT_EQ(ReadWholeFile(Path + ".corrupt.1"), "garbage");
    EXPECT_EQ(ReadWholeFile(Path + ".corrupt"), corrupt);
}

TEST_F(FileStore, LeavesAReadOnlyFileAsItWas) {
    {
        TFileRegistryStore store(Path, Warnings);
        WriteValue(store, "X", 7);
    }
    ::chmod(Path.c_str(), 0400);
    const std::string before = ReadWholeFile(Path);
    const std::string problem = RunWithoutRootRights(Folder.Path(), [&]() -> std::string {
        std::ostringstream warnings;
        TFileRegistryStore store(Path, warnings);
        if (ReadValue(store, "X") != 7)
            return "the value was not read";
        try {
            WriteValue(store, "X", 8);
            return "the write did not raise";
        } catch (const ERegistryException&) {
        }
        if (warnings.str().find("is read-only; changes will not be saved") == std::string::npos)
            return "no warning: " + warnings.str();
        return {};
    });
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ReadWholeFile(Path), before);
}

TEST_F(FileStore, AFolderThatCannotBeWrittenRaisesOnEveryWrite) {
    const std::string folder = Folder.File("locked");
    ::mkdir(folder.c_str(), 0500);
    const std::string problem = RunWithoutRootRights(Folder.Path(), [&]() -> std::string {
        std::ostringstream warnings;
        TFileRegistryStore store(folder + "/registry.reg", warnings);
        TRegistry registry(store);
        registry.RootKey = HKEY_LOCAL_MACHINE;
        if (registry.OpenKey(Key, true))
            return "a key was created";
        try {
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
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::ostringstream ignored;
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
    EXPECT_EQ(key->Values.size(), 1u + 2 * Writes);
}

} // namespace
