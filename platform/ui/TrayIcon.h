// The notification-area icon of the applet.
#pragma once

#include <functional>
#include <string>

#include "platform/gdi/Bitmap24.h"
#include "platform/ui/Menu.h"

namespace ui {

class ITrayIcon {
public:
    virtual ~ITrayIcon() = default;
    // The picture: pixels whose mask pixel is black are drawn, the others are transparent.
    virtual void SetIcon(const gdi::TBitmap24& image, const gdi::TBitmap24& mask) = 0;
    virtual void SetHint(const std::string& hint) = 0;
    // The state under the hint, where the notification area shows a second line.
    virtual void SetState(const std::string& state) = 0;
    // The menu that the secondary button opens; it is not owned.
    virtual void SetPopupMenu(TPopupMenu* menu) = 0;
    // Adds the icon to the notification area; it leaves when the object is destroyed.
    virtual void Show() = 0;
    // Whether the desktop has a notification area to show the icon in now.
    virtual bool Available() const = 0;

    // A primary click, and the second press of a double click.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    // A click of the middle button.
    std::function<void()> OnMiddleClick;
    // The wheel turned over the icon by whole notches, up positive.
    std::function<void(int notches)> OnWheel;
    // A notification area came or went, so Available may answer otherwise.
    std::function<void()> OnAvailableChange;
};

} // namespace ui
