// The ALSA driver against a real ALSA device without hardware: PulseAudio's null sink reached
// through the pulse plugin as "default"; the component and the applet on top; and error codes
// put below the driver through its table of library calls.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <regex>

#include "app/unMain.h"
#include "mixer/MMError.h"
#include "mixer/cmpMidiMixer.h"
#include "platform/registry/RegistryStore.h"
#include "platform/winmm/alsa/AlsaCard.h"
#include "tests/alsa/AlsaAppletTest.h"
#include "tests/alsa/PulseServer.h"
#include "tests/support/HeadlessUi.h"
#include "tests/support/MixerComponent.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningsText.h"

namespace {

using namespace winmm;

// The Master channels as amixer reports them: value and switch of each.
struct TMaster {
    // Minus one marks a channel that was not found in the text, so it cannot pass for a channel at
    // zero.
    long Left = -1, Right = -1;
    bool On = false;
};

// Asks through a separate process, so it sees what the server holds and not what the driver has
// cached. A line "Front Left: Playback 32768 [50%] [on]" gives Left 32768 and On true. The dot in
// the pattern stops at a line end, so the switch comes from the left channel's own line.
TMaster AmixerMaster() {
    const std::string text = RunProgram({"amixer", "-D", "default", "get", "Master"});
    TMaster master;
    std::smatch m;
    if (std::regex_search(text, m, std::regex(R"(Front Left: Playback (\d+) .*\[(on|off)\])")))
        master.Left = std::stol(m[1]), master.On = m[2] == "on";
    if (std::regex_search(text, m, std::regex(R"(Front Right: Playback (\d+))")))
        master.Right = std::stol(m[1]);
    return master;
}

// A private PulseAudio daemon with the Master at half volume, sound on.
class TPulseNullSink : public TAlsaTestDevice {
public:
    // The server has to run before amixer can reach it. Setting the level and the switch here
    // gives the applet tests a known start, whatever the daemon begins with.
    explicit TPulseNullSink(const std::string& folder) : FServer(folder) {
        FServer.Start();
        RunProgram({"amixer", "-q", "-D", "default", "set", "Master", "50%", "unmute"});
    }
    std::string Name() const override { return "default"; }

private:
    TPulseServer FServer;
};

// Called from AlsaApplet::SetUp, so each applet test gets a new daemon, in contrast to the tests
// below, which share one per suite.
std::unique_ptr<TAlsaTestDevice> PulseNullSink(const std::string& folder) {
    return std::make_unique<TPulseNullSink>(folder);
}

// The applet tests are written without a device; this line gives them the null sink and so makes
// them run in this executable.
INSTANTIATE_TEST_SUITE_P(PulseNullSink, AlsaApplet, testing::Values(&PulseNullSink));

// One server serves the whole suite, while the card, the installation and the mixer are new for
// each test. Whatever a test changes in the server is therefore still there for the next one, and
// SetUp has to put it back.
class AlsaOnPulse : public testing::Test {
protected:
    // AlsaErrors inherits this pair, so googletest calls it for that suite too, and the shared
    // server is made and dropped once per suite.
    static void SetUpTestSuite() { Pulse.Make().Start(); }
    static void TearDownTestSuite() { Pulse.Drop(); }
    void SetUp() override {
        // A test may end with the server stopped, as the one without a sound card does.
        if (!Pulse->Running())
            Pulse->Start();
        // Done before the card is opened, so that the driver starts from half volume with sound on
        // and no change is left over from the previous test.
        RunProgram({"amixer", "-q", "-D", "default", "set", "Master", "50%", "unmute"});
        Card = AlsaCard(Application, "default");
        Installation = std::make_unique<TMixerDriverInstallation>(*Card);
        Mixer = DeclaredMixer(
            Application, [this](TMidiMixer&, TMixerControlType slot) { Changes.push_back(slot); });
    }
    // The mixer goes first because it calls through the installed driver; the installation goes
    // before the card it refers to.
    void TearDown() override {
        Mixer.reset();
        Installation.reset();
        Card.reset();
    }

    static TSuiteServer Pulse;
    headless::THeadlessApplication Application;
    std::unique_ptr<TMixerDevice> Card;
    std::unique_ptr<TMixerDriverInstallation> Installation;
    std::unique_ptr<TMidiMixer> Mixer;
    std::vector<TMixerControlType> Changes;
};

TSuiteServer AlsaOnPulse::Pulse;

TEST_F(AlsaOnPulse, ActivationFindsMasterItsSwitchAndASynthesizerLineWithoutControls) {
    EXPECT_EQ(waveOutGetNumDevs(), 1u);
    Mixer->SetActive(true);
    ASSERT_TRUE(Mixer->Active());
    EXPECT_TRUE(Mixer->HasControl(mcMasterVolume));
    EXPECT_TRUE(Mixer->HasControl(mcMasterMute));
    EXPECT_FALSE(Mixer->HasControl(mcTreble));
    EXPECT_FALSE(Mixer->HasControl(mcBass));
    EXPECT_FALSE(Mixer->HasControl(mcMidiVolume));
    EXPECT_EQ(Mixer->ControlMax(mcMasterVolume), 65535);
    EXPECT_EQ(Mixer->ControlMax(mcMasterMute), 1);
    // Half of the server's full scale of 65536 is 32768; the margin of 2 allows for rounding
    // between that scale and the mixer's 0 to 65535.
    EXPECT_NEAR(Mixer->GetControlValue(mcMasterVolume, 0), 32768, 2);
    EXPECT_EQ(Mixer->GetControlValue(mcMasterMute, 0), 0);
    MIXERCAPSA caps{};
    ASSERT_EQ(Card->GetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STRNE(caps.szPname, "");
}

// The card's input: its capture element in the speakers' place, alone, written through to the
// server's default source.
TEST_F(AlsaOnPulse, TheInputIsTheCaptureElementWithItsSwitchAndNothingElse) {
    RunProgram({"pactl", "set-source-volume", "@DEFAULT_SOURCE@", "40%"});
    RunProgram({"pactl", "set-source-mute", "@DEFAULT_SOURCE@", "0"});
    // The mixer and the installation still belong to the output card, which the assignment to Card
    // destroys, so they must be gone before it.
    Mixer.reset();
    Installation.reset();
    Card = AlsaCard(Application, "default", TTargetKind::Input);
    Installation = std::make_unique<TMixerDriverInstallation>(*Card);
    Mixer = std::make_unique<TMidiMixer>(Application);
    Mixer->SetMidiDeviceID(-2);
    ASSERT_TRUE(Mixer->Active());
    EXPECT_TRUE(Mixer->HasControl(mcMasterVolume));
    EXPECT_TRUE(Mixer->HasControl(mcMasterMute));
    EXPECT_FALSE(Mixer->HasControl(mcTreble));
    EXPECT_FALSE(Mixer->HasControl(mcMidiVolume));
    // Read before the write to full scale below. The checks further down place it strictly between
    // the ends and ask for no exact figure.
    const std::int32_t forty = Mixer->GetControlValue(mcMasterVolume, 0);
    Mixer->SetStereoValue(mcMasterVolume, {65535, 65535});
    // The server is polled while events run, since the change may take a moment to show in pactl.
    EXPECT_TRUE(Application.RunUntil([] {
        return RunProgram({"pactl", "get-source-volume", "@DEFAULT_SOURCE@"}).find("100%") !=
               std::string::npos;
    }));
    EXPECT_GT(forty, 0);
    EXPECT_LT(forty, 65535) << "40 % of the source";
    Mixer->SetControlValue(mcMasterMute, 0, 1);
    EXPECT_TRUE(Application.RunUntil([] {
        return RunProgram({"pactl", "get-source-mute", "@DEFAULT_SOURCE@"}) == "Mute: yes\n";
    }));
    EXPECT_EQ(Card->Targets().Targets().Controlled.Choice, "alsa-input:default");
}

TEST_F(AlsaOnPulse, BothChannelsWrittenAreSeenByAnotherClient) {
    Mixer->SetActive(true);
    // A quarter and three quarters of 65536. Unequal values show channels that were swapped or
    // written alike. No events run before amixer asks, so the write must have reached the server
    // when the call returns.
    Mixer->SetStereoValue(mcMasterVolume, {16384, 49152});
    const TMaster master = AmixerMaster();
    EXPECT_NEAR(master.Left, 16384, 2);
    EXPECT_NEAR(master.Right, 49152, 2);
    // The two senses are opposite: mute 1 in the mixer is the playback switch off in ALSA.
    Mixer->SetControlValue(mcMasterMute, 0, 1);
    EXPECT_FALSE(AmixerMaster().On);
    Mixer->SetControlValue(mcMasterMute, 0, 0);
    EXPECT_TRUE(AmixerMaster().On);
}

TEST_F(AlsaOnPulse, AnOutsideChangeReachesTheCacheChannelByChannel) {
    Mixer->SetActive(true);
    // Lets notifications left from the activation arrive before the list is cleared, so that what
    // is counted later comes from the outside change.
    Application.WaitForEvents(100);
    Changes.clear();
    // Another client of the sound server, as a volume panel is. (PipeWire's ALSA control plugin
    // applies an amixer write one channel at a time and reports only the first.)
    RunProgram({"pactl", "set-sink-volume", "@DEFAULT_SINK@", "25%", "75%"});
    EXPECT_TRUE(Application.RunUntil([&] {
        // 25 % of 65536 is 16384 and 75 % is 49152. Different levels show that each channel of the
        // cache is updated from its own value.
        return std::abs(Mixer->GetControlValue(mcMasterVolume, 0) - 16384) < 3 &&
               std::abs(Mixer->GetControlValue(mcMasterVolume, 1) - 49152) < 3;
    }));
    EXPECT_FALSE(Changes.empty());
    RunProgram({"amixer", "-q", "-D", "default", "set", "Master", "mute"});
    EXPECT_TRUE(Application.RunUntil([&] { return Mixer->GetControlValue(mcMasterMute, 0) == 1; }));
    RunProgram({"amixer", "-q", "-D", "default", "set", "Master", "unmute"});
    EXPECT_TRUE(Application.RunUntil([&] { return Mixer->GetControlValue(mcMasterMute, 0) == 0; }));
}

TEST_F(AlsaOnPulse, AnOutsideChangeIsOneNotificationOfTheControlThatChanged) {
    Mixer->SetActive(true);
    Application.WaitForEvents(100);
    Changes.clear();
    RunProgram({"amixer", "-q", "-D", "default", "set", "Master", "30%"});
    EXPECT_TRUE(Application.RunUntil([&] { return !Changes.empty(); }));
    // The sound server reports the element twice, and the element holds the switch too.
    for (int i = 0; i < 4; ++i)
        Application.WaitForEvents(50);
    // RunUntil stops at the first notification, so the four waits above give a second one time to
    // appear. The comparison is exact: a repeated volume entry or an added mute entry fails it.
    EXPECT_EQ(Changes, (std::vector<TMixerControlType>{mcMasterVolume}));
}

// The library calls of one test, counted.
int opens = 0, oneChannelWrites = 0, allChannelWrites = 0;

TEST_F(AlsaOnPulse, TheStartOpensTheDeviceOnceAndEqualChannelsAreOneWrite) {
    TAlsaApi api = SystemAlsaApi();
    // The counters are at namespace scope because the replacements below capture nothing. They are
    // cleared here so that a repeated run in the same process starts from zero.
    opens = oneChannelWrites = allChannelWrites = 0;
    // Each counting replacement passes its call on to the real library, so the applet still works
    // against the server while being counted.
    api.mixer_open = [](snd_mixer_t** mixer, int mode) {
        ++opens;
        return snd_mixer_open(mixer, mode);
    };
    api.Playback.set_volume = [](snd_mixer_elem_t* e, snd_mixer_selem_channel_id_t c, long v) {
        ++oneChannelWrites;
        return snd_mixer_selem_set_playback_volume(e, c, v);
    };
    api.Playback.set_volume_all = [](snd_mixer_elem_t* e, long v) {
        ++allChannelWrites;
        return snd_mixer_selem_set_playback_volume_all(e, v);
    };
    // With no decibel range to be had, the driver falls back to the plain volume calls, which are
    // the ones counted here.
    api.Playback.get_dB_range = [](snd_mixer_elem_t*, long*, long*) {
        return -ENXIO;
    };
    // The fixture's own card uses the unchanged table, so nothing it does is counted. The new card
    // is declared before its installation and is therefore destroyed after it.
    auto card = AlsaCard(Application, "default", TTargetKind::Output, api);
    TMixerDriverInstallation installation(*card);
    reg::TMemoryRegistryStore store;
    Application.SetTitle("Kestrelwave");
    {
        // The form gets a block of its own, so it is gone before the store, the installation and
        // the card it was built on.
        TfmMain form(Application, store);
        Application.Run(form.Window());
        EXPECT_EQ(opens, 1) << "the sound-card check's device serves the activation";
        form.Mixer->SetStereoValue(mcMasterVolume, {30000, 30000});
        EXPECT_EQ(allChannelWrites, 1);
        EXPECT_EQ(oneChannelWrites, 0);
        // The counter was still zero after the equal write, so the 2 expected below come from this
        // call alone.
        form.Mixer->SetStereoValue(mcMasterVolume, {20000, 40000});
        EXPECT_EQ(oneChannelWrites, 2) << "unequal channels each their own";
        form.miExitClick();
    }
}

TEST_F(AlsaOnPulse, AServerThatStopsIsReportedOnceAndTheDeviceComesBackWhenItReturns) {
    Mixer->SetActive(true);
    Application.WaitForEvents(100);
    Pulse->Stop();
    // Stopping the server changes nothing here until events run and the driver notices the loss.
    EXPECT_TRUE(Application.RunUntil([&] { return !Card->Connected(); }));
    // Handles what the loss has queued, so that the component's failing read has put up its error
    // box before the boxes are compared.
    Application.ProcessMessages();
    EXPECT_EQ(
        Application.ErrorBoxes,
        (std::vector<std::string>{
            "Multimedia System Error 6 - No device driver present in mixerGetControlDetails"}));
    // A write made while disconnected fails towards its caller as an exception and adds no box;
    // the count below is still one.
    EXPECT_THROW(Mixer->SetStereoValue(mcMasterVolume, {1, 1}), EMMError);
    // Each step of 20000 is longer than the largest delay of 16000, so a retry comes due in each
    // of the five and fails without a message.
    for (int i = 0; i < 5; ++i)
        Application.Advance(20000);
    EXPECT_EQ(Card->RetryDelay(), 16000u) << "the delay grows and stops growing";
    EXPECT_EQ(Application.ErrorBoxes.size(), 1u) << "no stream of error boxes";

    Pulse->Start();
    // The level is changed while the card is still disconnected, so the mixer can learn it only by
    // reading again once the device is back.
    RunProgram({"amixer", "-q", "-D", "default", "set", "Master", "40%"});
    // Exactly the delay reported above, which is enough for the next retry to come due.
    Application.Advance(16000);
    EXPECT_TRUE(Card->Connected());
    EXPECT_EQ(Card->RetryDelay(), 0u);
    // 40 % of 65536 is 26214.4. The mixer was neither recreated nor activated again, so its old
    // handle must serve the new connection.
    EXPECT_TRUE(Application.RunUntil(
        [&] { return std::abs(Mixer->GetControlValue(mcMasterVolume, 0) - 26214) < 3; }));
    Mixer->SetStereoValue(mcMasterVolume, {65535, 65535});
    EXPECT_GT(AmixerMaster().Left, 65000);
}

TEST_F(AlsaOnPulse, AClosedOrNullHandleIsRefusedAndReachesNoDevice) {
    Mixer->SetActive(true);
    HMIXER second = nullptr;
    // A second handle beside the mixer's own. Closing it leaves the device open and connected, so
    // the refusals below are about the handle and not about a lost device.
    ASSERT_EQ(Card->Open(&second, 0, 0, 0, MIXER_OBJECTF_MIXER), MMSYSERR_NOERROR);
    ASSERT_EQ(Card->Close(second), MMSYSERR_NOERROR);
    // Zeros make a write that slips through visible: it would take Master from half volume to 0,
    // which the last check would find.
    MIXERCONTROLDETAILS_UNSIGNED values[2] = {{0}, {0}};
    MIXERCONTROLDETAILS details{sizeof details, acMasterVolume, 2, 0, sizeof values[0], values};
    for (HMIXER gone : {second, HMIXER{}}) {
        EXPECT_EQ(Card->SetControlDetails(reinterpret_cast<HMIXEROBJ>(gone), &details, 0),
                  MMSYSERR_INVALHANDLE);
        EXPECT_EQ(Card->GetControlDetails(reinterpret_cast<HMIXEROBJ>(gone), &details, 0),
                  MMSYSERR_INVALHANDLE);
    }
    EXPECT_GT(AmixerMaster().Left, 0) << "nothing was written";
}

TEST_F(AlsaOnPulse, WithoutAnyDeviceThereIsNoSoundCard) {
    // Collects the driver's warning as text, so that its wording can be compared in full.
    TWarningsText warnings;
    auto missing = AlsaCard(Application, "kestrelwave_no_such_device", TTargetKind::Output,
                            SystemAlsaApi(), warnings);
    EXPECT_EQ(missing->WaveOutGetNumDevs(), 0u);
    EXPECT_EQ(warnings.Text(), "kestrelwave: the ALSA device \"kestrelwave_no_such_device\" cannot "
                               "be opened: No such file or directory\n");
    // The name "default" still exists; what is gone is the server behind it. The device count must
    // be zero in this case as well as for an unknown name. SetUp starts the server again for the
    // next test.
    Pulse->Stop();
    auto silent = AlsaCard(Application, "default");
    EXPECT_EQ(silent->WaveOutGetNumDevs(), 0u) << "the default device does not answer";
}

// A table of the real library with one call answering an error, and the mixer layer's error.
struct TInjected {
    // The whole text of the expected error: its number and the name of the mixer call in which it
    // surfaces.
    const char* Message;
    // Changes a copy of the library's table before the card is made from it. It is a plain
    // function pointer, so the lambdas given for it cannot capture.
    void (*Break)(TAlsaApi& api);
};

// Inherits the running server and the half volume, so calls that a case leaves alone really
// succeed and the error comes from the broken one.
class AlsaErrors : public AlsaOnPulse, public testing::WithParamInterface<TInjected> {};

TEST_P(AlsaErrors, BecomeTheMixerLayersErrors) {
    TAlsaApi api = SystemAlsaApi();
    GetParam().Break(api);
    // The broken table goes to a second card, installed over the fixture's for the length of the
    // test.
    auto card = AlsaCard(Application, "default", TTargetKind::Output, api);
    TMixerDriverInstallation installation(*card);
    auto mixer = DeclaredMixer(Application);
    try {
        // A case may fail while activating or while writing, so both steps are in the try block;
        // the name in the message tells which call it was. FAIL records a failure and returns, so
        // it does not end up in the catch below.
        mixer->SetActive(true);
        mixer->SetStereoValue(mcMasterVolume, {100, 100});
        FAIL() << "no error";
    } catch (const EMMError& error) {
        EXPECT_STREQ(error.what(), GetParam().Message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AlsaErrors,
    testing::Values(
        TInjected{"Multimedia System Error 6 - No device driver present in mixerOpen",
                  [](TAlsaApi& a) {
                      // ENODEV becomes MMSYSERR_NODRIVER, which is 6. The failure comes while the
                      // device is being opened, so the message names mixerOpen.
                      a.mixer_attach = [](snd_mixer_t*, const char*) {
                          return -ENODEV;
                      };
                  }},
        TInjected{"Multimedia System Error 4 - Device already allocated in mixerOpen",
                  [](TAlsaApi& a) {
                      // Attaching has succeeded by now, so this case covers a failure later in the
                      // opening; EBUSY becomes MMSYSERR_ALLOCATED, which is 4.
                      a.mixer_load = [](snd_mixer_t*) {
                          return -EBUSY;
                      };
                  }},
        TInjected{"Multimedia System Error 7 - Memory allocation error in mixerOpen",
                  [](TAlsaApi& a) {
                      // Fails before there is a mixer object at all, and sets none for the caller.
                      // ENOMEM becomes MMSYSERR_NOMEM, which is 7.
                      a.mixer_open = [](snd_mixer_t**, int) {
                          return -ENOMEM;
                      };
                  }},
        TInjected{"Multimedia System Error 1 - Unspecified error in mixerSetControlDetails",
                  [](TAlsaApi& a) {
                      // The test writes equal channels, which may go out by channel, for all at
                      // once or in decibels. These three setters all fail, so the result does not
                      // depend on the route taken, while the reads still work and activation gets
                      // through.
                      a.Playback.set_volume = [](snd_mixer_elem_t*, snd_mixer_selem_channel_id_t,
                                                 long) {
                          return -EIO;
                      };
                      a.Playback.set_volume_all = [](snd_mixer_elem_t*, long) {
                          return -EIO;
                      };
                      a.Playback.set_dB_all = [](snd_mixer_elem_t*, long, int) {
                          return -EIO;
                      };
                  }},
        // Every read of a value is checked, on each of its paths.
        TInjected{"Multimedia System Error 1 - Unspecified error in mixerGetControlDetails",
                  [](TAlsaApi& a) {
                      // Volume reads still work here, so the error must come from reading the
                      // switch for the mute control.
                      a.Playback.get_switch = [](snd_mixer_elem_t*, snd_mixer_selem_channel_id_t,
                                                 int*) {
                          return -EIO;
                      };
                  }},
        TInjected{"Multimedia System Error 6 - No device driver present in mixerGetControlDetails",
                  [](TAlsaApi& a) {
                      // ALSA counts in hundredths of a decibel, so this is a range from -60 dB to
                      // 0. Reporting it as present sends the driver down the decibel path, where
                      // the read below fails.
                      a.Playback.get_dB_range = [](snd_mixer_elem_t*, long* min, long* max) {
                          *min = -6000;
                          *max = 0;
                          return 0;
                      };
                      a.Playback.get_dB = [](snd_mixer_elem_t*, snd_mixer_selem_channel_id_t,
                                             long*) {
                          return -ENODEV;
                      };
                  }},
        TInjected{"Multimedia System Error 1 - Unspecified error in mixerGetControlDetails",
                  [](TAlsaApi& a) {
                      // The opposite choice: no decibel range, so the driver turns to the plain
                      // volume range, and that fails in its turn.
                      a.Playback.get_dB_range = [](snd_mixer_elem_t*, long*, long*) {
                          return -ENXIO;
                      };
                      a.Playback.get_volume_range = [](snd_mixer_elem_t*, long*, long*) {
                          return -EIO;
                      };
                  }},
        TInjected{"Multimedia System Error 11 - Invalid parameter passed in mixerGetControlDetails",
                  [](TAlsaApi& a) {
                      // Again the plain path, but here its range is read successfully and the
                      // failure comes from the value itself. EINVAL becomes MMSYSERR_INVALPARAM,
                      // which is 11.
                      a.Playback.get_dB_range = [](snd_mixer_elem_t*, long*, long*) {
                          return -ENXIO;
                      };
                      a.Playback.get_volume = [](snd_mixer_elem_t*, snd_mixer_selem_channel_id_t,
                                                 long*) {
                          return -EINVAL;
                      };
                  }}));

// The arguments are the level and then the bottom and top of the range, all in decibels. A level
// below the bottom, such as -100 with a floor of -60, is held at 0 and does not turn negative.
TEST(PerceivedVolume, RunsFromTheFloorToTheTopAndBack) {
    EXPECT_EQ(PerceivedFromDecibels(-60, -60, 0), 0);
    EXPECT_EQ(PerceivedFromDecibels(0, -60, 0), 1);
    EXPECT_EQ(PerceivedFromDecibels(-100, -60, 0), 0);
    // Starts from the floor's value, so the first step at -59 dB already has to lie above 0. From
    // there each decibel must raise the result, and the inverse must give the level back.
    double last = 0;
    for (double db = -59; db <= 0; db += 1) {
        const double f = PerceivedFromDecibels(db, -60, 0);
        EXPECT_GT(f, last);
        EXPECT_NEAR(DecibelsFromPerceived(f, -60, 0), db, 1e-9);
        last = f;
    }
    // Half way sounds like half: about 16 dB down on a 60 dB range, not 30.
    EXPECT_NEAR(DecibelsFromPerceived(0.5, -60, 0), -15.6, 0.1);
}

// ALSA returns errno values negated, hence the minus signs. ENODEV and ENOENT share one result, so
// a device that went away and a name that does not exist look the same to the mixer layer.
TEST(AlsaResults, ErrorCodesMapToMixerResults) {
    EXPECT_EQ(ResultOfAlsaError(0), MMSYSERR_NOERROR);
    EXPECT_EQ(ResultOfAlsaError(-ENODEV), MMSYSERR_NODRIVER);
    EXPECT_EQ(ResultOfAlsaError(-ENOENT), MMSYSERR_NODRIVER);
    EXPECT_EQ(ResultOfAlsaError(-EBUSY), MMSYSERR_ALLOCATED);
    EXPECT_EQ(ResultOfAlsaError(-EINVAL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(ResultOfAlsaError(-EIO), MMSYSERR_ERROR);
}

} // namespace
