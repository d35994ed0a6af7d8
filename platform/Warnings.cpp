#include "platform/Warnings.h"

#include <cerrno>
#include <unistd.h>

void Print(int fd, const std::string& line) {
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t written = ::write(fd, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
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
