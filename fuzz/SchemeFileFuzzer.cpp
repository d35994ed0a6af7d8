// Any 292 bytes as a colour scheme record: decoding and encoding it again into the same buffer
// gives the same bytes; and any name encodes into a record that decodes to the name cut to 255
// bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "options/SchemeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TSchemeBuffer record{};
    std::copy_n(data, std::min(size, record.size()), record.begin());
    TSchemeBuffer again = record;
    EncodeScheme(DecodeScheme(record), again);
    if (again != record)
        std::abort();

    TScheme scheme;
    scheme.Name.assign(reinterpret_cast<const char*>(data), size);
    TSchemeBuffer encoded{};
    EncodeScheme(scheme, encoded);
    if (DecodeScheme(encoded).Name != scheme.Name.substr(0, 255))
        std::abort();
    return 0;
}
