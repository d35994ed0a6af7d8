// The options dialog's controls as small plain objects with their component names; the
// dialog's view shows them and feeds the user's changes back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/Rect.h"

namespace options {

struct TPanel {
    std::string Name;
    gdi::TColor Color = 0;
    int Tag = 0;
    bool Visible = true;
};

struct TButton {
    std::string Name;
    std::string Caption;
    int Tag = 0;
};

struct TCheckBox {
    std::string Name;
    std::string Caption;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
};

struct TRadioButton {
    std::string Name;
    std::string Caption;
    bool Checked = false;
};

// An edit whose change event fires only when its text really changes.
struct TEdit {
    std::string Name;
    std::string Text = {};
    int MaxLength = 0; // 0: no limit
    std::function<void()> OnChange = {};

    void SetText(const std::string& text) {
        if (text == Text)
            return;
        Text = text;
        if (OnChange)
            OnChange();
    }
};

// A drop-down list: the captions shown and, for each, the value it stands for.
struct TComboBox {
    std::string Name;
    std::vector<std::string> Items = {};
    std::vector<std::string> Values = {};
    int ItemIndex = -1; // none chosen
    bool Enabled = true;

    void Add(const std::string& item, const std::string& value) {
        Items.push_back(item);
        Values.push_back(value);
    }
    std::string Value() const {
        return ItemIndex >= 0 && ItemIndex < static_cast<int>(Values.size()) ? Values[ItemIndex]
                                                                             : std::string();
    }
};

// One row of icon cells; the selected column is the chosen icon.
struct TDrawGrid {
    std::string Name;
    int ColCount = 4;
    int Col = 0;
};

// Pages by index; the change event follows the user's switch, not the program's.
struct TPageControl {
    std::vector<std::string> Pages;
    int PageIndex = 0;
    std::function<void()> OnChange;

    void UserSelects(int index) {
        if (index == PageIndex)
            return;
        PageIndex = index;
        if (OnChange)
            OnChange();
    }
};

} // namespace options
