// The sound server driver against a private PulseAudio daemon with two null sinks: every mixer
// call, the server's change events, the default sink's switch, a chosen sink, and the server
// stopping and coming back.
#include <gtest/gtest.h>

#include <algorithm>

#include "mixer/cmpMidiMixer.h"
#include "tests/pulse/PulseFace.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningsText.h"

namespace {

using namespace winmm;

// A sink's channel volumes and mute as pactl reports them.
struct TSinkState {
    // One entry per channel in the sink's own order, on the server's scale, where PA_VOLUME_NORM
    // is 100 %.
    std::vector<long> Volumes;
    bool Muted = false;
};

TSinkState SinkState(const std::string& sink) {
    TSinkState state;
    state.Volumes = SinkChannelVolumes(sink);
    // pactl answers in words, so any output without "yes", an empty one included, counts as not
    // muted.
    state.Muted = RunProgram({"pactl", "get-sink-mute", sink}).find("yes") != std::string::npos;
    return state;
}

class PulseCard : public TPulseFace {
protected:
    static void SetUpTestSuite() { Pulse.Make(); }
    void SetUp() override {
        if (!Pulse->Running())
            Pulse->Start({"other"});
        RunProgram({"pactl", "set-default-sink", "kestrelwave_test"});
        RunProgram({"pactl", "set-sink-volume", "kestrelwave_test", "50%"});
        RunProgram({"pactl", "set-sink-mute", "kestrelwave_test", "0"});
        RunProgram({"pactl", "set-sink-volume", "other", "20%"});
    }
    void Activate(const std::string& sink = "") { Open(TTargetKind::Output, sink); }
    void Changed(TMidiMixer& mixer, TMixerControlType slot) override {
        if (slot == mcMasterVolume)
            Volumes.push_back(mixer.GetControlValue(mcMasterVolume, 0));
    }
    // Runs the event loop for a while, for what may still come.
    void Settle() {
        for (int i = 0; i < 6; ++i)
            Application.WaitForEvents(50);
    }
    std::string ProductName() {
        MIXERCAPSA caps{};
        EXPECT_EQ(Card->GetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
        return caps.szPname;
    }

    std::vector<std::int32_t> Volumes; // the left volume read at each notification of it
};

TEST(PulseVolume, TheServersScaleMapsOntoTheMixersRangeBothWays) {
    EXPECT_EQ(MixerFromPulseVolume(PA_VOLUME_MUTED), 0u);
    EXPECT_EQ(MixerFromPulseVolume(PA_VOLUME_NORM), 65535u);
    EXPECT_EQ(MixerFromPulseVolume(PA_VOLUME_NORM * 3 / 2), 65535u) << "above 100 % is full";
    EXPECT_EQ(PulseVolumeFromMixer(65535), PA_VOLUME_NORM);
    // The server's full volume is 65536 and the mixer's is 65535, so the two scales differ by one
    // step. The values lie at both ends and on either side of the middle, where a wrong rounding
    // would return a neighbour of the value written.
    for (DWORD value : {0u, 1u, 12345u, 32767u, 32768u, 65534u, 65535u})
        EXPECT_EQ(MixerFromPulseVolume(PulseVolumeFromMixer(value)), value);
}

TEST_F(PulseCard, TheDefaultSinkIsASpeakersLineWithVolumeAndMuteAndNoToneControls) {
    Activate();
    EXPECT_TRUE(Mixer->HasControl(mcMasterVolume));
    EXPECT_TRUE(Mixer->HasControl(mcMasterMute));
    EXPECT_FALSE(Mixer->HasControl(mcTreble));
    EXPECT_FALSE(Mixer->HasControl(mcBass));
    EXPECT_FALSE(Mixer->HasControl(mcMidiVolume));
    EXPECT_EQ(Mixer->ControlMax(mcMasterVolume), 65535);
    EXPECT_EQ(Mixer->ControlMax(mcMasterMute), 1);
    EXPECT_NEAR(Mixer->GetControlValue(mcMasterVolume, 0), 32768, 1);
    EXPECT_NEAR(Mixer->GetControlValue(mcMasterVolume, 1), 32768, 1);
    EXPECT_EQ(Mixer->GetControlValue(mcMasterMute, 0), 0);
    EXPECT_EQ(ProductName(), "Test");
    EXPECT_EQ(Card->Targets().Targets().Controlled.Name, "kestrelwave_test");
    std::vector<TMixerTarget> sinks;
    for (const TMixerTarget& target : Card->Targets().Targets().Targets)
        if (target.Kind == TTargetKind::Output)
            sinks.push_back(target);
    ASSERT_EQ(sinks.size(), 2u);
    EXPECT_EQ(sinks[0].Choice, "pulse:kestrelwave_test");
    EXPECT_EQ(sinks[1].Caption, "other");
}

TEST_F(PulseCard, WritesReachTheServerChannelByChannelAndAreEachNotified) {
    Activate();
    Changes.clear();
    // Unequal sides, a quarter and three quarters, would reveal channels that were swapped or set
    // to one common value.
    Mixer->SetStereoValue(mcMasterVolume, {16384, 49152});
    Mixer->SetControlValue(mcMasterMute, 0, 1);
    // The mute is the later of the two writes, so once the server shows it the volume has arrived
    // as well.
    EXPECT_TRUE(Application.RunUntil([&] { return SinkState("kestrelwave_test").Muted; }));
    const TSinkState state = SinkState("kestrelwave_test");
    ASSERT_EQ(state.Volumes.size(), 2u);
    EXPECT_NEAR(state.Volumes[0], 16384, 2);
    EXPECT_NEAR(state.Volumes[1], 49152, 2);
    // The server reports the card's own writes back as events. Only after these had time to come
    // does the list of two prove that they are not notified a second time.
    Settle();
    EXPECT_EQ(Changes, (std::vector<TMixerControlType>{mcMasterVolume, mcMasterMute}));
}

TEST_F(PulseCard, ADragsWritesAreNotifiedOnceEachWithoutTheirEchoesGoingBack) {
    Activate();
    Changes.clear();
    Volumes.clear();
    std::int32_t last = 0;
    for (int step = 0; step < 20; ++step) {
        // Rises at every step, from 20000 to 39000, which the check of Volumes below depends on.
        last = 20000 + step * 1000;
        Mixer->SetStereoValue(mcMasterVolume, {last, last});
        // The server's events of the earlier steps come in between, as in a real drag.
        Application.WaitForEvents(step % 2 ? 0 : 5);
    }
    Settle();
    EXPECT_EQ(Changes.size(), 20u);
    // Each notification reads the step just written: an answer of the server older than the
    // last write would show an earlier step.
    EXPECT_EQ(std::adjacent_find(Volumes.begin(), Volumes.end(), std::greater_equal<>()),
              Volumes.end())
        << testing::PrintToString(Volumes);
    EXPECT_EQ(Mixer->GetControlValue(mcMasterVolume, 0), last);
    EXPECT_NEAR(SinkState("kestrelwave_test").Volumes.at(0), PulseVolumeFromMixer(last), 1);
}

TEST_F(PulseCard, NoAnswerOlderThanAnOwnWriteIsShownAfterIt) {
    Activate();
    Settle();
    // Each round: a change from outside, a short turn of the loop that may send the question it
    // calls for, then an own write while that question may be under way. An answer that showed
    // the outside value after the write would put the face back where the write left it.
    for (int round = 0; round < 20; ++round) {
        RunProgram(
            {"pactl", "set-sink-volume", "kestrelwave_test", std::to_string(10 + round) + "%"});
        Application.WaitForEvents(round % 4);
        Volumes.clear();
        const std::int32_t written = 40000 + 500 * round;
        Mixer->SetStereoValue(mcMasterVolume, {written, written});
        Settle();
        for (const std::int32_t volume : Volumes)
            ASSERT_NEAR(volume, written, 2) << "round " << round;
        ASSERT_FALSE(Volumes.empty());
    }
}

TEST_F(PulseCard, AnOutsideChangeIsOneNotificationOfTheControlThatChanged) {
    Activate();
    Settle();
    Changes.clear();
    RunProgram({"pactl", "set-sink-volume", "kestrelwave_test", "25%", "75%"});
    // The right side starts at 32768 and ends near 49152, so 40000 separates the old value from
    // the new one.
    EXPECT_TRUE(
        Application.RunUntil([&] { return Mixer->GetControlValue(mcMasterVolume, 1) > 40000; }));
    EXPECT_NEAR(Mixer->GetControlValue(mcMasterVolume, 0), 16384, 2);
    Settle();
    // Both channels changed, yet the volume is notified once.
    EXPECT_EQ(Changes, (std::vector<TMixerControlType>{mcMasterVolume}));
    Changes.clear();
    RunProgram({"pactl", "set-sink-mute", "kestrelwave_test", "1"});
    EXPECT_TRUE(Application.RunUntil([&] { return Mixer->GetControlValue(mcMasterMute, 0) == 1; }));
    // A change of another sink, and one that changes nothing, are not this mixer's.
    RunProgram({"pactl", "set-sink-volume", "other", "90%"});
    RunProgram({"pactl", "set-sink-mute", "kestrelwave_test", "1"});
    Settle();
    EXPECT_EQ(Changes, (std::vector<TMixerControlType>{mcMasterMute}));
}

TEST_F(PulseCard, TheDefaultSinkIsFollowedUnlessASinkWasChosen) {
    Activate();
    Changes.clear();
    RunProgram({"pactl", "set-default-sink", "other"});
    EXPECT_TRUE(
        Application.RunUntil([&] { return Card->Targets().Targets().Controlled.Name == "other"; }));
    EXPECT_TRUE(
        Application.RunUntil([&] { return Mixer->GetControlValue(mcMasterVolume, 0) < 20000; }));
    EXPECT_NEAR(Mixer->GetControlValue(mcMasterVolume, 0), 13107, 2) << "the other sink's 20 %";
    EXPECT_EQ(ProductName(), "other");
    Mixer->SetStereoValue(mcMasterVolume, {65535, 65535});
    EXPECT_TRUE(
        Application.RunUntil([&] { return SinkState("other").Volumes.at(0) == PA_VOLUME_NORM; }));
    EXPECT_NEAR(SinkState("kestrelwave_test").Volumes.at(0), PA_VOLUME_NORM / 2, 2);

    TearDown();
    RunProgram({"pactl", "set-default-sink", "kestrelwave_test"});
    Activate("other");
    RunProgram({"pactl", "set-default-sink", "other"});
    RunProgram({"pactl", "set-default-sink", "kestrelwave_test"});
    Settle();
    EXPECT_EQ(Card->Targets().Targets().Controlled.Name, "other");
}

TEST_F(PulseCard, ASinkThatIsNotThereIsNoCardAndSaysWhich) {
    auto card = winmm::PulseCard(Application, TTargetKind::Output, "nowhere", Warnings);
    TMixerDriverInstallation installation(*card);
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    EXPECT_NE(Warnings.Text().find("\"nowhere\" cannot be opened: No such entity"),
              std::string::npos)
        << Warnings.Text();
}

TEST_F(PulseCard, AServerThatStopsIsReportedOnceAndComesBackWithItsValues) {
    Activate();
    Settle();
    Changes.clear();
    Pulse->Stop();
    EXPECT_TRUE(Application.RunUntil([&] { return !Card->Connected(); }));
    Settle();
    // One notification of the loss, whose read fails once.
    EXPECT_EQ(
        Application.ErrorBoxes,
        (std::vector<std::string>{
            "Multimedia System Error 6 - No device driver present in mixerGetControlDetails"}));
    EXPECT_EQ(Card->RetryDelay(), 500u);
    HMIXER handle = nullptr;
    EXPECT_EQ(Card->Open(&handle, 0, 0, 0, MIXER_OBJECTF_MIXER), MMSYSERR_NODRIVER);
    // Makes the pending retry due; the wait after it lets the failure of that attempt come in,
    // which raises the delay from 500 to 1000.
    Application.Advance(500);
    Application.WaitForEvents(50);
    EXPECT_EQ(Card->RetryDelay(), 1000u) << "no server yet: the delay doubles";

    Pulse->Start({"other"});
    // Set before the clock reaches the next retry, so the card is not connected and hears no event
    // of it. The 30 %, 19661 of 65536, can only be known by reading the sink anew after
    // connecting.
    RunProgram({"pactl", "set-sink-volume", "kestrelwave_test", "30%"});
    Changes.clear();
    Application.Advance(1000);
    EXPECT_TRUE(Application.RunUntil([&] { return Card->Connected(); }));
    Settle();
    EXPECT_EQ(Card->RetryDelay(), 0u);
    EXPECT_FALSE(Changes.empty()) << "every control is read again";
    EXPECT_NEAR(Mixer->GetControlValue(mcMasterVolume, 0), 19661, 2) << "30 % as set meanwhile";
}

TEST_F(PulseCard, ClosingTheLastHandleEndsEveryWatchAndTimer) {
    Activate();
    // Done here and not left to TearDown, since the watches must be counted after the card is gone
    // and while the application still lives.
    Mixer.reset();
    Installation.reset();
    Card.reset();
    Application.WaitForEvents(0);
    EXPECT_EQ(Application.Watches(), 0u);
}

} // namespace
