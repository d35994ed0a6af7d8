// Any bytes as a settings file: the parser either reads what it can or says the file is no
// export at all; nothing else may escape it, and nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/registry/RegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<reg::ERegFileSyntax> skipped;
    try {
        reg::ParseRegFile(text, skipped);
    } catch (const reg::ERegFileSyntax&) {
    }
    return 0;
}
