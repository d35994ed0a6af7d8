// A whole applet over the ALSA driver on one of the test devices, started by each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/unMain.h"
#include "platform/registry/RegistryStore.h"
#include "platform/winmm/MixerDriver.h"
#include "tests/alsa/AlsaTestDevice.h"
#include "tests/support/HeadlessUi.h"
#include "tests/support/TempFolder.h"

class AlsaApplet : public testing::TestWithParam<TAlsaTestDeviceFactory> {
protected:
    void SetUp() override;
    void TearDown() override;
    // The dimmed dial and bars, "Muted" and the muted tray icon, as the screen shows them.
    bool FaceShowsMuted() const;
    bool FaceShowsSoundOn() const;
    // The screen shows the back buffer with the volume knob where the state says it is.
    bool ScreenShowsKnobs() const;
    void Click(int x, int y);
    void Drag(int fromX, int fromY, int toX, int toY);

    TTempFolder Folder;
    std::unique_ptr<TAlsaTestDevice> Device;
    headless::THeadlessApplication Application;
    reg::TMemoryRegistryStore Store;
    std::unique_ptr<winmm::IMixerDriver> Card;
    std::unique_ptr<winmm::TMixerDriverInstallation> Installation;
    std::unique_ptr<TfmMain> Form;
};
