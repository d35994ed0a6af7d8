// The contract every mixer device keeps, whatever sound system is under it: one table of calls
// run over the simulated card, the ALSA driver and the sound server driver, each on the private
// sound server where it has one, the latter also on an input and on an application's stream.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "platform/winmm/SimulatedCard.h"
#include "platform/winmm/alsa/AlsaCard.h"
#include "platform/winmm/pulse/PulseCard.h"
#include "tests/alsa/PulseServer.h"
#include "tests/support/HeadlessUi.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace winmm;

// One row of the table. Make is a function and not a ready driver because the rows are built when
// the tests are registered, before the suite has started its server or its player; SetUp calls it
// for each test.
struct TBackendCase {
    const char* Name;
    std::function<std::unique_ptr<IMixerDriver>(headless::THeadlessApplication&)> Make;
};

// Each test gets a new driver, window and open handle, while the server and its player are shared
// by the whole suite. A volume written by one test may therefore still stand in the next, so no
// test here relies on a starting value.
class MixerContract : public testing::TestWithParam<TBackendCase> {
public:
    // The index of the stream that plays throughout.
    static std::uint32_t Index() { return Player->Index(); }

protected:
    static void SetUpTestSuite() {
        // The server has to run before a source can be added to it or a player can connect.
        Pulse.Make().Start();
        Pulse->AddSource("mic", "Microphone");
        RunProgram({"pactl", "set-default-source", "mic"});
        Player = std::make_unique<TPlayer>("Tuner");
    }
    static void TearDownTestSuite() {
        // The player goes before the server it plays on.
        Player.reset();
        Pulse.Drop();
    }
    void SetUp() override {
        Driver = GetParam().Make(Application);
        // Exactly one device, so number 0 is the one opened below and number 1 is the first that
        // must be refused.
        ASSERT_EQ(Driver->WaveOutGetNumDevs(), 1u);
        // LParam carries the control's id, not the handle, so one change told to two handles is
        // kept as the same id twice.
        Window = Application.AllocateHWnd([this](ui::TMessage& message) {
            if (message.Msg == MM_MIXM_CONTROL_CHANGE)
                Notices.push_back(static_cast<DWORD>(message.LParam));
        });
        ASSERT_EQ(
            Driver->Open(&Handle, 0, reinterpret_cast<DWORD_PTR>(Window.get()), 0, CALLBACK_WINDOW),
            MMSYSERR_NOERROR);
        // The zeroed structure also asks for destination 0, the first one.
        MIXERLINEA line{};
        line.cbStruct = sizeof line;
        ASSERT_EQ(Driver->GetLineInfo(Object(), &line, MIXER_GETLINEINFOF_DESTINATION),
                  MMSYSERR_NOERROR);
        // Line has to be set before Control is called, which searches the line by its dwLineID.
        Line = line;
        Volume = Control(MIXERCONTROL_CONTROLTYPE_VOLUME);
    }
    void TearDown() override {
        // TearDown runs even when an assertion in SetUp failed, possibly before a handle was
        // opened. The handle is closed while its window still exists, and the driver goes last.
        if (Handle)
            Driver->Close(Handle);
        Window.reset();
        Driver.reset();
    }
    HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(Handle); }
    // Finds the line's one control of the given type. The type goes into the union that
    // dwControlID and dwControlType share. A failed query is only an EXPECT, since ASSERT cannot
    // leave a function that returns a value; the caller then gets the control as the driver left
    // it.
    MIXERCONTROLA Control(DWORD type) {
        MIXERCONTROLA control{};
        MIXERLINECONTROLSA query{sizeof query, Line.dwLineID, {type}, 1, sizeof control, &control};
        EXPECT_EQ(Driver->GetLineControls(Object(), &query, MIXER_GETLINECONTROLSF_ONEBYTYPE),
                  MMSYSERR_NOERROR);
        return control;
    }
    // Writes one value per channel and returns the driver's answer unchecked, so that refusals can
    // be tested too. The channel count is the number of values: {1, 2, 3} claims three channels.
    MMRESULT Set(HMIXEROBJ object, DWORD id, std::vector<DWORD> values) {
        std::vector<MIXERCONTROLDETAILS_UNSIGNED> buffer(values.size());
        for (std::size_t c = 0; c < values.size(); ++c)
            buffer[c].dwValue = values[c];
        MIXERCONTROLDETAILS details{sizeof details,
                                    id,
                                    static_cast<DWORD>(values.size()),
                                    {0},
                                    sizeof(MIXERCONTROLDETAILS_UNSIGNED),
                                    buffer.data()};
        return Driver->SetControlDetails(object, &details, MIXER_SETCONTROLDETAILSF_VALUE);
    }

    static TSuiteServer Pulse;
    static std::unique_ptr<TPlayer> Player;
    // Declared before the driver and the window, so it is destroyed after both.
    headless::THeadlessApplication Application;
    std::unique_ptr<IMixerDriver> Driver;
    std::unique_ptr<ui::IMessageWindow> Window;
    HMIXER Handle = nullptr;
    MIXERLINEA Line{};
    MIXERCONTROLA Volume{};
    std::vector<DWORD> Notices;
};

TSuiteServer MixerContract::Pulse;
std::unique_ptr<TPlayer> MixerContract::Player;

// Inputs and application streams must present themselves the same way, as a two-channel speakers
// line.
TEST_P(MixerContract, TheSpeakersAreTwoChannelsWithAVolumeOverTheWholeRange) {
    EXPECT_EQ(Line.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    EXPECT_EQ(Line.cChannels, 2u);
    EXPECT_EQ(Volume.Bounds.lMinimum, 0);
    EXPECT_EQ(Volume.Bounds.lMaximum, 65535);
    EXPECT_EQ(Control(MIXERCONTROL_CONTROLTYPE_MUTE).Bounds.lMaximum, 1);
}

TEST_P(MixerContract, RefusesWhatNoDeviceTakes) {
    // A handle value that no Open call here returned.
    const auto closed = reinterpret_cast<HMIXEROBJ>(std::uintptr_t(1));
    EXPECT_EQ(Set(closed, Volume.dwControlID, {100, 100}), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(Set(nullptr, Volume.dwControlID, {100, 100}), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(Set(Object(), 0xBEEF, {100, 100}), MIXERR_INVALCONTROL);
    // The first value is in range and the second is above 65535: one bad channel refuses the whole
    // call.
    EXPECT_EQ(Set(Object(), Volume.dwControlID, {100, 70000}), MIXERR_INVALVALUE);
    EXPECT_EQ(Set(Object(), Volume.dwControlID, {1, 2, 3}), MMSYSERR_INVALPARAM);
    MIXERLINEA line{};
    // One byte short of the structure is enough to be refused.
    line.cbStruct = sizeof line - 1;
    EXPECT_EQ(Driver->GetLineInfo(Object(), &line, MIXER_GETLINEINFOF_DESTINATION),
              MMSYSERR_INVALPARAM);
    MIXERCAPSA caps{};
    EXPECT_EQ(Driver->GetDevCaps(0, &caps, sizeof caps - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(Driver->Close(reinterpret_cast<HMIXER>(closed)), MMSYSERR_INVALHANDLE);
    HMIXER other = nullptr;
    EXPECT_EQ(Driver->Open(&other, 1, 0, 0, MIXER_OBJECTF_MIXER), MMSYSERR_BADDEVICEID);
    ASSERT_EQ(Driver->Open(&other, 0, 0, 0, MIXER_OBJECTF_MIXER), MMSYSERR_NOERROR);
    // The first close must succeed, so that the refusal of the second shows the handle ended with
    // it.
    EXPECT_EQ(Driver->Close(other), MMSYSERR_NOERROR);
    EXPECT_EQ(Driver->Close(other), MMSYSERR_INVALHANDLE);
    // Delivers whatever was posted; without this the list would be empty even if a refused call
    // had sent a notice.
    Application.ProcessMessages();
    EXPECT_TRUE(Notices.empty()) << "a refused call changes nothing";
}

TEST_P(MixerContract, EveryWriteIsNotifiedToEveryHandleAndReadsBack) {
    // The second handle reports to the same window, so a single write has to leave two notices
    // there.
    HMIXER second = nullptr;
    ASSERT_EQ(
        Driver->Open(&second, 0, reinterpret_cast<DWORD_PTR>(Window.get()), 0, CALLBACK_WINDOW),
        MMSYSERR_NOERROR);
    ASSERT_EQ(Set(Object(), Volume.dwControlID, {20000, 40000}), MMSYSERR_NOERROR);
    Application.ProcessMessages();
    // The exact comparison also rules out a notice for another control, or a repeated one.
    EXPECT_EQ(Notices, (std::vector<DWORD>{Volume.dwControlID, Volume.dwControlID}));
    MIXERCONTROLDETAILS_UNSIGNED values[2]{};
    MIXERCONTROLDETAILS details{
        sizeof details, Volume.dwControlID, 2, {0}, sizeof(MIXERCONTROLDETAILS_UNSIGNED), values};
    ASSERT_EQ(Driver->GetControlDetails(Object(), &details, MIXER_GETCONTROLDETAILSF_VALUE),
              MMSYSERR_NOERROR);
    // ALSA's dB steps round the way back by a little.
    EXPECT_NEAR(values[0].dwValue, 20000, 400);
    EXPECT_NEAR(values[1].dwValue, 40000, 400);
    // TearDown closes only Handle, so this one is closed here.
    EXPECT_EQ(Driver->Close(second), MMSYSERR_NOERROR);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, MixerContract,
    testing::Values(TBackendCase{"Simulated",
                                 [](headless::THeadlessApplication&) {
                                     return std::make_unique<TSimulatedCard>(SimProfile("full"));
                                 }},
                    TBackendCase{"Alsa",
                                 [](headless::THeadlessApplication& application) {
                                     return AlsaCard(application, "default");
                                 }},
                    TBackendCase{"SoundServer",
                                 [](headless::THeadlessApplication& application) {
                                     return PulseCard(application, TTargetKind::Output, "");
                                 }},
                    TBackendCase{"SoundServerInput",
                                 [](headless::THeadlessApplication& application) {
                                     return PulseCard(application, TTargetKind::Input, "");
                                 }},
                    TBackendCase{"SoundServerStream",
                                 [](headless::THeadlessApplication& application) {
                                     // Index reads Player, which exists only once the suite is set
                                     // up, so it must be called inside the lambda and not while
                                     // the table is built.
                                     return PulseCard(application, TTargetKind::Stream,
                                                      std::to_string(MixerContract::Index()));
                                 }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
