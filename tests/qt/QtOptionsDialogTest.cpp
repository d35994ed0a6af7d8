// The options dialog's Qt view under the offscreen platform: every named control exists with
// its caption, and the controls are bound both ways to the dialog's plain controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <cstdlib>

#include "app/unMain.h"
#include "options/qt/QtOptionsDialog.h"
#include "options/unOptions.h"
#include "platform/registry/RegistryStore.h"
#include "platform/winmm/SimulatedCard.h"
#include "tests/qt/QtTestApp.h"

namespace {

// Builds the options dialog over a main form with an in-memory registry and a simulated sound
// card, and compares its Qt widgets with the plain controls behind them. Each test first makes a
// TfmOptions from the form and then a TQtOptionsDialog from that, so the view goes before the
// controls it is bound to. Widgets are reached by object name through Find. A change is made on
// one side, by a setter or by a click, and read back on the other; no modal loop is run.
class QtOptions : public testing::Test {
protected:
    QtOptions() : Card(winmm::SimProfile("full")), Installation(Card), Form(QtTestApp(), Store) {}
    // Searches all descendants, and the class counts as well as the name: a checkbox asked for as
    // a QLineEdit is not found. A miss fails the test under the widget's name but does not stop
    // it, so a caller that uses the result gets a null pointer.
    template <class T>
    T* Find(QWidget& dialog, const char* name) {
        T* widget = dialog.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Members are built in this order and destroyed in reverse. The store and the installed driver
    // are therefore in place for the whole life of the form, which comes last; moving Form up
    // would break that.
    reg::TMemoryRegistryStore Store;
    winmm::TSimulatedCard Card;
    winmm::TMixerDriverInstallation Installation;
    TfmMain Form;
};

TEST_F(QtOptions, EveryNamedControlIsThereWithItsCaption) {
    TfmOptions options(Form);
    qtui::TQtOptionsDialog dialog(options);
    EXPECT_EQ(dialog.windowTitle(), "Options");
    EXPECT_EQ(dialog.size(), QSize(448, 329));
    auto* pages = Find<QTabWidget>(dialog, "pcOptions");
    // Stops here when the tab widget is missing, since the next lines dereference it.
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(0), "Colors and icons");
    EXPECT_EQ(pages->tabText(1), "Options");
    EXPECT_EQ(pages->tabText(2), "Presets names");
    struct TCaption {
        const char* Name;
        const char* Caption;
    };
    // The first entry names TCaption so that the element type of the list can be deduced; the bare
    // braces after it then convert to that type.
    for (const TCaption c : {TCaption{"btBackground", "Background"},
                             {"btHigh", "High volume"},
                             {"btMid", "Mid volume"},
                             {"btLow", "Low volume"},
                             {"btSliders", "Sliders"},
                             {"btIndicatorBkg", "Indicator Bkg"},
                             {"btIndicator", "Indicator"},
                             {"btPresets", "Buttons"},
                             {"Button1", "Random"},
                             {"btLoadScheme", "Load"},
                             {"btSaveScheme", "Save"},
                             {"btDefaultColors", "Defaults"},
                             {"btDefaultIcons", "Defaults"},
                             {"btDefaultsOptions", "Defaults"},
                             {"sbLaunchBrowse", "..."},
                             {"btOK", "OK"},
                             {"btCancel", "Cancel"},
                             {"btApply", "Apply"},
                             {"btHelp", "&Help"}})
        if (auto* button = Find<QPushButton>(dialog, c.Name)) {
            // text() keeps the mnemonic mark, so the help button compares as "&Help" with the
            // ampersand in it.
            EXPECT_EQ(button->text(), c.Caption) << c.Name;
        }
    for (const TCaption c : {TCaption{"cbAlwaysontop", "Always on top"},
                             {"cbShowtooltips", "Show tooltips"},
                             {"cbMinimizeintray", "Minimize in tray"},
                             {"cbHideIfNotInUse", "Autominimize if lost focus"},
                             {"cbNormalizeVolume", "Volume"},
                             {"cbNormalizeBalance", "Balance"},
                             {"cbNormalizeBass", "Bass"},
                             {"cbNormalizeTreble", "Treble"},
                             {"cbReverse", "Reverse"}})
        if (auto* box = Find<QCheckBox>(dialog, c.Name)) {
            EXPECT_EQ(box->text(), c.Caption) << c.Name;
        }
    // The blank at the end belongs to the caption, as do the blanks on both sides of the group
    // title below.
    EXPECT_EQ(Find<QRadioButton>(dialog, "rbLaunch")->text(), "Launch the application: ");
    EXPECT_EQ(Find<QGroupBox>(dialog, "gbColors")->title(), " Color scheme ");
    // Asked for as plain QWidget, these may be of any widget class; only their presence is
    // checked.
    for (const char* name : {"pnBkg", "pnHigh", "pnMid", "pnLow", "pnSlider", "pnIndicatorBkg",
                             "pnIndicatorFrg", "pnPresets", "pnCaption"})
        Find<QWidget>(dialog, name);
    for (const char* name :
         {"edSchemeName", "edLaunchPath", "edLaunchName", "edPresetName1", "edPresetName4"})
        Find<QLineEdit>(dialog, name);
    EXPECT_EQ(Find<QLineEdit>(dialog, "edPresetName2")->maxLength(), 13);
}

TEST_F(QtOptions, F1FindsTheHelpTopicOfTheFocusedControl) {
    TfmOptions options(Form);
    qtui::TQtOptionsDialog dialog(options);
    struct TTopic {
        const char* Name;
        int Topic;
    };
    // The topic goes with the area of the dialog and not with the single control: btBackground and
    // Button1 both give hcColors, rbMute and edLaunchName both give hcDoubleClick.
    for (const TTopic t : {TTopic{"btBackground", hcColors},
                           {"Button1", hcColors},
                           {"btLoadScheme", hcSchemes},
                           {"edSchemeName", hcSchemes},
                           {"dgOriginal", hcTrayIcons},
                           {"cbAlwaysontop", hcWindowOptions},
                           {"cbNormalizeBass", hcNormalize},
                           {"cbReverse", hcStereo},
                           {"rbMute", hcDoubleClick},
                           {"edLaunchName", hcDoubleClick},
                           {"edPresetName3", hcPresetNames}})
        EXPECT_EQ(dialog.HelpTopicOf(Find<QWidget>(dialog, t.Name)), t.Topic) << t.Name;
    // The OK button belongs to no page, so it falls back to the topic of the dialog as a whole.
    EXPECT_EQ(dialog.HelpTopicOf(Find<QWidget>(dialog, "btOK")), hcOptionsDialog);
    auto* pages = Find<QTabWidget>(dialog, "pcOptions");
    // The tab bar answers for the page being shown, starting with the first. Each pass checks the
    // topic and then moves one page on, so nothing is checked after the last move.
    for (const int topic : {hcColors, hcWindowOptions, hcPresetNames}) {
        EXPECT_EQ(dialog.HelpTopicOf(pages->tabBar()), topic) << "the tab bar shows the page";
        pages->setCurrentIndex(pages->currentIndex() + 1);
    }
    // A null widget is allowed, as when nothing has the focus, and gives the general topic.
    EXPECT_EQ(dialog.HelpTopicOf(nullptr), hcOptionsDialog);
}

TEST_F(QtOptions, TheControlsAreBoundBothWays) {
    TfmOptions options(Form);
    // These values are set before the view exists, so its constructor has to pick them up. The
    // later clicks test the other direction.
    options.SetOptions(okReverse, true);
    options.SetOptions(okNormalizeBass, true);
    options.edPresetName[2].SetText("Quiet");
    options.pcOptions.PageIndex = 1;
    qtui::TQtOptionsDialog dialog(options);
    EXPECT_TRUE(Find<QCheckBox>(dialog, "cbReverse")->isChecked());
    // The enabled state is carried over as well as the check mark; the test has not touched this
    // box.
    EXPECT_FALSE(Find<QCheckBox>(dialog, "cbMinimizeintray")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(dialog, "edPresetName2")->text(), "Quiet");
    EXPECT_EQ(Find<QTabWidget>(dialog, "pcOptions")->currentIndex(), 1);

    // The option was switched on above, so one click turns it off, and the plain side must follow.
    Find<QCheckBox>(dialog, "cbNormalizeBass")->click();
    EXPECT_FALSE(options.Options(okNormalizeBass));
    Find<QTabWidget>(dialog, "pcOptions")->setCurrentIndex(2);
    // Moving from page 1 to page 2 in the view also sets this flag on the plain side.
    EXPECT_TRUE(options.OptionsPageChanged);
    auto* edit = Find<QLineEdit>(dialog, "edLaunchName");
    edit->setFocus();
    // With everything selected, the insert replaces whatever the field held, and the plain text is
    // exactly "Volume".
    edit->selectAll();
    edit->insert("Volume");
    EXPECT_EQ(options.edLaunchName.Text, "Volume");
    // The change makes a round trip: typing a launch name checks rbLaunch on the plain side, and
    // the view's radio button then follows it.
    EXPECT_TRUE(options.rbLaunch.Checked);
    EXPECT_TRUE(Find<QRadioButton>(dialog, "rbLaunch")->isChecked());
    Find<QPushButton>(dialog, "btDefaultColors")->click();
    Find<QPushButton>(dialog, "btOK")->click();
    // The result is set by the click itself, although the dialog was never run modally.
    EXPECT_EQ(options.ModalResult, mrOk);

    // Runs only when the variable names a folder. It saves one picture a page, options-0.png to
    // options-2.png, and checks nothing. A second dialog over the same options draws them.
    if (const char* folder = std::getenv("KESTRELWAVE_SCREENSHOTS")) {
        qtui::TQtOptionsDialog shown(options);
        for (int page = 0; page < 3; ++page) {
            shown.findChild<QTabWidget*>("pcOptions")->setCurrentIndex(page);
            shown.grab().save(QString("%1/options-%2.png").arg(folder).arg(page));
        }
    }
}

TEST_F(QtOptions, TheKeyboardWalksTheColoursAsLaidOutAndMovesInTheIconGrids) {
    TfmOptions options(Form);
    qtui::TQtOptionsDialog dialog(options);
    dialog.show();
    std::vector<std::string> order;
    QWidget* widget = Find<QWidget>(dialog, "btBackground");
    // Qt's focus chain is a ring, so following it never yields null. The inner loop passes over
    // whatever is not a push button; the step in the for header leaves the button just recorded,
    // which would otherwise be found again.
    for (int i = 0; i < 8; ++i, widget = widget->nextInFocusChain()) {
        while (!qobject_cast<QPushButton*>(widget))
            widget = widget->nextInFocusChain();
        order.push_back(widget->objectName().toStdString());
    }
    // btSliders comes after both indicator buttons, so the chain has to be set by position on the
    // page.
    EXPECT_EQ(order, (std::vector<std::string>{"btBackground", "btHigh", "btMid", "btLow",
                                               "btIndicatorBkg", "btIndicator", "btSliders",
                                               "btPresets"}));

    auto* grid = Find<QWidget>(dialog, "dgOriginal");
    // Strong focus means that the grid can be reached by Tab as well as by a click.
    EXPECT_EQ(grid->focusPolicy(), Qt::StrongFocus);
    grid->setFocus();
    // The key goes straight to the grid, so the test does not depend on the window being active.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(grid, &right);
    EXPECT_EQ(options.dgOriginal.Col, 1);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(grid, &left);
    // The column goes from 1 to 0 with the first press and stays at 0 with the second, neither
    // becoming negative nor wrapping round.
    QApplication::sendEvent(grid, &left);
    EXPECT_EQ(options.dgOriginal.Col, 0) << "the first cell is the end";

    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Qt needs this hint before it lets a window choose its title bar buttons, here to leave out
    // the maximize button.
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
}

TEST_F(QtOptions, EveryControlHasTheRoomItAsksForAtTheFixedSize) {
    TfmOptions options(Form);
    qtui::TQtOptionsDialog dialog(options);
    dialog.show();
    auto* pages = Find<QTabWidget>(dialog, "pcOptions");
    for (int page = 0; page < pages->count(); ++page) {
        // Controls on a page that is not current are invisible and would be skipped below, so each
        // page is brought up and its pending events handled before it is measured.
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (QWidget* control : pages->widget(page)->findChildren<QWidget*>()) {
            // Hidden controls, unnamed ones and the group boxes themselves are left out; the
            // controls inside a group are still found, as the search is recursive.
            if (!control->isVisible() || control->objectName().isEmpty() ||
                qobject_cast<QGroupBox*>(control))
                continue;
            // A control's geometry is relative to its parent, so it is mapped into dialog
            // coordinates before it is held against the dialog's own rectangle.
            const QRect shown(control->mapTo(&dialog, QPoint(0, 0)), control->size());
            EXPECT_GE(control->height(), control->minimumSizeHint().height())
                << control->objectName().toStdString();
            // A push button's style asks for more than its caption needs.
            const auto* button = qobject_cast<QPushButton*>(control);
            // A push button needs the width of its caption plus 8 pixels, so a caption 50 pixels
            // wide asks for 58. Other controls need their minimum hint.
            EXPECT_GE(control->width(),
                      button ? button->fontMetrics().horizontalAdvance(button->text()) + 8
                             : control->minimumSizeHint().width())
                << control->objectName().toStdString();
            // Here the geometry is used unmapped, because the parent's contents rectangle is in
            // the same coordinates. A control can lie inside the dialog and still stick out of its
            // group.
            const QWidget* group = control->parentWidget();
            EXPECT_TRUE(group->contentsRect().contains(control->geometry()))
                << control->objectName().toStdString() << " leaves its group";
            EXPECT_TRUE(dialog.rect().contains(shown)) << control->objectName().toStdString();
        }
    }
}

} // namespace
