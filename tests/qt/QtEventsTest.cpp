// Every event the applet handles, sent to the real Qt window and tray icon of a whole applet
// under the offscreen platform, reaches its handler: the buttons of the pointer, its moves and
// leaving, F1 and F2, the application's minimise, and the tray's clicks and menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include "app/unMain.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtTrayIcon.h"
#include "platform/registry/RegistryStore.h"
#include "platform/winmm/SimulatedCard.h"
#include "skin/SkinRects.h"
#include "tests/qt/QtTestApp.h"
#include "tests/support/SkinPictures.h"
#include "tests/support/TempFolder.h"

// Takes the help pages the desktop would open.
class THelpCatcher : public QObject {
    Q_OBJECT
public:
    // One entry for each call, in order, so that a page opened twice or by the wrong key shows in
    // the count.
    std::vector<QUrl> Opened;
public slots:
    // QDesktopServices finds this by the name "Open" through Qt's meta-object, so it has to stay a
    // slot taking a QUrl, and a new name has to be changed in setUrlHandler too.
    void Open(const QUrl& url) { Opened.push_back(url); }
};

namespace {

// One row of the table below. The test runs Act on the shown applet, lets the pending events
// through and then runs Check, so a row needs no set-up of its own.
struct TEventCase {
    // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores, as gtest demands.
    const char* Name;
    // What a person does to the window or the tray icon.
    std::function<void(QWidget& face, qtui::TQtTrayIcon& tray)> Act;
    // What the applet then shows it heard, or did not.
    std::function<void(TfmMain& form, winmm::TSimulatedCard& card, const THelpCatcher& help)> Check;
};

// Without this gtest would print a failing row as raw bytes. It finds the function because it is
// in the same namespace as the type.
void PrintTo(const TEventCase& c, std::ostream* os) {
    *os << c.Name;
}

// Qt tells the button that changed apart from those down after the event: a press has its button
// in both, a release has it no longer in held, and a move has NoButton as its button. sendEvent
// delivers at once, so the widget has handled the event on return.
void SendMouse(QWidget& face, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               QPoint at) {
    QMouseEvent event(type, at, face.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&face, &event);
}

void Click(QWidget& face, Qt::MouseButton button, QPoint at) {
    SendMouse(face, QEvent::MouseButtonPress, button, button, at);
    SendMouse(face, QEvent::MouseButtonRelease, button, Qt::NoButton, at);
}

void Key(QWidget& face, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&face, &press);
}

// Counts from the last ClearCalls, which the test makes just before Act.
std::size_t Writes(winmm::TSimulatedCard& card) {
    return card.CountCalls("mixerSetControlDetails");
}

// Places in the face's own coordinates: a press at the first falls in hrVolume, the pointer at the
// second in hrMute. If the skin's regions move, these have to move with them.
const QPoint Pad(39, 70), MuteButton(70, 62);

class QtEvents : public testing::TestWithParam<TEventCase> {};

// The card, the store and the help catcher are made before the form and outside its block, so they
// outlive it, and the form is gone before the help handler is taken back.
TEST_P(QtEvents, ReachTheirHandler) {
    qtui::TQtApplication& application = QtTestApp();
    application.SetTitle("Kestrelwave");
    application.SetShowHint(false);
    winmm::TSimulatedCard card(winmm::SimProfile("full"));
    winmm::TMixerDriverInstallation installation(card);
    reg::TMemoryRegistryStore store;
    THelpCatcher help;
    // Takes over file addresses for the whole process; without it F1 would have the desktop open a
    // real page.
    QDesktopServices::setUrlHandler("file", &help, "Open");
    {
        TfmMain form(application, store);
        TTempFolder folder;
        // The page written is the .html, while the application is told the .hlp name beside it;
        // the .hlp itself does not exist.
        WriteWholeFile(folder.File("kestrelwave.html"), "<html></html>");
        application.SetHelpFile(folder.File("kestrelwave.hlp"));
        QWidget& face = static_cast<qtui::TQtMainWindow&>(form.Window()).Widget();
        auto& tray = static_cast<qtui::TQtTrayIcon&>(*form.TrayIcon);
        form.Window().Show();
        // The tray's kind is taken once the session bus has answered.
        ASSERT_TRUE(ProcessUntil(
            [&] { return face.windowHandle()->isExposed() && tray.Icon() != nullptr; }));
        // Opening the form uses the card too. Dropping those calls lets a row state its writes as
        // exact numbers, 0 among them.
        card.ClearCalls();
        GetParam().Act(face, tray);
        // Lets through what the sent events have queued, such as the card's notices, before the
        // form is looked at.
        QCoreApplication::processEvents();
        GetParam().Check(form, card, help);
        form.Window().Close();
    }
    // The handler is registered for the process, while the catcher lives only as long as this
    // test.
    QDesktopServices::unsetUrlHandler("file");
}

INSTANTIATE_TEST_SUITE_P(
    Window, QtEvents,
    testing::Values(
        TEventCase{"LeftPressOnThePadWrites",
                   [](QWidget& face, qtui::TQtTrayIcon&) {
                       // No release follows, so the gesture is still open when Check looks at
                       // MouseIsDown.
                       SendMouse(face, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                                 Pad);
                   },
                   [](TfmMain& form, winmm::TSimulatedCard& card, const THelpCatcher&) {
                       EXPECT_TRUE(form.MouseIsDown);
                       EXPECT_EQ(form.PressedRegion, hrVolume);
                       EXPECT_EQ(Writes(card), 3u);
                   }},
        TEventCase{"LeftMoveWithTheButtonHeldDrags",
                   [](QWidget& face, qtui::TQtTrayIcon&) {
                       SendMouse(face, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                                 Pad);
                       // The held left button is what makes this move a drag. The x stays at the
                       // pad's 39, so the pointer goes only down, from 70 to 100.
                       SendMouse(face, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
                                 QPoint(39, 100));
                   },
                   [](TfmMain& form, winmm::TSimulatedCard& card, const THelpCatcher&) {
                       EXPECT_EQ(form.VolumeY, 100);
                       // Three writes for the press, as in the row above, and three more for the
                       // move.
                       EXPECT_EQ(Writes(card), 6u);
                   }},
        TEventCase{
            "LeftReleaseEndsTheGestureAndMutes",
            [](QWidget& face, qtui::TQtTrayIcon&) { Click(face, Qt::LeftButton, MuteButton); },
            [](TfmMain& form, winmm::TSimulatedCard&, const THelpCatcher&) {
                EXPECT_FALSE(form.MouseIsDown);
                EXPECT_EQ(form.ReleaseRegion, hrMute);
                EXPECT_TRUE(form.FMuted);
            }},
        TEventCase{"MoveWithTheButtonUpSetsTheHint",
                   [](QWidget& face, qtui::TQtTrayIcon&) {
                       // With no button held the move only hovers: it sets the hint and the
                       // region, and drags nothing.
                       SendMouse(face, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, MuteButton);
                   },
                   [](TfmMain& form, winmm::TSimulatedCard&, const THelpCatcher&) {
                       EXPECT_EQ(form.Window().Hint(), "Mute");
                       EXPECT_EQ(form.HoverRegion, hrMute);
                   }},
        TEventCase{"RightClickOpensTheMenuAndMakesNoGesture",
                   [](QWidget& face, qtui::TQtTrayIcon&) {
                       // Events sent by hand do not bring the context menu event that Qt makes
                       // from a real right click, so it is sent separately. The click comes first,
                       // to show that the right button neither mutes nor writes.
                       Click(face, Qt::RightButton, MuteButton);
                       QContextMenuEvent menu(QContextMenuEvent::Mouse, MuteButton,
                                              face.mapToGlobal(MuteButton));
                       QApplication::sendEvent(&face, &menu);
                   },
                   [](TfmMain& form, winmm::TSimulatedCard& card, const THelpCatcher&) {
                       EXPECT_FALSE(form.FMuted);
                       EXPECT_EQ(Writes(card), 0u);
                       // The menu is shown without blocking, so it is still open here and is found
                       // as the active popup.
                       auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                       ASSERT_NE(menu, nullptr);
                       EXPECT_EQ(menu->actions().front()->text(), "Minimize");
                       // An open popup would take the input of the tests that follow.
                       menu->close();
                   }},
        TEventCase{
            "OtherButtonsDoNothingOnTheFace",
            [](QWidget& face, qtui::TQtTrayIcon&) {
                for (Qt::MouseButton button : {Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
                    Click(face, button, MuteButton);
            },
            [](TfmMain& form, winmm::TSimulatedCard& card, const THelpCatcher&) {
                EXPECT_FALSE(form.FMuted);
                EXPECT_EQ(Writes(card), 0u);
                // A press that was taken would have left hrMute here, the region under the
                // pointer.
                EXPECT_EQ(form.PressedRegion, hrDrag) << "no press was taken";
            }},
        TEventCase{"LeavingShowsTheProductName",
                   [](QWidget& face, qtui::TQtTrayIcon&) {
                       // The pointer is first brought over the mute button and the events are run,
                       // so that leaving has a region to leave and a readout to replace.
                       SendMouse(face, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, MuteButton);
                       QCoreApplication::processEvents();
                       QEvent leave(QEvent::Leave);
                       QApplication::sendEvent(&face, &leave);
                   },
                   [](TfmMain& form, winmm::TSimulatedCard&, const THelpCatcher&) {
                       // Only the readout's rectangle of the buffer is compared, with a picture of
                       // the name, so the rest of the face cannot fail this row.
                       EXPECT_EQ(Part(form.imBuffer, SkinRects[rcIndicator]),
                                 IndicatorShowing(form, "Kestrelwave"));
                   }},
        TEventCase{"TheWheelTurnsTheVolumeByWholeNotches",
                   [](QWidget& face, qtui::TQtTrayIcon&) {
                       // Two half notches of a fine wheel make one.
                       for (int eighths : {60, 60}) {
                           // Qt counts a wheel in eighths of a degree, 120 to a usual notch. Each
                           // event brings 60, too little alone, so the first half has to be kept
                           // until the second makes it 120. The pixel distance is left empty, so
                           // the angle alone counts.
                           QWheelEvent wheel(Pad, face.mapToGlobal(Pad), QPoint(),
                                             QPoint(0, eighths), Qt::NoButton, Qt::NoModifier,
                                             Qt::NoScrollPhase, false);
                           QApplication::sendEvent(&face, &wheel);
                       }
                   },
                   [](TfmMain& form, winmm::TSimulatedCard& card, const THelpCatcher&) {
                       // The first half notch must not write: one write for the two events shows
                       // that they were added up.
                       EXPECT_EQ(Writes(card), 1u);
                       // One step of 3276 takes the level from 45000 to 48276; a step for each
                       // half would end at 51552.
                       EXPECT_EQ(form.Mixer->GetControlValue(mcMasterVolume, 0), 45000 + 3276);
                   }},
        TEventCase{"TheTraysMiddleClickMutes",
                   [](QWidget&, qtui::TQtTrayIcon& tray) {
                       // The icon's own Qt signal is emitted in place of a click, which needs no
                       // desktop with a tray.
                       emit tray.Icon()->activated(QSystemTrayIcon::MiddleClick);
                   },
                   [](TfmMain& form, winmm::TSimulatedCard&, const THelpCatcher&) {
                       EXPECT_TRUE(form.FMuted);
                   }},
        TEventCase{"F1OpensTheHelpContentsAndF2Nothing",
                   [](QWidget& face, qtui::TQtTrayIcon&) {
                       // F2 goes first and F1 second, so a page opened by F2 would make the count
                       // below 2.
                       Key(face, Qt::Key_F2);
                       Key(face, Qt::Key_F1);
                   },
                   [](TfmMain&, winmm::TSimulatedCard&, const THelpCatcher& help) {
                       // Stops this check if nothing was opened, as the next line reads the first
                       // entry.
                       ASSERT_EQ(help.Opened.size(), 1u);
                       EXPECT_EQ(help.Opened[0].fragment(), "contents");
                   }},
        TEventCase{
            "TheApplicationsMinimiseHidesTheWindow",
            [](QWidget& face, qtui::TQtTrayIcon&) { face.setWindowState(Qt::WindowMinimized); },
            [](TfmMain& form, winmm::TSimulatedCard&, const THelpCatcher&) {
                // The entry's caption turns to "Restore" when the form has taken the minimise as
                // its own hiding, which a minimised Qt window alone would not show.
                EXPECT_EQ(form.miMinimize.Caption, "Restore");
            }},
        TEventCase{"TheTraysClickStartsTheDecision",
                   [](QWidget&, qtui::TQtTrayIcon& tray) {
                       emit tray.Icon()->activated(QSystemTrayIcon::Trigger);
                   },
                   [](TfmMain& form, winmm::TSimulatedCard&, const THelpCatcher&) {
                       // A first click is not yet known to be single, so the timer has to be
                       // running and no second click noted.
                       EXPECT_TRUE(form.tmDoubleClick->Enabled());
                       EXPECT_FALSE(form.TraySecondClick);
                   }},
        TEventCase{"TheTraysDoubleClickIsASecondClick",
                   [](QWidget&, qtui::TQtTrayIcon& tray) {
                       // A double click is sent as a Trigger and then a DoubleClick, so the second
                       // signal finds the timer already started by the first.
                       emit tray.Icon()->activated(QSystemTrayIcon::Trigger);
                       emit tray.Icon()->activated(QSystemTrayIcon::DoubleClick);
                   },
                   [](TfmMain& form, winmm::TSimulatedCard&, const THelpCatcher&) {
                       EXPECT_TRUE(form.TraySecondClick);
                   }},
        TEventCase{"TheTraysMenuIsTheWindowsMenu",
                   [](QWidget&, qtui::TQtTrayIcon& tray) {
                       ASSERT_NE(tray.Icon()->contextMenu(), nullptr);
                       // Qt emits this just before a menu opens. Emitting it alone gives the form
                       // its chance to prepare the entries with no popup left to close.
                       emit tray.Icon()->contextMenu()->aboutToShow();
                   },
                   [](TfmMain& form, winmm::TSimulatedCard&, const THelpCatcher&) {
                       auto& tray = static_cast<qtui::TQtTrayIcon&>(*form.TrayIcon);
                       const QList<QAction*> actions = tray.Icon()->contextMenu()->actions();
                       // back() on an empty list is undefined, so an empty menu has to end the
                       // check here.
                       ASSERT_FALSE(actions.empty());
                       EXPECT_EQ(actions.back()->text(), "Exit");
                   }}),
    [](const testing::TestParamInfo<TEventCase>& info) { return std::string(info.param.Name); });

} // namespace

#include "QtEventsTest.moc"
