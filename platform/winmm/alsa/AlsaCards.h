// The ALSA cards a person can choose from.
#pragma once

#include <vector>

#include "platform/winmm/DriverSelection.h"

namespace winmm {

// ALSA's "default" device, then every card with an active element that has a playback volume,
// as "alsa:hw:N" with the card's name.
std::vector<TSoundDeviceChoice> AlsaCards();

} // namespace winmm
