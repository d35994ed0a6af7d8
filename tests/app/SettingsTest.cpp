// The option setters that write at once, the tray icon numbers, the colour accessors, and the
// window states that the menu and the start-up timer switch.
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Autostart.h"
#include "app/SoundCard.h"
#include "platform/Exception.h"
#include "platform/winmm/DriverSelection.h"
#include "tests/support/AppletFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningsText.h"

namespace {

using reg::TRegValue;

// Drives the applet's form on a headless application and an in-memory settings store, then checks
// what the window, the tray icon, the menus and the store show. Tests based on AppletTest call
// Start before they touch the form, and counters such as Commits, Repaints and IconChanges are
// read before an action so that its effect alone is measured. Later tests swap in simulated sound
// cards to follow a device choice from the menu to the store and back at the next start. The
// autostart tests point XDG_CONFIG_HOME at a temporary folder and put the old value back at their
// end.
gdi::TRegion ExpectedShape() {
    gdi::TRegion shape = gdi::TRegion::Rectangle({0, 0, 80, 94});
    // The ellipse's box is 81 by 81 with its middle near y = 94, just where the rectangle ends.
    // The upper half lies within the rectangle's height, and the lower half makes the round
    // bottom.
    shape.Union(gdi::TRegion::Ellipse({0, 54, 81, 135}));
    return shape;
}

TEST_F(AppletTest, TheWindowIsCutToARectangleOnTopOfADisc) {
    TfmMain& form = Start();
    EXPECT_EQ(Window().Shape(), ExpectedShape());
    // The first point is below the rectangle but within the disc, about 39 from its middle. The
    // second is about 53 away, beyond the radius of 40.5, so it is cut off.
    EXPECT_TRUE(Window().Shape().Contains(40, 133));
    EXPECT_FALSE(Window().Shape().Contains(1, 130));
    ASSERT_TRUE(form.FShapeEllipse.has_value());
    EXPECT_EQ(*form.FShapeEllipse, gdi::TRegion::Ellipse({0, 54, 81, 135}));
}

TEST_F(AppletTest, AlwaysOnTopSwitchesTheStyleKeepsTheShapeAndIsWrittenAtOnce) {
    TfmMain& form = Start();
    const int recreations = Window().Recreations;
    const int repaints = Window().Repaints;
    form.SetAlwaysOnTop(false);
    EXPECT_FALSE(Window().StayOnTop());
    // The change of style makes the window anew, and a new window has no shape until it is set
    // again. That is why the shape is checked after each switch.
    EXPECT_EQ(Window().Recreations, recreations + 1);
    EXPECT_EQ(Window().Shape(), ExpectedShape()) << "never a plain rectangle";
    EXPECT_EQ(Window().Repaints, repaints + 1);
    EXPECT_EQ(*Value(layout::ProgramKey, "FAlwaysOnTop"), TRegValue::Dword(0));

    // Setting the value it already has must neither write to the store nor make the window again.
    const int commits = Store.Commits;
    form.SetAlwaysOnTop(false);
    EXPECT_EQ(Store.Commits, commits);
    EXPECT_EQ(Window().Recreations, recreations + 1);
    form.SetAlwaysOnTop(true);
    EXPECT_TRUE(Window().StayOnTop());
    EXPECT_EQ(Window().Shape(), ExpectedShape());
}

TEST_F(AppletTest, TheWindowShowsTheBackBufferWhereverItIsPainted) {
    TfmMain& form = Start();
    // The mark is drawn in the buffer alone, so it can reach the screen only through the repaint.
    form.imBuffer.Fill({10, 10, 20, 20}, gdi::Rgb(1, 2, 3));
    Window().Repaint();
    EXPECT_EQ(Window().Screen(), form.imBuffer);
}

TEST_F(AppletTest, DoubleClickMuteAndTooltipsAreWrittenOnlyWhenTheyChange) {
    TfmMain& form = Start();
    // Both options are off to begin with, so turning them off is no change. The null results below
    // mean that no value was written, not that a 0 was.
    form.SetDoubleClickMute(false);
    form.SetShowTooltips(false);
    EXPECT_EQ(Value(layout::ProgramKey, "FDoubleClickMute"), nullptr);
    EXPECT_EQ(Value(layout::ProgramKey, "FShowTooltips"), nullptr);
    form.SetDoubleClickMute(true);
    form.SetShowTooltips(true);
    EXPECT_TRUE(form.FDoubleClickMute);
    EXPECT_TRUE(form.GetShowTooltips());
    EXPECT_EQ(*Value(layout::ProgramKey, "FDoubleClickMute"), TRegValue::Dword(1));
    EXPECT_EQ(*Value(layout::ProgramKey, "FShowTooltips"), TRegValue::Dword(1));
}

TEST_F(AppletTest, TheExitSaveDoesNotWriteTheTooltipSwitch) {
    TfmMain& form = Start();
    form.SetShowTooltips(true);
    // This turns the hints off behind the form's back. If the exit save wrote the switch, the
    // stored 1 would become 0.
    Application.SetShowHint(false);
    Exit();
    EXPECT_EQ(*Value(layout::ProgramKey, "FShowTooltips"), TRegValue::Dword(1));
}

TEST_F(AppletTest, AnUnguardedWriteThatFailsRaisesNamingTheValue) {
    SetProgramValue("X", TRegValue::Dword(5));
    // The wrapper refuses writes but stands over the same Store, so the test can still look there
    // for what was or was not written.
    reg::TReadOnlyRegistryStore readOnly(Store);
    TfmMain& form = Start(&readOnly);
    try {
        form.SetDoubleClickMute(true);
        FAIL() << "no error";
    } catch (const reg::ERegistryException& error) {
        EXPECT_STREQ(error.what(), "Cannot write registry value \"FDoubleClickMute\": the "
                                   "settings store is read-only");
    }
    EXPECT_THROW(form.SetShowTooltips(true), reg::ERegistryException);
    // Colours are written without complaint, and without effect.
    form.WriteColor("FBkgColor", 0);
    EXPECT_EQ(Value(layout::ColorsKey, "FBkgColor"), nullptr);
    Exit();
    EXPECT_EQ(Application.ErrorBoxes.size(), 1u) << "the exit save fails at its first value";
}

TEST_F(AppletTest, TrayIconNumbersChangeTheIconOnlyForTheCurrentMuteState) {
    TfmMain& form = Start();
    headless::THeadlessTrayIcon& tray = *Application.TrayIcon();
    form.SetTrayIconOriginal(2);
    EXPECT_EQ(tray.Image, form.ilOriginal.Image(2));
    EXPECT_EQ(*Value(layout::ColorsKey, "FTrayIconOriginal"), TRegValue::Dword(2));

    // The form is not muted here, so a new number for the muted icon is stored but the tray is
    // left alone.
    const int changes = tray.IconChanges;
    form.SetTrayIconMuted(3);
    EXPECT_EQ(tray.IconChanges, changes);
    EXPECT_EQ(*Value(layout::ColorsKey, "FTrayIconMuted"), TRegValue::Dword(3));

    // The field is set directly, which leaves the tray icon as it is. The two setters then change
    // roles: the original number is only stored, and the muted one changes the icon.
    form.FMuted = true;
    form.SetTrayIconOriginal(1);
    EXPECT_EQ(tray.IconChanges, changes) << "the muted icon stays";
    EXPECT_EQ(*Value(layout::ColorsKey, "FTrayIconOriginal"), TRegValue::Dword(1));
    form.SetTrayIconMuted(0);
    EXPECT_EQ(tray.Image, form.ilMuted.Image(0));

    // The number is 0 already, so nothing is committed.
    const int commits = Store.Commits;
    form.SetTrayIconMuted(0);
    EXPECT_EQ(Store.Commits, commits);
}

TEST_F(AppletTest, AStoredIconNumberOutsideTheListsShowsTheFirstIcon) {
    // The lists hold four icons, 0 to 3. The number 9 is kept in the field as it was read, and
    // only the choice of the picture falls back to icon 0.
    Set(layout::ColorsKey, "FTrayIconOriginal", TRegValue::Dword(9));
    TfmMain& form = Start();
    EXPECT_EQ(form.FTrayIconOriginal, 9);
    EXPECT_EQ(Application.TrayIcon()->Image, form.ilOriginal.Image(0));
}

TEST_F(AppletTest, TheMutedIconsDifferFromTheNormalOnes) {
    TfmMain& form = Start();
    // The counts are asserted first, so that the loop does not ask for an image that is not there.
    ASSERT_EQ(form.ilOriginal.Count(), 4);
    ASSERT_EQ(form.ilMuted.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(form.ilOriginal.Image(i) == form.ilMuted.Image(i)) << i;
}

TEST_F(AppletTest, TheMinimizeItemHidesAndRestoresByItsCaption) {
    TfmMain& form = Start();
    // One item does both jobs. Each choice switches the caption, and FStartMinimized follows the
    // window's state.
    ui::TPopupMenu::Choose(form.miMinimize);
    EXPECT_FALSE(Window().Visible());
    EXPECT_EQ(form.miMinimize.Caption, "Restore");
    EXPECT_TRUE(form.FStartMinimized);
    ui::TPopupMenu::Choose(form.miMinimize);
    EXPECT_TRUE(Window().Visible());
    EXPECT_EQ(form.miMinimize.Caption, "Minimize");
    EXPECT_FALSE(form.FStartMinimized);
    EXPECT_EQ(Application.Restores, 1);
    EXPECT_EQ(Application.BroughtToFront, 1);
}

TEST_F(AppletTest, WhereTheCompositorPlacesTheWindowTheStoredPlaceIsLeftAsItWas) {
    SetProgramValue(layout::WindowLeft, reg::TRegValue::Dword(300));
    SetProgramValue(layout::WindowTop, reg::TRegValue::Dword(200));
    // With this off, the window's reported place means nothing. The 0, 0 set below would replace
    // the stored 300 and 200 if the exit save trusted it.
    Application.WindowsPlaced = false;
    Start();
    Window().SetBounds(0, 0, 80, 134); // all a Wayland client learns of its place
    Exit();
    EXPECT_EQ(Value(layout::ProgramKey, layout::WindowLeft)->Number, 300u);
    EXPECT_EQ(Value(layout::ProgramKey, layout::WindowTop)->Number, 200u);
    EXPECT_NE(Value(layout::ProgramKey, "FAlwaysOnTop"), nullptr) << "the rest is saved";
}

TEST_F(AppletTest, TheMenuHasItsItemsInOrder) {
    TfmMain& form = Start();
    std::vector<std::string> captions;
    // A disabled item gets a suffix, so the comparison below also requires that every item is
    // enabled.
    for (const ui::TMenuItem* item : form.MainMenu.Items)
        captions.push_back(item->Caption + (item->Enabled ? "" : " (off)"));
    EXPECT_EQ(captions, (std::vector<std::string>{"Minimize", "-", "Mute", "Mixer", "Options...",
                                                  "Sound card", "Start with the desktop", "-",
                                                  "About...", "-", "Exit"}));
    // The window and the tray icon share one menu object, so a change to an item shows in both.
    EXPECT_EQ(Window().PopupMenu, &form.MainMenu);
    EXPECT_EQ(Application.TrayIcon()->PopupMenu, &form.MainMenu);
}

// The "Sound card" submenu over simulated cards standing in for the desktop's devices.
class SoundCardMenu : public AppletTest {
protected:
    TfmMain& StartWithDevices() {
        TfmMain& form = Start();
        // The device in use is named by hand to fit the list below, since the form was started
        // without these simulated devices.
        form.SoundDevice = "sim:full";
        form.ListSoundDevices = [] {
            return std::vector<winmm::TMixerTarget>{
                {winmm::TTargetKind::Output, "sim:full", "full", "Full"},
                {winmm::TTargetKind::Output, "sim:nobass", "nobass", "No bass"},
                {winmm::TTargetKind::Output, "sim:nocard", "nocard", "Gone"}};
        };
        // The factory captures the fixture to count the drivers made, so the form must not use it
        // after the test has ended.
        form.CreateSoundDriver = [this](const std::string& choice) {
            ++Created;
            return winmm::CreateMixerDriver(choice);
        };
        // Opening the menu fills the "Sound card" submenu, so both hooks have to be in place
        // before it.
        form.MainMenu.OnPopup();
        return form;
    }
    std::vector<std::string> Shown(const TfmMain& form) {
        std::vector<std::string> shown;
        // These items are held by value in the submenu, unlike those of the main menu, which are
        // pointers to the form's own.
        for (const ui::TMenuItem& item : form.miSoundCard.Items)
            shown.push_back(item.Caption + (item.Checked ? " (checked)" : ""));
        return shown;
    }
    int Created = 0;
};

TEST_F(SoundCardMenu, ListsTheDevicesWithTheOneInUseCheckedAndSwitchesAtOnce) {
    TfmMain& form = StartWithDevices();
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"Default", "Full (checked)", "No bass", "Gone",
                                                     "-", "Default input"}));
    ASSERT_TRUE(form.Mixer->HasControl(mcBass));
    // Index 0 is "Default", so the devices start at 1, and 2 is "No bass".
    ui::TPopupMenu::Choose(form.miSoundCard.Items[2]);
    EXPECT_FALSE(form.Mixer->HasControl(mcBass)) << "the component runs on the chosen card";
    EXPECT_TRUE(form.Mixer->HasControl(mcTreble));
    EXPECT_TRUE(form.RangesSet);
    const reg::TRegValue* stored = Value(layout::ProgramKey, layout::MixerDevice);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Text, "sim:nobass");
    // The check mark is brought up to date when the menu opens, so the menu is opened again before
    // the captions are read.
    form.MainMenu.OnPopup();
    EXPECT_EQ(Shown(form), (std::vector<std::string>{"Default", "Full", "No bass (checked)", "Gone",
                                                     "-", "Default input"}));
    EXPECT_EQ(StoredSoundDevice(Store), "sim:nobass");
    Exit();
}

TEST_F(SoundCardMenu, ADeviceWithoutASoundCardIsRefusedAndTheOneInUseStays) {
    TfmMain& form = StartWithDevices();
    // Item 3 is "Gone", whose driver can be made but has no device. The switch must fail with one
    // message and undo nothing that worked: the old card stays active and no choice is stored.
    ui::TPopupMenu::Choose(form.miSoundCard.Items[3]);
    EXPECT_EQ(Application.MessageBoxes.size(), 1u);
    EXPECT_EQ(Application.MessageBoxes.back().Text, "Sound card not found");
    EXPECT_TRUE(form.Mixer->Active());
    EXPECT_TRUE(form.Mixer->HasControl(mcBass));
    EXPECT_EQ(form.SoundDevice, "sim:full");
    EXPECT_EQ(Value(layout::ProgramKey, layout::MixerDevice), nullptr);
    Exit();
}

// The driver at start, over simulated cards: "auto" stands for the default here.
struct TStartCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* Case;
    // The device option from the command line, empty when none was given.
    const char* Given;
    const char* Stored; // nullptr: nothing stored
    // The name StartingDriver is expected to report, which for the default is "auto" and not the
    // card behind it.
    const char* Device;
    bool Warned;
};

class StartingDriverCase : public testing::TestWithParam<TStartCase> {};

TEST_P(StartingDriverCase, TakesTheOptionElseAStoredCardThatIsThereElseTheDefault) {
    reg::TMemoryRegistryStore store;
    if (GetParam().Stored)
        store.Data.Create("HKEY_LOCAL_MACHINE\\" + layout::ProgramKey)
            .Set(layout::MixerDevice, reg::TRegValue::String(GetParam().Stored));
    TWarningsText warnings;
    std::string device;
    const auto driver = StartingDriver(
        GetParam().Given, store,
        [](const std::string& choice) {
            // "auto" is no simulated card, so it is mapped to the full one. The other names pass
            // through, and those that are unknown raise.
            return winmm::CreateMixerDriver(choice == "auto" ? "sim:full" : choice);
        },
        warnings, device);
    EXPECT_NE(driver, nullptr);
    EXPECT_EQ(device, GetParam().Device);
    EXPECT_EQ(!warnings.Text().empty(), GetParam().Warned) << warnings.Text();
    if (GetParam().Stored) {
        // Falling back does not overwrite the stored name, so a card that is only missing for now
        // is taken again once it is back.
        EXPECT_EQ(StoredSoundDevice(store), GetParam().Stored) << "the choice is kept";
    }
}

// The last two rows fail in different ways: "sim:nocard" gives a driver without devices, while
// "oss:0" gives no driver at all. Both end at the default with a warning. The option wins over a
// stored card without one.
INSTANTIATE_TEST_SUITE_P(
    Choices, StartingDriverCase,
    testing::Values(TStartCase{"Nothing", "", nullptr, "auto", false},
                    TStartCase{"Stored", "", "sim:nobass", "sim:nobass", false},
                    TStartCase{"OptionFirst", "sim:mono", "sim:nobass", "sim:mono", false},
                    TStartCase{"StoredGone", "", "sim:nocard", "auto", true},
                    TStartCase{"StoredUnknown", "", "oss:0", "auto", true}),
    [](const testing::TestParamInfo<TStartCase>& info) { return std::string(info.param.Case); });

TEST(StartingDriver, AnOptionThatCannotBeMadeRaises) {
    reg::TMemoryRegistryStore store;
    TWarningsText warnings;
    std::string device;
    // A device asked for by option is not replaced by the default when it fails, unlike a stored
    // one.
    EXPECT_THROW(StartingDriver("oss", store, winmm::CreateMixerDriver, warnings, device),
                 Exception);
}

TEST(StoredSoundDevice, IsTheDefaultWhenNoneOrAnEmptyOneIsStored) {
    reg::TMemoryRegistryStore store;
    EXPECT_EQ(StoredSoundDevice(store), "auto");
    // An empty string is stored here, which has to read the same as no value at all.
    store.Data.Create("HKEY_LOCAL_MACHINE\\" + layout::ProgramKey)
        .Set(layout::MixerDevice, reg::TRegValue::String(""));
    EXPECT_EQ(StoredSoundDevice(store), "auto");
}

TEST_F(AppletTest, StartWithTheDesktopWritesAndRemovesTheAutostartEntry) {
    TTempFolder config;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may make the pointer from getenv invalid. The pointer
    // itself is used later only to tell whether the variable was set.
    const std::string before = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    TfmMain& form = Start();
    const std::string entry = config.File("autostart/kestrelwave.desktop");
    form.MainMenu.OnPopup();
    EXPECT_FALSE(form.miAutostart.Checked);
    ui::TPopupMenu::Choose(form.miAutostart);
    EXPECT_TRUE(form.miAutostart.Checked);
    const std::string text = ReadWholeFile(entry);
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
    // The newlines on both sides make this match a whole line, so nothing may follow the program's
    // path when there are no arguments.
    EXPECT_NE(text.find("\nExec=\"/opt/kestrelwave/kestrelwave\"\n"), std::string::npos) << text;
    // Started on a settings file and a device of its own, it starts on them at login too.
    form.StartArguments = {"--registry", "/home/a b/mine.reg", "--mixer=pulse:hdmi"};
    // The entry exists already, so the first choice removes it and the second writes it anew, now
    // with the arguments. Each argument is quoted by itself, which keeps the space in "/home/a b"
    // inside one argument.
    ui::TPopupMenu::Choose(form.miAutostart);
    ui::TPopupMenu::Choose(form.miAutostart);
    EXPECT_NE(ReadWholeFile(entry).find("\nExec=\"/opt/kestrelwave/kestrelwave\" \"--registry\" "
                                        "\"/home/a b/mine.reg\" \"--mixer=pulse:hdmi\"\n"),
              std::string::npos)
        << ReadWholeFile(entry);
    // Removed from outside, the menu shows it when it next opens.
    std::remove(entry.c_str());
    // The file was removed without the form's knowledge, so the check is right only because
    // opening the menu looks for the file again. The two choices after it write the entry and then
    // remove it.
    form.MainMenu.OnPopup();
    EXPECT_FALSE(form.miAutostart.Checked);
    ui::TPopupMenu::Choose(form.miAutostart);
    ui::TPopupMenu::Choose(form.miAutostart);
    EXPECT_EQ(::access(entry.c_str(), F_OK), -1);
    EXPECT_FALSE(form.miAutostart.Checked);
    // Other tests run in the same process, so the variable is put back. A variable that was not
    // set is removed rather than left empty.
    if (saved)
        ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// An entry that another user's link stands for, in a folder anyone may write, is not written
// through: the entry takes the link's place, and what the link points at is left as it was.
TEST(Autostart, IsNeverWrittenThroughAPlantedLink) {
    // Giving the link to another user below takes root's rights, so the test is skipped for anyone
    // else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    TTempFolder config;
    // The shared folder gets its mode a second time through chmod, because the umask takes bits
    // away from the mode given to mkdir.
    const std::string shared = config.File("autostart"), own = config.File("root-only");
    ::mkdir(shared.c_str(), 01777);
    ::chmod(shared.c_str(), 01777);
    ::mkdir(own.c_str(), 0700);
    const std::string planted = own + "/planted", entry = shared + "/kestrelwave.desktop";
    WriteWholeFile(planted, "root's own");
    ASSERT_EQ(::symlink(planted.c_str(), entry.c_str()), 0);
    // lchown changes the owner of the link itself, where chown would follow it to the file it
    // points at.
    ASSERT_EQ(::lchown(entry.c_str(), 65534, 65534), 0);
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string before = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    SetAutostart(true, "/usr/bin/kestrelwave");
    EXPECT_EQ(ReadWholeFile(planted), "root's own");
    struct stat info {};
    // lstat looks at the entry without following it. stat would report a regular file even if the
    // link were still there.
    ASSERT_EQ(::lstat(entry.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link is replaced, not written through";
    EXPECT_NE(ReadWholeFile(entry).find("Exec=\"/usr/bin/kestrelwave\""), std::string::npos);
    std::size_t files = 0;
    // The entry must be the only thing in the folder, so whatever helped to write it has to be
    // gone as well.
    for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(shared))
        ++files;
    EXPECT_EQ(files, 1u) << "a temporary file was left";
    if (saved)
        ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// The Exec value as the entry holds it: quoted and escaped for Exec, then for the value, so
// that a literal backslash is four of them.
TEST(DesktopExec, QuotesAPathAndEscapesItForTheQuotesAndThenForTheValue) {
    // Each pair is a path and the text expected for it. A dollar sign becomes \$ for the quotes
    // and then \\$ for the value, while a percent sign is doubled and needs no backslash. Newlines
    // and tabs are escaped once, for the value only, and UTF-8 letters pass unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/bin/kestrelwave", R"("/usr/bin/kestrelwave")"},
        {"/home/a b/c$d%e\"f`g", R"("/home/a b/c\\$d%%e\\"f\\`g")"},
        {"/opt/back\\slash", R"("/opt/back\\\\slash")"},
        {"/opt/new\nline", R"("/opt/new\nline")"},
        {"/opt/a\tb", R"("/opt/a\tb")"},
        {"/opt/\xc3\xa9t\xc3\xa9", "\"/opt/\xc3\xa9t\xc3\xa9\""},
    };
    for (const auto& [path, exec] : cases)
        EXPECT_EQ(DesktopExecQuoted(path), exec) << path;
    // The first path holds a control character that has no escape here, the second holds bytes
    // that are not valid UTF-8. Both are refused rather than altered.
    for (const std::string& path : {std::string("/opt/\x01"), std::string("/opt/\xff\xfe")})
        EXPECT_THROW(DesktopExecQuoted(path), Exception) << path;
}

// A path the entry cannot hold writes nothing, says why, and the menu shows no check.
TEST_F(AppletTest, APathNoAutostartEntryCanHoldIsRefusedAndTheMenuStaysUnchecked) {
    TTempFolder config;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string before = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    // The hex escape ends before the "w", which is no hex digit, so the path holds the single
    // character 1.
    Application.ExePath = "/opt/kestrel\x01wave/kestrelwave";
    TfmMain& form = Start();
    try {
        ui::TPopupMenu::Choose(form.miAutostart); // the menu's handler shows what it raises
        ADD_FAILURE() << "the path was not refused";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find("a control character"), std::string::npos)
            << error.what();
    }
    // The refusal comes before anything is written, so no entry is left for the menu to find when
    // it opens again.
    EXPECT_EQ(::access(config.File("autostart/kestrelwave.desktop").c_str(), F_OK), -1);
    form.MainMenu.OnPopup();
    EXPECT_FALSE(form.miAutostart.Checked);
    if (saved)
        ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
