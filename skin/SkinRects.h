// The skin's rectangles: cells of the button strips, then places in the window.
#pragma once

#include <array>

#include "platform/gdi/Rect.h"

enum TSkinRect {
    rcMinimizeUp,
    rcMinimizeDown,
    rcStoreUp,
    rcStoreDown,
    rcPreset1Up,
    rcPreset1Down,
    rcPreset2Up,
    rcPreset2Down,
    rcPreset3Up,
    rcPreset3Down,
    rcPreset4Up,
    rcPreset4Down,
    rcMinimize,
    rcStore,
    rcPreset1,
    rcPreset2,
    rcPreset3,
    rcPreset4,
    rcTreble,
    rcBass,
    rcIndicator,
};

inline constexpr std::array<gdi::TRect, 21> SkinRects = {{
    {0, 0, 14, 9},    // rcMinimizeUp, in imMinimize
    {0, 9, 14, 18},   // rcMinimizeDown
    {0, 0, 14, 10},   // rcStoreUp, in imPresets
    {0, 10, 14, 20},  // rcStoreDown
    {14, 0, 28, 10},  // rcPreset1Up
    {14, 10, 28, 20}, // rcPreset1Down
    {28, 0, 42, 10},  // rcPreset2Up
    {28, 10, 42, 20}, // rcPreset2Down
    {42, 0, 56, 10},  // rcPreset3Up
    {42, 10, 56, 20}, // rcPreset3Down
    {56, 0, 70, 10},  // rcPreset4Up
    {56, 10, 70, 20}, // rcPreset4Down
    {63, 3, 77, 12},  // rcMinimize, in the window
    {5, 28, 19, 38},  // rcStore
    {19, 28, 33, 38}, // rcPreset1
    {33, 28, 47, 38}, // rcPreset2
    {47, 28, 61, 38}, // rcPreset3
    {61, 28, 75, 38}, // rcPreset4
    {5, 41, 75, 48},  // rcTreble
    {5, 50, 75, 57},  // rcBass
    {6, 15, 74, 24},  // rcIndicator
}};

// Fixed places that are not in the table.
inline constexpr int NormalizeLeft = 5, NormalizeTop = 59;
inline constexpr int MuteLeft = 61, MuteTop = 59;
inline constexpr int DialLeft = 8, DialTop = 62;
inline constexpr gdi::TRect TrebleToneBar = {8, 43, 72, 46};
inline constexpr gdi::TRect BassToneBar = {8, 52, 72, 55};
