// What the sound server driver offers beside its line, against a private server with two
// sinks, a microphone and applications playing: the targets listed live from the server's own
// events, the menus' actions reaching the server, the face on a stream that ends, and the
// highest volume of an output above and below its normal volume.
#include <gtest/gtest.h>

#include "tests/pulse/PulseFace.h"

namespace {

using namespace winmm;

// The suite shares one server, while gtest makes a new object of this class for each test. What a
// test changes in the server therefore stays there, and what it counts here starts afresh.
class PulseTargets : public TPulseFace {
protected:
    static void SetUpTestSuite() {
        Pulse.Make().Start({"other:Other"});
        Pulse->AddSource("mic", "Microphone");
    }
    // The tests move the default sink, mute the microphone and raise the sink's volume, so these
    // are put back before each test and the order of the tests does not matter. The microphone's
    // volume is not among them: the test that reads it sets it first.
    void SetUp() override {
        RunProgram({"pactl", "set-default-sink", "kestrelwave_test"});
        RunProgram({"pactl", "set-default-source", "mic"});
        RunProgram({"pactl", "set-source-mute", "mic", "0"});
        RunProgram({"pactl", "set-sink-volume", "kestrelwave_test", "50%"});
    }
    // An empty name opens the face on the server's default of that kind. The counter is hooked up
    // after Open, so changes told while opening are not counted.
    void Activate(TTargetKind kind, const std::string& name) {
        Open(kind, name);
        Card->OnTargetsChange = [this] {
            ++TargetChanges;
        };
    }
    const TTargetState& State() { return Card->Targets().Targets(); }
    // The targets of one kind as "Caption=Choice", a stream's output after it.
    std::vector<std::string> Listed(TTargetKind kind) {
        // The order of the state's list is kept, so a comparison with a whole vector checks the
        // order too. A stream reads "Tuner=pulse-stream:7 on pulse:other", and one without an
        // output yet ends after its choice.
        std::vector<std::string> listed;
        for (const TMixerTarget& target : State().Targets)
            if (target.Kind == kind)
                listed.push_back(target.Caption + "=" + target.Choice +
                                 (target.Output.empty() ? "" : " on " + target.Output));
        return listed;
    }
    // What the server tells arrives through the application's events, so a condition on the state
    // has to be tried while they run; checking once right after a pactl command could be too
    // early.
    bool Eventually(const std::function<bool()>& condition) {
        return Application.RunUntil(condition);
    }

    int TargetChanges = 0;
};

TEST_F(PulseTargets, TheServersOutputsInputsAndStreamsAreListedAndFollowed) {
    // Two players of the same name, on different sinks, show that the second caption gets a number
    // and that the choice, made of the server's index, still tells them apart.
    TPlayer tuner("Tuner"), second("Tuner", "other");
    Activate(TTargetKind::Output, "");
    const std::string first = "pulse-stream:" + std::to_string(tuner.Index()),
                      other = "pulse-stream:" + std::to_string(second.Index());
    EXPECT_EQ(Listed(TTargetKind::Output),
              (std::vector<std::string>{"Test=pulse:kestrelwave_test", "Other=pulse:other"}));
    // PulseAudio gives each sink a monitor source, so the server has more sources than the
    // microphone.
    EXPECT_EQ(Listed(TTargetKind::Input), (std::vector<std::string>{"Microphone=pulse-input:mic"}))
        << "the sinks' monitors are no inputs";
    // A new stream may reach its sink a moment after it is listed; the server tells of it.
    const std::vector<std::string> streams = {"Tuner=" + first + " on pulse:kestrelwave_test",
                                              "Tuner (2)=" + other + " on pulse:other"};
    EXPECT_TRUE(Eventually([&] { return Listed(TTargetKind::Stream) == streams; }))
        << testing::PrintToString(Listed(TTargetKind::Stream));
    EXPECT_EQ(State().DefaultOutput, "pulse:kestrelwave_test");
    EXPECT_EQ(State().DefaultInput, "pulse-input:mic");
    EXPECT_EQ(State().Controlled.Choice, "pulse:kestrelwave_test");
    EXPECT_TRUE(State().Streams);

    // Each change of the server shows without asking.
    const int before = TargetChanges;
    second.Stop();
    EXPECT_TRUE(Eventually([&] { return Listed(TTargetKind::Stream).size() == 1; }));
    RunProgram({"pactl", "set-source-mute", "mic", "1"});
    EXPECT_TRUE(Eventually([&] { return State().InputMuted; }));
    RunProgram({"pactl", "set-default-sink", "other"});
    EXPECT_TRUE(Eventually([&] { return State().DefaultOutput == "pulse:other"; }));
    // The face was opened without a name, so it has to move along with the default and not stay on
    // the sink it began with.
    EXPECT_TRUE(Eventually([&] { return State().Controlled.Choice == "pulse:other"; }))
        << "the face follows the default";
    // How many notices the server's changes make is not fixed, so the count has only to have
    // grown.
    EXPECT_GT(TargetChanges, before);
}

TEST_F(PulseTargets, TheMenusActionsReachTheServer) {
    // Radio is the stream left alone: it shows that an action on Tuner's choice touches no other
    // stream.
    TPlayer tuner("Tuner"), radio("Radio");
    Activate(TTargetKind::Output, "");
    const std::string stream = "pulse-stream:" + std::to_string(tuner.Index());
    ASSERT_TRUE(Eventually([&] { return Listed(TTargetKind::Stream).size() == 2; }));

    Card->Targets().SetStreamMute(stream, true);
    EXPECT_TRUE(Eventually([&] { return StreamState(tuner.Index()).Muted; }));
    EXPECT_FALSE(StreamState(radio.Index()).Muted);
    Card->Targets().MoveStream(stream, "pulse:other");
    EXPECT_TRUE(Eventually([&] { return StreamState(tuner.Index()).Sink == SinkIndex("other"); }));
    EXPECT_EQ(StreamState(radio.Index()).Sink, SinkIndex("kestrelwave_test"));

    // Tuner was moved to this sink above, so Radio, still on the first one, is the stream that
    // proves the move.
    Card->Targets().SetDefaultOutput("pulse:other");
    EXPECT_TRUE(Eventually([&] {
        return RunProgram({"pactl", "get-default-sink"}) == "other\n" &&
               StreamState(radio.Index()).Sink == SinkIndex("other");
    })) << "the default moves every stream";
    Card->Targets().SetInputMute(true);
    EXPECT_TRUE(Eventually([&] {
        return RunProgram({"pactl", "get-source-mute", "mic"}) == "Mute: yes\n";
    }));
}

TEST_F(PulseTargets, TheFaceOnAStreamOrAnInputWritesItAndAStreamThatEndsIsOver) {
    RunProgram({"pactl", "set-source-volume", "mic", "40%"});
    Activate(TTargetKind::Input, "");
    // 40 % of the face's 65535 is 26214; the 2 leaves room for rounding between the server's scale
    // and the face's.
    EXPECT_NEAR(Mixer->GetControlValue(mcMasterVolume, 0), 26214, 2) << "the microphone's 40 %";
    EXPECT_EQ(State().Controlled.Caption, "Microphone");
    Mixer->SetControlValue(mcMasterMute, 0, 1);
    EXPECT_TRUE(Eventually([&] {
        return RunProgram({"pactl", "get-source-mute", "mic"}) == "Mute: yes\n";
    }));
    // Ends the first face by hand so that a second can be opened in the same test. The framework
    // calls TearDown again at the end, so it has to bear running twice.
    TearDown();

    TPlayer tuner("Tuner");
    // Open takes a stream's bare index here, without the "pulse-stream:" that its choice carries.
    Activate(TTargetKind::Stream, std::to_string(tuner.Index()));
    EXPECT_EQ(State().Controlled.Caption, "Tuner");
    Mixer->SetStereoValue(mcMasterVolume, {65535, 32768});
    EXPECT_TRUE(Eventually([&] {
        return RunProgram({"pactl", "list", "sink-inputs"}).find("100% / ") != std::string::npos;
    })) << RunProgram({"pactl", "list", "sink-inputs"});
    // SetUp left the sink at 50 %, so it would be at the normal volume only if the write had gone
    // to it.
    EXPECT_NE(SinkChannelVolumes("kestrelwave_test").at(0), long(PA_VOLUME_NORM))
        << "the stream's own volume, not its sink's";
    Application.ProcessMessages(); // the write's own notification
    // Cleared after the write's own notice is handled, so that whatever is in it later came from
    // the stream's end.
    Changes.clear();
    tuner.Stop();
    EXPECT_TRUE(Eventually([&] { return State().Ended; }));
    // That nothing happens cannot be waited for as a condition, so five waits of 50 ms give a late
    // error box or change the time to show.
    for (int i = 0; i < 5; ++i)
        Application.WaitForEvents(50);
    EXPECT_TRUE(Application.ErrorBoxes.empty()) << "an ended stream is no lost device";
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(Card->RetryDelay(), 0u) << "nothing to come back to";
}

TEST_F(PulseTargets, AnOutputsLimitIsTheTopOfTheFaceAboveOrBelowItsNormalVolume) {
    int limit = 150;
    Activate(TTargetKind::Output, "");
    // The function is asked with the sink's own name, without the "pulse:" of its choice.
    Card->Targets().SetVolumeLimits(
        [&](const std::string& output) { return output == "kestrelwave_test" ? limit : 100; });
    // 65535 * 50 / 150 = 21845.
    EXPECT_TRUE(Eventually([&] { return Mixer->GetControlValue(mcMasterVolume, 0) == 21845; }))
        << "50 % is a third of a top of 150 %";
    Mixer->SetStereoValue(mcMasterVolume, {65535, 65535});
    EXPECT_TRUE(Eventually([&] {
        // The face's top is now 150 %: 65536 * 3 / 2 = 98304 on the server's scale.
        return SinkChannelVolumes("kestrelwave_test").at(0) == long(PA_VOLUME_NORM) * 3 / 2;
    }));
    EXPECT_EQ(Card->Targets().LevelPercent(), 150);

    // A level set from outside above a lower limit reads as the top and tells its real size.
    limit = 60;
    Card->Targets().SetVolumeLimits([&](const std::string&) { return limit; });
    RunProgram({"pactl", "set-sink-volume", "kestrelwave_test", "80%"});
    EXPECT_TRUE(Eventually([&] { return Card->Targets().LevelPercent() == 80; }));
    // 80 % lies above the limit of 60 %, so the face stays at its highest value while LevelPercent
    // keeps the real 80.
    EXPECT_EQ(Mixer->GetControlValue(mcMasterVolume, 0), 65535);
    Mixer->SetStereoValue(mcMasterVolume, {65535, 65535});
    EXPECT_TRUE(Eventually([&] {
        // 65536 * 0.6 is 39321.6, which the division cuts to 39321; the server may hold 39322,
        // hence the difference of 1.
        return std::abs(SinkChannelVolumes("kestrelwave_test").at(0) -
                        long(PA_VOLUME_NORM) * 6 / 10) <= 1;
    })) << "the face's top is 60 %";
}

} // namespace
