// The Qt desktop under Qt's offscreen platform: the frameless shaped window painted through the
// paint handler, the close query, posted messages, timers, menus and the tray icon's picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qt/QtApplication.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtMenu.h"
#include "platform/qt/QtModal.h"
#include "platform/qt/QtScreenCopy.h"
#include "platform/qt/QtTrayIcon.h"
#include "platform/ui/ShellTarget.h"
#include "tests/qt/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace {

// Exercises the desktop layer on live Qt widgets: each test sets handlers, sends events or runs
// the event loop, and then checks what the widget, menu, tray icon or application reports. Work
// that finishes later, such as posted messages, hints and menu handlers, is awaited with
// ProcessUntil. Checks made before that wait show that nothing ran too early. The fixture's tests
// reach the application through this function, so a handler left on it could run after the locals
// it refers to are gone. The ScreenCopy tests only compute on rows and rectangles and do without
// the fixture.
qtui::TQtApplication& App() {
    return QtTestApp();
}

class QtLayer : public testing::Test {
protected:
    // Qt needs its application object before the first QWidget. Some tests build a QMenu or a tray
    // icon without calling App() themselves, so it is called here for them.
    void SetUp() override { App(); }
};

TEST_F(QtLayer, TheMainWindowIsFramelessAndPaintsTheBackBufferThroughItsHandler) {
    qtui::TQtMainWindow window(App());
    gdi::TBitmap24 buffer(80, 134);
    // The whole buffer is green, then a 40 x 10 strip at the top left turns red. Pixel (5,5) lies
    // in the strip and (60,100) outside it, so a wrong offset or swapped red and green would show.
    buffer.Fill({0, 0, 80, 134}, gdi::Rgb(10, 200, 30));
    buffer.Fill({0, 0, 40, 10}, gdi::Rgb(250, 0, 0));
    int paints = 0;
    window.OnPaint = [&](ui::ICanvas& canvas) {
        ++paints;
        canvas.CopyRect(canvas.ClipRect(), buffer);
    };
    window.SetBounds(30, 40, 80, 134);
    EXPECT_TRUE(window.Widget().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.Width(), 80);
    EXPECT_EQ(window.Left(), 30);
    window.Show();
    // Showing is asynchronous. The count is taken only after the window is exposed, so that the
    // paints of the first showing are not mistaken for that of Repaint.
    ASSERT_TRUE(ProcessUntil([&] { return window.Widget().windowHandle()->isExposed(); }));
    const int before = paints;
    window.Repaint();
    EXPECT_EQ(paints, before + 1) << "a repaint paints before it returns";
    // Grabbing renders the widget once more and so may call the handler again, which is why the
    // paint count is checked before this.
    const QImage shown = window.Widget().grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(250, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(60, 100)), QColor(10, 200, 30));
}

// Rows of a bitmap of every width up to nine, at one and at twice the size: each pixel goes out
// as blue, green, red and a zero byte, the X server's order with the least significant byte
// first, and nothing is written past the row.
TEST(ScreenCopy, ARowGoesOutAsPixelsOfDepth24AtEachScale) {
    // Width 0 is a case too: no pixel is written, and the guard word is then the very first one.
    for (int width = 0; width <= 9; ++width)
        for (int scale = 1; scale <= 2; ++scale) {
            gdi::TBitmap24 bitmap(width, 1);
            // Up to x = 8 red runs from 0x10 to 0x48, green from 0x80 to 0x98 and blue from 0xf0
            // down to 0xc8. The ranges never meet, so two swapped channels cannot pass, and
            // neighbouring pixels differ.
            for (int x = 0; x < width; ++x)
                bitmap.SetPixel(x, 0, gdi::Rgb(0x10 + 7 * x, 0x80 + 3 * x, 0xf0 - 5 * x));
            // One word more than the row needs. It keeps its pattern only if ScaleRow stops at
            // width * scale pixels.
            std::vector<std::uint32_t> pixels(std::size_t(width * scale) + 1, 0xdeadbeef);
            qtui::ScaleRow(bitmap.ScanLine(0), width, scale, pixels.data());
            for (int x = 0; x < width * scale; ++x) {
                // Each source pixel is repeated scale times: at scale 2 the output pixels 0 and 1
                // both come from source pixel 0, and 2 and 3 from pixel 1.
                const gdi::TColor c = bitmap.Pixel(x / scale, 0);
                std::uint8_t bytes[4];
                // Copying the bytes out shows them as they lie in memory, so the check is of the
                // byte order itself and not of the integer's value.
                std::memcpy(bytes, &pixels[std::size_t(x)], sizeof bytes);
                EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}),
                          (std::vector<int>{gdi::BlueOf(c), gdi::GreenOf(c), gdi::RedOf(c), 0}))
                    << "width " << width << ", scale " << scale << ", pixel " << x;
            }
            EXPECT_EQ(pixels.back(), 0xdeadbeefu) << "width " << width << ", scale " << scale;
        }
}

// The parts put for a paint's rectangles: a knob moved a pixel goes as one box, a knob and the
// readout far from it stay apart, and a box grown by one merge takes in what it now overlaps.
TEST(ScreenCopy, OverlappingRectanglesArePutAsOneBoxWhereItIsNoLarger) {
    // Two boxes merge only if they overlap and their common box has no more area than both
    // together. The knob's is 8 x 7 = 56 against 49 + 49, so it merges; the cross would need 30 x
    // 30 = 900 against 60 + 60. The touching pair would come out even at 50, but without an
    // overlap it stays apart.
    const struct {
        const char* Case;
        std::vector<QRect> Rects, Parts;
    } cases[] = {
        {"a knob moved right by one", {{10, 10, 7, 7}, {11, 10, 7, 7}}, {{10, 10, 8, 7}}},
        {"a knob and the readout",
         {{10, 10, 7, 7}, {6, 100, 68, 11}},
         {{10, 10, 7, 7}, {6, 100, 68, 11}}},
        {"empty ones left out", {{}, {10, 10, 7, 7}, {}}, {{10, 10, 7, 7}}},
        {"one inside another", {{0, 0, 20, 20}, {5, 5, 3, 3}}, {{0, 0, 20, 20}}},
        {"a thin cross, whose box is larger",
         {{0, 10, 30, 2}, {14, 0, 2, 30}},
         {{0, 10, 30, 2}, {14, 0, 2, 30}}},
        {"touching but not overlapping",
         {{0, 0, 5, 5}, {5, 0, 5, 5}},
         {{0, 0, 5, 5}, {5, 0, 5, 5}}},
        {"a third joining the first two",
         {{0, 0, 6, 6}, {10, 0, 6, 6}, {3, 0, 10, 6}},
         {{0, 0, 16, 6}}},
    };
    for (const auto& c : cases) {
        const auto parts = qtui::PutParts(c.Rects);
        // The comparison is of vectors, so the order of the parts counts as well as their extent.
        EXPECT_EQ(std::vector<QRect>(parts.begin(), parts.end()), c.Parts) << c.Case;
    }
}

TEST_F(QtLayer, TheShapeBecomesTheMaskAndAStyleSwitchStartsWithout) {
    qtui::TQtMainWindow window(App());
    window.SetBounds(0, 0, 80, 134);
    // A rectangle for the upper part joined with a circle about 81 across, centred near (40,94).
    // The point (40,133) is just inside its lower edge, while (1,130) lies in the corner the
    // circle leaves free.
    gdi::TRegion shape = gdi::TRegion::Rectangle({0, 0, 80, 94});
    shape.Union(gdi::TRegion::Ellipse({0, 54, 81, 135}));
    window.SetShape(shape);
    EXPECT_EQ(window.Widget().mask(), qtui::ToQRegion(shape));
    EXPECT_TRUE(window.Widget().mask().contains(QPoint(40, 133)));
    EXPECT_FALSE(window.Widget().mask().contains(QPoint(1, 130)));

    window.Show();
    // Qt hides a widget when its window flags change, so the switch has to show the window again
    // if it was visible.
    window.SetStayOnTop(true);
    EXPECT_TRUE(window.StayOnTop());
    EXPECT_TRUE(window.Visible()) << "a shown window is shown again after the switch";
    // Both the widget's mask and the window's stored shape are dropped by the switch, so a caller
    // who wants the shape back has to set it again afterwards.
    EXPECT_TRUE(window.Widget().mask().isEmpty());
    EXPECT_TRUE(window.Shape().IsEmpty());
    window.SetStayOnTop(false);
    EXPECT_FALSE(window.StayOnTop());
}

TEST_F(QtLayer, CloseAsksTheCloseQueryAndEndsOnlyWhenAllowed) {
    qtui::TQtMainWindow window(App());
    bool allow = false;
    int asked = 0;
    // The handler answers through the reference. It reads allow at each call, so the same handler
    // refuses first and agrees later.
    window.OnCloseQuery = [&](bool& canClose) {
        ++asked;
        canClose = allow;
    };
    window.Show();
    window.Close();
    // A refused close leaves the window shown and not marked as closed, so Close can be tried
    // again.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(window.Closed());
    EXPECT_TRUE(window.Visible());
    allow = true;
    window.Close();
    EXPECT_TRUE(window.Closed());
    EXPECT_FALSE(window.Visible());
}

TEST_F(QtLayer, PointerEventsReachTheHandlersAndTheHintBecomesTheApplicationsAndATooltip) {
    qtui::TQtMainWindow window(App());
    window.SetBounds(0, 0, 80, 134);
    window.Show();
    ASSERT_TRUE(ProcessUntil([&] { return window.Widget().windowHandle()->isExposed(); }));
    std::vector<std::string> seen;
    window.OnMouseDown = [&](ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
        seen.push_back("down " + std::to_string(int(button)) + " " + std::to_string(shift) + " " +
                       std::to_string(x) + "," + std::to_string(y));
    };
    window.OnMouseMove = [&](ui::TShiftState shift, int x, int y) {
        seen.push_back("move " + std::to_string(shift) + " " + std::to_string(x) + "," +
                       std::to_string(y));
        // The hint is set from inside the move handler, as a control under the pointer would do
        // it; the application takes it over only later.
        window.SetHint("Volume/Bal");
    };
    int hints = 0;
    App().OnHint = [&] {
        ++hints;
    };
    // The press carries Shift and the held left button, which reach the handler together as the
    // set 9. The move below carries neither and arrives as 0.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(39, 94), QPointF(39, 94), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&window.Widget(), &press);
    EXPECT_TRUE(window.IsLeftButtonDown());
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 90), QPointF(40, 90), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window.Widget(), &move);
    EXPECT_FALSE(window.IsLeftButtonDown()) << "the button state of the event itself";
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0 9 39,94", "move 0 40,90"}));
    // Sending an event directly does not run the queue, so the application must still have its
    // old, empty hint here.
    EXPECT_EQ(App().Hint(), "") << "taken up once the queue has run empty";
    EXPECT_TRUE(ProcessUntil([&] { return App().Hint() == "Volume/Bal"; }));
    EXPECT_EQ(hints, 1);

    App().SetShowHint(true);
    // Qt sends this event itself when the pointer rests on a widget. Sending it by hand spares the
    // test that wait.
    QHelpEvent help(QEvent::ToolTip, QPoint(40, 90), window.Widget().mapToGlobal(QPoint(40, 90)));
    QCoreApplication::sendEvent(&window.Widget(), &help);
    EXPECT_EQ(QToolTip::text(), "Volume/Bal");
    window.RestartTooltip();
    // With hints switched off the same event must bring up no tooltip. The check is polled because
    // Qt may take a moment to hide one that is showing.
    App().SetShowHint(false);
    QCoreApplication::sendEvent(&window.Widget(), &help);
    EXPECT_TRUE(ProcessUntil([] { return !QToolTip::isVisible(); }));
    // The handler refers to the local counter, so it must be taken off the application before this
    // test returns.
    App().OnHint = nullptr;
}

TEST_F(QtLayer, PostedMessagesArriveThroughTheLoopAndDieWithTheirWindow) {
    std::vector<ui::TMessage> received;
    auto window = App().AllocateHWnd([&](ui::TMessage& m) { received.push_back(m); });
    // Post only queues the message: the handler has seen nothing until the event loop runs.
    window->Post(0x3D1, 7, 42);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(ProcessUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0].Msg, 0x3D1u);
    EXPECT_EQ(received[0].LParam, 42);
    // Send calls the handler before it returns, so the second message is there without a turn of
    // the loop. The handler sets no result, and 0 comes back.
    EXPECT_EQ(window->Send(5, 0, 0), 0);
    EXPECT_EQ(received.size(), 2u);

    window->Post(0x3D1, 7, 43);
    // The window goes while its message is still queued. The loop must then drop the message, not
    // call the handler of a destroyed window.
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(QtLayer, PostedMessagesKeepTheirOrderAndOneFromAnotherThreadWakesTheWaitingLoop) {
    std::vector<ui::LPARAM> received;
    // Declared before it is assigned because the handler captures it by reference and posts
    // through it.
    std::unique_ptr<ui::IMessageWindow> window;
    window = App().AllocateHWnd([&](ui::TMessage& m) {
        received.push_back(m.LParam);
        // Posted while the queue is delivered: after those posted before it.
        if (m.LParam == 1)
            window->Post(0x3D1, 0, 4);
    });
    for (ui::LPARAM n = 1; n <= 3; ++n)
        window->Post(0x3D1, 0, n);
    // While 1 is delivered, 2 and 3 are already waiting, so the 4 posted from the handler goes
    // behind them.
    EXPECT_TRUE(ProcessUntil([&] { return received.size() == 4; }));
    EXPECT_EQ(received, (std::vector<ui::LPARAM>{1, 2, 3, 4}));

    // The loop waits for events, and a message from another thread is one.
    bool gaveUp = false;
    QTimer::singleShot(5000, [&] { gaveUp = true; });
    std::thread poster([&] {
        // The pause gives the main thread time to be asleep in its wait, so that the post has to
        // wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        window->Post(0x3D1, 0, 5);
    });
    // Each pass sleeps until some event comes. The second condition ends the loop if the message
    // never does, turning a hang into a failed check.
    while (received.size() < 5 && !gaveUp)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Joined before the window and the other locals go, since the thread uses them and a
    // std::thread must not be destroyed while joinable.
    poster.join();
    EXPECT_FALSE(gaveUp) << "the message from another thread did not wake the loop";
    EXPECT_EQ(received.back(), 5);
}

TEST_F(QtLayer, ATimerFiresWhileEnabledWithAnInterval) {
    auto timer = App().CreateTimer();
    int fired = 0;
    timer->OnTimer = [&] {
        ++fired;
    };
    // A plain QTimer with interval 0 fires on each pass of the loop; here 0 means that the timer
    // stays silent even though it is enabled.
    timer->SetInterval(0);
    timer->SetEnabled(true);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(fired, 0) << "an interval of 0 never fires";
    // The timer is still enabled, so a new interval alone has to start it. Waiting for two shots
    // shows that it repeats.
    timer->SetInterval(20);
    EXPECT_TRUE(ProcessUntil([&] { return fired >= 2; }));
    timer->SetEnabled(false);
    // Taken after the timer is disabled, as more than two shots may have come by then.
    const int seen = fired;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 60);
    EXPECT_EQ(fired, seen);
}

TEST_F(QtLayer, MenusShowTheItemsStateAndRunTheChosenHandler) {
    int exits = 0;
    ui::TMenuItem restore{"miMinimize", "Restore", true, {}};
    // A caption of a single dash makes the entry a separator.
    ui::TMenuItem line{"N1", "-", true, {}};
    ui::TMenuItem mute{"miMute", "Mute", false, [] {
                           FAIL() << "disabled";
                       }};
    ui::TMenuItem exit{"miExit", "Exit", true, [&] {
                           ++exits;
                       }};
    ui::TPopupMenu popup{{&restore, &line, &mute, &exit}};
    QMenu menu;
    qtui::FillMenu(menu, popup);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "Restore");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_FALSE(actions[2]->isEnabled());
    actions[3]->trigger();
    EXPECT_EQ(exits, 0) << "the handler runs once the menu has closed";
    EXPECT_TRUE(ProcessUntil([&] { return exits == 1; }));

    restore.Caption = "Minimize";
    // Filling the same menu again replaces its entries: the new caption shows and the count stays
    // at 4 instead of growing to 8. The actions are read from the menu anew, not from the earlier
    // list.
    qtui::FillMenu(menu, popup);
    EXPECT_EQ(menu.actions()[0]->text(), "Minimize");
    EXPECT_EQ(menu.actions().size(), 4);
}

TEST_F(QtLayer, TrayPicturesAreTransparentWhereTheMaskIsWhite) {
    gdi::TBitmap24 image(2, 1), mask(2, 1);
    image.Fill(gdi::Rgb(200, 10, 10));
    // Only the second mask pixel is white, so the first keeps its colour at full alpha and the
    // second gets alpha 0.
    mask.SetPixel(1, 0, gdi::Rgb(255, 255, 255));
    const QImage picture = qtui::MaskedImage(image, mask);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 255);
    EXPECT_EQ(qRed(picture.pixel(0, 0)), 200);
    EXPECT_EQ(qAlpha(picture.pixel(1, 0)), 0);

    qtui::TQtTrayIcon tray;
    // Picture and hint are set before the icon need exist, so the tray has to keep them and hand
    // them on once it creates one.
    tray.SetIcon(image, mask);
    tray.SetHint("Kestrelwave");
    // The kind is taken once the bus has answered.
    ASSERT_TRUE(ProcessUntil([&] { return tray.Icon() != nullptr; }));
    EXPECT_FALSE(tray.Icon()->icon().isNull());
    EXPECT_EQ(tray.Icon()->toolTip(), "Kestrelwave");
}

TEST_F(QtLayer, TheApplicationKnowsTheScreenAndTheTitle) {
    App().SetTitle("Kestrelwave");
    EXPECT_EQ(QCoreApplication::applicationName(), "Kestrelwave");
    EXPECT_GT(App().ScreenWidth(), 0);
    gdi::TRect area;
    EXPECT_TRUE(App().GetWorkArea(area));
    EXPECT_LE(area.Right, App().ScreenWidth());
    // This ties the test to the name of its executable, which has to contain qt_tests.
    EXPECT_NE(App().ExeName().find("qt_tests"), std::string::npos);
}

TEST_F(QtLayer, AnErrorRaisedAgainWhileItsBoxShowsAddsNoBox) {
    std::vector<int> boxes;
    // Inside the first box's loop the same error comes twice more, then another one.
    QTimer::singleShot(50, [&] {
        for (const char* text : {"Multimedia System Error 6", "Multimedia System Error 6"})
            App().HandleException(std::runtime_error(text));
        const QWidgetList windows = QApplication::topLevelWidgets();
        boxes.push_back(
            static_cast<int>(std::count_if(windows.begin(), windows.end(), [](QWidget* w) {
                // The list of top-level widgets also holds hidden ones, so only visible message
                // boxes are counted.
                return qobject_cast<QMessageBox*>(w) && w->isVisible();
            })));
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                box->reject();
    });
    // This call stays in the box's own event loop until the box is closed. The timer therefore has
    // to be started first, and its callback must reject the box or the test would never go on.
    App().HandleException(std::runtime_error("Multimedia System Error 6"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], 1) << "one box, not a pile";
}

TEST_F(QtLayer, LongStoredTextsAreCutToTheScreenAndKeptWhole) {
    // A caption of 1,048,576 characters, far wider than any screen if it were laid out whole.
    ui::TMenuItem item{"miMixer", std::string(1 << 20, 'm'), true, {}};
    ui::TPopupMenu popup;
    popup.Items = {&item};
    QMenu menu;
    qtui::FillMenu(menu, popup);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LT(menu.sizeHint().width(), screen.width());
    EXPECT_EQ(item.Caption.size(), 1u << 20) << "what is stored stays whole";

    QMessageBox box(QMessageBox::Critical, "Kestrelwave",
                    qtui::ShownMessage("Cannot start " + std::string(100000, 'c')),
                    QMessageBox::Ok);
    // The box gets its final size only when it is shown and its events have run, so it is measured
    // after that.
    box.show();
    QCoreApplication::processEvents();
    EXPECT_LT(box.height(), screen.height());
    EXPECT_LT(box.width(), screen.width());
    EXPECT_TRUE(box.text().startsWith("Cannot start ccc"));
}

TEST_F(QtLayer, AProgramWhosePathIsNotUtf8IsStarted) {
    TTempFolder folder;
    // The byte 0xff never occurs in valid UTF-8. A path converted to Unicode text and back would
    // come out changed, and the file would not be found.
    const std::string program = folder.File("mixer-\xff");
    // The script creates its mark beside itself, in the folder taken from $0, so the mark appears
    // only if this very file was run.
    WriteWholeFile(program, "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    ::chmod(program.c_str(), 0755);
    EXPECT_EQ(App().ShellOpen(program), ui::ShellSucceeded);
    // The program runs in a process of its own and may finish after ShellOpen has returned, so the
    // mark is polled for.
    EXPECT_TRUE(ProcessUntil([&] { return ::access(folder.File("started").c_str(), F_OK) == 0; }));
}

} // namespace
