// Reading a file that a person names, which may be anything: opened without blocking (a FIFO
// would wait for a writer forever) and read only when it is a regular file.
#pragma once

#include <cstddef>
#include <string>

// Up to `limit` bytes of the file into `content`; false when it cannot be opened, is no regular
// file, or a read fails.
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& content);
