// The whole applet in a Qt window under the offscreen platform: the window shows the composed
// skin, a change made from outside moves its knob there, and changes made while it was hidden
// show once it is back.
#include <gtest/gtest.h>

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
protected:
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
};

TEST_F(QtApplet, AnOutsideChangeMovesTheKnobInTheWindow) {
    Form.Window().Show();
    ASSERT_TRUE(ProcessUntil([&] { return Exposed(); }));
    EXPECT_EQ(Form.Window().Width(), 80);
    EXPECT_EQ(Shown(40, 20), InBuffer(40, 20)) << "the indicator";
    EXPECT_EQ(Shown(Form.BassX - 2, 52), QColor(255, 255, 255)) << "the knob's highlight";

    const QColor trackAt8 = Shown(6, 52);
    Card.ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_BASS), {0});
    ASSERT_TRUE(ProcessUntil([&] { return Form.BassX == 8; }));
    EXPECT_EQ(Shown(6, 52), QColor(255, 255, 255)) << "the knob moved to the left end";
    EXPECT_NE(Shown(6, 52), trackAt8);
    EXPECT_EQ(Shown(38, 52), InBuffer(38, 52)) << "its old place shows the bar again";
    Form.Window().Close();
}

// While the face is hidden its knobs and readout are not drawn; shown again, it has every change
// made meanwhile, as a face that watched them does.
TEST_F(QtApplet, AFaceShownAgainHasTheChangesMadeWhileItWasHidden) {
    Form.Window().Show();
    ASSERT_TRUE(ProcessUntil([&] { return Exposed(); }));
    const DWORD bass = Control(MIXERCONTROL_CONTROLTYPE_BASS),
                volume = Control(MIXERCONTROL_CONTROLTYPE_VOLUME),
                mute = Control(MIXERCONTROL_CONTROLTYPE_MUTE);
    const std::vector<DWORD> bassAtStart = Card.Values(bass), volumeAtStart = Card.Values(volume);
    const std::int32_t bassX = Form.BassX, volumeX = Form.VolumeX;
    // An outside change of a knob, the wheel's step, and the mute look with its dial.
    auto change = [&] {
        Card.ChangeFromOutside(bass, {0});
        ASSERT_TRUE(ProcessUntil([&] { return Form.BassX == 8; }));
        Form.WheelVolume(3);
        Card.ChangeFromOutside(mute, {1});
        ASSERT_TRUE(ProcessUntil([&] { return Form.FMuted; }));
    };

    change();
    const QImage watched = Face();
    Card.ChangeFromOutside(bass, bassAtStart);
    Card.ChangeFromOutside(volume, volumeAtStart);
    Card.ChangeFromOutside(mute, {0});
    ASSERT_TRUE(ProcessUntil(
        [&] { return !Form.FMuted && Form.BassX == bassX && Form.VolumeX == volumeX; }));
    ASSERT_NE(Face(), watched) << "the changes show on the face";

    Form.Window().Hide();
    ASSERT_FALSE(Form.Window().Visible());
    change();
    Form.RestoreWindow();
    ASSERT_TRUE(ProcessUntil([&] { return Exposed(); }));
    EXPECT_EQ(Face(), watched);
    Form.Window().Close();
}

} // namespace
