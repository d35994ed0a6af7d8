// The system calls through which the file store reads and writes, so that a test can make any
// of them fail as a disk, a file system or a limit would.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace reg {

class IFileCalls {
public:
    virtual ~IFileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t Write(int fd, const void* buffer, std::size_t size) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    // Swaps two names at once, both of which exist (renameat2's RENAME_EXCHANGE); EINVAL where
    // the file system cannot.
    virtual int Exchange(const char* first, const char* second) = 0;
};

// The calls themselves.
IFileCalls& SystemFileCalls();

// All of `text` to `fd` through `calls`, again where a write is interrupted or short; false, with
// errno set, where one fails.
bool WriteAll(IFileCalls& calls, int fd, const std::string& text);

} // namespace reg
