// The registry's text form, the export syntax a person can read and edit.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/registry/RegistryData.h"

namespace reg {

class ERegFileSyntax : public std::runtime_error {
public:
    ERegFileSyntax(int line, const std::string& problem)
        : std::runtime_error("line " + std::to_string(line) + ": " + problem), Line(line) {}
    int Line;
};

// Reads what can be read: a line that is wrong is left out and its error added to `skipped`.
// Raises ERegFileSyntax only for text that is not a registry export of version 5.00 at all.
TRegistryData ParseRegFile(const std::string& text, std::vector<ERegFileSyntax>& skipped);
// Raises ERegFileSyntax for the first line that is wrong.
TRegistryData ParseRegFile(const std::string& text);
std::string FormatRegFile(const TRegistryData& data);

} // namespace reg
