// Reading a file that a person names, which may be anything: opened without blocking (a FIFO
// would wait for a writer forever) and read only when it is a regular file.
#pragma once

#include <cstddef>
#include <string>

#include "platform/registry/FileCalls.h"

// Up to `limit` bytes of the file into `content`, through `calls`; false, with errno set, when
// it cannot be opened (ENOENT where it is not there), is no regular file (EINVAL), or a read
// fails part way.
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& content,
                     reg::IFileCalls& calls = reg::SystemFileCalls());

// Replaces the content of the file, made where it is missing, opened without blocking and
// written only when it is a regular file: false, with errno set, otherwise (EINVAL for what is
// no regular file, such as a FIFO, which is then left as it is).
bool WriteRegularFile(const std::string& path, const std::string& content);
