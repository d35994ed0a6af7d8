// Parse, write, parse: whatever the parser read comes back the same from what it writes, what
// it writes is a file it reads without skipping a line, and it is no more than a small multiple
// of the file it came from (every byte of a value written as hex at worst, with its breaks).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/registry/RegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<reg::ERegFileSyntax> skipped;
    reg::TRegistryData first;
    try {
        first = reg::ParseRegFile(text, skipped);
    } catch (const reg::ERegFileSyntax&) {
        return 0;
    }
    const std::string written = reg::FormatRegFile(first);
    if (written.size() > 8 * text.size() + 64) {
        std::cerr << text.size() << " bytes were written as " << written.size() << "\n";
        std::abort();
    }
    try {
        if (reg::ParseRegFile(written) == first)
            return 0;
        std::cerr << "the data read back differs from what was written:\n" << written;
    } catch (const reg::ERegFileSyntax& error) {
        std::cerr << "what was written does not read back: " << error.what() << "\n" << written;
    }
    std::abort();
}
