// The registry's text form, the export syntax a person can read and edit.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/registry/RegistryData.h"

namespace reg {

class ERegFileSyntax : public std::runtime_error {
public:
    ERegFileSyntax(int line, const std::string& problem)
        : std::runtime_error("line " + std::to_string(line) + ": " + problem), Line(line) {}
    int Line;
};

// Raises ERegFileSyntax for text that is not a registry file of version 5.00.
TRegistryData ParseRegFile(const std::string& text);
std::string FormatRegFile(const TRegistryData& data);

} // namespace reg
