// The real sound devices: choosing the driver by name from one table of the sound systems (the
// sound server's own protocol, ALSA, the simulated cards).
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Application.h"
#include "platform/winmm/DriverSelection.h"

namespace winmm {

// "pulse[:SINK]", "pulse-input[:SOURCE]" and "pulse-stream:INDEX" give the sound server
// driver on that sink, source or application's stream (the server's default sink or source
// when none is named); "alsa[:DEVICE]" and "alsa-input[:DEVICE]" the ALSA driver on the
// playback or capture element of that control device ("default" when none is named); "auto"
// the sound server where one answers, else ALSA's "default"; "sim[:PROFILE]" a simulated card.
// Anything else raises Exception.
std::unique_ptr<IMixerDriver> CreateDriver(const std::string& choice,
                                           ui::IApplication& application);

// The same at the start of the applet, which a session may start before its sound server: under
// "auto" and the sound server's choices, when no server listens yet and ALSA has nothing either,
// the server is waited for up to thirty seconds before the driver is given as it is.
std::unique_ptr<IMixerDriver> CreateStartingDriver(const std::string& choice,
                                                   ui::IApplication& application);

} // namespace winmm
