// The suites against the private sound server: the driver on one of its targets, installed, and
// the mixer component opened on it as the applet opens it, each notification kept.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/winmm/pulse/PulseCard.h"
#include "tests/alsa/PulseServer.h"
#include "tests/support/HeadlessUi.h"
#include "tests/support/MixerComponent.h"
#include "tests/support/WarningsText.h"

class TPulseFace : public testing::Test {
protected:
    static void TearDownTestSuite() { Pulse.Drop(); }
    void TearDown() override {
        Mixer.reset();
        Installation.reset();
        Card.reset();
    }
    void Open(winmm::TTargetKind kind, const std::string& name) {
        Card = winmm::PulseCard(Application, kind, name, Warnings);
        Installation = std::make_unique<winmm::TMixerDriverInstallation>(*Card);
        Mixer = DeclaredMixer(Application, [this](TMidiMixer& mixer, TMixerControlType slot) {
            Changes.push_back(slot);
            Changed(mixer, slot);
        });
        ASSERT_EQ(waveOutGetNumDevs(), 1u);
        Mixer->SetActive(true);
        ASSERT_TRUE(Mixer->Active());
    }
    // Each notification, after it is kept.
    virtual void Changed(TMidiMixer&, TMixerControlType) {}

    inline static TSuiteServer Pulse;
    headless::THeadlessApplication Application;
    TWarningsText Warnings;
    std::unique_ptr<winmm::TMixerDevice> Card;
    std::unique_ptr<winmm::TMixerDriverInstallation> Installation;
    std::unique_ptr<TMidiMixer> Mixer;
    std::vector<TMixerControlType> Changes;
};
