// Dropping root rights in a child process for checks of file permissions.
#include "tests/support/AsUser.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The user and group number that both the folder and the child process take on.
constexpr uid_t Nobody = 65534;
}

std::string RunWithoutRootRights(const std::string& folder,
                                 const std::function<std::string()>& check) {
    if (::geteuid() != 0)
        return check();
    // The walk leaves out the folder itself, which is handed over separately below. lchown changes
    // a symbolic link rather than its target, so files outside the folder keep their owner.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (::lchown(entry.path().c_str(), Nobody, Nobody) != 0)
            return "cannot hand " + entry.path().string() + " over";
    if (::chown(folder.c_str(), Nobody, Nobody) != 0)
        return "cannot hand " + folder + " over";
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result = "cannot become nobody";
        // The group must change first: once setuid has given up root, setgid to another group
        // would be refused.
        if (::setgid(Nobody) == 0 && ::setuid(Nobody) == 0)
            result = check();
        // _exit flushes no stream buffers, so the text goes through the raw descriptor.
        [[maybe_unused]] ssize_t written = ::write(channel[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[256];
    // read returns 0 only when every write end is closed, hence the close above. Reading comes
    // before waitpid, as a child with more text than the pipe holds would otherwise block in write
    // while the parent waits for it.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal may have sent nothing, and an empty text would pass for success.
    if (!WIFEXITED(status))
        return "the check died";
    return result;
}
