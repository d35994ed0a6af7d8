// The sound device chosen in the "Sound card" menu, as stored for the next start.
#pragma once

#include <string>

#include "platform/registry/RegistryStore.h"

// The stored choice, or the default choice when none is stored.
std::string StoredSoundDevice(reg::IRegistryStore& store);
