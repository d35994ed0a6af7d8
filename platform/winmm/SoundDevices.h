// The real sound devices: choosing the driver by name (the sound server's own protocol, ALSA, or
// a simulated card), and the devices a person can choose from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/winmm/DriverSelection.h"

namespace winmm {

// "pulse" or "pulse:SINK" gives the sound server driver on that sink (the server's default one
// when none is named); "alsa" or "alsa:DEVICE" the ALSA driver on that control device
// ("default" when none is named); "auto" the sound server where one answers, else ALSA's
// "default"; any other choice goes to the simulated cards' selection.
std::unique_ptr<IMixerDriver> CreateDriver(const std::string& choice,
                                           ui::IApplication& application);

// The same at the start of the applet, which a session may start before its sound server: under
// "auto" and "pulse", when no server listens yet and ALSA has nothing either, the server is
// waited for up to ten seconds before the driver is given as it is.
std::unique_ptr<IMixerDriver> CreateStartingDriver(const std::string& choice,
                                                   ui::IApplication& application);

// What the "Sound card" menu offers: the default choice, the sound server's sinks where one
// runs, then ALSA's default device and every ALSA card with a playback volume.
std::vector<TSoundDeviceChoice> ListSoundDevices(ui::IApplication& application);

} // namespace winmm
