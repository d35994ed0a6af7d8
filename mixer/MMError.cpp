// The message of EMMError: category, code, description and the failing call.
#include "mixer/MMError.h"
#include "platform/Translate.h"

#include <array>

namespace {

// Turns a multimedia result code into the text of an EMMError. Codes 1 to 20 index the first table
// at code - 1 and codes 1024 to 1026 the second at code - 1024; a code outside both ranges, 0
// included, gets the unknown wording. The constructor picks a translated template by the same
// ranges and fills it with the code, its description and the name of the failing call.
constexpr std::array<const char*, 20> systemErrors = {
    TrNoop("Errors", "Unspecified error"),
    TrNoop("Errors", "Device ID out of range"),
    TrNoop("Errors", "Driver failed enable"),
    TrNoop("Errors", "Device already allocated"),
    TrNoop("Errors", "Device handle is invalid"),
    TrNoop("Errors", "No device driver present"),
    TrNoop("Errors", "Memory allocation error"),
    TrNoop("Errors", "Function isn't supported"),
    TrNoop("Errors", "Error value out of range"),
    TrNoop("Errors", "Invalid flag passed"),
    TrNoop("Errors", "Invalid parameter passed"),
    TrNoop("Errors", "Handle being used simultaneously on another thread (eg callback)"),
    TrNoop("Errors", "Specified alias not found"),
    TrNoop("Errors", "Bad registry database"),
    TrNoop("Errors", "Registry key not found"),
    TrNoop("Errors", "Registry read error"),
    TrNoop("Errors", "Registry write error"),
    TrNoop("Errors", "Registry delete error"),
    TrNoop("Errors", "Registry value not found"),
    TrNoop("Errors", "Driver does not call DriverCallback"),
};

constexpr std::array<const char*, 3> mixerErrors = {
    TrNoop("Errors", "Invalid Mixer Line"),
    TrNoop("Errors", "Invalid Mixer Control"),
    TrNoop("Errors", "Invalid Mixer Value"),
};

// The bounds must match the length of systemErrors: MMErrorDescription indexes the table with no
// further check.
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
    // The table holds untranslated text and Tr runs at each lookup: code 2 reads entry 1, "Device
    // ID out of range".
    if (IsSystemError(code))
        return Tr("Errors", systemErrors[code - 1]);
    if (IsMixerError(code))
        return Tr("Errors", mixerErrors[code - 1024]);
    return Tr("Errors", "Unknown error");
}

namespace {

// The whole message, so that a translation can order it as its language does.
std::string MMErrorMessage(std::int32_t code) {
    if (IsSystemError(code))
        return Tr("Errors", "Multimedia System Error %1 - %2 in %3");
    if (IsMixerError(code))
        return Tr("Errors", "Multimedia Mixer Error %1 - %2 in %3");
    return Tr("Errors", "Multimedia Unknown Error %1 - %2 in %3");
}

} // namespace

// The list fills %1, %2 and %3 by position, so its order is tied to the templates.
EMMError::EMMError(std::int32_t code, const std::string& operation)
    : Exception(TrArg(MMErrorMessage(code),
                      {std::to_string(code), MMErrorDescription(code), operation})) {}
