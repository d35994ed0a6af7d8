// Start-up and shutdown of the whole applet: what a first start shows and stores, placement,
// the double-click time, the missing sound card, failed activations, starting hidden, and a
// settings file that is corrupt or cannot be written.
#include <sys/stat.h>

#include "platform/registry/FileRegistryStore.h"
#include "tests/support/AppletFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningsText.h"

namespace {

using reg::TRegValue;

// A null key gives an empty list, the same answer as a key without values, so a caller that must
// tell the two apart checks the pointer first. The names come out in the order the key's Values
// are walked, and comparisons against the result depend on that order.
std::vector<std::string> ValueNames(const reg::TRegKey* key) {
    std::vector<std::string> names;
    if (key)
        for (const auto& [name, value] : key->Values)
            names.push_back(name);
    return names;
}

// Starts on an empty store, so each value checked here is a built-in default. The window sits in
// the bottom right corner of the work area, whose lower edge is 1040, not of the 1080 pixel tall
// screen: 1920 - 80 = 1840 and 1040 - 134 = 906.
TEST_F(AppletTest, AFirstStartUsesTheDefaultsEverywhere) {
    TfmMain& form = Start();
    EXPECT_TRUE(Window().Visible());
    EXPECT_EQ(Window().Left(), 1920 - 80);
    EXPECT_EQ(Window().Top(), 1040 - 134);
    EXPECT_EQ(Window().Width(), 80);
    EXPECT_EQ(Window().Height(), 134);
    EXPECT_EQ(Window().Caption, "Kestrelwave");
    EXPECT_TRUE(Window().StayOnTop());
    EXPECT_FALSE(Application.ShowHint());
    EXPECT_EQ(Application.HelpFile(), "/opt/kestrelwave/kestrelwave.hlp");
    // ASSERT rather than EXPECT, because the lines after it follow the pointer and must not run
    // when it is null.
    ASSERT_NE(Application.TrayIcon(), nullptr);
    EXPECT_TRUE(Application.TrayIcon()->Shown);
    EXPECT_EQ(Application.TrayIcon()->Hint, "Kestrelwave");
    EXPECT_EQ(Application.TrayIcon()->Image, form.ilOriginal.Image(0));
    EXPECT_EQ(form.miMixer.Caption, "Mixer");
    EXPECT_EQ(form.miMinimize.Caption, "Minimize");
    EXPECT_EQ(form.FDefaultPopupMenuCommand, "SNDVOL32.EXE");
    EXPECT_EQ(form.FPresetNames[1], "Preset 1");
    EXPECT_EQ(form.FPresetNames[4], "Preset 4");
    EXPECT_TRUE(form.FNormalizeBass && form.FNormalizeTreble && form.FNormalizeBalance &&
                form.FNormalizeVolume);
    EXPECT_FALSE(form.FDoubleClickMute);
    EXPECT_TRUE(form.FMinimizeInTray);
    EXPECT_EQ(form.FBkgColor, 0xC0C0C0u);
    EXPECT_EQ(form.FIndicatorFrgColor, 0x00FF00u);
    EXPECT_EQ(form.tmDoubleClick->Interval(), 500u);
    // The start-up timer has work to do only when the applet starts hidden; on a plain start it
    // must be off, or it would hide the window.
    EXPECT_FALSE(form.tmStartUp->Enabled());
    EXPECT_TRUE(form.Mixer->Active());
    EXPECT_EQ(form.VolumeMax, 65535);
    EXPECT_EQ(form.VolumeStep, 1424);
    EXPECT_EQ(form.TrebleStep, 1023);
    EXPECT_EQ(form.BassStep, 1023);
    // A good start is silent: neither a message nor an error may have been shown on the way.
    EXPECT_TRUE(Application.MessageBoxes.empty());
    EXPECT_TRUE(Application.ErrorBoxes.empty());
}

TEST_F(AppletTest, AFirstStartAndExitLeaveThePositionTheOptionsAndEmptyKeys) {
    Start();
    Exit();
    // The vector comparison checks the order of the values as well as the set, so a value added to
    // the exit save, dropped from it or moved within it has to be changed here too.
    EXPECT_EQ(ValueNames(Key(layout::ProgramKey)),
              (std::vector<std::string>{"X", "Y", "FAlwaysOnTop", "FHideIfNotInUse",
                                        "FMinimizeInTray", "FDoubleClickMute", "FReverse",
                                        "FNormalizeBass", "FNormalizeTreble", "FNormalizeBalance",
                                        "FNormalizeVolume", "FStartMinimized"}));
    EXPECT_EQ(*Value(layout::ProgramKey, "X"), TRegValue::Dword(1840));
    EXPECT_EQ(*Value(layout::ProgramKey, "Y"), TRegValue::Dword(906));
    EXPECT_EQ(*Value(layout::ProgramKey, "FAlwaysOnTop"), TRegValue::Dword(1));
    EXPECT_EQ(*Value(layout::ProgramKey, "FStartMinimized"), TRegValue::Dword(0));
    // The key has to exist and yet hold nothing: the start makes the colour and preset keys, while
    // the exit save writes no default colours or names into them.
    ASSERT_NE(Key(layout::ColorsKey), nullptr);
    EXPECT_TRUE(Key(layout::ColorsKey)->Values.empty());
    for (int n = 1; n <= 4; ++n) {
        ASSERT_NE(Key(layout::PresetKey(n)), nullptr) << n;
        EXPECT_TRUE(Key(layout::PresetKey(n))->Values.empty());
    }
    // The double-click time is looked up under this key, and looking it up must not create the
    // key.
    EXPECT_EQ(Store.Data.Find("HKEY_CURRENT_USER\\Control Panel\\Mouse"), nullptr);
    EXPECT_EQ(Application.TrayIconsRemoved(), 1);
    EXPECT_EQ(Card->OpenHandles(), 0u);
}

// Each save of the file is a write and two flushes to the disk: the four preset keys a first
// start makes are saved at once, as one more save than a start that finds them. (Both starts
// find the program's own key, which holds the preset keys.)
TEST_F(AppletTest, AFirstStartSavesThePresetKeysItMakesTogether) {
    // Store.Data is addressed with the root key in front, while the layout paths passed to Key and
    // Value leave it out.
    const std::string program = "HKEY_LOCAL_MACHINE\\" + layout::ProgramKey;
    Store.Data.Create(program);
    for (int n = 1; n <= 4; ++n)
        Store.Data.Create("HKEY_LOCAL_MACHINE\\" + layout::PresetKey(n));
    Start();
    // Read before the form is destroyed, so that only the saves of the start itself are counted.
    const int withKeys = Store.Commits;
    // The form goes before the data under it is replaced, and the counter is cleared after both,
    // so nothing from the first round leaks into the second count.
    Form.reset();
    Store.Data = {};
    Store.Data.Create(program);
    Store.Commits = 0;
    Start();
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(Key(layout::PresetKey(n)), nullptr) << n;
    // If a start that finds the keys saved twice, this one would save three times. A separate save
    // for each preset key would make it six.
    EXPECT_EQ(Store.Commits, withKeys + 1);
}

TEST_F(AppletTest, TheNextStartComesBackWhereTheWindowWasLeft) {
    SetProgramValue("X", TRegValue::Dword(100));
    SetProgramValue("Y", TRegValue::Dword(200));
    Start();
    EXPECT_EQ(Window().Left(), 100);
    EXPECT_EQ(Window().Top(), 200);
    Exit();
    EXPECT_EQ(*Value(layout::ProgramKey, "X"), TRegValue::Dword(100));
}

// One stored number serves for both axes, which puts the limits of the width and of the height
// into the same small table.
struct TPlacementCase {
    std::int32_t Stored; // as X and as Y
    int Left, Top;
};

class Placement : public AppletTest, public testing::WithParamInterface<TPlacementCase> {};

// The limit itself still counts as on the screen: a stored 1920 stays as Left and a stored 1080
// stays as Top, while 1921 turns into 1920 - 80 = 1840 and, as Top, into 1080 - 134 = 946.
// Negative positions become 0.
TEST_P(Placement, KeepsTheWindowFromLeavingTheScreenEntirely) {
    // The store holds unsigned 32-bit numbers, so -20 goes in as 0xFFFFFFEC. The start must read
    // it back as signed; taken as unsigned it would lie far beyond the right edge and give 1840
    // instead of 0.
    SetProgramValue("X", TRegValue::Dword(static_cast<std::uint32_t>(GetParam().Stored)));
    SetProgramValue("Y", TRegValue::Dword(static_cast<std::uint32_t>(GetParam().Stored)));
    Start();
    EXPECT_EQ(Window().Left(), GetParam().Left);
    EXPECT_EQ(Window().Top(), GetParam().Top);
}

// The screen is 1920 x 1080 and the window 80 x 134: an edge beyond the screen comes back to
// the screen's far side less the window, one that only crosses it stays.
INSTANTIATE_TEST_SUITE_P(Edges, Placement,
                         testing::Values(TPlacementCase{-20, 0, 0}, TPlacementCase{0, 0, 0},
                                         TPlacementCase{1921, 1840, 946},
                                         TPlacementCase{1920, 1920, 946},
                                         TPlacementCase{1910, 1910, 946},
                                         TPlacementCase{1080, 1080, 1080},
                                         TPlacementCase{700, 700, 700}));

// With no work area to go by, the whole screen is used, so the window ends 40 pixels lower than on
// a usual first start: 1080 - 134 = 946 instead of 906.
TEST_F(AppletTest, WithoutAWorkAreaTheWindowGoesToTheScreensCorner) {
    Application.HasWorkArea = false;
    Start();
    EXPECT_EQ(Window().Left(), 1920 - 80);
    EXPECT_EQ(Window().Top(), 1080 - 134);
}

// The text "100" is not converted to a number. A position of the wrong type counts as missing, so
// Left is the default 1840 and not 100.
TEST_F(AppletTest, AWrongPositionValueFallsBackToTheWorkAreaCorner) {
    SetProgramValue("X", TRegValue::String("100"));
    Start();
    EXPECT_EQ(Window().Left(), 1840);
}

struct TDoubleClickCase {
    // Without a value the mouse key is not created at all, which covers the case where the system
    // has no such setting.
    std::optional<TRegValue> Stored;
    unsigned Interval;
};

class DoubleClickSpeed : public AppletTest, public testing::WithParamInterface<TDoubleClickCase> {};

// A missing value or one of the wrong type gives 500 ms. A number that is zero or negative when
// read as signed gives 400 instead: 0x80000000 is the lowest 32-bit integer and 0xFFFFFFFF is -1.
// A positive number such as 300 is used as it is.
TEST_P(DoubleClickSpeed, IsTheIntervalOfTheTrayClickTimer) {
    if (GetParam().Stored)
        Store.Data.Create("HKEY_CURRENT_USER\\Control Panel\\Mouse")
            .Set("DoubleClickSpeed", *GetParam().Stored);
    TfmMain& form = Start();
    EXPECT_EQ(form.tmDoubleClick->Interval(), GetParam().Interval);
}

INSTANTIATE_TEST_SUITE_P(Stored, DoubleClickSpeed,
                         testing::Values(TDoubleClickCase{std::nullopt, 500},
                                         TDoubleClickCase{TRegValue::String("300"), 500},
                                         TDoubleClickCase{TRegValue::Dword(300), 300},
                                         TDoubleClickCase{TRegValue::Dword(0), 400},
                                         TDoubleClickCase{TRegValue::Dword(0x80000000), 400},
                                         TDoubleClickCase{TRegValue::Dword(0xFFFFFFFF), 400}));

// The check for a card comes part way through the start: the tray icon is already up, but the
// mixer has not been opened and the window is not shown. The program asks to terminate after a
// single message box.
TEST_F(AppletTest, WithoutASoundCardTheProgramSaysSoAndEndsAfterTheTrayIconShowed) {
    UseCard("nocard");
    TfmMain& form = Start();
    ASSERT_EQ(Application.MessageBoxes.size(), 1u);
    EXPECT_EQ(Application.MessageBoxes[0].Text, "Sound card not found");
    EXPECT_EQ(Application.MessageBoxes[0].Caption, "Kestrelwave");
    EXPECT_EQ(Application.MessageBoxes[0].Flags, ui::MB_OK);
    EXPECT_TRUE(Application.Terminated());
    EXPECT_FALSE(Window().Visible()) << "the loop never started";
    EXPECT_TRUE(Application.TrayIcon()->Shown);
    EXPECT_FALSE(form.tmStartUp->Enabled());
    EXPECT_EQ(Card->CountCalls("mixerOpen"), 0u);
    // The form is destroyed without going through Exit, and the missing X below shows that this
    // path saves no position.
    Form.reset();
    // The launch values were read before the check, the preset names would have been after it.
    EXPECT_NE(Key(layout::ColorsKey), nullptr);
    EXPECT_EQ(Key(layout::PresetKey(1)), nullptr);
    EXPECT_EQ(Value(layout::ProgramKey, "X"), nullptr);
}

// The first round lets the start create the keys it needs. The second must then change nothing,
// and the commit count also rules out a save that would write the same data again.
TEST_F(AppletTest, WithoutASoundCardTheStoredSettingsStayAsTheyWere) {
    UseCard("nocard");
    Start();
    Form.reset();
    const reg::TRegistryData before = Store.Data;
    const int commits = Store.Commits;
    Start();
    Form.reset();
    EXPECT_EQ(Store.Data, before);
    EXPECT_EQ(Store.Commits, commits);
}

// A missing control costs only its own range. The mixer still opens, and treble keeps the step it
// has on a full card.
TEST_F(AppletTest, AMixerWithoutBassLeavesTheBassRangeZero) {
    UseCard("nobass");
    TfmMain& form = Start();
    EXPECT_EQ(form.BassMin, 0);
    EXPECT_EQ(form.BassMax, 0);
    EXPECT_EQ(form.BassStep, 0);
    EXPECT_EQ(form.TrebleStep, 1023);
    EXPECT_TRUE(Window().Visible());
}

struct TActivationCase {
    const char* Profile;
    // Must point to a string, since its first character is read to decide whether a call is made
    // to fail. Where none is named, the profile alone has to make the activation fail.
    const char* FailingCall;
};

class FailedActivation : public AppletTest, public testing::WithParamInterface<TActivationCase> {};

// Unlike a missing card, a mixer that cannot be activated does not end the program: no box
// appears, the window shows, and the exit still stores its position. Ranges of zero are the only
// trace, so code that uses them has to cope with a step of 0.
TEST_P(FailedActivation, IsSilentAndLeavesEveryRangeZero) {
    UseCard(GetParam().Profile);
    if (*GetParam().FailingCall)
        Card->FailCall(GetParam().FailingCall, MMSYSERR_NODRIVER);
    TfmMain& form = Start();
    EXPECT_FALSE(form.Mixer->Active());
    for (std::uint16_t range :
         {form.VolumeMin, form.VolumeMax, form.VolumeStep, form.TrebleMin, form.TrebleMax,
          form.TrebleStep, form.BassMin, form.BassMax, form.BassStep})
        EXPECT_EQ(range, 0);
    EXPECT_TRUE(Application.ErrorBoxes.empty());
    EXPECT_TRUE(Application.MessageBoxes.empty());
    EXPECT_TRUE(Window().Visible());
    Exit();
    EXPECT_NE(Value(layout::ProgramKey, "X"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedActivation,
                         testing::Values(TActivationCase{"nosynth", ""},
                                         TActivationCase{"full", "mixerOpen"},
                                         TActivationCase{"full", "mixerGetControlDetails"}));

// The fixture's clock moves only through Advance, so the limit can be tested exactly: still
// visible after 54 ms, hidden after 54 + 1. The last 200 ms show that the timer fires once and
// does not bring the window back.
TEST_F(AppletTest, AStartInTheTrayShowsTheWindowThenHidesIt55msLater) {
    SetProgramValue("FStartMinimized", TRegValue::Dword(1));
    TfmMain& form = Start();
    EXPECT_TRUE(Window().Visible());
    Application.Advance(54);
    EXPECT_TRUE(Window().Visible());
    Application.Advance(1);
    EXPECT_FALSE(Window().Visible());
    EXPECT_EQ(form.miMinimize.Caption, "Restore");
    EXPECT_FALSE(form.tmStartUp->Enabled());
    Application.Advance(200);
    EXPECT_FALSE(Window().Visible());
}

// The exit save records whether the window was hidden at that moment, and the next start reads
// that flag. The second start therefore needs its 55 ms before the window is gone.
TEST_F(AppletTest, AnExitWhileHiddenMakesTheNextStartHidden) {
    TfmMain& form = Start();
    form.miMinimizeClick();
    EXPECT_FALSE(Window().Visible());
    Exit();
    EXPECT_EQ(*Value(layout::ProgramKey, "FStartMinimized"), TRegValue::Dword(1));
    Start();
    Application.Advance(55);
    EXPECT_FALSE(Window().Visible());
}

// The stored 0 is ignored on the way in and replaced by 1 on the way out, so editing this value in
// the store has no lasting effect.
TEST_F(AppletTest, MinimizeInTrayIsTrueAtEveryStartWhateverWasStored) {
    SetProgramValue("FMinimizeInTray", TRegValue::Dword(0));
    EXPECT_TRUE(Start().FMinimizeInTray);
    Exit();
    EXPECT_EQ(*Value(layout::ProgramKey, "FMinimizeInTray"), TRegValue::Dword(1));
}

// Each setting falls back on its own, so one bad value does not disturb its neighbours. The string
// "0" for FAlwaysOnTop gives the default true, not false, while any nonzero number counts as true,
// as the 7 does. Empty texts count as missing for the command and the preset names.
TEST_F(AppletTest, StoredValuesOfTheWrongTypeGiveTheirDefaults) {
    Set(layout::ColorsKey, "FBkgColor", TRegValue::String("red"));
    Set(layout::ColorsKey, "FSliderColor", TRegValue::Dword(0x123456));
    // A number above 1 must come through unchanged, which shows that this setting is not read as a
    // yes or no.
    Set(layout::ColorsKey, "FTrayIconMuted", TRegValue::Dword(2));
    SetProgramValue("FAlwaysOnTop", TRegValue::String("0"));
    SetProgramValue("FReverse", TRegValue::Dword(7));
    SetProgramValue("DefaultPopupMenuCommand", TRegValue::String(""));
    SetProgramValue("PopupMenuName", TRegValue::Dword(1));
    Set(layout::PresetKey(2), "Name", TRegValue::String(""));
    Set(layout::PresetKey(3), "Name", TRegValue::String("Evening"));
    TfmMain& form = Start();
    EXPECT_EQ(form.FBkgColor, 0xC0C0C0u);
    EXPECT_EQ(form.FSliderColor, 0x123456u);
    EXPECT_EQ(form.FTrayIconMuted, 2);
    EXPECT_TRUE(form.FAlwaysOnTop);
    EXPECT_TRUE(form.FReverse);
    EXPECT_EQ(form.FDefaultPopupMenuCommand, "SNDVOL32.EXE");
    EXPECT_EQ(form.miMixer.Caption, "Mixer");
    EXPECT_EQ(form.FPresetNames[2], "Preset 2");
    EXPECT_EQ(form.FPresetNames[3], "Evening");
}

TEST_F(AppletTest, TheStoredLaunchCommandAndMenuTextAreUsed) {
    SetProgramValue("DefaultPopupMenuCommand", TRegValue::String("pavucontrol"));
    SetProgramValue("PopupMenuName", TRegValue::String("Volume Control"));
    SetProgramValue("FAlwaysOnTop", TRegValue::Dword(0));
    SetProgramValue("FShowTooltips", TRegValue::Dword(1));
    TfmMain& form = Start();
    EXPECT_EQ(form.FDefaultPopupMenuCommand, "pavucontrol");
    EXPECT_EQ(form.miMixer.Caption, "Volume Control");
    EXPECT_FALSE(Window().StayOnTop());
    EXPECT_TRUE(Application.ShowHint());
}

// A change made outside the applet leaves one message waiting, and the exit click then ends the
// mixer. The message has to vanish with it, because handling it later would reach a mixer that no
// longer exists.
TEST_F(AppletTest, TheCloseQueryEndsTheMixerAndNotificationsStillQueuedGoNowhere) {
    TfmMain& form = Start();
    Card->ChangeFromOutside(
        Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME),
        {1, 2});
    EXPECT_EQ(Application.QueuedMessages(), 1u);
    form.miExitClick();
    EXPECT_EQ(form.Mixer, nullptr);
    EXPECT_EQ(Card->OpenHandles(), 0u);
    EXPECT_TRUE(Application.MainWindowClosed());
    EXPECT_EQ(Application.QueuedMessages(), 0u);
    // Runs the queue once more, and the form is then destroyed with its Mixer already null;
    // neither may raise an error.
    Application.ProcessMessages();
    Form.reset();
    EXPECT_TRUE(Application.ErrorBoxes.empty());
}

// The wrapper lets reads through and refuses writes. X is the first value of the exit save, so it
// is the one named, and the single box shows that the save stops at its first failure instead of
// reporting each value.
TEST_F(AppletTest, AnExitSaveThatCannotWriteSaysWhichValueFailedAndWritesNothing) {
    SetProgramValue("FReverse", TRegValue::Dword(1));
    reg::TReadOnlyRegistryStore readOnly(Store);
    TfmMain& form = Start(&readOnly);
    EXPECT_TRUE(form.FReverse) << "the stored settings are still read";
    const reg::TRegistryData before = Store.Data;
    Exit();
    EXPECT_EQ(Application.ErrorBoxes,
              (std::vector<std::string>{
                  "Cannot write registry value \"X\": the settings store is read-only"}));
    EXPECT_EQ(Store.Data, before);
}

// Here the program's key does not exist and cannot be made, so the save fails one step earlier
// than on a read-only store that has the key: the message speaks of opening the key, not of
// writing the value.
TEST_F(AppletTest, WithoutRightsOnAnEmptyStoreEverythingIsDefaultAndTheExitSaveFails) {
    reg::TReadOnlyRegistryStore readOnly(Store);
    TfmMain& form = Start(&readOnly);
    EXPECT_TRUE(form.FAlwaysOnTop);
    EXPECT_EQ(form.FPresetNames[1], "Preset 1");
    EXPECT_TRUE(Window().Visible());
    Exit();
    EXPECT_EQ(Application.ErrorBoxes,
              (std::vector<std::string>{
                  "Cannot write registry value \"X\": its key could not be opened"}));
    EXPECT_TRUE(Store.Data.Keys().empty());
}

class AppletOnFile : public AppletTest {
protected:
    // No error box, the window showing its skin and the tray icon its picture.
    void ExpectStartedWithSkinAndTrayIcon(const TfmMain& form) {
        // The streamed text is evaluated only when the check fails, that is when there is a box to
        // show, so front() is not called on an empty list.
        EXPECT_TRUE(Application.ErrorBoxes.empty()) << Application.ErrorBoxes.front();
        EXPECT_TRUE(Window().Visible());
        EXPECT_EQ(Window().Screen(), form.imBuffer);
        EXPECT_EQ(Application.TrayIcon()->Image, form.ilOriginal.Image(0));
    }

    // Has to stay above Path: members are initialised in the order they are declared, and Path is
    // built from the folder.
    TTempFolder Folder;
    std::string Path = Folder.File("registry.reg");
    TWarningsText Warnings;
};

// Nothing is taken from such a file, so the applet starts as on a first start. The old bytes move
// to the .corrupt name unchanged, and the exit writes a new file with the default X, 1840 = 0x730.
TEST_F(AppletOnFile, AFileThatIsNoExportIsKeptAsideWholeAndANewOneWritten) {
    const std::string corrupt = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\x]\n\"X\"=dword:\n";
    WriteWholeFile(Path, corrupt);
    reg::TFileRegistryStore store(Path, Warnings);
    TfmMain& form = Start(&store);
    EXPECT_EQ(Window().Left(), 1840);
    EXPECT_TRUE(form.FAlwaysOnTop);
    Exit();
    EXPECT_EQ(ReadWholeFile(Path + ".corrupt"), corrupt);
    EXPECT_NE(ReadWholeFile(Path).find("\"X\"=dword:00000730"), std::string::npos);
    EXPECT_NE(Warnings.Text().find("kept as " + Path + ".corrupt"), std::string::npos);
}

// One bad line among good ones, as a hand or a hostile editor leaves it.
struct TBadLine {
    // Becomes part of the test's name, so it must be unique and may hold only letters, digits and
    // underscores.
    const char* Case;
    std::string Line;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside TBadLine. It
// prints the short name instead of a line that may be 20000 characters long.
void PrintTo(const TBadLine& c, std::ostream* os) {
    *os << c.Case;
}

class AppletOnABadLine : public AppletOnFile, public testing::WithParamInterface<TBadLine> {};

// The bad line comes sixth, after the header, a blank line, the key and two values, and the
// warning must give that number. Good values stand on both sides of it, so the test notices a
// reader that stops at the bad line as well as one that throws away what it had already read.
TEST_P(AppletOnABadLine, StartsWithItsSkinAndTrayIconAndKeepsTheRest) {
    const std::string text = "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbleton Software\\Kestrelwave]\n"
                             "\"FAlwaysOnTop\"=dword:00000000\n\"X\"=dword:00000064\n" +
                             GetParam().Line +
                             "\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marbleton Software\\Kestrelwave\\"
                             "Colors]\n\"FBkgColor\"=dword:00a05030\n";
    WriteWholeFile(Path, text);
    reg::TFileRegistryStore store(Path, Warnings);
    TfmMain& form = Start(&store);
    ExpectStartedWithSkinAndTrayIcon(form);
    EXPECT_FALSE(form.FAlwaysOnTop) << "the lines before it are read";
    EXPECT_EQ(form.FBkgColor, 0x00a05030u) << "and those after it";
    EXPECT_EQ(Window().Left(), 100);
    EXPECT_NE(Warnings.Text().find(", line 6: "), std::string::npos) << Warnings.Text();
    Exit();
    // Saving writes only what was understood, so the complete original is kept under .bad. The
    // .corrupt name is for a file given up as a whole and must not appear here.
    EXPECT_EQ(ReadWholeFile(Path + ".bad"), text) << "the skipped line is not lost";
    EXPECT_EQ(::access((Path + ".corrupt").c_str(), F_OK), -1);
    const std::string saved = ReadWholeFile(Path);
    EXPECT_NE(saved.find("\"FBkgColor\"=dword:00a05030"), std::string::npos) << saved;
}

// Each line breaks a different limit or rule: a type number too big for 64 bits, a dword of nine
// hex digits where eight fill 32 bits, backslashes that are not doubled inside quotes, a key path
// of 20000 separators, and a value name one character over the 16383 Windows allows.
INSTANTIATE_TEST_SUITE_P(
    Lines, AppletOnABadLine,
    testing::Values(TBadLine{"LongType", "\"Junk\"=hex(10000000000000000):00"},
                    TBadLine{"LongDword", "\"FReverse\"=dword:100000000"},
                    TBadLine{"SingleBackslashes",
                             "\"DefaultPopupMenuCommand\"=\"C:\\Program Files\\mixer.exe\""},
                    TBadLine{"DeepKey", "[HKEY_LOCAL_MACHINE\\" + std::string(20000, '\\') + "]"},
                    TBadLine{"LongName", "\"" + std::string(16384, 'n') + "\"=dword:1"}),
    [](const testing::TestParamInfo<TBadLine>& info) { return std::string(info.param.Case); });

TEST_F(AppletOnFile, AFirstStartThatCannotSaveGoesOnWithDefaultsAndSaysWhyOnce) {
    {
        // Declared before the store, so it is destroyed after it and still holds while the store
        // shuts down. The limit ends with the block, before the results are checked.
        const TFileSizeLimit full(16);
        reg::TFileRegistryStore store(Path, Warnings);
        ExpectStartedWithSkinAndTrayIcon(Start(&store));
        EXPECT_TRUE(Form->FAlwaysOnTop);
        Exit();
    }
    // The whole text is compared, so a second warning from the exit save would fail the test. The
    // failure at exit reaches the user through the error box instead.
    EXPECT_EQ(Warnings.Text(),
              "kestrelwave: Cannot save settings to " + Path + " (write: File too large)\n");
    EXPECT_EQ(Application.ErrorBoxes.size(), 1u) << "the exit save says it failed";
}

// A normal start and exit first produce a real settings file. The later start without a card must
// leave it alone, not merely write the same content back.
TEST_F(AppletOnFile, WithoutASoundCardTheSettingsFileIsNotTouched) {
    {
        reg::TFileRegistryStore store(Path, Warnings);
        Start(&store);
        Exit();
    }
    const std::string before = ReadWholeFile(Path);
    struct stat old {};
    ::stat(Path.c_str(), &old);
    UseCard("nocard");
    reg::TFileRegistryStore store(Path, Warnings);
    Start(&store);
    Form.reset();
    struct stat now {};
    ::stat(Path.c_str(), &now);
    EXPECT_EQ(ReadWholeFile(Path), before);
    // Equal content does not prove that no save took place. A file replaced by a new one gets
    // another inode, and one rewritten in place gets a new modification time.
    EXPECT_EQ(now.st_ino, old.st_ino);
    EXPECT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
}

} // namespace

namespace {

// A panel that comes after the applet: the work area shrinks, and a face it covers moves just
// inside it; one it does not cover stays. The place stored is the one the user chose, and the
// face goes back there when the panel goes; once the user moves it, the new place is theirs.
TEST_F(AppletTest, AFaceAPanelNowCoversMovesInsideAndTheChosenPlaceIsKept) {
    // 906 + 134 = 1040, so the face rests exactly on the lower edge of the usual work area, and
    // any taller bottom panel covers part of it.
    SetProgramValue("X", reg::TRegValue::Dword(1840));
    SetProgramValue("Y", reg::TRegValue::Dword(906));
    TfmMain& form = Start();
    ASSERT_EQ(Window().Top(), 906);
    Application.WorkArea = {0, 0, 1920, 1000}; // a bottom panel 80 pixels tall
    Application.OnWorkAreaChange();
    // The face moves only as far as it must: 1000 - 134 = 866, with Left unchanged.
    EXPECT_EQ(Window().Top(), 866);
    EXPECT_EQ(Window().Left(), 1840);
    Application.WorkArea = {60, 0, 1920, 1000}; // and one at the left, which covers nothing
    Application.OnWorkAreaChange();
    EXPECT_EQ(Window().Left(), 1840);
    Application.WorkArea = {0, 0, 1920, 1040};
    Application.OnWorkAreaChange();
    EXPECT_EQ(Window().Top(), 906) << "back where the user put it";

    // Moves the face to 866 again, so the save below happens while the place on the screen and the
    // chosen place differ.
    Application.WorkArea = {0, 0, 1920, 1000};
    Application.OnWorkAreaChange();
    // Called directly instead of through Exit, so that the same form keeps running and can be
    // moved and saved again.
    form.ExitSave();
    EXPECT_EQ(*Value(layout::ProgramKey, "Y"), reg::TRegValue::Dword(906)) << "the chosen place";
    // Bounds set from outside the work area handling count as the user's choice and replace the
    // remembered 1840, 906.
    Window().SetBounds(1500, 700, 80, 134); // a drag
    form.ExitSave();
    EXPECT_EQ(*Value(layout::ProgramKey, "Y"), reg::TRegValue::Dword(700));
    EXPECT_EQ(*Value(layout::ProgramKey, "X"), reg::TRegValue::Dword(1500));
}

// A screen that changes under the face (another size, a scale, an output gone) brings the face
// back inside it, even where it hung over the old edge; the place chosen is kept, and taken again
// once the screen has room for it.
TEST_F(AppletTest, AScreenThatShrinksUnderTheFaceBringsItBackInside) {
    struct TCase {
        int Left, Top;           // stored
        gdi::TRect Screen, Area; // after the change
        int WantLeft, WantTop;
    } cases[] = {
        {1500, 800, {0, 0, 960, 540}, {0, 0, 960, 520}, 880, 386}, // wholly outside: scale 2
        {900, 100, {0, 0, 960, 540}, {0, 0, 960, 540}, 880, 100},  // partly outside
        {100, 500, {0, 0, 960, 540}, {0, 30, 960, 540}, 100, 406}, // over the bottom edge
        {100, 100, {0, 0, 960, 540}, {0, 0, 960, 540}, 100, 100},  // inside: stays
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Left) + "," + std::to_string(c.Top));
        SetProgramValue("X", reg::TRegValue::Dword(std::uint32_t(c.Left)));
        SetProgramValue("Y", reg::TRegValue::Dword(std::uint32_t(c.Top)));
        Application.ScreenSize = {0, 0, 1920, 1080};
        Application.WorkArea = {0, 0, 1920, 1080};
        TfmMain& form = Start();
        Application.ScreenSize = c.Screen;
        Application.WorkArea = c.Area;
        // Told twice, as the screen and the work area each tell it.
        Application.OnWorkAreaChange();
        // The second call finds the face where the first one put it. If it took that for a move by
        // the user, 880 would replace the chosen 1500 and the return below would fail.
        Application.OnWorkAreaChange();
        EXPECT_EQ(Window().Left(), c.WantLeft);
        EXPECT_EQ(Window().Top(), c.WantTop);
        Application.ScreenSize = {0, 0, 1920, 1080};
        Application.WorkArea = {0, 0, 1920, 1080};
        Application.OnWorkAreaChange();
        EXPECT_EQ(Window().Left(), c.Left) << "back at the chosen place";
        EXPECT_EQ(Window().Top(), c.Top);
        // Checks that the trip to the small screen and back left the remembered place as it was.
        form.ExitSave();
        EXPECT_EQ(*Value(layout::ProgramKey, "X"), reg::TRegValue::Dword(std::uint32_t(c.Left)));
        // Ends this form before the next pass stores another place and starts again.
        Form.reset();
    }
}

} // namespace
