// The warnings a test provokes, as standard error would show them.
#pragma once

#include <string>

#include "platform/Warnings.h"

class TWarningsText : public IWarnings {
public:
    void Warn(const std::string& text) override { FText += "kestrelwave: " + text + "\n"; }
    const std::string& Text() const { return FText; }

private:
    std::string FText;
};
