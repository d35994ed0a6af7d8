// The tray icon: a StatusNotifierItem of the applet's own where the notification area speaks it,
// otherwise Qt's system tray icon (an XEmbed icon in the trays that take those).
#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

#include "platform/qt/QtStatusNotifierItem.h"
#include "platform/qt/QtWheel.h"
#include "platform/ui/TrayIcon.h"

namespace qtui {

class TQtTrayIcon : public ui::ITrayIcon, private QObject {
public:
    TQtTrayIcon();
    ~TQtTrayIcon() override;
    void SetIcon(const gdi::TBitmap24& image, const gdi::TBitmap24& mask) override;
    void SetHint(const std::string& hint) override;
    void SetState(const std::string& state) override;
    void SetPopupMenu(ui::TPopupMenu* menu) override;
    void Show() override;
    bool Available() const override;

    // The one of the two that shows the icon.
    QSystemTrayIcon* Icon() { return FIcon.get(); }
    TQtStatusNotifierItem* Item() { return FItem.get(); }

private:
    // The wheel over Qt's icon reaches the icon object as an event.
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<TQtStatusNotifierItem> FItem;
    std::unique_ptr<QSystemTrayIcon> FIcon;
    QMenu FMenu;
    ui::TPopupMenu* FPopup = nullptr;
    TWheelNotches FWheel;
};

} // namespace qtui
