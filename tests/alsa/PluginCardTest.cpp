// The ALSA driver against a card of the tests' own in user space (an external control plugin):
// a Master with a dB range and a switch, mono tone controls, a Synth element, and changes made
// by another process through the card's state file.
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <cmath>
#include <fstream>
#include <sys/stat.h>

#include "app/unMain.h"
#include "mixer/cmpMidiMixer.h"
#include "platform/registry/RegistryStore.h"
#include "platform/winmm/alsa/AlsaCard.h"
#include "tests/alsa/AlsaAppletTest.h"
#include "tests/support/HeadlessUi.h"
#include "tests/support/MixerComponent.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace winmm;

// Makes the card "kwtest" known to ALSA through a private home, its state in `folder`.
void UseTestCard(const std::string& folder) {
    // The folder may be there already from an earlier call, so the result of making it is not
    // looked at.
    const std::string home = folder + "/home";
    ::mkdir(home.c_str(), 0700);
    // Each stream here is a temporary that closes at the end of its statement, so the file is
    // complete before ALSA is made to read it. The first line tells ALSA which library serves the
    // type, the second names a card of that type and gives the plugin its state file.
    std::ofstream(home + "/.asoundrc")
        << "ctl_type.kwtest { lib \"" TEST_CARD_PLUGIN "\" }\n"
        << "ctl.kwtest { type kwtest state \"" << folder << "/state\" }\n";
    ::setenv("HOME", home.c_str(), 1);
    // The library keeps the configuration it read; a new home must be read anew.
    snd_config_update_free_global();
}

// The constructor only prepares the folder, HOME and the configuration. The card itself is opened
// later, by whoever passes Name() to ALSA.
class TTestCardPlugin : public TAlsaTestDevice {
public:
    explicit TTestCardPlugin(const std::string& folder) { UseTestCard(folder); }
    std::string Name() const override { return "kwtest"; }
};

// The signature is that of TAlsaTestDeviceFactory, so that the function's address can be a test
// parameter.
std::unique_ptr<TAlsaTestDevice> TestCardPlugin(const std::string& folder) {
    return std::make_unique<TTestCardPlugin>(folder);
}

INSTANTIATE_TEST_SUITE_P(TestCardPlugin, AlsaApplet, testing::Values(&TestCardPlugin));

// One folder and one ALSA configuration serve the whole suite, while each test gets a new card,
// driver installation and list of changes. Tests act on the mixer component from one side and on
// the state file from the other, and check that the two agree.
class PluginCard : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Folder = new TTempFolder;
        UseTestCard(Folder->Path());
    }
    static void TearDownTestSuite() { delete Folder; }

    void SetUp() override {
        // Every test starts from the card's defaults.
        std::remove(Folder->File("state").c_str());
        // The card is opened only after the old state file has gone, and is installed as the
        // driver only once it is open.
        Card = AlsaCard(Application, "kwtest");
        Installation = std::make_unique<TMixerDriverInstallation>(*Card);
    }
    // The callback adds each slot reported as changed to Changes. It holds a pointer to the
    // fixture, so the mixer must not outlive the test.
    std::unique_ptr<TMidiMixer> Activated() {
        auto mixer = DeclaredMixer(
            Application, [this](TMidiMixer&, TMixerControlType slot) { Changes.push_back(slot); });
        mixer->SetActive(true);
        return mixer;
    }
    // What another process writes: the whole state, element by element.
    void WriteState(const std::vector<std::string>& lines) {
        // The new state goes to a second file in the same folder and is renamed over the old one.
        // A rename within a folder replaces the file in one step, so the plugin finds either the
        // old state or the new one, not half of it.
        const std::string temp = Folder->File("state.other");
        {
            // The inner block closes the stream, and so writes out its buffer, before the rename.
            std::ofstream file(temp);
            for (const std::string& line : lines)
                file << line << '\n';
        }
        std::rename(temp.c_str(), Folder->File("state").c_str());
    }
    std::string State() { return ReadWholeFile(Folder->File("state")); }
    // The plugin's events come within two seconds.
    bool Until(const std::function<bool()>& condition) {
        return Application.RunUntil(condition, 2000);
    }
    // Takes decibels on the Master's range of -50 to 0 and gives the slider value expected for
    // them, from 0 to 65535. A perceived share of 0.63 gives about 41,000.
    static std::int32_t Perceived(double decibels) {
        return static_cast<std::int32_t>(
            std::lround(65535 * PerceivedFromDecibels(decibels, -50, 0)));
    }

    static TTempFolder* Folder;
    headless::THeadlessApplication Application;
    // Declared before Installation, which is made from it, so that it is destroyed after it.
    std::unique_ptr<TMixerDevice> Card;
    std::unique_ptr<TMixerDriverInstallation> Installation;
    std::vector<TMixerControlType> Changes;
};

TTempFolder* PluginCard::Folder = nullptr;

TEST_F(PluginCard, EverySlotIsFoundWithItsBoundsAndValues) {
    EXPECT_EQ(waveOutGetNumDevs(), 1u);
    auto mixer = Activated();
    ASSERT_TRUE(mixer->Active());
    for (TMixerControlType slot :
         {mcMidiVolume, mcMasterVolume, mcMidiMute, mcMasterMute, mcTreble, mcBass})
        EXPECT_TRUE(mixer->HasControl(slot)) << slot;
    EXPECT_EQ(mixer->ControlMax(mcTreble), 65535);
    // Master 80 of 100 at 0.5 dB a step from -50 dB is -10 dB, heard as about 63 %.
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 0), Perceived(-10));
    // Step 10 of 20 is 32767.5 on the 65535 scale, which rounds up to 32768.
    EXPECT_EQ(mixer->GetControlValue(mcTreble, 0), 32768);
    EXPECT_EQ(mixer->GetControlValue(mcTreble, 1), 32768) << "a uniform control reads one value";
    // The Synth volume is compared on a plain linear scale: 20 of 31 steps gives 42281.
    EXPECT_EQ(mixer->GetControlValue(mcMidiVolume, 0), std::lround(20 * 65535 / 31.0));
    EXPECT_EQ(mixer->GetControlValue(mcMidiMute, 0), 0);
    MIXERCAPSA caps{};
    Card->GetDevCaps(0, &caps, sizeof caps);
    EXPECT_STREQ(caps.szPname, "Kestrelwave Test Card");
}

TEST_F(PluginCard, WritesReachTheCardOnTheDecibelScaleAndTheToneSteps) {
    auto mixer = Activated();
    // The left side at full is 0 dB, which is step 100. The right side at -20 dB lies 30 dB above
    // the bottom, and at 0.5 dB a step that is step 60.
    mixer->SetStereoValue(mcMasterVolume, {65535, Perceived(-20)});
    mixer->SetControlValue(mcTreble, 0, 65535);
    mixer->SetControlValue(mcBass, 0, 0);
    mixer->SetControlValue(mcMasterMute, 0, 1);
    // The file is read straight after the writes, with no events run in between, so each write
    // must have reached it before its call returned.
    const std::string state = State();
    EXPECT_NE(state.find("0 100 60\n"), std::string::npos) << state;
    EXPECT_NE(state.find("1 0 0\n"), std::string::npos) << "the switch is off: muted";
    EXPECT_NE(state.find("3 0 0\n"), std::string::npos);
    EXPECT_NE(state.find("4 20 20\n"), std::string::npos);
    EXPECT_EQ(mixer->GetControlValue(mcTreble, 0), 65535);
}

TEST_F(PluginCard, AnotherProcessChangesTheCardAndTheCacheFollows) {
    auto mixer = Activated();
    // Events left over from the activation are let through first, so that Changes then holds only
    // what the new state causes.
    Application.WaitForEvents(50);
    Changes.clear();
    // A line is the element's number, then its values. Master's right side at 40 is -50 + 20 = -30
    // dB, and element 4, the treble, keeps its default of 10, so it must not be reported.
    WriteState({"0 100 40", "1 1 1", "2 200 200", "3 0 0", "4 10 10", "5 20 20", "6 0 0"});
    EXPECT_TRUE(Until([&] { return mixer->GetControlValue(mcBass, 0) == 0; }));
    EXPECT_TRUE(Until([&] { return mixer->GetControlValue(mcMidiMute, 0) == 1; }));
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 0), 65535);
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 1), Perceived(-30));
    EXPECT_NE(std::find(Changes.begin(), Changes.end(), mcMasterVolume), Changes.end());
    EXPECT_NE(std::find(Changes.begin(), Changes.end(), mcBass), Changes.end());
    EXPECT_EQ(std::find(Changes.begin(), Changes.end(), mcTreble), Changes.end())
        << "only what changed is reported";
}

TEST_F(PluginCard, AnElementThatGoesAwayIsReportedOnceAndTheCardComesBack) {
    auto mixer = Activated();
    Application.WaitForEvents(50);
    WriteState(
        {"0 80 80", "1 1 1", "2 200 200", "3 10 10", "4 10 10", "5 20 20", "6 1 1", "removed 3"});
    EXPECT_TRUE(Until([&] { return !Card->Connected(); })) << "the bass element went away";
    Application.ProcessMessages();
    EXPECT_EQ(
        Application.ErrorBoxes,
        (std::vector<std::string>{
            "Multimedia System Error 6 - No device driver present in mixerGetControlDetails"}));
    EXPECT_EQ(Card->RetryDelay(), 500u);
    // The 500 is the delay just read from the card, after which it is to be opened again.
    Application.Advance(500);
    EXPECT_TRUE(Card->Connected()) << "opened again, with what the card has now";
    EXPECT_EQ(Application.ErrorBoxes.size(), 1u);
}

TEST_F(PluginCard, TheAppletShowsTheToneControlsAndWritesThem) {
    reg::TMemoryRegistryStore store;
    Application.SetTitle("Kestrelwave");
    TfmMain form(Application, store);
    Application.Run(form.Window());
    // The whole part of 65535 / 64. Position 40 stands for the middle of the scale and 72 for its
    // top, 32 positions further on.
    EXPECT_EQ(form.TrebleStep, 1023);
    EXPECT_EQ(form.TrebleX, 40);
    EXPECT_EQ(form.BassX, 40);
    form.TrebleX = 72;
    form.ApplyToMixer();
    EXPECT_NE(State().find("4 20 20\n"), std::string::npos);
    // Treble stays at the 20 just written, so only the bass has to move, from 40 to 72.
    WriteState({"0 80 80", "1 1 1", "2 200 200", "3 20 20", "4 20 20", "5 20 20", "6 1 1"});
    EXPECT_TRUE(Until([&] { return form.BassX == 72; }));
    form.miExitClick();
}

} // namespace
