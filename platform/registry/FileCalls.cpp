// The file store's system calls, as the system makes them.
#include "platform/registry/FileCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace reg {
namespace {

// Passes each file operation straight to the system with errno left as the call set it, while
// WriteAll works only through the interface it is given, so a substitute's short or failing writes
// take the same path.
class TSystemFileCalls : public IFileCalls {
public:
    int Open(const char* path, int flags, mode_t mode) override {
        return ::open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        return ::read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        return ::write(fd, buffer, size);
    }
    int Fsync(int fd) override { return ::fsync(fd); }
    int Rename(const char* from, const char* to) override { return std::rename(from, to); }
    int Exchange(const char* first, const char* second) override {
        // AT_FDCWD resolves relative names against the working directory, as rename does.
        return ::renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE);
    }
};

} // namespace

IFileCalls& SystemFileCalls() {
    static TSystemFileCalls calls;
    return calls;
}

bool WriteAll(IFileCalls& calls, int fd, const std::string& text) {
    std::size_t done = 0;
    // Empty text succeeds without a call.
    while (done < text.size()) {
        // After 4 of 10 bytes, the next call offers 6 from offset 4.
        const ssize_t n = calls.Write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure, or the loop could spin forever.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace reg
