// The controls of a window the program draws itself, as assistive technology (a screen reader)
// sees them: each with its name, kind, place and state, and the operations that setting or
// pressing it through that technology runs.
#pragma once

#include <functional>
#include <string>

#include "platform/gdi/Rect.h"

namespace ui {

enum class TAccessibleRole { Slider, Button, ToggleButton, Label };

struct TAccessiblePart {
    std::string Name;
    TAccessibleRole Role;
    gdi::TRect Bounds; // in the window
    // Sliders: the range, the value and setting it.
    int Minimum = 0, Maximum = 0;
    std::function<int()> Value = {};
    std::function<void(int)> SetValue = {};
    // Buttons: pressing; toggle buttons also whether they are checked.
    std::function<void()> Press = {};
    std::function<bool()> Checked = {};
    // Labels: the text shown.
    std::function<std::string()> Text = {};
};

} // namespace ui
