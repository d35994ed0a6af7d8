// One kind of tray icon: Qt's XEmbed icon or the applet's StatusNotifierItem. The tray icon
// keeps the one the desktop takes now and hands it what it is to show; each kind sends its
// clicks, wheel and menu requests to the tray icon that owns it.
#pragma once

#include <QImage>
#include <QString>

#include "platform/ui/Menu.h"

namespace qtui {

class ITrayKind {
public:
    virtual ~ITrayKind() = default;
    virtual void SetPicture(const QImage& picture) = 0;
    virtual void SetHint(const QString& hint) = 0;
    virtual void SetState(const QString& state) = 0;
    virtual void SetPopupMenu(ui::TPopupMenu* menu) = 0;
    virtual void Show() = 0;
    // Whether a notification area shows the icon now.
    virtual bool Holds() const = 0;
};

} // namespace qtui
