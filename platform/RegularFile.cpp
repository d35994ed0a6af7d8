// A regular file's first bytes, never blocking on what is no regular file.
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
