// Choosing the driver by name, the ALSA driver among them.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Application.h"
#include "platform/winmm/MixerDriver.h"

namespace winmm {

// "alsa" or "alsa:DEVICE" gives the ALSA driver on that control device ("default" when none is
// named); any other choice goes to the simulated cards' selection.
std::unique_ptr<IMixerDriver> CreateDriver(const std::string& choice,
                                           ui::IApplication& application);

} // namespace winmm
