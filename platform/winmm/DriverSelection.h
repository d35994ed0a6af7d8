// Choosing the driver behind the mixer calls by name, such as "sim:nobass".
#pragma once

#include <memory>
#include <string>

#include "platform/winmm/MixerDriver.h"
#include "platform/winmm/MixerTargets.h"

namespace winmm {

// The choice when none is given: the sound server where one answers, else ALSA's default.
inline constexpr const char* DefaultSoundDevice = "auto";

// A choice taken apart: "pulse-input:mic" is the system "pulse", an input, named "mic".
struct TDeviceChoice {
    std::string System;
    TTargetKind Kind = TTargetKind::Output;
    std::string Name;
};
TDeviceChoice ParseDeviceChoice(const std::string& choice);

// "sim" or "sim:PROFILE" gives the simulated card; anything else raises Exception with a message
// that lists what is accepted.
std::unique_ptr<IMixerDriver> CreateMixerDriver(const std::string& choice);

} // namespace winmm
