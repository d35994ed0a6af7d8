// The whole applet in a Qt window under the offscreen platform: the window shows the composed
// skin, a change made from outside moves its knob there, and changes made while it was hidden
// show once it is back.
#include <gtest/gtest.h>

#include <functional>

#include <QWindow>

#include "app/unMain.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/registry/RegistryStore.h"
#include "platform/winmm/SimulatedCard.h"
#include "tests/qt/QtTestApp.h"

namespace {

qtui::TQtApplication& TitledApplication() {
    qtui::TQtApplication& application = QtTestApp();
    application.SetTitle("Kestrelwave");
    return application;
}

// The applet on a simulated card, its face in a Qt window.
class QtApplet : public testing::Test {
public:
    winmm::TSimulatedCard Card{winmm::SimProfile("full")};
    winmm::TMixerDriverInstallation Installation{Card};
    reg::TMemoryRegistryStore Store;
    TfmMain Form{TitledApplication(), Store};

    qtui::TQtMainWindow& Window() { return static_cast<qtui::TQtMainWindow&>(Form.Window()); }
    bool Exposed() { return Window().Widget().windowHandle()->isExposed(); }
    QImage Face() { return Window().Widget().grab().toImage(); }
    QColor Shown(int x, int y) { return QColor(Face().pixel(x, y)); }
    QColor InBuffer(int x, int y) const {
        const gdi::TColor c = Form.imBuffer.Pixel(x, y);
        return QColor(gdi::RedOf(c), gdi::GreenOf(c), gdi::BlueOf(c));
    }
    DWORD Control(DWORD type) const {
        return Card.ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, type);
    }
    void MoveBass() {
        Card.ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_BASS), {0});
        ASSERT_TRUE(ProcessUntil([&] { return Form.BassX == 8; }));
    }
    // The wheel's step, and the notice of its write handled: the applet reads the card again.
    void TurnAndWaitForTheNotice(int notches) {
        Form.WheelVolume(notches);
        const std::size_t reads = Card.CountCalls("mixerGetControlDetails");
        ASSERT_TRUE(
            ProcessUntil([&] { return Card.CountCalls("mixerGetControlDetails") > reads; }));
    }
};

TEST_F(QtApplet, AnOutsideChangeMovesTheKnobInTheWindow) {
    Form.Window().Show();
    ASSERT_TRUE(ProcessUntil([&] { return Exposed(); }));
    EXPECT_EQ(Form.Window().Width(), 80);
    EXPECT_EQ(Shown(40, 20), InBuffer(40, 20)) << "the indicator";
    EXPECT_EQ(Shown(Form.BassX - 2, 52), QColor(255, 255, 255)) << "the knob's highlight";

    const QColor trackAt8 = Shown(6, 52);
    MoveBass();
    EXPECT_EQ(Shown(6, 52), QColor(255, 255, 255)) << "the knob moved to the left end";
    EXPECT_NE(Shown(6, 52), trackAt8);
    EXPECT_EQ(Shown(38, 52), InBuffer(38, 52)) << "its old place shows the bar again";
    Form.Window().Close();
}

// What is done to the face in one case, with the face shown and again with it hidden.
struct TWhileHidden {
    const char* Case;
    std::function<void(QtApplet& test)> Changes;
};

class QtAppletWhileHidden : public QtApplet, public testing::WithParamInterface<TWhileHidden> {};

// While the face is hidden its knobs and readout are not drawn; shown again, it has every change
// made meanwhile, as a face that watched them does, and what was drawn on it after them.
TEST_P(QtAppletWhileHidden, AFaceShownAgainIsTheOneThatWatched) {
    Form.Window().Show();
    ASSERT_TRUE(ProcessUntil([&] { return Exposed(); }));
    const DWORD bass = Control(MIXERCONTROL_CONTROLTYPE_BASS),
                volume = Control(MIXERCONTROL_CONTROLTYPE_VOLUME),
                mute = Control(MIXERCONTROL_CONTROLTYPE_MUTE);
    const std::vector<DWORD> bassAtStart = Card.Values(bass), volumeAtStart = Card.Values(volume);
    const std::int32_t bassX = Form.BassX, volumeX = Form.VolumeX, volumeY = Form.VolumeY;
    const gdi::TColor slider = Form.FSliderColor, readout = Form.FIndicatorFrgColor;

    GetParam().Changes(*this);
    const QImage watched = Face();
    Form.SetSliderColor(slider);
    Form.SetIndicatorFrgColor(readout);
    Card.ChangeFromOutside(bass, bassAtStart);
    Card.ChangeFromOutside(volume, volumeAtStart);
    Card.ChangeFromOutside(mute, {0});
    ASSERT_TRUE(ProcessUntil([&] {
        return !Form.FMuted && Form.BassX == bassX && Form.VolumeX == volumeX &&
               Form.VolumeY == volumeY;
    }));
    ASSERT_NE(Face(), watched) << "the changes show on the face";

    Form.Window().Hide();
    ASSERT_FALSE(Form.Window().Visible());
    GetParam().Changes(*this);
    Form.RestoreWindow();
    ASSERT_TRUE(ProcessUntil([&] { return Exposed(); }));
    EXPECT_EQ(Face(), watched);
    Form.Window().Close();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtAppletWhileHidden,
    testing::Values(
        // A knob from outside, the wheel's step, and the mute look with its dial.
        TWhileHidden{"KnobWheelAndMute",
                     [](QtApplet& test) {
                         test.MoveBass();
                         test.Form.WheelVolume(3);
                         test.Card.ChangeFromOutside(test.Control(MIXERCONTROL_CONTROLTYPE_MUTE),
                                                     {1});
                         ASSERT_TRUE(ProcessUntil([&] { return test.Form.FMuted; }));
                     }},
        // The options' colours, drawn on a knob and a readout that the changes moved.
        TWhileHidden{"KnobColourAfterAKnobMoved",
                     [](QtApplet& test) {
                         test.MoveBass();
                         test.Form.SetSliderColor(gdi::Rgb(200, 0, 0));
                     }},
        TWhileHidden{"ReadoutColourAfterTheLevelMoved",
                     [](QtApplet& test) {
                         test.TurnAndWaitForTheNotice(3);
                         test.Form.SetIndicatorFrgColor(gdi::Rgb(255, 255, 0));
                     }}),
    [](const testing::TestParamInfo<TWhileHidden>& info) { return info.param.Case; });

} // namespace
