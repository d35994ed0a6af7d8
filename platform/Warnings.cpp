/*
 * Writes warnings and plain answers straight to a file descriptor through WriteAll, with one
 * warning sink, made on first use, for the whole process.
 */
#include "platform/Warnings.h"

#include <unistd.h>

#include "platform/registry/FileCalls.h"

void Print(int fd, const std::string& text) {
    reg::WriteAll(reg::SystemFileCalls(), fd, text);
}

namespace {

class TStandardError : public IWarnings {
public:
    void Warn(const std::string& text) override {
        Print(STDERR_FILENO, "kestrelwave: " + text + "\n");
    }
};

} // namespace

IWarnings& StandardError() {
    static TStandardError standardError;
    return standardError;
}
