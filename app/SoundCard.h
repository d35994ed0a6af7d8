// The sound device chosen in the "Sound card" menu, as stored for the next start.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Warnings.h"
#include "platform/registry/RegistryStore.h"
#include "platform/winmm/MixerDriver.h"

// The stored choice, or the default choice when none is stored.
std::string StoredSoundDevice(reg::IRegistryStore& store);

using TDriverFactory = std::function<std::unique_ptr<winmm::IMixerDriver>(const std::string&)>;

// The driver at start: the option's device when one is given (its errors raise); else the one
// chosen in the menu, unless it cannot be made or has no sound card now (a card unplugged),
// which `warnings` names, and the default is taken instead, the stored choice kept for a start
// that finds it. `device` is set to the choice in use.
std::unique_ptr<winmm::IMixerDriver> StartingDriver(const std::string& given,
                                                    reg::IRegistryStore& store,
                                                    const TDriverFactory& create,
                                                    IWarnings& warnings, std::string& device);
