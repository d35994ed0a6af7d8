// Where the settings live in the registry: every stored value's name, its default, and for the
// options and colours the field of the main window it feeds, in one table walked by the start-up,
// the setters, the exit save and the options dialog's round trip.
#pragma once

#include <array>
#include <string>

#include "app/unMain.h"
#include "options/unOptions.h"
#include "platform/gdi/Rect.h"

namespace layout {

inline const std::string MouseKey = "Control Panel\\Mouse";
inline const std::string ProgramKey = "SOFTWARE\\Marbleton Software\\Kestrelwave";
inline const std::string ColorsKey = ProgramKey + "\\Colors";
// Preset1 to Preset4, without a space.
inline std::string PresetKey(int n) {
    return ProgramKey + "\\Preset" + std::to_string(n);
}
// "Preset 1" to "Preset 4", with a space.
inline std::string DefaultPresetName(int n) {
    return "Preset " + std::to_string(n);
}

// The system's double-click time, in the mouse key of HKEY_CURRENT_USER.
inline const char* const DoubleClickSpeed = "DoubleClickSpeed";
constexpr unsigned DefaultDoubleClickSpeed = 500;

// The program's key: the window's place, the external mixer's command and menu text, and the
// options dialog's memory.
inline const char* const WindowLeft = "X";
inline const char* const WindowTop = "Y";
inline const char* const PopupMenuCommand = "DefaultPopupMenuCommand";
inline const std::string DefaultPopupMenuCommand = "SNDVOL32.EXE";
inline const char* const PopupMenuName = "PopupMenuName";
inline const std::string DefaultPopupMenuName = "Mixer";
inline const char* const ColorSchemePath = "ColorSchemePath";
inline const char* const OptionsPage = "OptionsPage";
// The sound device chosen in the menu, in the --mixer syntax.
inline const char* const MixerDevice = "MixerDevice";
// The highest volume of each sound server output, in percent, by the output's name.
inline const std::string VolumeLimitsKey = ProgramKey + "\\Volume limits";
constexpr int DefaultVolumeLimit = 100, LowestVolumeLimit = 10, HighestVolumeLimit = 150,
              VolumeLimitStep = 5;

// A preset key: its name and the mixer values stored with it.
inline const char* const PresetName = "Name";
inline const char* const PresetLeftVolume = "LeftVolume";
inline const char* const PresetRightVolume = "RightVolume";
inline const char* const PresetTreble = "Treble";
inline const char* const PresetBass = "Bass";
inline const char* const PresetMute = "Mute"; // 1: sound on

// The Boolean options of the program's key, in the order of the options dialog and then of the
// exit save: the field each feeds (none for the tooltip switch, which is the application's),
// its setter where setting it does more than store, and the dialog's control.
struct TOptionSetting {
    const char* Name;
    bool Default;
    bool TfmMain::*Field;
    void (TfmMain::*Set)(bool);
    int Kind; // the TOptionKind of the options dialog; -1 for none
    bool ReadAtStart;
    bool SavedAtExit;
};

inline const std::array<TOptionSetting, 14> OptionSettings = {{
    {"FAlwaysOnTop", true, &TfmMain::FAlwaysOnTop, &TfmMain::SetAlwaysOnTop, okAlwaysOnTop, true,
     true},
    {"FHideIfNotInUse", false, &TfmMain::FHideIfNotInUse, nullptr, okHideIfNotInUse, true, true},
    // Always on at the start, as the window minimizes into the tray.
    {"FMinimizeInTray", true, &TfmMain::FMinimizeInTray, nullptr, okMinimizeInTray, false, true},
    {"FShowTooltips", false, nullptr, &TfmMain::SetShowTooltips, okShowTooltips, true, false},
    {"FDoubleClickMute", false, &TfmMain::FDoubleClickMute, &TfmMain::SetDoubleClickMute,
     okDoubleClickMute, true, true},
    {"FReverse", false, &TfmMain::FReverse, nullptr, okReverse, true, true},
    {"FNormalizeBass", true, &TfmMain::FNormalizeBass, nullptr, okNormalizeBass, true, true},
    {"FNormalizeTreble", true, &TfmMain::FNormalizeTreble, nullptr, okNormalizeTreble, true, true},
    {"FNormalizeBalance", true, &TfmMain::FNormalizeBalance, nullptr, okNormalizeBalance, true,
     true},
    {"FNormalizeVolume", true, &TfmMain::FNormalizeVolume, nullptr, okNormalizeVolume, true, true},
    {"FStartMinimized", false, &TfmMain::FStartMinimized, nullptr, -1, true, true},
    // The desktop's own options, stored when the dialog applies them. Every wheel turned the
    // other way, for a desktop whose hosts send the opposite.
    {"FReverseWheel", false, &TfmMain::FReverseWheel, &TfmMain::SetReverseWheel, okReverseWheel,
     true, false},
    {"FVolumeKeys", true, &TfmMain::FVolumeKeys, &TfmMain::SetVolumeKeys, okVolumeKeys, true,
     false},
    {"FNotifications", true, &TfmMain::FNotifications, &TfmMain::SetNotifications, okNotifications,
     true, false},
}};

// The option of a kind of the options dialog; every kind has its row.
inline const TOptionSetting& Option(int kind) {
    for (const TOptionSetting& option : OptionSettings)
        if (option.Kind == kind)
            return option;
    return OptionSettings.back();
}

constexpr gdi::TColor DefaultBkgColor = 0xC0C0C0;
constexpr gdi::TColor DefaultPresetsColor = 0x64C864;
constexpr gdi::TColor DefaultSliderColor = 0x64C864;
constexpr gdi::TColor DefaultHighColor = 0x9797FF;
constexpr gdi::TColor DefaultMidColor = 0x00FFFF;
constexpr gdi::TColor DefaultLowColor = 0x0DFF0D;
constexpr gdi::TColor DefaultIndicatorBkgColor = 0x008000;
constexpr gdi::TColor DefaultIndicatorFrgColor = 0x00FF00;

// The eight colour roles of the Colors key, by role: the field each feeds, the setter that
// recolours and redraws what the colour paints and then stores it, and the dialog's swatch.
struct TColorSetting {
    const char* Name;
    gdi::TColor Default;
    gdi::TColor TfmMain::*Field;
    void (TfmMain::*Set)(gdi::TColor);
    options::TPanel TfmOptions::*Swatch;
};

inline const std::array<TColorSetting, ColourRoles> ColorSettings = {{
    {"FBkgColor", DefaultBkgColor, &TfmMain::FBkgColor, &TfmMain::SetBkgColor, &TfmOptions::pnBkg},
    {"FPresetsColor", DefaultPresetsColor, &TfmMain::FPresetsColor, &TfmMain::SetPresetsColor,
     &TfmOptions::pnPresets},
    {"FSliderColor", DefaultSliderColor, &TfmMain::FSliderColor, &TfmMain::SetSliderColor,
     &TfmOptions::pnSlider},
    {"FHighColor", DefaultHighColor, &TfmMain::FHighColor, &TfmMain::SetHighColor,
     &TfmOptions::pnHigh},
    {"FMidColor", DefaultMidColor, &TfmMain::FMidColor, &TfmMain::SetMidColor, &TfmOptions::pnMid},
    {"FLowColor", DefaultLowColor, &TfmMain::FLowColor, &TfmMain::SetLowColor, &TfmOptions::pnLow},
    {"FIndicatorBkgColor", DefaultIndicatorBkgColor, &TfmMain::FIndicatorBkgColor,
     &TfmMain::SetIndicatorBkgColor, &TfmOptions::pnIndicatorBkg},
    {"FIndicatorFrgColor", DefaultIndicatorFrgColor, &TfmMain::FIndicatorFrgColor,
     &TfmMain::SetIndicatorFrgColor, &TfmOptions::pnIndicatorFrg},
}};

inline TSkinColours DefaultColors() {
    TSkinColours colors{};
    for (int role = 0; role < ColourRoles; ++role)
        colors[role] = ColorSettings[role].Default;
    return colors;
}

// The tray icons' numbers, in the Colors key too.
inline const char* const TrayIconOriginal = "FTrayIconOriginal";
inline const char* const TrayIconMuted = "FTrayIconMuted";

} // namespace layout
