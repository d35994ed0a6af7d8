// The program's options, from its arguments and environment.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TCommandLine {
    std::string Mixer;    // --mixer, KESTRELWAVE_MIXER; empty: the stored choice or the default
    std::string Registry; // --registry, KESTRELWAVE_REGISTRY; empty: the default file
    std::string DumpSkin; // --dump-skin: write the skin's images there and end
    // A command for the applet that runs on the same settings file, as its socket takes it:
    // "volume +5", "volume 40", "mute toggle", "mic-mute on", "toggle-face", "status".
    std::string Command;
    bool Help = false;
    bool Version = false;
    // Qt's own options are left to Qt; -platform or -display names where the window goes.
    bool DisplayGiven = false;
};

using TEnvironment = std::function<const char*(const char* name)>;

// Raises Exception with a one-line message for an unknown or incomplete option.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                              const TEnvironment& environment);
std::string UsageText();
