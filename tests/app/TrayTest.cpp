// The tray icon's clicks, the window states, the external mixer program with its messages, the
// help key and the about box.
#include "platform/Translate.h"
#include "skin/SkinRects.h"
#include "tests/support/AppletFixture.h"
#include "tests/support/SkinPictures.h"

namespace {

// Runs the applet over a headless tray icon, window and sound card and checks what reaches the
// card, the tray, the shell and the registry. A test that needs settings puts them into the store
// before Start(), then acts through the icon's handlers, the menu or the form, with Icon() used
// once the application is running. Time passes through Application.Advance(), which lets the click
// interval and the wait for a tray run out. Changes on the card reach the form in
// Application.ProcessMessages(). The parameterized classes built on Tray repeat one scenario over
// a table of cases.
class Tray : public AppletTest {
protected:
    headless::THeadlessTrayIcon& Icon() { return *Application.TrayIcon(); }
    std::vector<DWORD> Mute() {
        return Card->Values(
            Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_MUTE));
    }
};

TEST_F(Tray, WithoutANotificationAreaMinimizingNeverLosesTheWindow) {
    TfmMain& form = Start();
    // No handler is called with the change: the applet finds out when it comes to minimize, and
    // iconifies the window instead of hiding it.
    Icon().HostPresent = false;
    ui::TPopupMenu::Choose(form.miMinimize);
    EXPECT_TRUE(Window().Visible()) << "nothing to find it in again";
    EXPECT_EQ(Window().Minimizes, 1) << "iconified through the window manager";
    EXPECT_EQ(form.miMinimize.Caption, "Restore");
    // A second minimize, this time by the form's own method, must not hide the iconified window
    // either.
    form.AppMinimize();
    EXPECT_TRUE(Window().Visible());
    ui::TPopupMenu::Choose(form.miMinimize);
    EXPECT_EQ(Application.Restores, 1);
    EXPECT_EQ(form.miMinimize.Caption, "Minimize");
}

TEST_F(Tray, OnlyAWindowHiddenInTheTrayMakesTheNextStartHidden) {
    // The pass without a tray goes first: it leaves 0 in the store, so the second start shows its
    // window and the menu item minimizes. A stored 1 would start the next pass hidden, and the
    // same choice would restore.
    for (const bool tray : {false, true}) {
        TfmMain& form = Start();
        Icon().HostPresent = tray;
        ui::TPopupMenu::Choose(form.miMinimize);
        Exit();
        const reg::TRegValue* stored = Value(layout::ProgramKey, "FStartMinimized");
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(*stored, reg::TRegValue::Dword(tray ? 1 : 0))
            << (tray ? "hidden in the tray" : "iconified, which is not hidden in the tray");
    }
}

TEST_F(Tray, TheTaskListEntryIsThereOnlyWithoutANotificationAreaAndAHiddenWindowIsNeverLost) {
    TfmMain& form = Start();
    EXPECT_FALSE(Window().TaskListEntry) << "a notification area holds the icon from the start";
    // HostPresent is what the applet finds when it looks, and OnAvailableChange is the call that
    // tells it to look. The task list entry is checked after both.
    Icon().HostPresent = false;
    Icon().OnAvailableChange();
    EXPECT_TRUE(Window().TaskListEntry) << "no notification area";
    Icon().HostPresent = true;
    Icon().OnAvailableChange();
    EXPECT_FALSE(Window().TaskListEntry) << "found through its icon now";
    ui::TPopupMenu::Choose(form.miMinimize);
    ASSERT_FALSE(Window().Visible());
    Icon().HostPresent = false; // the panel ends
    Icon().OnAvailableChange();
    EXPECT_TRUE(Window().TaskListEntry);
    // The two steps enclose the five second wait: at 4000 ms the window is still hidden, at 5500
    // ms it has shown itself.
    Application.Advance(4000);
    EXPECT_FALSE(Window().Visible()) << "a panel that restarts comes back within the wait";
    Application.Advance(1500);
    EXPECT_TRUE(Window().Visible()) << "none came: the window shows itself";
    EXPECT_EQ(form.miMinimize.Caption, "Minimize");
}

TEST_F(Tray, FReverseWheelTurnsEveryWheelTheOtherWay) {
    SetProgramValue("FReverseWheel", reg::TRegValue::Dword(1));
    Start();
    const DWORD volume =
        Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME);
    // The tray icon and the window have separate wheel handlers, so both are turned. The volume is
    // put back before each turn, which lets both passes expect the same result.
    for (auto* turn : {&Icon().OnWheel, &Window().OnWheel}) {
        Card->ChangeFromOutside(volume, {13107, 26214});
        Application.ProcessMessages();
        (*turn)(1);
        // The louder channel goes from 26214 to 26214 - 3276 = 22938, and the other stays at half
        // of it, 11469.
        EXPECT_EQ(Card->Values(volume), (std::vector<DWORD>{11469, 22938}))
            << "a notch up turns down";
    }
}

struct TStartHiddenCase {
    const char* Case;
    // A time that is not negative must be at least 55, because the test has already let 55 ms pass
    // and subtracts them.
    int TrayComesAt; // milliseconds after the start; -1: never
    bool ShownAfterTheWait;
};

class StartHiddenWithoutATray : public Tray,
                                public testing::WithParamInterface<TStartHiddenCase> {};

TEST_P(StartHiddenWithoutATray, ShowsItselfWhenNoNotificationAreaCameWithinFiveSeconds) {
    SetProgramValue("FStartMinimized", reg::TRegValue::Dword(1));
    Start();
    Icon().HostPresent = false;
    Application.Advance(55);
    EXPECT_FALSE(Window().Visible()) << "hidden while a notification area may still come";
    if (GetParam().TrayComesAt >= 0) {
        // Brings the clock to TrayComesAt counted from the start: 3000 - 55 = 2945 ms more. The
        // subtraction is unsigned, so a time below 55 would wrap round to a huge wait.
        Application.Advance(static_cast<unsigned>(GetParam().TrayComesAt) - 55);
        // OnAvailableChange is not called here, so the applet has to notice the tray by itself
        // before the wait is over.
        Icon().HostPresent = true;
    }
    // Longer than the whole five second wait, so the decision has been made in both cases,
    // whenever the tray came.
    Application.Advance(6000);
    EXPECT_EQ(Window().Visible(), GetParam().ShownAfterTheWait);
}

INSTANTIATE_TEST_SUITE_P(Trays, StartHiddenWithoutATray,
                         testing::Values(TStartHiddenCase{"Never", -1, true},
                                         TStartHiddenCase{"AfterThreeSeconds", 3000, false}),
                         [](const testing::TestParamInfo<TStartHiddenCase>& info) {
                             // GoogleTest puts this into the test's name, so Case has to be unique
                             // in the table and made of letters and digits.
                             return std::string(info.param.Case);
                         });

TEST_F(Tray, TheMiddleButtonTogglesMute) {
    TfmMain& form = Start();
    // The click writes the card directly, as the mute value is read before any message is
    // processed. FMuted and the tray's picture are checked after ProcessMessages() has delivered
    // the change to the form.
    Icon().OnMiddleClick();
    EXPECT_EQ(Mute(), (std::vector<DWORD>{1}));
    Application.ProcessMessages();
    EXPECT_TRUE(form.FMuted);
    EXPECT_EQ(Icon().Image, form.ilMuted.Image(0));
    Icon().OnMiddleClick();
    EXPECT_EQ(Mute(), (std::vector<DWORD>{0}));
}

// The wheel over the tray icon or the window: the louder channel moves by a twentieth of the
// range a notch (3276 of 0 to 65535), stopping at the ends, and the other keeps its ratio to it;
// a balance turned down to silence comes back when the volume does.
struct TWheelCase {
    const char* Case;
    const char* Profile;
    // Empty when the case needs no history; the test then skips this step.
    std::vector<DWORD> Earlier; // the channels before Before, when they matter
    std::vector<DWORD> Before;
    int Notches;
    std::vector<DWORD> After;
    // The mean of the channels in percent, rounded: 14745 and 29490 give 22117.5 of 65535, which
    // is 33.75 and reads 34. The tray's state line is this text with " %" added.
    const char* Readout;
};

class Wheel : public Tray, public testing::WithParamInterface<TWheelCase> {};

TEST_P(Wheel, KeepsTheRatioOfTheChannelsAndShowsTheVolume) {
    UseCard(GetParam().Profile);
    TfmMain& form = Start();
    const DWORD volume =
        Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME);
    for (auto* turn : {&Icon().OnWheel, &Window().OnWheel}) {
        // Earlier goes in before Before, with messages processed after each, so that the applet
        // has seen the balance it must bring back from silence.
        for (const auto* values : {&GetParam().Earlier, &GetParam().Before})
            if (!values->empty()) {
                Card->ChangeFromOutside(volume, *values);
                Application.ProcessMessages();
            }
        (*turn)(GetParam().Notches);
        // The quieter channel is scaled by the louder one's change and rounded to the nearest:
        // 58982 * 62259 / 65535 is 56033.6, expected as 56034.
        EXPECT_EQ(Card->Values(volume), GetParam().After);
        // The face shows the new volume before any message is processed, while the tray's state
        // line is compared after ProcessMessages().
        EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]),
                  IndicatorShowing(form, GetParam().Readout));
        Application.ProcessMessages();
        EXPECT_EQ(Icon().State, std::string(GetParam().Readout) + " %");
    }
}

// NinetyHundredUp changes nothing, since the louder channel is already at the end and the quieter
// one may not catch up. SilenceAfterTwentyFortyUp starts from 0 and 0, which hold no ratio, and
// gets 1638 and 3276 from the earlier 1 to 2. The mono cases have one channel to move by 3276.
INSTANTIATE_TEST_SUITE_P(
    Notches, Wheel,
    testing::Values(
        TWheelCase{"TwentyFortyUp", "full", {}, {13107, 26214}, 1, {14745, 29490}, "Volume 34"},
        TWheelCase{"TwentyFortyDown", "full", {}, {13107, 26214}, -1, {11469, 22938}, "Volume 26"},
        TWheelCase{"NinetyHundredUp", "full", {}, {58982, 65535}, 1, {58982, 65535}, "Volume 95"},
        TWheelCase{
            "NinetyHundredDown", "full", {}, {58982, 65535}, -1, {56034, 62259}, "Volume 90"},
        TWheelCase{"SilenceAfterTwentyFortyUp",
                   "full",
                   {13107, 26214},
                   {0, 0},
                   1,
                   {1638, 3276},
                   "Volume 4"},
        TWheelCase{
            "SilenceAfterTwentyFortyDown", "full", {13107, 26214}, {0, 0}, -1, {0, 0}, "Volume 0"},
        TWheelCase{"MonoUp", "mono", {}, {20000}, 1, {23276}, "Volume 36"},
        TWheelCase{"MonoDown", "mono", {}, {20000}, -1, {16724}, "Volume 26"}),
    [](const testing::TestParamInfo<TWheelCase>& info) { return std::string(info.param.Case); });

TEST_F(Tray, TheStateLineShowsTheVolumeOrMutedAndIsSentOnlyWhenItChanges) {
    TfmMain& form = Start();
    const DWORD volume =
        Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME);
    Card->ChangeFromOutside(volume, {32768, 32768});
    Application.ProcessMessages();
    EXPECT_EQ(Icon().State, "Volume 50 %");
    // Counted from here, because the change to 50 % has itself been sent. Neither a refresh nor a
    // report of the same values may add to it.
    const int sent = Icon().StateChanges;
    form.RefreshDisplay();
    Card->ChangeFromOutside(volume, {32768, 32768});
    Application.ProcessMessages();
    EXPECT_EQ(Icon().StateChanges, sent);
    Icon().OnMiddleClick();
    Application.ProcessMessages();
    EXPECT_EQ(Icon().State, "Muted");
    EXPECT_EQ(Icon().Hint, "Kestrelwave") << "the hint itself stays";
}

TEST_F(Tray, ThePictureIsSentToTheTrayOnlyWhenItChanges) {
    TfmMain& form = Start();
    // The start sends pictures of its own, so the later counts are relative to this one.
    const int sent = Icon().IconChanges;
    const DWORD volume =
        Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME);
    const DWORD mute =
        Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_MUTE);
    // A new volume alone leaves the tray's picture as it is; the mute further down is what changes
    // it.
    Card->ChangeFromOutside(volume, {1000, 2000});
    Application.ProcessMessages();
    form.SetBkgColor(0x123456); // redraws the whole face, the tray's picture among it
    EXPECT_EQ(Icon().IconChanges, sent) << "the same picture again";
    Card->ChangeFromOutside(mute, {1});
    Application.ProcessMessages();
    EXPECT_EQ(Icon().IconChanges, sent + 1);
    EXPECT_EQ(Icon().Image, form.ilMuted.Image(0));
    // Choosing another muted picture while muted has to show at once, so it counts as one more
    // change.
    form.SetTrayIconMuted(2);
    EXPECT_EQ(Icon().IconChanges, sent + 2);
    EXPECT_EQ(Icon().Image, form.ilMuted.Image(2));
}

TEST_F(Tray, OneClickHidesTheWindowAfterTheIntervalAndAnotherBringsItBack) {
    TfmMain& form = Start();
    Icon().Click();
    // One millisecond short of the interval. Until it ends, the click could still turn out to be
    // the first of a double click, so the window stays.
    Application.Advance(499);
    EXPECT_TRUE(Window().Visible());
    Application.Advance(1);
    EXPECT_FALSE(Window().Visible());
    EXPECT_EQ(form.miMinimize.Caption, "Restore");
    EXPECT_TRUE(form.FStartMinimized);
    // The timer is off again once the click has been decided; left running, it would decide again
    // at the next interval.
    EXPECT_FALSE(form.tmDoubleClick->Enabled());

    Icon().Click();
    Application.Advance(500);
    EXPECT_TRUE(Window().Visible());
    EXPECT_EQ(form.miMinimize.Caption, "Minimize");
    EXPECT_FALSE(form.FStartMinimized);
    EXPECT_EQ(Application.BroughtToFront, 1);
}

TEST_F(Tray, ADoubleClickStartsTheMixerProgramOnceAfterTheInterval) {
    Start();
    Icon().DoubleClick();
    // Nothing is launched at the second click; the decision falls when the interval ends.
    EXPECT_TRUE(Application.ShellOpens.empty());
    Application.Advance(500);
    EXPECT_EQ(Application.ShellOpens, (std::vector<std::string>{"SNDVOL32.EXE"}));
    // The first click of the pair must not count as a single click, which would have hidden the
    // window.
    EXPECT_TRUE(Window().Visible());
    EXPECT_TRUE(Application.MessageBoxes.empty());
}

TEST_F(Tray, ADoubleOrTripleClickMutesOnceWhenThatIsTheAction) {
    SetProgramValue("FDoubleClickMute", reg::TRegValue::Dword(1));
    Start();
    Icon().DoubleClick();
    Application.Advance(500);
    EXPECT_EQ(Mute(), (std::vector<DWORD>{1}));
    // Three clicks within one interval make one action: mute goes from 1 to 0. Acting twice would
    // end at 1 again.
    Icon().DoubleClick();
    Icon().Click();
    Application.Advance(500);
    EXPECT_EQ(Mute(), (std::vector<DWORD>{0}));
    EXPECT_TRUE(Window().Visible());
    EXPECT_TRUE(Application.ShellOpens.empty());
}

TEST_F(Tray, TheIntervalIsTheSystemsDoubleClickTime) {
    // Set before Start(), like the program's own settings. The tests that store no speed see an
    // interval of 500 ms.
    Store.Data.Create("HKEY_CURRENT_USER\\Control Panel\\Mouse")
        .Set("DoubleClickSpeed", reg::TRegValue::Dword(300));
    Start();
    Icon().Click();
    Application.Advance(300);
    EXPECT_FALSE(Window().Visible());
}

struct TLaunchCase {
    // What the shell returns for a launch. As with ShellExecute, values up to 32 are errors and
    // larger ones mean success.
    int Result;
    const char* Reason;
};

class LaunchFailure : public Tray, public testing::WithParamInterface<TLaunchCase> {};

TEST_P(LaunchFailure, SaysWhichCommandFailedAndWhy) {
    // A command given with its path gets a message of two parts, the command and the reason, even
    // for the file that was not found. The default name gets a further line about the desktop
    // mixers.
    SetProgramValue("DefaultPopupMenuCommand", reg::TRegValue::String("/opt/mixer/missing"));
    TfmMain& form = Start();
    Application.ShellResult = GetParam().Result;
    ui::TPopupMenu::Choose(form.miMixer);
    ASSERT_EQ(Application.MessageBoxes.size(), 1u);
    EXPECT_EQ(Application.MessageBoxes[0].Text,
              std::string("Can't execute /opt/mixer/missing\n\r") + GetParam().Reason);
    EXPECT_EQ(Application.MessageBoxes[0].Caption, "Kestrelwave");
    EXPECT_EQ(Application.MessageBoxes[0].Flags, ui::MB_ICONINFORMATION | ui::MB_OK);
}

// Result 12 has no reason of its own, so its message ends right after the line break.
INSTANTIATE_TEST_SUITE_P(
    Results, LaunchFailure,
    testing::Values(TLaunchCase{2, "The specified file was not found"},
                    TLaunchCase{0, "The operating system is out of memory or resources"},
                    TLaunchCase{3, "The specified path was not found"},
                    TLaunchCase{5, "The operating system denied access to the specified file"},
                    TLaunchCase{11,
                                "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)"},
                    TLaunchCase{31, "There is no application associated with the given filename "
                                    "extension"},
                    TLaunchCase{32, "The specified dynamic-link library was not found"},
                    TLaunchCase{12, ""}));

TEST_F(Tray, ANameThatIsNoProgramSaysWhichDesktopMixersWereTried) {
    TfmMain& form = Start();
    Application.ShellResult = 2; // the file was not found
    ui::TPopupMenu::Choose(form.miMixer);
    ASSERT_EQ(Application.MessageBoxes.size(), 1u);
    EXPECT_EQ(Application.MessageBoxes[0].Text,
              "Can't execute SNDVOL32.EXE\n\rThe specified file was not found\n\rNone is installed "
              "of pavucontrol, pavucontrol-qt, pwvucontrol, alsamixer in x-terminal-emulator");
}

TEST_F(Tray, ASuccessfulLaunchSaysNothing) {
    TfmMain& form = Start();
    // The smallest result that counts as success.
    Application.ShellResult = 33;
    form.LaunchMixerApp();
    EXPECT_TRUE(Application.MessageBoxes.empty());
}

TEST_F(Tray, TheSystemsMinimiseHidesWithoutMakingTheNextStartHidden) {
    TfmMain& form = Start();
    // Comes from the system and not from the menu or the icon. The window hides in the same way,
    // but the value stored at exit remains 0.
    Application.OnMinimize();
    EXPECT_FALSE(Window().Visible());
    EXPECT_EQ(form.miMinimize.Caption, "Restore");
    Exit();
    EXPECT_EQ(*Value(layout::ProgramKey, "FStartMinimized"), reg::TRegValue::Dword(0));
}

TEST_F(Tray, F1OpensTheHelpContentsAndOtherKeysNothing) {
    TfmMain& form = Start();
    form.FormKeyDown(ui::VK_F1, 0);
    form.FormKeyDown(ui::VK_F1 + 1, 0);
    form.FormKeyDown('A', 0);
    // One request in the list proves that the two other keys asked for nothing.
    EXPECT_EQ(Application.HelpRequests, (std::vector<std::string>{"contents"}));
    EXPECT_EQ(Application.HelpFile(), "/opt/kestrelwave/kestrelwave.hlp");
}

TEST_F(Tray, TheAboutBoxIsModalWithItsItemDisabledAndItsButtonsWork) {
    TfmMain& form = Start();
    // Written from inside the script. It stays false if the box is never opened, so the check
    // below also fails in that case.
    bool disabledWhileOpen = false;
    // The script runs while the modal box is open, before Choose() returns. That is the moment to
    // see the menu item disabled and to press the box's buttons.
    Application.AboutBoxScript = [&](const ui::TAboutBox& box) {
        disabledWhileOpen = !form.miAbout.Enabled;
        EXPECT_EQ(box.Product, "Kestrelwave");
        EXPECT_EQ(box.Version, KESTRELWAVE_VERSION);
        box.OnWebPage();
        box.OnMail();
        box.OnHelp();
    };
    ui::TPopupMenu::Choose(form.miAbout);
    EXPECT_EQ(Application.AboutBoxes, 1);
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_TRUE(form.miAbout.Enabled);
    EXPECT_EQ(Application.ShellOpens,
              (std::vector<std::string>{"https://marbleton.example/kestrelwave",
                                        "mailto:kestrelwave@marbleton.example"}));
    EXPECT_EQ(Application.HelpRequests, (std::vector<std::string>{"90"}));
}

TEST_F(Tray, AClickDecisionPendingAtExitFindsNoMixer) {
    SetProgramValue("FDoubleClickMute", reg::TRegValue::Dword(1));
    TfmMain& form = Start();
    // The action is set to mute, so the decision still pending at exit is one that would need the
    // mixer.
    Icon().DoubleClick();
    form.miExitClick();
    // The interval ends after the exit but before the form is destroyed. The decision must then
    // pass without an error box.
    Application.Advance(500);
    EXPECT_TRUE(Application.ErrorBoxes.empty());
    Form.reset();
}

} // namespace

namespace {

// Every text through a translator that marks it, as another language changes it.
struct TMarkingTranslator {
    // The translator is global to the program, so it is set for the lifetime of this object and
    // taken away by the destructor. Otherwise the tests that follow would see marked texts.
    TMarkingTranslator() {
        SetTranslator([](const char*, const char* text) { return "<" + std::string(text) + ">"; });
    }
    ~TMarkingTranslator() { SetTranslator(nullptr); }
};

// The menu's Minimize and Restore are one item whose caption says which it is: in another
// language too, after a start hidden as after a minimize.
TEST_F(Tray, MinimizeAndRestoreTakeTurnsInAnotherLanguage) {
    // Needs a name: an unnamed temporary would be destroyed at the end of this line and take the
    // translator with it. It comes before Start() so that the form's captions are marked from the
    // beginning.
    const TMarkingTranslator translated;
    for (const bool startHidden : {false, true}) {
        Form.reset();
        SetProgramValue("FStartMinimized", reg::TRegValue::Dword(startHidden ? 1 : 0));
        TfmMain& form = Start();
        Application.Advance(100);
        // A form that started hidden already offers Restore, and choosing the item here would show
        // the window instead.
        if (!startHidden)
            ui::TPopupMenu::Choose(form.miMinimize);
        EXPECT_FALSE(Window().Visible());
        EXPECT_EQ(form.miMinimize.Caption, "<Restore>");
        ui::TPopupMenu::Choose(form.miMinimize);
        EXPECT_TRUE(Window().Visible()) << (startHidden ? "started hidden" : "minimized");
        EXPECT_EQ(form.miMinimize.Caption, "<Minimize>");
    }
}

} // namespace
