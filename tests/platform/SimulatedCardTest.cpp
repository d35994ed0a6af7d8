// The simulated card: its profiles, its checks of the records it is given, faults on demand,
// and the notifications it posts for changes from outside and for writes.
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "platform/winmm/SimulatedCard.h"
#include "tests/support/HeadlessUi.h"

namespace {

using namespace winmm;

// The tests call the mixer functions directly on a TSimulatedCard built from a named profile and
// compare result codes, stored values and messages. OpenCard registers the fixture's window with
// the card, and what the card posts there lands in Received, but only once
// Application.ProcessMessages() has run. A test that counts messages therefore has to pump first
// and look afterwards.
class SimulatedCard : public testing::Test {
protected:
    // The window travels as an integer in the callback argument, and CALLBACK_WINDOW tells the
    // card to read it so. EXPECT is used because the ASSERT macros work only in functions that
    // return void.
    HMIXER OpenCard(TSimulatedCard& card) {
        HMIXER mixer = nullptr;
        EXPECT_EQ(
            card.Open(&mixer, 0, reinterpret_cast<DWORD_PTR>(Window.get()), 0, CALLBACK_WINDOW),
            MMSYSERR_NOERROR);
        return mixer;
    }

    headless::THeadlessApplication Application;
    std::vector<ui::TMessage> Received;
    // Declared last and so destroyed first, before the list its handler writes to and the
    // application that made it.
    std::unique_ptr<ui::IMessageWindow> Window =
        Application.AllocateHWnd([this](ui::TMessage& m) { Received.push_back(m); });
};

TEST_F(SimulatedCard, EveryNamedProfileExistsAndUnknownOnesAreRefused) {
    for (const std::string& name : SimProfileNames())
        EXPECT_NO_THROW(SimProfile(name)) << name;
    EXPECT_THROW(SimProfile("loud"), Exception);
    EXPECT_EQ(TSimulatedCard(SimProfile("nocard")).WaveOutGetNumDevs(), 0u);
    EXPECT_EQ(TSimulatedCard(SimProfile("full")).WaveOutGetNumDevs(), 1u);
}

TEST_F(SimulatedCard, ChecksRecordSizesHandlesAndDevices) {
    TSimulatedCard card(SimProfile("full"));
    HMIXER mixer = nullptr;
    EXPECT_EQ(card.Open(&mixer, 1, 0, 0, 0), MMSYSERR_BADDEVICEID);
    // A window callback was announced but the window is null.
    EXPECT_EQ(card.Open(&mixer, 0, 0, 0, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);
    // The callback is non-null this time, so the refusal comes from device 5, read as a MIDI
    // output number because of the flag.
    EXPECT_EQ(card.Open(&mixer, 5, 1, 0, CALLBACK_WINDOW | MIXER_OBJECTF_MIDIOUT),
              MMSYSERR_BADDEVICEID);
    mixer = OpenCard(card);
    MIXERLINEA line{};
    line.cbStruct = 100;
    EXPECT_EQ(card.GetLineInfo(mixer, &line, MIXER_GETLINEINFOF_DESTINATION), MMSYSERR_INVALPARAM);
    line.cbStruct = sizeof line;
    EXPECT_EQ(card.GetLineInfo(reinterpret_cast<HMIXEROBJ>(std::uintptr_t(77)), &line,
                               MIXER_GETLINEINFOF_DESTINATION | MIXER_OBJECTF_HMIXER),
              MMSYSERR_INVALHANDLE);
    line.dwDestination = 9;
    EXPECT_EQ(card.GetLineInfo(mixer, &line, MIXER_GETLINEINFOF_DESTINATION), MMSYSERR_INVALPARAM);
    EXPECT_EQ(card.Close(mixer), MMSYSERR_NOERROR);
    EXPECT_EQ(card.Close(mixer), MMSYSERR_INVALHANDLE);
}

TEST_F(SimulatedCard, RefusesValuesOutsideTheBoundsAndChannelCountsOfTheLine) {
    TSimulatedCard card(SimProfile("full"));
    HMIXER mixer = OpenCard(card);
    const DWORD volume =
        card.ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME);
    // 70000 is above the volume's upper bound. The array has four entries so that a count of 3
    // below still stays inside the buffer.
    MIXERCONTROLDETAILS_UNSIGNED values[4] = {{70000}, {1}, {0}, {0}};
    MIXERCONTROLDETAILS details{sizeof details, volume, 2, 0, sizeof values[0], values};
    EXPECT_EQ(card.SetControlDetails(mixer, &details, 0), MIXERR_INVALVALUE);
    // The 70000 is still there, yet the answer is INVALPARAM: the channel count is checked before
    // the values.
    details.cChannels = 3;
    EXPECT_EQ(card.SetControlDetails(mixer, &details, 0), MMSYSERR_INVALPARAM);
    // The count is still 3, so an unknown control is reported ahead of a bad count.
    details.dwControlID = 999;
    EXPECT_EQ(card.GetControlDetails(mixer, &details, 0), MIXERR_INVALCONTROL);
    // Neither refused write touched the profile's starting values, not even for the channel whose
    // value was valid.
    EXPECT_EQ(card.Values(volume), (std::vector<DWORD>{45000, 45000}));
}

TEST_F(SimulatedCard, FailsANamedCallAfterSomeSuccessesForAGivenCount) {
    TSimulatedCard card(SimProfile("full"));
    // Let one call succeed, then fail two: the four opens give success, ALLOCATED, ALLOCATED,
    // success.
    card.FailCall("mixerOpen", MMSYSERR_ALLOCATED, 1, 2);
    HMIXER mixer = nullptr;
    std::vector<MMRESULT> results;
    for (int i = 0; i < 4; ++i)
        results.push_back(card.Open(&mixer, 0, 0, 0, 0));
    EXPECT_EQ(results, (std::vector<MMRESULT>{0, MMSYSERR_ALLOCATED, MMSYSERR_ALLOCATED, 0}));
    // Failed calls are counted and logged as well, so entry 1 of the log is the first failure.
    EXPECT_EQ(card.CountCalls("mixerOpen"), 4u);
    EXPECT_EQ(card.Calls()[1].Result, MMSYSERR_ALLOCATED);
}

TEST_F(SimulatedCard, PostsAChangeNotificationToEveryOpenHandle) {
    TSimulatedCard card(SimProfile("full"));
    HMIXER first = OpenCard(card);
    HMIXER second = OpenCard(card);
    const DWORD bass =
        card.ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_BASS);
    card.ChangeFromOutside(bass, {1000});
    EXPECT_TRUE(Received.empty()) << "posted messages wait for the event loop";
    Application.ProcessMessages();
    // Both handles were opened with the same window, so one change arrives there twice, once for
    // each handle.
    ASSERT_EQ(Received.size(), 2u);
    EXPECT_EQ(Received[0].Msg, MM_MIXM_CONTROL_CHANGE);
    EXPECT_EQ(Received[0].WParam, reinterpret_cast<ui::WPARAM>(first));
    EXPECT_EQ(Received[0].LParam, static_cast<ui::LPARAM>(bass));
    EXPECT_EQ(card.Values(bass), (std::vector<DWORD>{1000}));

    card.Close(first);
    Received.clear();
    MIXERCONTROLDETAILS_UNSIGNED value{2000};
    MIXERCONTROLDETAILS details{sizeof details, bass, 1, 0, sizeof value, &value};
    EXPECT_EQ(card.SetControlDetails(reinterpret_cast<HMIXEROBJ>(second), &details, 0),
              MMSYSERR_NOERROR);
    Application.ProcessMessages();
    EXPECT_EQ(Received.size(), 1u) << "a write is reported to the handle still open";
    // A closed handle, and the null one a failed activation leaves, are not device 0.
    for (HMIXER gone : {first, HMIXER{}})
        EXPECT_EQ(card.SetControlDetails(reinterpret_cast<HMIXEROBJ>(gone), &details, 0),
                  MMSYSERR_INVALHANDLE);
    // Still the value written through the open handle; the two refused writes left no trace.
    EXPECT_EQ(card.Values(bass), (std::vector<DWORD>{2000}));
    // Changes from outside have no result code to return, so an unknown control raises an
    // exception.
    EXPECT_THROW(card.ChangeFromOutside(999, {1}), Exception);
}

} // namespace
