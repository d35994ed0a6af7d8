// The single-instance socket, with the checks that keep other users out of it.
#include "platform/ui/InstanceSocket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// Only a successful claim leaves FListening set, so an instance that got Shown or Unguarded does
// not remove the socket file of the one that runs.
TInstanceSocket::~TInstanceSocket() {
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

TInstanceSocket::TClaim TInstanceSocket::Claim(const std::string& name, std::ostream& warnings) {
    std::string problem;
    const std::string folder = Folder(problem);
    sockaddr_un address{};
    if (folder.empty() || !Address(folder + "/" + name, address)) {
        warnings << "kestrelwave: "
                 << (folder.empty() ? problem : folder + " is too long a folder for a socket")
                 << "; a second start is not kept from running beside this one" << std::endl;
        return TClaim::Unguarded;
    }
    const std::string path = address.sun_path;
    const auto* at = reinterpret_cast<const sockaddr*>(&address);
    // The second pass is for a bind that failed because another start bound the name first;
    // connecting again then finds that one and ends in Shown.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int other = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (other >= 0 && ::connect(other, at, sizeof address) == 0 && SameUser(other)) {
            const char request[] = "show\n";
            // The result may be ignored: TakeRequest reads no bytes and takes the connection
            // itself as the request. MSG_NOSIGNAL keeps a peer that has already closed from ending
            // this process with SIGPIPE.
            [[maybe_unused]] const ssize_t sent =
                ::send(other, request, sizeof request - 1, MSG_NOSIGNAL);
            ::close(other);
            return TClaim::Shown;
        }
        if (other >= 0)
            ::close(other);
        // Nobody answers: a socket left by an instance that died is taken over.
        ::unlink(path.c_str());
        // Non-blocking, so that accept4 in TakeRequest returns at once when no connection is
        // waiting.
        FListening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (FListening >= 0 && ::bind(FListening, at, sizeof address) == 0 &&
            ::listen(FListening, 8) == 0) {
            FPath = path;
            return TClaim::Claimed;
        }
        // Another start took the name between the two: it is asked once more.
        if (FListening >= 0)
            ::close(FListening);
        // Keeps the destructor from closing this descriptor a second time.
        FListening = -1;
    }
    warnings << "kestrelwave: " << path << " cannot be listened on (" << std::strerror(errno)
             << "); a second start is not kept from running beside this one" << std::endl;
    return TClaim::Unguarded;
}

bool TInstanceSocket::TakeRequest() {
    const int connection = ::accept4(FListening, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return false;
    // The peer can only be queried while the connection is open, so this comes before the close.
    const bool own = SameUser(connection);
    ::close(connection);
    return own;
}

} // namespace ui
