// The single-instance socket: a second claim shows the first, a command is answered, the folder
// must be the user's own, and a connection of another user asks nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/ui/InstanceSocket.h"
#include "tests/support/HeadlessUi.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningsText.h"

namespace {

using ui::TInstanceSocket;

// Gives each test a runtime folder of its own through XDG_RUNTIME_DIR, so that claims and commands
// meet in a socket there and not in the one of the user's session. A claimed socket answers
// nothing by itself: a test has to call Serve, which runs the event loop, hands each waiting
// request to a handler and notes it in Requests. What Claim has to say to the user is collected in
// Warnings. The variable belongs to the whole process, so TearDown puts the earlier value back.
class InstanceSocket : public testing::Test {
protected:
    void SetUp() override {
        // The old value is copied before setenv replaces it, because the pointer from getenv need
        // not stay valid after that. An unset variable is kept as an empty string, which TearDown
        // turns back into unset.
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
    // Serves the connections waiting on `socket` until `done`, or for `milliseconds`, each
    // request noted and answered with its own text backwards.
    void Serve(TInstanceSocket& socket, const std::function<bool()>& done,
               int milliseconds = 2000) {
        // The watch is held in a local so that it is still there while RunUntil runs the loop. Its
        // lambda borrows `socket` and the fixture, and both outlive this call.
        const auto listening = Application.WatchReadable(socket.Fd(), [&] {
            socket.TakeRequests(Application, [this](const std::string& request) {
                Requests.push_back(request);
                return std::string(request.rbegin(), request.rend());
            });
        });
        Application.RunUntil(done, milliseconds);
    }

    TTempFolder Folder;
    TWarningsText Warnings;
    headless::THeadlessApplication Application;
    std::vector<std::string> Requests;

private:
    std::string FOld;
};

TEST_F(InstanceSocket, ASecondClaimAsksTheFirstToShowItself) {
    TInstanceSocket first, second, other;
    ASSERT_EQ(first.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Claimed);
    struct stat info {};
    ASSERT_EQ(::stat(Folder.File("kestrelwave").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // This returns although nobody has served `first` yet, all on one thread, so a second claim
    // must not wait for an answer. Its request stays queued at the socket until Serve.
    EXPECT_EQ(second.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Shown);
    // Two requests are waited for and one is expected, so the loop runs its full 300 milliseconds
    // and a stray second request would be seen.
    Serve(
        first, [&] { return Requests.size() > 1; }, 300);
    EXPECT_EQ(Requests, (std::vector<std::string>{"show"})) << "one request";
    EXPECT_EQ(other.Claim("c3d4", Warnings), TInstanceSocket::TClaim::Claimed)
        << "another settings file runs beside it";
    EXPECT_EQ(Warnings.Text(), "");
}

// A command and its answer, a line each; with no applet running, no answer at all.
TEST_F(InstanceSocket, ACommandIsAnsweredByTheOneThatRuns) {
    std::string answer;
    EXPECT_FALSE(TInstanceSocket::Ask("a1b2", "status", answer)) << "none runs";
    TInstanceSocket first;
    ASSERT_EQ(first.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Claimed);
    bool answered = false;
    // Ask waits for its answer, which this thread has to give from the event loop, so the question
    // comes from another thread.
    std::thread asking([&] { answered = TInstanceSocket::Ask("a1b2", "volume +5", answer); });
    Serve(first, [&] { return !Requests.empty(); });
    // The other thread writes `answered` and `answer`; they may be read only after the join.
    asking.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(answer, "5+ emulov");
    EXPECT_EQ(Requests, (std::vector<std::string>{"volume +5"}));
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
    // bind fails where a file of that name exists, so its success also shows that `gone` removed
    // its socket file when it was destroyed. Closing the descriptor below leaves the new file in
    // place.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    TInstanceSocket next;
    EXPECT_EQ(next.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Claimed);
}

TEST_F(InstanceSocket, AFolderOthersMayEnterGuardsNothingAndSaysSo) {
    // The umask takes bits away from the mode given to mkdir, so chmod sets it once more to make
    // sure that others may enter.
    const std::string folder = Folder.File("kestrelwave");
    ::mkdir(folder.c_str(), 0777);
    ::chmod(folder.c_str(), 0777);
    TInstanceSocket claim;
    EXPECT_EQ(claim.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Unguarded);
    EXPECT_EQ(Warnings.Text(), "kestrelwave: " + folder +
                                   " is not a folder of this user's that only this user may "
                                   "enter; a second start is not kept from running beside this "
                                   "one\n");
    EXPECT_EQ(::access((folder + "/a1b2").c_str(), F_OK), -1) << "no socket is made there";
}

TEST_F(InstanceSocket, AConnectionOfAnotherUserAsksNothing) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    TInstanceSocket first;
    ASSERT_EQ(first.Claim("a1b2", Warnings), TInstanceSocket::TClaim::Claimed);
    // Only to let the other user reach the socket at all, which the folder forbids.
    ::chmod(Folder.Path().c_str(), 0755);
    ::chmod(Folder.File("kestrelwave").c_str(), 0755);
    ::chmod(Folder.File("kestrelwave/a1b2").c_str(), 0777);
    // The child inherits the fixture and the claimed socket, and leaves by _exit so that no
    // destructor or test code runs in it a second time. Its exit code tells 2, the change of user
    // failed, from 3, no connection was made.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first: after setuid the process no longer has the right to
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
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user connected";
    // The connection was queued by the kernel and waits here even though the child has ended. The
    // condition should stay false, so the loop uses all of its 300 milliseconds.
    Serve(
        first, [&] { return !Requests.empty(); }, 300);
    EXPECT_TRUE(Requests.empty()) << "another user's connection asks nothing";
}

} // namespace
