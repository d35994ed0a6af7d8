// The message of EMMError: category, code, description and the failing call.
#include "mixer/MMError.h"

#include <array>

namespace {

constexpr std::array<const char*, 20> systemErrors = {
    "Unspecified error",         "Device ID out of range",
    "Driver failed enable",      "Device already allocated",
    "Device handle is invalid",  "No device driver present",
    "Memory allocation error",   "Function isn't supported",
    "Error value out of range",  "Invalid flag passed",
    "Invalid parameter passed",  "Handle being used simultaneously on another thread (eg callback)",
    "Specified alias not found", "Bad registry database",
    "Registry key not found",    "Registry read error",
    "Registry write error",      "Registry delete error",
    "Registry value not found",  "Driver does not call DriverCallback",
};

constexpr std::array<const char*, 3> mixerErrors = {
    "Invalid Mixer Line",
    "Invalid Mixer Control",
    "Invalid Mixer Value",
};

bool IsSystemError(std::int32_t code) {
    return code >= 1 && code <= 20;
}
bool IsMixerError(std::int32_t code) {
    return code >= 1024 && code <= 1026;
}

} // namespace

std::string MMErrorCategory(std::int32_t code) {
    if (IsSystemError(code))
        return "System";
    if (IsMixerError(code))
        return "Mixer";
    return "Unknown";
}

std::string MMErrorDescription(std::int32_t code) {
    if (IsSystemError(code))
        return systemErrors[code - 1];
    if (IsMixerError(code))
        return mixerErrors[code - 1024];
    return "Unknown error";
}

EMMError::EMMError(std::int32_t code, const std::string& operation)
    : Exception("Multimedia " + MMErrorCategory(code) + " Error " + std::to_string(code) + " - " +
                MMErrorDescription(code) + " in " + operation) {}
