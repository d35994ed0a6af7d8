// The ALSA devices the tests run on without hardware, each brought up in a private folder for one
// test and ended with it: a PulseAudio null sink as "default", and the tests' own card plugin.
#pragma once

#include <memory>
#include <string>

class TAlsaTestDevice {
public:
    virtual ~TAlsaTestDevice() = default;
    // The ALSA control device to open.
    virtual std::string Name() const = 0;
};

// Brings a device up with its folders under `folder`.
using TAlsaTestDeviceFactory = std::unique_ptr<TAlsaTestDevice> (*)(const std::string& folder);
