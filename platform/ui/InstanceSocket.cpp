// The single-instance socket, with the checks that keep other users out of it.
#include "platform/ui/InstanceSocket.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ui {
namespace {

// Asks the kernel who is at the other end, so the answer does not rest on anything the peer sends.
// A failed query counts as a different user.
bool SameUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

// A same user's connections at once, and a request's length, beyond which nothing is read.
constexpr std::size_t MostConnections = 16, MostRequest = 256;

bool Address(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too, so a path exactly as long as sun_path is refused: with
    // the 108 bytes of Linux, 107 characters are the most.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

TInstanceSocket::~TInstanceSocket() {
    for (const auto& [fd, connection] : FConnections)
        ::close(fd);
    if (FListening < 0)
        return;
    ::close(FListening);
    ::unlink(FPath.c_str());
}

std::string TInstanceSocket::Folder(std::string& problem) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime
                                   ? std::string(runtime) + "/kestrelwave"
                                   : "/tmp/kestrelwave-" + std::to_string(::geteuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    // The result of mkdir is ignored because the folder usually exists already; this check decides
    // instead. lstat does not follow a symbolic link, so a link fails S_ISDIR. A mode of 0750
    // fails as well, since 0750 & 077 is 050.
    if (::lstat(folder.c_str(), &info) != 0)
        problem = folder + " cannot be made (" + std::strerror(errno) + ")";
    else if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        problem = folder + " is not a folder of this user's that only this user may enter";
    else
        return folder;
    return {};
}

TInstanceSocket::TClaim TInstanceSocket::Claim(const std::string& name, IWarnings& warnings) {
    std::string problem;
    const std::string folder = Folder(problem);
    sockaddr_un address{};
    if (folder.empty() || !Address(folder + "/" + name, address)) {
        warnings.Warn((folder.empty() ? problem : folder + " is too long a folder for a socket") +
                      "; a second start is not kept from running beside this one");
        return TClaim::Unguarded;
    }
    const std::string path = address.sun_path;
    const auto* at = reinterpret_cast<const sockaddr*>(&address);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int other = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (other >= 0 && ::connect(other, at, sizeof address) == 0 && SameUser(other)) {
            const char request[] = "show\n";
            [[maybe_unused]] const ssize_t sent =
                ::send(other, request, sizeof request - 1, MSG_NOSIGNAL);
            ::close(other);
            return TClaim::Shown;
        }
        if (other >= 0)
            ::close(other);
        // Nobody answers: a socket left by an instance that died is taken over.
        ::unlink(path.c_str());
        FListening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (FListening >= 0 && ::bind(FListening, at, sizeof address) == 0 &&
            ::listen(FListening, 8) == 0) {
            FPath = path;
            return TClaim::Claimed;
        }
        // Another start took the name between the two: it is asked once more.
        if (FListening >= 0)
            ::close(FListening);
        FListening = -1;
    }
    warnings.Warn(path + " cannot be listened on (" + std::strerror(errno) +
                  "); a second start is not kept from running beside this one");
    return TClaim::Unguarded;
}

void TInstanceSocket::TakeRequests(IApplication& application,
                                   const std::function<std::string(const std::string&)>& answer) {
    for (int fd;
         (fd = ::accept4(FListening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
        if (!SameUser(fd) || FConnections.size() >= MostConnections) {
            ::close(fd);
            continue;
        }
        FFinished.clear();
        FConnections[fd].Watch =
            application.WatchReadable(fd, [this, fd, answer] { Read(fd, answer); });
    }
}

void TInstanceSocket::Read(int fd, const std::function<std::string(const std::string&)>& answer) {
    TConnection& connection = FConnections[fd];
    FFinished.clear();
    char buffer[256];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n > 0)
        connection.Request.append(buffer, static_cast<std::size_t>(n));
    const std::size_t end = connection.Request.find('\n');
    // A line, or all that comes before the end; a request longer than a line is no request.
    if (end == std::string::npos && n > 0 && connection.Request.size() < MostRequest)
        return;
    if (end != std::string::npos || (n == 0 && !connection.Request.empty())) {
        const std::string reply = answer(connection.Request.substr(0, end)) + "\n";
        [[maybe_unused]] const ssize_t sent =
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    // The watch runs this very handler: it goes at the next request, not now.
    connection.Watch->Stop();
    ::close(fd);
    FFinished.push_back(std::move(connection));
    FConnections.erase(fd);
}

bool TInstanceSocket::Ask(const std::string& name, const std::string& request,
                          std::string& answer) {
    std::string problem;
    const std::string folder = Folder(problem);
    sockaddr_un address{};
    if (folder.empty() || !Address(folder + "/" + name, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !SameUser(fd)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const std::string line = request + "\n";
    bool answered =
        ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
    answer.clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (answered) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd wait{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) <= 0) {
            answered = false;
            break;
        }
        char buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answered && !answer.empty();
}

} // namespace ui
