// The whole applet in a Qt window under the offscreen platform: the window shows the composed
// skin, and a change made from outside moves its knob there.
#include <gtest/gtest.h>

#include <QWindow>

#include "app/unMain.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/registry/RegistryStore.h"
#include "platform/winmm/SimulatedCard.h"
#include "tests/qt/QtTestApp.h"

namespace {

// Renders the widget into an image and reads it there, so it tests what the window paints and not
// the applet's buffer. The cast holds because the form was made with the Qt application.
QColor Shown(TfmMain& form, int x, int y) {
    auto& window = static_cast<qtui::TQtMainWindow&>(form.Window());
    return QColor(window.Widget().grab().toImage().pixel(x, y));
}

// Turns the buffer's colour into a QColor so that it can be compared with the window's pixel.
QColor InBuffer(const TfmMain& form, int x, int y) {
    const gdi::TColor c = form.imBuffer.Pixel(x, y);
    return QColor(gdi::RedOf(c), gdi::GreenOf(c), gdi::BlueOf(c));
}

TEST(QtApplet, AnOutsideChangeMovesTheKnobInTheWindow) {
    qtui::TQtApplication& application = QtTestApp();
    application.SetTitle("Kestrelwave");
    winmm::TSimulatedCard card(winmm::SimProfile("full"));
    winmm::TMixerDriverInstallation installation(card);
    reg::TMemoryRegistryStore store;
    TfmMain form(application, store);
    form.Window().Show();
    ASSERT_TRUE(ProcessUntil([&] {
        return static_cast<qtui::TQtMainWindow&>(form.Window())
            .Widget()
            .windowHandle()
            ->isExposed();
    }));
    EXPECT_EQ(form.Window().Width(), 80);
    EXPECT_EQ(Shown(form, 40, 20), InBuffer(form, 40, 20)) << "the indicator";
    // The highlight lies two pixels left of BassX. With the knob at 8 it is therefore expected at
    // 6, the spot sampled before the move.
    EXPECT_EQ(Shown(form, form.BassX - 2, 52), QColor(255, 255, 255)) << "the knob's highlight";

    const QColor trackAt8 = Shown(form, 6, 52);
    card.ChangeFromOutside(
        card.ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_BASS), {0});
    // The change reaches the form through the event loop, so BassX must be waited for.
    ASSERT_TRUE(ProcessUntil([&] { return form.BassX == 8; }));
    EXPECT_EQ(Shown(form, 6, 52), QColor(255, 255, 255)) << "the knob moved to the left end";
    // Rules out that the spot was white before the knob came.
    EXPECT_NE(Shown(form, 6, 52), trackAt8);
    EXPECT_EQ(Shown(form, 38, 52), InBuffer(form, 38, 52)) << "its old place shows the bar again";
    form.Window().Close();
}

} // namespace
