// EMMError: a failed multimedia mixer call, described in one line.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Exception.h"

class EMMError : public Exception {
public:
    EMMError(std::int32_t code, const std::string& operation);
};

// "System", "Mixer" or "Unknown" for a result code.
std::string MMErrorCategory(std::int32_t code);
// The fixed English description of a result code; "Unknown error" for codes without one.
std::string MMErrorDescription(std::int32_t code);
