// The skin's geometry in one place: the rectangles of the button strips' cells and of places in
// the window, then the fixed places and points that input, model and skin share.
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

// The window: a rectangle on top of a disc.
inline constexpr int WindowWidth = 80, WindowHeight = 134;
inline constexpr gdi::TRect WindowTopPart = {0, 0, 80, 94};
inline constexpr gdi::TRect WindowDisc = {0, 54, 81, 135};

// The corner buttons beside the pad, each a square of 14 whose corner beyond CornerRadius from
// the pad's centre is the button.
inline constexpr int NormalizeLeft = 5, NormalizeTop = 59;
inline constexpr int MuteLeft = 61, MuteTop = 59;
inline constexpr int CornerButtonSize = 14;
inline constexpr gdi::TRect NormalizeSquare = {
    NormalizeLeft, NormalizeTop, NormalizeLeft + CornerButtonSize, NormalizeTop + CornerButtonSize};
inline constexpr gdi::TRect MuteSquare = {MuteLeft, MuteTop, MuteLeft + CornerButtonSize,
                                          MuteTop + CornerButtonSize};
inline constexpr double CornerRadius = 38;

// The volume pad: the knob's travel around its centre, and its place without the control.
inline constexpr int PadCentreX = 39, PadCentreY = 94;
inline constexpr int PadRadius = 32;
inline constexpr int VolumeXWithoutControl = 24;
inline constexpr int DialLeft = 8, DialTop = 62;

// The tone tracks: a knob's x runs from the track's left edge plus 3 to its right edge less 3,
// and sits in the middle without the control.
inline constexpr int ToneOffset = 5 + 3;
inline constexpr int ToneWithoutControl = (5 + 75) / 2;
inline constexpr gdi::TRect TrebleToneBar = {8, 43, 72, 46};
inline constexpr gdi::TRect BassToneBar = {8, 52, 72, 55};

// The indicator's text: 13 places from this corner, 5 pixels apart.
inline constexpr int IndicatorTextLeft = 8, IndicatorTextTop = 16;
inline constexpr int IndicatorPitch = 5;
