// TfmOptions: the options dialog's state and handlers, without a window of its own; the
// platform shows it through a view bound to its controls.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "options/OptionControls.h"
#include "options/SchemeFile.h"
#include "platform/Translate.h"
#include "platform/gdi/ImageList.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/Application.h"

class TfmMain;

enum TOptionKind : std::uint8_t {
    okAlwaysOnTop,
    okHideIfNotInUse,
    okMinimizeInTray,
    okShowTooltips,
    okDoubleClickMute,
    okReverse,
    okNormalizeBass,
    okNormalizeTreble,
    okNormalizeBalance,
    okNormalizeVolume,
    okReverseWheel,
    okVolumeKeys,
    okNotifications,
};

enum TModalResult { mrNone, mrOk, mrCancel };

// Help topics of the dialog's controls.
enum TOptionsHelp {
    hcOptionsDialog = 5,
    hcTrayIcons = 150,
    hcColors = 160,
    hcSchemes = 170,
    hcWindowOptions = 180,
    hcNormalize = 190,
    hcStereo = 200,
    hcDoubleClick = 210,
    hcPresetNames = 220,
};

class TfmOptions {
public:
    // Creates the dialog; its FormCreate runs.
    TfmOptions(TfmMain& main);

    // Properties the main window fills and reads back.
    gdi::TColor BkgColor() const { return pnBkg.Color; }
    void SetBkgColor(gdi::TColor c) { pnBkg.Color = c; }
    gdi::TColor HighColor() const { return pnHigh.Color; }
    void SetHighColor(gdi::TColor c) { pnHigh.Color = c; }
    gdi::TColor MidColor() const { return pnMid.Color; }
    void SetMidColor(gdi::TColor c) { pnMid.Color = c; }
    gdi::TColor LowColor() const { return pnLow.Color; }
    void SetLowColor(gdi::TColor c) { pnLow.Color = c; }
    gdi::TColor SliderColor() const { return pnSlider.Color; }
    void SetSliderColor(gdi::TColor c) { pnSlider.Color = c; }
    gdi::TColor IndicatorBkgColor() const { return pnIndicatorBkg.Color; }
    void SetIndicatorBkgColor(gdi::TColor c) { pnIndicatorBkg.Color = c; }
    gdi::TColor IndicatorFrgColor() const { return pnIndicatorFrg.Color; }
    void SetIndicatorFrgColor(gdi::TColor c) { pnIndicatorFrg.Color = c; }
    gdi::TColor CaptionColor() const { return pnCaption.Color; }
    void SetCaptionColor(gdi::TColor c) { pnCaption.Color = c; }
    gdi::TColor PresetsColor() const { return pnPresets.Color; }
    void SetPresetsColor(gdi::TColor c) { pnPresets.Color = c; }
    int TrayIconOriginal() const { return dgOriginal.Col; }
    void SetTrayIconOriginal(int icon);
    int TrayIconMuted() const { return dgMuted.Col; }
    void SetTrayIconMuted(int icon);
    bool Options(int kind) const;
    void SetOptions(int kind, bool value);

    // Shows the dialog modally through the view, then runs FormClose; answers the result.
    TModalResult ShowModal();

    // Handlers.
    void FormCreate();
    void FormClose();
    void pcOptionsChange();
    void btBackgroundClick(const options::TButton& button);
    bool pnBkgDragOver(const options::TPanel& source, const options::TPanel& target) const;
    void pnBkgDragDrop(const options::TPanel& source, options::TPanel& target);
    void Button1Click();
    void btDefaultColorsClick();
    void btDefaultIconsClick();
    void sbLaunchBrowseClick();
    void edLaunchPathChange();
    void btDefaultsOptionsClick();
    void btApplyClick();
    void btHelpClick();
    void btSaveSchemeClick();
    void btLoadSchemeClick();
    void OkClick() { ModalResult = mrOk; }
    void CancelClick() { ModalResult = mrCancel; }

    // The swatches of the colour group in their order, and the panel of a tag.
    std::array<options::TPanel*, 9> Swatches();
    options::TPanel* SwatchOf(int tag);
    // The icon that a grid's cell shows, with its top-left place in the cell.
    const gdi::TImageList& IconsOf(const options::TDrawGrid& grid) const;

    TfmMain& Main;
    ui::IApplication& Application;
    reg::IRegistryStore& Registry;
    TModalResult ModalResult = mrNone;

    // Page "Colors and icons".
    options::TPanel pnBkg{"pnBkg", 0, 1}, pnHigh{"pnHigh", 0, 2}, pnMid{"pnMid", 0, 3},
        pnLow{"pnLow", 0, 4}, pnSlider{"pnSlider", 0, 5}, pnIndicatorBkg{"pnIndicatorBkg", 0, 6},
        pnIndicatorFrg{"pnIndicatorFrg", 0, 7}, pnCaption{"pnCaption", 0x800000, 8, false},
        pnPresets{"pnPresets", 0, 9};
    options::TButton btBackground{"btBackground", Tr("Options", "Background"), 1},
        btHigh{"btHigh", Tr("Options", "High volume"), 2},
        btMid{"btMid", Tr("Options", "Mid volume"), 3},
        btLow{"btLow", Tr("Options", "Low volume"), 4},
        btSliders{"btSliders", Tr("Options", "Sliders"), 5},
        btIndicatorBkg{"btIndicatorBkg", Tr("Options", "Indicator Bkg"), 6},
        btIndicator{"btIndicator", Tr("Options", "Indicator"), 7},
        btCaption{"btCaption", Tr("Options", "Caption"), 8},
        btPresets{"btPresets", Tr("Options", "Buttons"), 9};
    options::TEdit edSchemeName{"edSchemeName"};
    options::TDrawGrid dgOriginal{"dgOriginal"}, dgMuted{"dgMuted"};

    // Page "Options".
    options::TCheckBox cbAlwaysontop{"cbAlwaysontop", Tr("Options", "Always on top")},
        cbShowtooltips{"cbShowtooltips", Tr("Options", "Show tooltips")},
        cbMinimizeintray{"cbMinimizeintray", Tr("Options", "Minimize in tray"), false, false},
        cbHideIfNotInUse{"cbHideIfNotInUse", Tr("Options", "Autominimize if lost focus"), false,
                         true, false},
        cbNormalizeVolume{"cbNormalizeVolume", Tr("Options", "Volume")},
        cbNormalizeBalance{"cbNormalizeBalance", Tr("Options", "Balance")},
        cbNormalizeBass{"cbNormalizeBass", Tr("Options", "Bass")},
        cbNormalizeTreble{"cbNormalizeTreble", Tr("Options", "Treble")},
        cbReverse{"cbReverse", Tr("Options", "Reverse")};
    options::TRadioButton rbMute{"rbMute", Tr("Options", "Mute")},
        rbLaunch{"rbLaunch", Tr("Options", "Launch the application: ")};
    options::TEdit edLaunchPath{"edLaunchPath"}, edLaunchName{"edLaunchName"};

    // Page "Presets names".
    std::array<options::TEdit, 5> edPresetName; // entries 1 to 4

    // Page "Desktop": what only this desktop has.
    options::TComboBox cbSoundCard{"cbSoundCard"};
    // The highest volume of the sound server output in use, 10 % to 150 % in steps of 5.
    options::TComboBox cbVolumeLimit{"cbVolumeLimit"};
    options::TCheckBox cbVolumeKeys{"cbVolumeKeys",
                                    Tr("Options", "Take the keyboard's volume keys")},
        cbNotifications{"cbNotifications",
                        Tr("Options", "Show the volume in a notification while hidden")},
        cbReverseWheel{"cbReverseWheel", Tr("Options", "Reverse the mouse wheel")},
        cbAutostart{"cbAutostart", Tr("Options", "Start with the desktop")};
    // Beside the volume keys' option: a key another program holds, or a desktop that lets no
    // program have them and the commands to bind instead; empty where there is nothing to say.
    std::string VolumeKeysNote;

    options::TPageControl pcOptions;

    // The file dialogs; the open dialog also serves the program browser.
    ui::TFileDialog OpenDialog1, SaveDialog1;

    bool SchemePathChanged = false;
    bool OptionsPageChanged = false;
    // The folder of the scheme file last saved or loaded, stored as the scheme folder.
    std::string SchemeFolder;
};

// The folder part of a file name, with its trailing separator; empty for a bare name.
std::string FolderOfFile(const std::string& file);
// Where the user's own schemes live: $XDG_DATA_HOME/kestrelwave/schemes/, or
// ~/.local/share/kestrelwave/schemes/; made by the first save.
std::string UserSchemeFolder();
// The schemes shipped with the program at `exeName`: beside it in the build tree, under
// share/kestrelwave beside its folder once installed; empty when there are none.
std::string ShippedSchemeFolder(const std::string& exeName);

// The one record buffer of the program's run: saving fills it, loading reads into it.
TSchemeBuffer& SchemeRecordBuffer();
