// A regular file's first bytes, never blocking on what is no regular file.
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool WriteRegularFile(const std::string& path, const std::string& content) {
    // Without a reader a FIFO refuses the open at once (ENXIO), instead of waiting for one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == ENXIO)
            errno = EINVAL;
        return false;
    }
    struct stat info {};
    int error = ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ? EINVAL : 0;
    if (error == 0 && ::ftruncate(fd, 0) != 0)
        error = errno;
    for (std::size_t done = 0; error == 0 && done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    errno = error;
    return error == 0;
}

bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& content,
                     reg::IFileCalls& calls) {
    content.clear();
    const int fd = calls.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        error = EINVAL;
    char buffer[65536];
    while (error == 0 && content.size() < limit) {
        const ssize_t n = calls.Read(fd, buffer, std::min(sizeof buffer, limit - content.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno; // a read that fails part way is no end of the file
        if (n <= 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    errno = error;
    return error == 0;
}
