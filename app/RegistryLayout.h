// Where the settings live in the registry, and the defaults of those with a fixed one.
#pragma once

#include <string>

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

constexpr unsigned DefaultDoubleClickSpeed = 500;
inline const std::string DefaultPopupMenuCommand = "SNDVOL32.EXE";
inline const std::string DefaultPopupMenuName = "Mixer";

constexpr gdi::TColor DefaultBkgColor = 0xC0C0C0;
constexpr gdi::TColor DefaultPresetsColor = 0x64C864;
constexpr gdi::TColor DefaultSliderColor = 0x64C864;
constexpr gdi::TColor DefaultHighColor = 0x9797FF;
constexpr gdi::TColor DefaultMidColor = 0x00FFFF;
constexpr gdi::TColor DefaultLowColor = 0x0DFF0D;
constexpr gdi::TColor DefaultIndicatorBkgColor = 0x008000;
constexpr gdi::TColor DefaultIndicatorFrgColor = 0x00FF00;

} // namespace layout
