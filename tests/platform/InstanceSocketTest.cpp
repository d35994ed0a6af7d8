// The single-instance socket: a second claim shows the first, the folder must be the user's
// own, and a connection of another user asks nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ui/InstanceSocket.h"
#include "tests/support/TempFolder.h"

namespace {

using ui::TInstanceSocket;

// Runs several claims inside one test process, each TInstanceSocket object standing for one
// running program. The fixture points XDG_RUNTIME_DIR at a private temporary folder, so Claim
// makes its kestrelwave folder and sockets there and not in the real session. It copies the old
// value before overwriting it, since setenv may invalidate what getenv returned, and puts it back
// afterwards. Warnings collects what Claim reports, so a test can check for silence as well as for
// an exact message.
class InstanceSocket : public testing::Test {
protected:
    void SetUp() override {
        FOld = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        ::chmod(Folder.Path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", Folder.Path().c_str(), 1);
    }
    void TearDown() override {
        if (FOld.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", FOld.c_str(), 1);
    }
    TTempFolder Folder;
    std::ostringstream Warnings;

private:
    std::string FOld;
};

TEST_F(InstanceSocket, ASecondClaimAsksTheFirstToShowItself) {
    TInstanceSocket first, second, other;
    ASSERT_EQ(first.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Claimed);
    struct stat info {};
    // Claim has made this folder itself, and the mask drops the file type bits to leave just the
    // permissions.
    ASSERT_EQ(::stat(Folder.File("kestrelwave").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(second.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Shown);
    // The second claim has already returned by now, so its request must wait in the first instance
    // until it is taken, and taking it uses it up.
    EXPECT_TRUE(first.TakeRequest());
    EXPECT_FALSE(first.TakeRequest()) << "one request";
    EXPECT_EQ(other.Claim("c3d4", Warnings), TInstanceSocket::TClaim::Claimed)
        << "another settings file runs beside it";
    EXPECT_EQ(Warnings.str(), "");
}

TEST_F(InstanceSocket, ASocketLeftByAnInstanceThatDiedIsTakenOver) {
    {
        TInstanceSocket gone;
        ASSERT_EQ(gone.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Claimed);
    }
    // What a killed instance leaves: the file without a listener.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = Folder.File("kestrelwave/a1b2");
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // Binding fails if the path already exists, so this also checks that the destroyed claim
    // removed its socket file. Closing the descriptor afterwards leaves the file in place, and
    // connecting to it is refused.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    TInstanceSocket next;
    EXPECT_EQ(next.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Claimed);
}

TEST_F(InstanceSocket, AFolderOthersMayEnterGuardsNothingAndSaysSo) {
    // The mode is set again after mkdir because the umask may have removed bits from it.
    const std::string folder = Folder.File("kestrelwave");
    ::mkdir(folder.c_str(), 0777);
    ::chmod(folder.c_str(), 0777);
    TInstanceSocket claim;
    EXPECT_EQ(claim.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Unguarded);
    EXPECT_EQ(Warnings.str(), "kestrelwave: " + folder +
                                  " is not a folder of this user's that only this user may "
                                  "enter; a second start is not kept from running beside this "
                                  "one\n");
    EXPECT_EQ(::access((folder + "/a1b2").c_str(), F_OK), -1) << "no socket is made there";
}

TEST_F(InstanceSocket, AConnectionOfAnotherUserAsksNothing) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    // The claim has to come before the folders are opened up, as a folder that others may enter
    // gives Unguarded and no socket.
    TInstanceSocket first;
    ASSERT_EQ(first.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Claimed);
    // Only to let the other user reach the socket at all, which the folder forbids.
    ::chmod(Folder.Path().c_str(), 0755);
    ::chmod(Folder.File("kestrelwave").c_str(), 0755);
    ::chmod(Folder.File("kestrelwave/a1b2").c_str(), 0777);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports by exit code: 0 for connected, 2 if it could not change its identity, 3 if
    // the connection failed. It leaves through _exit so that its copies of the fixture and of the
    // claim are not destroyed, and the test runner does not carry on twice.
    if (child == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // change it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s",
                      Folder.File("kestrelwave/a1b2").c_str());
        ::_exit(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? 0
                                                                                              : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Without this check a connection that never arrived would also make TakeRequest return false,
    // and the test would pass for the wrong reason.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user connected";
    EXPECT_FALSE(first.TakeRequest()) << "another user's connection asks nothing";
}

} // namespace
