// Choosing the driver behind the mixer calls by name, such as "sim:nobass".
#pragma once

#include <memory>
#include <string>

#include "platform/winmm/MixerDriver.h"

namespace winmm {

// "sim" or "sim:PROFILE" gives the simulated card; anything else raises Exception with a message
// that lists what is accepted.
std::unique_ptr<IMixerDriver> CreateMixerDriver(const std::string& choice);

} // namespace winmm
