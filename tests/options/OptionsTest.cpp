// The options dialog's logic on a whole applet: filling it, Apply and OK, its memory in the
// registry, the swatches, Random, the launch edits, the preset names, and the scheme files with
// their mended failures.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "options/unOptions.h"
#include "tests/support/AppletFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using reg::TRegValue;

// Runs a whole applet with the options dialog replaced by a script. The script gets the real
// dialog object, sets its controls and calls its click handlers, and the test then looks at the
// form, the registry or the files. XDG_DATA_HOME points into a temporary folder for the life of
// each test, so scheme files never reach the user's own data.
class Options : public AppletTest {
protected:
    // The user's data folder of the test's own.
    Options() : FSavedData(std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "") {
        ::setenv("XDG_DATA_HOME", Data.Path().c_str(), 1);
    }
    // Runs before the members are destroyed, so the variable stops naming the temporary folder
    // before that folder goes. A variable that was set but empty ends up unset, since both are
    // saved as an empty string.
    ~Options() override {
        if (FSavedData.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", FSavedData.c_str(), 1);
    }
    std::string SchemeFolder() const { return Data.Path() + "/kestrelwave/schemes/"; }
    // Opens "Options..." and lets `script` play the person at the dialog.
    void OpenOptions(const std::function<void(TfmOptions&)>& script) {
        // The menu item leads to this view in place of a window on screen. Choose returns after
        // the script has run, so the menu item can be checked as disabled inside and enabled again
        // afterwards. A script that returns without OkClick or btApplyClick applies none of the
        // settings it edited.
        Form->OptionsView = [&](TfmOptions& dialog) {
            EXPECT_FALSE(Form->miOptions.Enabled) << "disabled while the dialog is open";
            script(dialog);
        };
        ui::TPopupMenu::Choose(Form->miOptions);
        EXPECT_TRUE(Form->miOptions.Enabled);
    }
    // For files a test makes itself, kept apart from Data, where the applet looks for the user's
    // schemes.
    TTempFolder Folder;
    TTempFolder Data;

private:
    // Empty stands for a variable that was not set.
    std::string FSavedData;
};

TEST_F(Options, TheDialogOpensWithTheMainWindowsSettings) {
    SetProgramValue("FDoubleClickMute", TRegValue::Dword(1));
    Set(layout::PresetKey(3), "Name", TRegValue::String("Night"));
    TfmMain& form = Start();
    form.SetTrayIconMuted(2);
    OpenOptions([&](TfmOptions& dialog) {
        // Colours are 0xBBGGRR, blue in the high byte: 0x9797FF is a light red and 0x800000 a
        // navy.
        EXPECT_EQ(dialog.BkgColor(), 0xC0C0C0u);
        EXPECT_EQ(dialog.HighColor(), 0x9797FFu);
        EXPECT_EQ(dialog.CaptionColor(), 0x800000u) << "navy at every opening";
        EXPECT_FALSE(dialog.pnCaption.Visible);
        EXPECT_EQ(dialog.TrayIconMuted(), 2);
        EXPECT_EQ(dialog.edLaunchPath.Text, "SNDVOL32.EXE");
        EXPECT_EQ(dialog.edLaunchName.Text, "Mixer");
        EXPECT_TRUE(dialog.rbMute.Checked);
        EXPECT_FALSE(dialog.rbLaunch.Checked);
        EXPECT_TRUE(dialog.Options(okAlwaysOnTop));
        EXPECT_TRUE(dialog.Options(okMinimizeInTray));
        // The box is ticked but cannot be changed: the option reads as true above while the
        // control is disabled.
        EXPECT_FALSE(dialog.cbMinimizeintray.Enabled);
        EXPECT_FALSE(dialog.cbHideIfNotInUse.Visible);
        EXPECT_FALSE(dialog.Options(42)) << "other kinds read as false";
        // The name edits are indexed by preset number, so the name stored for preset 3 is at index
        // 3.
        EXPECT_EQ(dialog.edPresetName[3].Text, "Night");
        EXPECT_EQ(dialog.edPresetName[1].MaxLength, 13);
        EXPECT_EQ(dialog.pcOptions.PageIndex, 0) << "no stored page: the first";
    });
}

// Apply takes effect while the dialog stays open, and Cancel drops only what was edited after it:
// 0x112233 stays and 0x445566 is lost.
TEST_F(Options, ApplyThenCancelKeepsWhatWasApplied) {
    TfmMain& form = Start();
    OpenOptions([&](TfmOptions& dialog) {
        dialog.SetSliderColor(0x112233);
        dialog.SetOptions(okAlwaysOnTop, false);
        dialog.SetOptions(okReverse, true);
        dialog.edPresetName[2].SetText("Quiet");
        dialog.btApplyClick();
        dialog.SetSliderColor(0x445566);
        dialog.CancelClick();
    });
    EXPECT_EQ(form.FSliderColor, 0x112233u);
    EXPECT_FALSE(form.FAlwaysOnTop);
    EXPECT_FALSE(Window().StayOnTop());
    EXPECT_TRUE(form.FReverse);
    EXPECT_EQ(form.FPresetNames[2], "Quiet");
    EXPECT_EQ(*Value(layout::ColorsKey, "FSliderColor"), TRegValue::Dword(0x112233));
    EXPECT_EQ(Value(layout::ColorsKey, "FPresetsColor"), nullptr) << "unchanged: not written";
    EXPECT_EQ(*Value(layout::PresetKey(2), "Name"), TRegValue::String("Quiet"));
    // Unlike the colours, the launch name is stored although the script never touched it.
    EXPECT_EQ(*Value(layout::ProgramKey, "PopupMenuName"), TRegValue::String("Mixer"));
}

TEST_F(Options, OkWritesBackTheValuesThenOnShow) {
    TfmMain& form = Start();
    OpenOptions([&](TfmOptions& dialog) {
        dialog.edLaunchName.SetText("Volume Control");
        dialog.SetTrayIconOriginal(3);
        dialog.SetOptions(okShowTooltips, true);
        dialog.OkClick();
    });
    // The launch name is also the caption of the mixer's menu item, so OK has to update the menu
    // as well as the registry.
    EXPECT_EQ(form.miMixer.Caption, "Volume Control");
    EXPECT_EQ(form.FTrayIconOriginal, 3);
    EXPECT_TRUE(Application.ShowHint());
    EXPECT_EQ(*Value(layout::ProgramKey, "FShowTooltips"), TRegValue::Dword(1));
}

TEST_F(Options, RandomChangesAllNineColoursTheSameWayOnEveryRun) {
    Start();
    std::vector<gdi::TColor> first;
    OpenOptions([&](TfmOptions& dialog) {
        const auto before = dialog.Swatches();
        std::vector<gdi::TColor> old;
        // Swatches returns pointers to the live panels. Their colours must be copied before the
        // click, or old and new would be read from the same place.
        for (auto* swatch : before)
            old.push_back(swatch->Color);
        dialog.Button1Click();
        for (std::size_t i = 0; i < 9; ++i) {
            first.push_back(dialog.Swatches()[i]->Color);
            EXPECT_NE(first[i], old[i]) << i;
        }
    });
    // A generator that is never seeded: a new program run draws the same first scheme.
    std::minstd_rand fresh;
    std::uniform_int_distribution<int> channel(0, 255);
    // Blue is drawn first, then green, then red. Separate declarators fix that order; three calls
    // as arguments of Rgb could run in any order and give another colour from the same numbers.
    const int blue = channel(fresh), green = channel(fresh), red = channel(fresh);
    EXPECT_EQ(first[0], gdi::Rgb(red, green, blue));
}

TEST_F(Options, SwatchesTakeDroppedColoursAndTheColourDialogsChoice) {
    Start();
    OpenOptions([&](TfmOptions& dialog) {
        // The first argument is the panel dragged from, the second the one dropped on: Bkg takes
        // High's 0x9797FF.
        dialog.pnBkgDragDrop(dialog.pnHigh, dialog.pnBkg);
        EXPECT_EQ(dialog.BkgColor(), 0x9797FFu);
        EXPECT_FALSE(dialog.pnBkgDragOver(dialog.pnHigh, dialog.pnCaption));
        // The drop is made although DragOver has just refused it, so the drop handler must turn
        // the Caption swatch away by itself.
        dialog.pnBkgDragDrop(dialog.pnHigh, dialog.pnCaption);
        EXPECT_EQ(dialog.CaptionColor(), 0x800000u) << "the Caption swatch takes no drop";
        // Stands for the person's choice in the colour dialog; an empty answer, as after the reset
        // below, is a cancel.
        Application.ColorAnswer = 0x010203;
        // One handler serves the colour buttons and picks the swatch by the button it is given:
        // btMid changes Mid, btLow would change Low.
        dialog.btBackgroundClick(dialog.btMid);
        EXPECT_EQ(dialog.MidColor(), 0x010203u);
        Application.ColorAnswer.reset();
        dialog.btBackgroundClick(dialog.btLow);
        EXPECT_EQ(dialog.LowColor(), 0x0DFF0Du) << "cancelled";
        // Undoes both kinds of change, the colour dropped on Bkg and the one chosen for Mid.
        dialog.btDefaultColorsClick();
        EXPECT_EQ(dialog.BkgColor(), 0xC0C0C0u);
        EXPECT_EQ(dialog.MidColor(), 0x00FFFFu);
    });
    EXPECT_EQ(Form->FBkgColor, 0xC0C0C0u) << "nothing reaches the skin without Apply or OK";
}

TEST_F(Options, TheLaunchEditsSelectLaunchAndTheBrowserFillsBoth) {
    SetProgramValue("FDoubleClickMute", TRegValue::Dword(1));
    Start();
    OpenOptions([&](TfmOptions& dialog) {
        EXPECT_TRUE(dialog.rbMute.Checked);
        // SetText runs the edit's change handling, which moves the choice from Mute to Launch
        // though no radio button was clicked.
        dialog.edLaunchName.SetText("Mixer!");
        EXPECT_TRUE(dialog.rbLaunch.Checked);
        EXPECT_FALSE(dialog.rbMute.Checked);
        Application.FileAnswer = "/usr/bin/pavucontrol";
        dialog.sbLaunchBrowseClick();
        EXPECT_EQ(dialog.edLaunchPath.Text, "/usr/bin/pavucontrol");
        // The name is the last part of the chosen path, and it replaces the text typed before.
        EXPECT_EQ(dialog.edLaunchName.Text, "pavucontrol");
        EXPECT_EQ(Application.FileDialogs.back().Title, "Select the application file");
        EXPECT_EQ(dialog.OpenDialog1.Filter, "Executable (*.exe)|*.EXE|All files (*.*)|*.*");
        dialog.btDefaultsOptionsClick();
        EXPECT_EQ(dialog.edLaunchPath.Text, "SNDVOL32.EXE");
        EXPECT_EQ(dialog.edLaunchName.Text, "Mixer");
    });
}

TEST_F(Options, BothLaunchTextsEmptyWithTheLaunchActionSelectNeitherButton) {
    SetProgramValue("DefaultPopupMenuCommand", TRegValue::String(""));
    TfmMain& form = Start();
    // Emptied on the running form, since the dialog is filled from the form's fields. With no path
    // and no name there is nothing to launch, so Launch is not ticked, and Mute is not ticked in
    // its place.
    form.FDefaultPopupMenuCommand.clear();
    form.FPopupMenuName.clear();
    OpenOptions([&](TfmOptions& dialog) {
        EXPECT_FALSE(dialog.rbLaunch.Checked);
        EXPECT_FALSE(dialog.rbMute.Checked);
    });
}

TEST_F(Options, ThePageAndTheSchemeFolderAreRememberedOnlyWhenSomethingChanged) {
    Start();
    // Opening and closing alone must leave the registry as it was.
    OpenOptions([&](TfmOptions&) {});
    EXPECT_EQ(Value(layout::ProgramKey, "OptionsPage"), nullptr) << "nothing written";
    // Turning the page is the only change here, yet it makes the dialog store the scheme folder
    // along with the page number.
    OpenOptions([&](TfmOptions& dialog) { dialog.pcOptions.UserSelects(1); });
    EXPECT_EQ(*Value(layout::ProgramKey, "OptionsPage"), TRegValue::Dword(1));
    EXPECT_EQ(*Value(layout::ProgramKey, "ColorSchemePath"), TRegValue::String(SchemeFolder()))
        << "the starting folder is kept";
    OpenOptions([&](TfmOptions& dialog) { EXPECT_EQ(dialog.pcOptions.PageIndex, 1); });
    // A stored number is not taken as an index unchecked: 5 opens page 2.
    SetProgramValue("OptionsPage", TRegValue::Dword(5));
    OpenOptions([&](TfmOptions& dialog) {
        EXPECT_EQ(dialog.pcOptions.PageIndex, 2) << "another number leaves the presets page";
    });
}

TEST_F(Options, ASchemeRoundTripsThroughAFileAndItsFolderIsRemembered) {
    Start();
    const std::string file = Folder.File("evening.kcs");
    OpenOptions([&](TfmOptions& dialog) {
        dialog.Button1Click();
        dialog.edSchemeName.SetText("Evening Grüße");
        // Copied as values, because the swatches change with Default and again with the load.
        const std::vector<gdi::TColor> saved = [&] {
            std::vector<gdi::TColor> colours;
            for (auto* swatch : dialog.Swatches())
                colours.push_back(swatch->Color);
            return colours;
        }();
        // The same answer serves the save dialog and the open dialog further down.
        Application.FileAnswer = file;
        dialog.btSaveSchemeClick();
        EXPECT_EQ(Application.FileDialogs.back().Title, "Save KestrelWave color scheme file");
        EXPECT_EQ(Application.FileDialogs.back().Filter, "KestrelWave color scheme|*.kcs");
        EXPECT_EQ(Application.FileDialogs.back().DefaultExt, "kcs");
        EXPECT_TRUE(dialog.SchemePathChanged);
        // The size is fixed: 256 bytes for the name, a length byte and up to 255 characters, then
        // nine colours of 4 bytes, 256 + 36 = 292.
        EXPECT_EQ(ReadWholeFile(file).size(), 292u);
        // The first byte is the name's length in Windows-1252 bytes. "Evening Grüße" has 13
        // characters, one byte each; in UTF-8 the ü and the ß take two bytes each and the length
        // would be 15.
        EXPECT_EQ(static_cast<unsigned char>(ReadWholeFile(file)[0]), 13) << "Windows-1252";

        // Colours and name are changed after the save, so that the checks below can pass only if
        // the load brings them back.
        dialog.btDefaultColorsClick();
        dialog.edSchemeName.SetText("");
        dialog.btLoadSchemeClick();
        EXPECT_EQ(Application.FileDialogs.back().Title, "Open KestrelWave color scheme file");
        EXPECT_EQ(Application.FileDialogs.back().Filter, "KestrelWave color schemes (*.kcs)|*.KCS");
        EXPECT_EQ(dialog.edSchemeName.Text, "Evening Grüße");
        for (std::size_t i = 0; i < 9; ++i)
            EXPECT_EQ(dialog.Swatches()[i]->Color, saved[i]) << i;
    });
    // What is remembered is the folder, with its closing slash, not the file's name.
    EXPECT_EQ(*Value(layout::ProgramKey, "ColorSchemePath"),
              TRegValue::String(Folder.Path() + "/"));
}

TEST_F(Options, AFileOf400BytesLoadsFromItsFirst292) {
    Start();
    std::string bytes(400, '\0');
    // The length byte says 2, so the name is "ok" and the zeros after it are not part of it.
    bytes[0] = 2;
    bytes[1] = 'o';
    bytes[2] = 'k';
    // The first colour begins right after the 256 bytes of the name, low byte first: 0x11 followed
    // by three zeros is the colour 0x11, which goes to Bkg. The bytes from 292 on are ignored.
    bytes[256] = 0x11;
    WriteWholeFile(Folder.File("long.kcs"), bytes);
    OpenOptions([&](TfmOptions& dialog) {
        Application.FileAnswer = Folder.File("long.kcs");
        dialog.btLoadSchemeClick();
        EXPECT_EQ(dialog.edSchemeName.Text, "ok");
        EXPECT_EQ(dialog.BkgColor(), 0x11u);
    });
}

// A FIFO would block the open, and with it the whole program, until something wrote into it.
TEST_F(Options, AShortMissingOrNoRegularFileIsNoSchemeAndTheDialogStaysAsItWas) {
    Start();
    // 100 bytes are too few for the 292 of a scheme. The leading 5 would pass as a name length, so
    // a loader that took over the name before checking the size would overwrite "Mine".
    WriteWholeFile(Folder.File("short.kcs"), std::string(100, '\x05'));
    ASSERT_EQ(::mkfifo(Folder.File("fifo.kcs").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(Folder.File("folder.kcs").c_str(), 0700), 0);
    OpenOptions([&](TfmOptions& dialog) {
        dialog.edSchemeName.SetText("Mine");
        for (const std::string name : {"short.kcs", "missing.kcs", "fifo.kcs", "folder.kcs"}) {
            Application.FileAnswer = Folder.File(name);
            dialog.btLoadSchemeClick();
            EXPECT_EQ(dialog.edSchemeName.Text, "Mine");
            EXPECT_EQ(dialog.BkgColor(), 0xC0C0C0u);
            // Calling back() on an empty vector is undefined, so this check has to stop the script
            // first.
            ASSERT_FALSE(Application.MessageBoxes.empty());
            // The boxes of earlier rounds stay in the list. Comparing the last one with this
            // round's path shows that each bad file got its own message.
            EXPECT_EQ(Application.MessageBoxes.back().Text,
                      Folder.File(name) + " is not a color scheme.");
        }
    });
}

TEST_F(Options, ASaveThatFailsSaysSoNamingTheFile) {
    Start();
    // The save does not create missing folders on a path like this one, so it has to fail.
    const std::string file = Folder.File("no/such/folder/x.kcs");
    OpenOptions([&](TfmOptions& dialog) {
        Application.FileAnswer = file;
        dialog.btSaveSchemeClick();
        ASSERT_EQ(Application.MessageBoxes.size(), 1u);
        // rfind with position 0 matches only at the start, so it tests for a prefix. The text
        // after the file name is left open.
        EXPECT_EQ(
            Application.MessageBoxes[0].Text.rfind("Cannot save the color scheme to " + file, 0),
            0u);
        EXPECT_EQ(Application.MessageBoxes[0].Flags, ui::MB_ICONERROR | ui::MB_OK);
    });
}

// The program browser and the scheme dialogs share OpenDialog1. Browsing to /usr/bin must not be
// stored as the scheme folder.
TEST_F(Options, TheProgramBrowsersFolderIsNotTheSchemeFolder) {
    Start();
    OpenOptions([&](TfmOptions& dialog) {
        Application.FileAnswer = "/usr/bin/pavucontrol";
        dialog.sbLaunchBrowseClick();
        // Turning the page makes the dialog write ColorSchemePath at closing, so there is a value
        // to check.
        dialog.pcOptions.UserSelects(1);
    });
    EXPECT_EQ(*Value(layout::ProgramKey, "ColorSchemePath"), TRegValue::String(SchemeFolder()));
}

TEST_F(Options, TheUsersOwnSchemeFolderIsWhereTheDialogsStartAndTheFirstSaveMakesIt) {
    Start();
    OpenOptions([&](TfmOptions& dialog) {
        EXPECT_EQ(dialog.OpenDialog1.InitialDir, SchemeFolder()) << "not the program's folder";
        EXPECT_EQ(dialog.OpenDialog1.Places, (std::vector<std::string>{SchemeFolder()}))
            << "this program has no shipped schemes beside it";
        // Naming the folder as the starting place must not create it; only the save below does.
        EXPECT_FALSE(std::filesystem::exists(SchemeFolder()));
        Application.FileAnswer = SchemeFolder() + "mine.kcs";
        dialog.btSaveSchemeClick();
        EXPECT_TRUE(Application.MessageBoxes.empty());
        EXPECT_EQ(ReadWholeFile(SchemeFolder() + "mine.kcs").size(), 292u);
    });
}

// A scheme's name is Windows-1252 in its file: the euro sign is the byte 0x80 there, and comes
// back as the euro sign.
TEST_F(Options, ASchemesNameKeepsTheEuroSignThroughItsFile) {
    Start();
    const std::string file = Folder.File("euro.kcs");
    OpenOptions([&](TfmOptions& dialog) {
        // The dialog's text is UTF-8, where the euro sign is the three bytes E2 82 AC. Saving
        // turns them into one byte and loading has to turn that back into three.
        dialog.edSchemeName.SetText("Prix 5 \xe2\x82\xac");
        Application.FileAnswer = file;
        dialog.btSaveSchemeClick();
    });
    EXPECT_NE(ReadWholeFile(file).find("Prix 5 \x80"), std::string::npos);
    // A second opening gets its name from the file, not from text left in the first dialog.
    OpenOptions([&](TfmOptions& dialog) {
        dialog.edSchemeName.SetText("");
        Application.FileAnswer = file;
        dialog.btLoadSchemeClick();
        EXPECT_EQ(dialog.edSchemeName.Text, "Prix 5 \xe2\x82\xac");
    });
}

// Beside the volume keys' option: a key another program holds, and a desktop that lets no
// program have its keys, with the commands to bind instead.
TEST_F(Options, TheDesktopPageSaysWhatKeysItCannotHave) {
    Start();
    OpenOptions([&](TfmOptions& dialog) { EXPECT_EQ(dialog.VolumeKeysNote, ""); });
    // The next line uses the pointer, so the test has to stop here if the keys are not there.
    ASSERT_NE(Application.VolumeKeys(), nullptr);
    // Set between two openings: the note is worked out anew for each dialog, with the key names
    // joined by commas in the order given.
    Application.VolumeKeys()->Taken = {"XF86AudioMute", "XF86AudioMicMute"};
    OpenOptions([&](TfmOptions& dialog) {
        EXPECT_EQ(dialog.VolumeKeysNote,
                  "Taken by another program: XF86AudioMute, XF86AudioMicMute");
    });
    // Taken is still filled, so this also shows that a desktop offering no keys at all comes
    // before the list of single keys.
    Application.VolumeKeys()->Offered = false;
    OpenOptions([&](TfmOptions& dialog) {
        EXPECT_NE(dialog.VolumeKeysNote.find("kestrelwave --volume=+5"), std::string::npos)
            << dialog.VolumeKeysNote;
    });
}

// A name that is no regular file is refused at once, and left as it is: a FIFO would have
// held the save, and the program with it, until something read it.
TEST_F(Options, ASaveOntoAFifoIsRefusedWithoutWaiting) {
    Start();
    const std::string fifo = Folder.File("pipe.kcs");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    OpenOptions([&](TfmOptions& dialog) {
        Application.FileAnswer = fifo;
        dialog.btSaveSchemeClick();
    });
    ASSERT_EQ(Application.MessageBoxes.size(), 1u);
    EXPECT_EQ(Application.MessageBoxes[0].Text,
              "Cannot save the color scheme to " + fifo + ": it is not a regular file");
    // Still a FIFO afterwards: the refused save neither removed it nor put a regular file in its
    // place.
    struct stat info {};
    EXPECT_TRUE(::stat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
}

// Needs no applet, only a folder tree. The program file itself is never created, so the answer
// rests on the folders around its path: an empty string when there is no schemes folder, otherwise
// a path with a closing slash.
TEST(SchemeFolders, TheShippedOnesAreBesideTheProgramOrUnderShareOnceInstalled) {
    TTempFolder tree;
    std::filesystem::create_directories(tree.File("usr/bin"));
    EXPECT_EQ(ShippedSchemeFolder(tree.File("usr/bin/kestrelwave")), "");
    std::filesystem::create_directories(tree.File("usr/share/kestrelwave/schemes"));
    // The path is built from the program's folder and keeps its ".." as it is, so it is compared
    // in that form.
    EXPECT_EQ(ShippedSchemeFolder(tree.File("usr/bin/kestrelwave")),
              tree.File("usr/bin/../share/kestrelwave/schemes/"));
    std::filesystem::create_directories(tree.File("build/schemes"));
    EXPECT_EQ(ShippedSchemeFolder(tree.File("build/kestrelwave")), tree.File("build/schemes/"));
}

TEST_F(Options, HelpOpensTheDialogsTopic) {
    Start();
    OpenOptions([&](TfmOptions& dialog) { dialog.btHelpClick(); });
    // The help request is recorded by Application, and comparing the whole list shows that one
    // click asks exactly once.
    EXPECT_EQ(Application.HelpRequests, (std::vector<std::string>{"5"}));
}

} // namespace

namespace {

// The desktop page: the sound card offered as the menu offers it, the desktop's options and the
// autostart entry; Cancel changes none of them, OK and Apply each the way the menu or the
// option's own setter does.
TEST_F(Options, TheDesktopPageChoosesTheSoundCardAndStoresTheDesktopsOptions) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the setenv below may invalidate the text that getenv returned.
    // Later, saved only tells whether the variable was set.
    const std::string before = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", Folder.Path().c_str(), 1);
    TfmMain& form = Start();
    form.SoundDevice = "sim:full";
    // Replaces the list of sound devices, so the entries do not depend on the machine the test
    // runs on.
    form.ListSoundDevices = [] {
        return std::vector<winmm::TMixerTarget>{
            {winmm::TTargetKind::Output, "sim:full", "full", "Full"},
            {winmm::TTargetKind::Output, "sim:nobass", "nobass", "No bass"}};
    };
    // Lets the form open the chosen simulated card when OK switches to it.
    form.CreateSoundDriver = [](const std::string& choice) {
        return winmm::CreateMixerDriver(choice);
    };
    // A device that no system lists, such as a simulated card, is offered by its own name.
    form.SoundDevice = "sim:quad";
    OpenOptions([&](TfmOptions& dialog) {
        // The unlisted card comes right after "Default" and is selected, as it is the one in use.
        // The listed outputs follow, and "Default input" closes the list.
        EXPECT_EQ(dialog.cbSoundCard.Items,
                  (std::vector<std::string>{"Default", "Simulated Sound Card", "Full", "No bass",
                                            "Default input"}));
        EXPECT_EQ(dialog.cbSoundCard.ItemIndex, 1);
    });
    form.SoundDevice = "sim:full";
    // Used for the Cancel run and the OK run. Its checks come before its edits, so the second run
    // also proves that Cancel left each of these settings as it was.
    auto change = [](TfmOptions& dialog) {
        EXPECT_EQ(dialog.pcOptions.Pages.back(), "Desktop");
        EXPECT_EQ(dialog.cbSoundCard.Items,
                  (std::vector<std::string>{"Default", "Full", "No bass", "Default input"}));
        EXPECT_EQ(dialog.cbSoundCard.ItemIndex, 1) << "the card in use";
        EXPECT_TRUE(dialog.Options(okVolumeKeys));
        EXPECT_TRUE(dialog.Options(okNotifications));
        EXPECT_FALSE(dialog.Options(okReverseWheel));
        EXPECT_FALSE(dialog.cbAutostart.Checked);
        // Index 2 is "No bass", that is "sim:nobass", once "Default" has taken index 0.
        dialog.cbSoundCard.ItemIndex = 2;
        dialog.SetOptions(okVolumeKeys, false);
        dialog.SetOptions(okNotifications, false);
        dialog.SetOptions(okReverseWheel, true);
        dialog.cbAutostart.Checked = true;
    };
    OpenOptions([&](TfmOptions& dialog) {
        change(dialog);
        dialog.CancelClick();
    });
    EXPECT_EQ(form.SoundDevice, "sim:full");
    EXPECT_NE(Application.VolumeKeys(), nullptr);
    // Cancel writes nothing, not even the old value.
    EXPECT_EQ(Value(layout::ProgramKey, "FVolumeKeys"), nullptr);
    OpenOptions([&](TfmOptions& dialog) {
        change(dialog);
        dialog.OkClick();
    });
    EXPECT_EQ(form.SoundDevice, "sim:nobass");
    // This card has no bass control, so its absence proves that the mixer was opened anew and not
    // merely that the choice was stored.
    EXPECT_FALSE(form.Mixer->HasControl(mcBass)) << "switched at once";
    EXPECT_EQ(Value(layout::ProgramKey, layout::MixerDevice)->Text, "sim:nobass");
    EXPECT_EQ(Application.VolumeKeys(), nullptr) << "the keys let go";
    for (const char* name : {"FVolumeKeys", "FNotifications"})
        EXPECT_EQ(*Value(layout::ProgramKey, name), TRegValue::Dword(0)) << name;
    EXPECT_EQ(*Value(layout::ProgramKey, "FReverseWheel"), TRegValue::Dword(1));
    // access returns 0 when the file exists. It is looked for below XDG_CONFIG_HOME, which is why
    // the variable was pointed at Folder before the start.
    EXPECT_EQ(::access(Folder.File("autostart/kestrelwave.desktop").c_str(), F_OK), 0);
    // A new dialog has to show what OK stored: the second entry's card, the reversed wheel and the
    // autostart entry.
    OpenOptions([&](TfmOptions& dialog) {
        EXPECT_EQ(dialog.cbSoundCard.ItemIndex, 2);
        EXPECT_TRUE(dialog.Options(okReverseWheel));
        EXPECT_TRUE(dialog.cbAutostart.Checked);
    });
    // This test uses only EXPECT checks, which let it run on to this point after a failure. An
    // ASSERT would return early and leave the variable naming a folder that is gone.
    if (saved)
        ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
