// The mixer component on the simulated card: opening and discovery, the transfers of uniform,
// mono and multichannel controls, the cache rules of the two setters, notifications, and the
// state left by a failed activation.
#include <gtest/gtest.h>

#include "mixer/MMError.h"
#include "mixer/cmpMidiMixer.h"
#include "platform/winmm/SimulatedCard.h"
#include "tests/support/HeadlessUi.h"

namespace {

using namespace winmm;

struct TNotice {
    TMixerControlType Control;
};

// Drives the component against the simulated driver alone, without a form. The mixer is a local of
// the test, so it is destroyed while the installation, the card and the application still stand,
// and its closing calls have somewhere to go.
class MidiMixer : public testing::Test {
protected:
    // The card comes first because the installation is built on it; from then on the component's
    // mixer calls reach this card.
    void Use(const std::string& profile) {
        Card = std::make_unique<TSimulatedCard>(SimProfile(profile));
        Installation = std::make_unique<TMixerDriverInstallation>(*Card);
    }
    // The component as the main window's form makes it: inactive, device -2.
    std::unique_ptr<TMidiMixer> MakeMixer(int deviceId = -2) {
        auto mixer = std::make_unique<TMidiMixer>(Application);
        // Between BeginLoading and Loaded the properties are set without opening the device; a
        // later SetActive(true) does that.
        mixer->BeginLoading();
        mixer->SetActive(false);
        mixer->SetMidiDeviceID(deviceId);
        mixer->Loaded();
        mixer->OnControlChange = [this](TMidiMixer&, TMixerControlType control) {
            Notices.push_back({control});
        };
        return mixer;
    }
    std::unique_ptr<TMidiMixer> Activated(const std::string& profile) {
        Use(profile);
        auto mixer = MakeMixer();
        mixer->SetActive(true);
        Card->ClearCalls();
        return mixer;
    }
    DWORD SpeakersControl(DWORD type) const {
        return Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, type);
    }
    // Turns the outcome into text: the exception's message, or "(activated)" when nothing was
    // thrown. No expected message equals that word, so a missing error fails the comparison.
    std::string ActivationError(TMidiMixer& mixer) {
        try {
            mixer.SetActive(true);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "(activated)";
    }

    // Members are destroyed from the last up: the installation goes before the card it is built
    // on, and the application after both.
    headless::THeadlessApplication Application;
    std::unique_ptr<TSimulatedCard> Card;
    std::unique_ptr<TMixerDriverInstallation> Installation;
    std::vector<TNotice> Notices;
};

TEST_F(MidiMixer, StartsInactiveWithEverythingZeroAndOpensNothingWhileLoading) {
    Use("full");
    auto mixer = MakeMixer();
    EXPECT_FALSE(mixer->Active());
    EXPECT_EQ(mixer->MidiDeviceID(), -2);
    for (int slot = 0; slot < MixerControlCount; ++slot) {
        const auto s = static_cast<TMixerControlType>(slot);
        EXPECT_FALSE(mixer->HasControl(s));
        EXPECT_EQ(mixer->ControlMax(s), 0);
        EXPECT_EQ(mixer->GetControlValue(s, 1), 0);
    }
    EXPECT_EQ(Card->CountCalls("mixerOpen"), 0u);
}

TEST_F(MidiMixer, DeviceMinusTwoOpensMixerZeroAndOtherIdsTheMidiOutputsMixer) {
    Use("full");
    auto mixer = MakeMixer(-2);
    mixer->SetActive(true);
    ASSERT_TRUE(mixer->Active());
    EXPECT_EQ(Card->Calls()[0].Target, 0u);
    EXPECT_EQ(Card->Calls()[0].Flags, CALLBACK_WINDOW);

    Card->ClearCalls();
    mixer->SetMidiDeviceID(-1); // reopens at once, as the component was active
    EXPECT_TRUE(mixer->Active());
    EXPECT_EQ(Card->Calls()[0].Name, "mixerClose");
    EXPECT_EQ(Card->Calls()[1].Name, "mixerOpen");
    // This is -1 as an unsigned 32-bit number; with the MIDI output flag beside it, the number
    // means a MIDI device and not a mixer.
    EXPECT_EQ(Card->Calls()[1].Target, 0xFFFFFFFFu);
    EXPECT_EQ(Card->Calls()[1].Flags, CALLBACK_WINDOW | MIXER_OBJECTF_MIDIOUT);

    Card->ClearCalls();
    // Same id and already active: neither setter sees a change, so there is no call at all, not
    // even a close and reopen.
    mixer->SetMidiDeviceID(-1);
    mixer->SetActive(true);
    EXPECT_TRUE(Card->Calls().empty());
}

TEST_F(MidiMixer, FindsTheSixControlsAndTheirBoundsAndValues) {
    auto mixer = Activated("full");
    for (TMixerControlType slot :
         {mcMidiVolume, mcMasterVolume, mcMidiMute, mcMasterMute, mcTreble, mcBass})
        EXPECT_TRUE(mixer->HasControl(slot)) << slot;
    EXPECT_EQ(mixer->ControlMax(mcMasterVolume), 65535);
    EXPECT_EQ(mixer->ControlMax(mcMasterMute), 1);
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 0), 45000);
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 1), 45000);
    EXPECT_EQ(mixer->GetControlValue(mcMidiVolume, 1), 40000);
    // The bass is one value on the card, so side 1 answers with the value that side 0 has.
    EXPECT_EQ(mixer->GetControlValue(mcBass, 1), 32768);
}

TEST_F(MidiMixer, ACardWithoutToneControlsIsNoFailure) {
    Use("notone");
    auto mixer = MakeMixer();
    mixer->SetActive(true);
    EXPECT_TRUE(mixer->Active());
    EXPECT_FALSE(mixer->HasControl(mcTreble));
    EXPECT_FALSE(mixer->HasControl(mcBass));
    // A missing control reads 0 with a bound of 0, so a caller has to ask HasControl to tell it
    // from a control at its minimum.
    EXPECT_EQ(mixer->GetControlValue(mcTreble, 0), 0);
    EXPECT_EQ(mixer->ControlMax(mcTreble), 0);
    EXPECT_TRUE(mixer->HasControl(mcMidiMute));
}

TEST_F(MidiMixer, AUniformControlIsReadAndWrittenAsOneValue) {
    auto mixer = Activated("uniform");
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 0), 45000);
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 1), 45000);
    // Two different sides go in and one channel comes out: the first value is written and the
    // second, 2000, does not reach the driver.
    mixer->SetStereoValue(mcMasterVolume, {1000, 2000});
    ASSERT_EQ(Card->Calls().size(), 1u);
    EXPECT_EQ(Card->Calls()[0].Channels, 1u);
    EXPECT_EQ(Card->Calls()[0].Values, (std::vector<DWORD>{1000}));
}

TEST_F(MidiMixer, AMonoLineBehavesLikeAUniformControl) {
    auto mixer = Activated("mono");
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 1), 45000);
    mixer->SetStereoValue(mcMasterVolume, {3000, 4000});
    EXPECT_EQ(Card->Calls()[0].Values, (std::vector<DWORD>{3000}));
}

TEST_F(MidiMixer, AFourChannelLineKeepsItsRearPairWithTheFrontPair) {
    // The line is the applet's two sides; the rear speakers follow their side, never silenced.
    auto mixer = Activated("quad");
    mixer->SetStereoValue(mcMasterVolume, {100, 200});
    // The call carries two values although the line has four channels; the card gives the rear
    // pair the values of the front pair.
    EXPECT_EQ(Card->Calls()[0].Values, (std::vector<DWORD>{100, 200}));
    EXPECT_EQ(Card->Values(SpeakersControl(MIXERCONTROL_CONTROLTYPE_VOLUME)),
              (std::vector<DWORD>{100, 200, 100, 200}));
}

TEST_F(MidiMixer, SetControlValueSkipsTheDriverForTheCachedValueAndSetStereoValueNever) {
    auto mixer = Activated("full");
    mixer->SetControlValue(mcMasterVolume, 1, 45000);
    mixer->SetControlValue(mcMasterMute, 0, 0);
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 0u);
    mixer->SetControlValue(mcMasterVolume, 1, 50000);
    ASSERT_EQ(Card->CountCalls("mixerSetControlDetails"), 1u);
    // The driver takes both sides at once, so the side that was not set is filled from the cache,
    // 45000.
    EXPECT_EQ(Card->Calls()[0].Values, (std::vector<DWORD>{45000, 50000}));
    // The pair is now exactly what the cache holds, and it is written all the same.
    mixer->SetStereoValue(mcMasterVolume, {45000, 50000});
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 2u);
}

TEST_F(MidiMixer, ANotificationRefreshesTheCacheOfItsSlotAndRaisesTheEvent) {
    auto mixer = Activated("full");
    Card->ChangeFromOutside(SpeakersControl(MIXERCONTROL_CONTROLTYPE_VOLUME), {1000, 2000});
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 1), 45000) << "the cache waits for the loop";
    // The message is handled here: the component reads the control anew and then raises the event.
    Application.ProcessMessages();
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 0), 1000);
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 1), 2000);
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_EQ(Notices[0].Control, mcMasterVolume);

    // A control that is in none of the slots, such as the wave source's volume, changes nothing.
    Card->ChangeFromOutside(
        Card->ControlId(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERCONTROL_CONTROLTYPE_VOLUME), {5});
    Application.ProcessMessages();
    EXPECT_EQ(Notices.size(), 1u);
}

// A device with the application merges what it reports within one turn of the loop: a storm of
// changes to one control is one notification, a write and its echo too.
TEST_F(MidiMixer, ChangesWithinOneTurnOfTheLoopAreOneNotificationEach) {
    Card = std::make_unique<TSimulatedCard>(SimProfile("full"), &Application);
    Installation = std::make_unique<TMixerDriverInstallation>(*Card);
    auto mixer = MakeMixer();
    mixer->SetActive(true);
    // Opening may leave messages of its own; they are handled and forgotten before the counting
    // starts.
    Application.ProcessMessages();
    Notices.clear();
    const DWORD volume = SpeakersControl(MIXERCONTROL_CONTROLTYPE_VOLUME),
                mute = SpeakersControl(MIXERCONTROL_CONTROLTYPE_MUTE);
    // Three changes of the volume, one of the mute and a write of the volume come to five reports,
    // merged into two in the order in which the controls first changed.
    for (DWORD value : {1000u, 2000u, 3000u})
        Card->ChangeFromOutside(volume, {value, value});
    Card->ChangeFromOutside(mute, {1});
    mixer->SetStereoValue(mcMasterVolume, {4000, 4000});
    Application.ProcessMessages();
    ASSERT_EQ(Notices.size(), 2u);
    EXPECT_EQ(Notices[0].Control, mcMasterVolume);
    EXPECT_EQ(Notices[1].Control, mcMasterMute);
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 0), 4000);
}

TEST_F(MidiMixer, AFailedReadDuringANotificationGoesToTheErrorBox) {
    auto mixer = Activated("full");
    Card->FailCall("mixerGetControlDetails", MMSYSERR_INVALPARAM);
    Card->ChangeFromOutside(SpeakersControl(MIXERCONTROL_CONTROLTYPE_BASS), {7});
    Application.ProcessMessages();
    EXPECT_EQ(
        Application.ErrorBoxes,
        (std::vector<std::string>{
            "Multimedia System Error 11 - Invalid parameter passed in mixerGetControlDetails"}));
    // A failed read leaves the cache alone and raises no event, so no handler is told of a value
    // that was never read.
    EXPECT_EQ(mixer->GetControlValue(mcBass, 0), 32768) << "the cache keeps its old value";
    EXPECT_TRUE(Notices.empty());

    // The next notification that reads closes that box: the device answers again.
    Card->ClearFaults();
    Card->ChangeFromOutside(SpeakersControl(MIXERCONTROL_CONTROLTYPE_BASS), {9});
    Application.ProcessMessages();
    EXPECT_EQ(Application.WithdrawnErrors, Application.ErrorBoxes);
    EXPECT_EQ(mixer->GetControlValue(mcBass, 0), 9);
    Card->ChangeFromOutside(SpeakersControl(MIXERCONTROL_CONTROLTYPE_BASS), {10});
    Application.ProcessMessages();
    EXPECT_EQ(Application.WithdrawnErrors.size(), 1u) << "a box is closed once";
}

// A driver that reports a change synchronously while the device is being closed.
class TReportsWhileClosing : public TSimulatedCard {
public:
    using TSimulatedCard::TSimulatedCard;
    MMRESULT Open(HMIXER* phmx, UINT id, DWORD_PTR callback, DWORD_PTR instance,
                  DWORD flags) override {
        FCallback = reinterpret_cast<ui::HWND>(callback);
        return TSimulatedCard::Open(phmx, id, callback, instance, flags);
    }
    // The value is written and reported while the handle is still open, since the component
    // answers the message by reading the control from the device. Send returns after the message
    // is handled, so the base class closes the device when that read is done.
    MMRESULT Close(HMIXER hmx) override {
        const DWORD bass =
            ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_BASS);
        MIXERCONTROLDETAILS_UNSIGNED value{1234};
        // In the order of the struct: its size, the control, one channel, no multiple items, the
        // size of one value and a pointer to it.
        MIXERCONTROLDETAILS details{sizeof details, bass, 1, 0, sizeof value, &value};
        SetControlDetails(hmx, &details, 0);
        FCallback->Send(MM_MIXM_CONTROL_CHANGE, reinterpret_cast<ui::WPARAM>(hmx), bass);
        return TSimulatedCard::Close(hmx);
    }

private:
    ui::HWND FCallback = nullptr;
};

TEST_F(MidiMixer, ANotificationDuringDestructionRefreshesTheCacheButRaisesNoEvent) {
    TReportsWhileClosing card(SimProfile("full"));
    TMixerDriverInstallation installation(card);
    auto mixer = MakeMixer();
    mixer->SetActive(true);
    int bassSeen = 0;
    mixer->OnControlChange = [&](TMidiMixer& sender, TMixerControlType) {
        bassSeen = sender.GetControlValue(mcBass, 0);
    };
    // Closing by hand runs Close above: 1234 is written, reported and read into the cache before
    // the handler looks at it.
    mixer->SetActive(false); // not destroying: the event is raised
    EXPECT_EQ(bassSeen, 1234);
    // The device must be open again, or the destructor would have nothing to close and the zero
    // below would prove nothing.
    mixer->SetActive(true);
    int refreshed = 0;
    mixer->OnControlChange = [&](TMidiMixer&, TMixerControlType) {
        ++refreshed;
    };
    mixer.reset();
    EXPECT_EQ(refreshed, 0);
}

TEST_F(MidiMixer, NoSynthesizerSourceFailsButKeepsTheSpeakersSlots) {
    Use("nosynth");
    auto mixer = MakeMixer();
    EXPECT_EQ(ActivationError(*mixer),
              "Can't find MIDI output source line for Simulated Sound Card");
    // Discovery fills the speakers' slots before it fails on the synthesizer's line, so what was
    // found up to then keeps its flags and values while the component ends inactive.
    EXPECT_FALSE(mixer->Active());
    EXPECT_TRUE(mixer->HasControl(mcMasterVolume));
    EXPECT_TRUE(mixer->HasControl(mcBass));
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 0), 45000);
    EXPECT_FALSE(mixer->HasControl(mcMidiVolume));
    EXPECT_EQ(Card->OpenHandles(), 0u) << "the device is closed again";
}

TEST_F(MidiMixer, NoSpeakersLineFailsNamingTheProduct) {
    TSimProfile profile = SimProfile("full");
    profile.Destinations.erase(profile.Destinations.begin());
    // 31 characters and the terminating zero fill the 32 places of the driver's product name, so
    // the message has to show the longest name without a cut.
    profile.ProductName = "A name of exactly thirty-two ch";
    Card = std::make_unique<TSimulatedCard>(profile);
    TMixerDriverInstallation installation(*Card);
    auto mixer = MakeMixer();
    EXPECT_EQ(ActivationError(*mixer),
              "Can't find audio output mixer line for A name of exactly thirty-two ch");
    EXPECT_FALSE(mixer->HasControl(mcMasterVolume));
}

TEST_F(MidiMixer, TheSpeakersLineIsFoundWhereverItStands) {
    TSimProfile profile = SimProfile("full");
    std::swap(profile.Destinations[0], profile.Destinations[1]);
    Card = std::make_unique<TSimulatedCard>(profile);
    TMixerDriverInstallation installation(*Card);
    auto mixer = MakeMixer();
    mixer->SetActive(true);
    EXPECT_TRUE(mixer->Active());
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 0), 45000);
}

// One driver call that goes wrong: its name, the code it returns, how many calls of that name pass
// first, and the message expected.
struct TFailureCase {
    const char* Call;
    MMRESULT Code;
    int Skip;
    const char* Message;
};

class MidiMixerActivationFails : public MidiMixer,
                                 public testing::WithParamInterface<TFailureCase> {};

TEST_P(MidiMixerActivationFails, WithTheMessageOfTheFailedCall) {
    Use("full");
    const TFailureCase& c = GetParam();
    // The last argument lets the fault strike once. With a Skip of 2, the first two calls pass and
    // the third returns the code.
    Card->FailCall(c.Call, c.Code, c.Skip, 1);
    auto mixer = MakeMixer();
    EXPECT_EQ(ActivationError(*mixer), c.Message);
    EXPECT_FALSE(mixer->Active());
    // A failure that comes after mixerOpen still has to give the handle back.
    EXPECT_EQ(Card->OpenHandles(), 0u);
}

// The wording follows the code: 2, 4 and 6 are system errors, 1025 is a mixer error and 1030 has
// no known text. An invalid control ends the activation when it comes from reading a value, unlike
// in the lookups of the next test.
INSTANTIATE_TEST_SUITE_P(
    Calls, MidiMixerActivationFails,
    testing::Values(
        TFailureCase{"mixerOpen", MMSYSERR_BADDEVICEID, 0,
                     "Multimedia System Error 2 - Device ID out of range in mixerOpen"},
        TFailureCase{"mixerOpen", MMSYSERR_ALLOCATED, 0,
                     "Multimedia System Error 4 - Device already allocated in mixerOpen"},
        TFailureCase{"mixerGetLineControls", MMSYSERR_NODRIVER, 2,
                     "Multimedia System Error 6 - No device driver present in "
                     "mixerGetLineControls"},
        TFailureCase{"mixerGetLineControls", 1030, 0,
                     "Multimedia Unknown Error 1030 - Unknown error in mixerGetLineControls"},
        TFailureCase{"mixerGetControlDetails", MIXERR_INVALCONTROL, 1,
                     "Multimedia Mixer Error 1025 - Invalid Mixer Control in "
                     "mixerGetControlDetails"}));

TEST_F(MidiMixer, ALookupAnsweredInvalidControlOrLineOnlyMeansNoSuchControl) {
    Use("full");
    Card->FailCall("mixerGetLineControls", MIXERR_INVALCONTROL, 2, 1); // the treble lookup
    auto mixer = MakeMixer();
    mixer->SetActive(true);
    EXPECT_TRUE(mixer->Active());
    EXPECT_FALSE(mixer->HasControl(mcTreble));
    EXPECT_TRUE(mixer->HasControl(mcBass));

    Card->FailCall("mixerGetLineControls", MIXERR_INVALLINE, 0, 1); // the master volume lookup
    // A new device id on an active component closes, reopens and looks the controls up again. That
    // brings the second fault into play and clears the slot found the first time: its value of
    // 45000 becomes 0.
    mixer->SetMidiDeviceID(-1);
    EXPECT_TRUE(mixer->Active());
    EXPECT_FALSE(mixer->HasControl(mcMasterVolume));
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 0), 0);
}

TEST_F(MidiMixer, AFailedWriteRaisesAndTheCacheHoldsTheValueThatWasToBeWritten) {
    auto mixer = Activated("full");
    Card->FailCall("mixerSetControlDetails", MMSYSERR_NOTSUPPORTED);
    try {
        // The new value enters the cache and stays there when the driver refuses it, while the
        // card keeps its 32768.
        mixer->SetControlValue(mcTreble, 0, 100);
        FAIL() << "no error";
    } catch (const EMMError& error) {
        EXPECT_STREQ(error.what(), "Multimedia System Error 8 - Function isn't supported in "
                                   "mixerSetControlDetails");
    }
    EXPECT_EQ(mixer->GetControlValue(mcTreble, 0), 100);
    EXPECT_EQ(Card->Values(SpeakersControl(MIXERCONTROL_CONTROLTYPE_TREBLE)),
              (std::vector<DWORD>{32768}));
}

TEST_F(MidiMixer, ClosingLeavesFoundFlagsAndValues) {
    auto mixer = Activated("full");
    // Closing gives back the handle but does not empty the slots: readers still get the last known
    // values while the component is inactive.
    mixer->SetActive(false);
    EXPECT_EQ(Card->OpenHandles(), 0u);
    EXPECT_TRUE(mixer->HasControl(mcMasterVolume));
    EXPECT_EQ(mixer->GetControlValue(mcMasterVolume, 0), 45000);
}

} // namespace
