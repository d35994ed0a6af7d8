// Popup menus as plain objects: the platform shows a menu from its items' state at that moment.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

struct TMenuItem {
    std::string Name;
    std::string Caption; // "-" makes the item a separator
    bool Enabled = true;
    std::function<void()> OnClick;
    bool Checkable = false; // shown with a check mark when Checked
    bool Checked = false;
    bool Radio = false;                // a checkable item that is one choice of its neighbours
    std::vector<TMenuItem> Items = {}; // a submenu's items

    bool IsSeparator() const { return Caption == "-"; }
};

struct TPopupMenu {
    std::vector<TMenuItem*> Items;
    // Runs just before the menu shows, so that its items show the present state.
    std::function<void()> OnPopup = {};

    // Runs the item's click handler, as choosing it does; disabled items and separators do nothing.
    static void Choose(TMenuItem& item) {
        if (item.Enabled && !item.IsSeparator() && item.OnClick)
            item.OnClick();
    }
};

} // namespace ui
