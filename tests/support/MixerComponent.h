// The applet's mixer component as its form declares it, for the tests of the drivers: stored
// inactive and on mixer device 0, each notification handed to the test, opened by SetActive.
#pragma once

#include <memory>

#include "mixer/cmpMidiMixer.h"

inline std::unique_ptr<TMidiMixer> DeclaredMixer(ui::IApplication& application,
                                                 TMixerNotifyEvent changed = {}) {
    auto mixer = std::make_unique<TMidiMixer>(application);
    mixer->BeginLoading();
    mixer->SetActive(false);
    mixer->SetMidiDeviceID(-2);
    mixer->OnControlChange = std::move(changed);
    mixer->Loaded();
    return mixer;
}
