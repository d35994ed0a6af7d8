// What a shell file name resolves to: programs on the search path or by path, documents,
// folders and addresses, the desktop's own mixer for the classic command, and each failure.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ui/ShellTarget.h"
#include "platform/ui/StartDetached.h"
#include "tests/support/AsUser.h"
#include "tests/support/TempFolder.h"

namespace {

using ui::TShellKind;

// Builds small files with chosen permissions in a temporary folder and checks what
// ResolveShellTarget makes of their names, with that folder as the search path where one is
// needed. Resolving starts nothing: it gives a kind, a path with arguments, or an error code. The
// StartDetached tests further down do start programs, and use no fixture.
class ShellTarget : public testing::Test {
protected:
    // The content is the same for every file, so what a test sees differ comes from the name and
    // the mode. The mode is set by chmod, which the umask does not change.
    std::string Make(const std::string& name, mode_t mode) {
        const std::string path = Folder.File(name);
        WriteWholeFile(path, "#!/bin/sh\n");
        ::chmod(path.c_str(), mode);
        return path;
    }
    TTempFolder Folder;
};

TEST_F(ShellTarget, ProgramsByPathAndOnTheSearchPath) {
    const std::string tool = Make("tool", 0755);
    EXPECT_EQ(ui::ResolveShellTarget(tool, "").Kind, TShellKind::Program);
    // The search path is a list parted by colons, and a folder in it that does not exist is passed
    // over.
    const ui::TShellTarget found = ui::ResolveShellTarget("tool", "/nowhere:" + Folder.Path());
    EXPECT_EQ(found.Kind, TShellKind::Program);
    EXPECT_EQ(found.Path, tool);
    EXPECT_EQ(ui::ResolveShellTarget("tool --verbose", Folder.Path()).Error, ui::SE_ERR_FNF)
        << "the whole text is one file name";
}

TEST_F(ShellTarget, DocumentsFoldersAndAddressesGoToTheOpener) {
    // It begins with "#!/bin/sh" like the tool above, but has no execute permission, and that
    // makes it a document.
    const std::string notes = Make("notes.txt", 0644);
    EXPECT_EQ(ui::ResolveShellTarget(notes, "").Kind, TShellKind::Document);
    EXPECT_EQ(ui::ResolveShellTarget(Folder.Path(), "").Kind, TShellKind::Document);
    EXPECT_EQ(ui::ResolveShellTarget("https://marbleton.example/", "").Kind, TShellKind::Address);
    EXPECT_EQ(ui::ResolveShellTarget("mailto:someone@marbleton.example", "").Kind,
              TShellKind::Address);
}

TEST_F(ShellTarget, FailuresCarryTheirResultCodes) {
    EXPECT_EQ(ui::ResolveShellTarget("", "").Error, ui::SE_ERR_FNF);
    EXPECT_EQ(ui::ResolveShellTarget("no-such-program", Folder.Path()).Error, ui::SE_ERR_FNF)
        << "no desktop mixer either";
    EXPECT_EQ(ui::ResolveShellTarget(Folder.File("missing"), "").Error, ui::SE_ERR_FNF);
    // Here the folder is missing and not just the file in it, which has a code of its own.
    EXPECT_EQ(ui::ResolveShellTarget(Folder.File("missing/tool"), "").Error, ui::SE_ERR_PNF);
    const std::string secret = Make("secret", 0600);
    // Root may read a file whatever its mode, so the check runs without root's rights. The
    // function reports by text: empty is success, anything else shows up in the failure message.
    EXPECT_EQ(RunWithoutRootRights(Folder.Path(),
                                   [&]() -> std::string {
                                       ::chmod(secret.c_str(), 0000);
                                       const int error = ui::ResolveShellTarget(secret, "").Error;
                                       return error == ui::SE_ERR_ACCESSDENIED
                                                  ? ""
                                                  : "got " + std::to_string(error);
                                   }),
              "");
}

// The classic "SNDVOL32.EXE", in any case, and no command at all start the first desktop mixer
// installed, in this order; a name the user typed that is no program is not found.
TEST_F(ShellTarget, ANameThatIsNoProgramStartsTheDesktopsOwnMixer) {
    EXPECT_EQ(ui::ResolveShellTarget("SNDVOL32.EXE", Folder.Path()).Error, ui::SE_ERR_FNF)
        << "no mixer installed";
    Make("alsamixer", 0755);
    EXPECT_EQ(ui::ResolveShellTarget("SNDVOL32.EXE", Folder.Path()).Error, ui::SE_ERR_FNF)
        << "alsamixer needs a terminal";
    const std::string terminal = Make("x-terminal-emulator", 0755);
    for (const char* name : {"sndvol32.exe", "SNDVOL32.EXE", ""}) {
        const ui::TShellTarget target = ui::ResolveShellTarget(name, Folder.Path());
        EXPECT_EQ(target.Path, terminal) << name;
        // alsamixer runs inside a terminal, so the terminal is the program to start and the
        // mixer's full path is passed after -e.
        EXPECT_EQ(target.Arguments, (std::vector<std::string>{"-e", Folder.File("alsamixer")}));
    }
    // A mixer can be started by now, so these fail because of their names: without the extension,
    // or with more after it, the name is not the classic command.
    for (const char* name : {"nosuchprog", "sndvol32", "SNDVOL32.EXE.old"}) {
        const ui::TShellTarget target = ui::ResolveShellTarget(name, Folder.Path());
        EXPECT_EQ(target.Kind, ui::TShellKind::Failure) << name;
        EXPECT_EQ(target.Error, ui::SE_ERR_FNF) << name;
    }
    // Installed from the least preferred to the most, so each new one has to win over all those
    // before it. In the opposite order the later ones would not be chosen.
    for (const char* mixer : {"pwvucontrol", "pavucontrol-qt", "pavucontrol"}) {
        const std::string path = Make(mixer, 0755);
        const ui::TShellTarget target = ui::ResolveShellTarget("SNDVOL32.EXE", Folder.Path());
        EXPECT_EQ(target.Path, path) << "comes before the ones installed so far";
        EXPECT_TRUE(target.Arguments.empty());
    }
    const std::string own = Make("SNDVOL32.EXE", 0755);
    EXPECT_EQ(ui::ResolveShellTarget("SNDVOL32.EXE", Folder.Path()).Path, own)
        << "a program of that name is that program";
}

TEST(StartDetached, PassesAProgramPathOfAnyBytesThroughAndSaysWhenItCannotStart) {
    TTempFolder folder;
    const std::string program = folder.File("mixer-\xff\xfe");
    // The script writes its first argument to the file named by its second, which shows both that
    // it ran and what reached it.
    WriteWholeFile(program, "#!/bin/sh\necho \"$1\" > \"$2\"\n");
    ::chmod(program.c_str(), 0755);
    const std::string marker = folder.File("started");
    ASSERT_TRUE(ui::StartDetached(program, {"caf\xe9", marker}));
    // StartDetached does not wait for the program to finish, so the file is polled, 100 times 20
    // milliseconds or about two seconds at most.
    for (int i = 0; i < 100 && ReadWholeFile(marker).empty(); ++i)
        ::usleep(20000);
    EXPECT_EQ(ReadWholeFile(marker), "caf\xe9\n") << "the argument's bytes arrive as they are";
    EXPECT_FALSE(ui::StartDetached(folder.File("no such program"), {}));
}

// A process limit that lets the first fork through but not the second starts nothing, and
// that is a failure, not a success.
TEST(StartDetached, ASecondForkThatFailsIsAFailure) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a user of its own to count processes";
    // The change of user and the limit cannot be taken back, so they are made in a child process
    // and the test runner keeps its own rights.
    const pid_t tester = ::fork();
    ASSERT_GE(tester, 0);
    if (tester == 0) {
        // A user no other process runs as: this one, and the first child, are all it may have.
        const rlimit two{2, 2};
        if (::setgid(54321) != 0 || ::setuid(54321) != 0 || ::setrlimit(RLIMIT_NPROC, &two) != 0)
            ::_exit(2);
        ::_exit(ui::StartDetached("/bin/true", {}) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(tester, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 0 means that StartDetached reported the failure, 1 that it claimed success, and 2 that the
    // user or the limit could not be set.
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << (WEXITSTATUS(status) == 1 ? "reported as started" : "could not set the test up");
}

} // namespace
