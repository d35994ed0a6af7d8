// Choosing the driver behind the mixer calls by name, such as "sim:nobass".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/winmm/MixerDriver.h"

namespace winmm {

// The choice when none is given: the sound server where one answers, else ALSA's default.
inline constexpr const char* DefaultSoundDevice = "auto";

// A device that can be chosen: its name in the --mixer syntax, and as a person reads it.
struct TSoundDeviceChoice {
    std::string Choice;
    std::string Name;
};

// "sim" or "sim:PROFILE" gives the simulated card; anything else raises Exception with a message
// that lists what is accepted.
std::unique_ptr<IMixerDriver> CreateMixerDriver(const std::string& choice);

} // namespace winmm
