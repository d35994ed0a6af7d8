// Qt's system tray icon, docked into the X trays that take XEmbed icons. Qt docks it again
// when such a tray comes back.
#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include "platform/qt/QtTrayKind.h"
#include "platform/qt/QtWheel.h"
#include "platform/ui/TrayIcon.h"

namespace qtui {

class TQtXEmbedIcon : public ITrayKind, private QObject {
public:
    // `owner` receives the clicks and the wheel.
    explicit TQtXEmbedIcon(ui::ITrayIcon& owner);

    void SetPicture(const QImage& picture) override;
    void SetHint(const QString& hint) override { FIcon.setToolTip(hint); }
    // Qt's icon keeps its one line.
    void SetState(const QString&) override {}
    void SetPopupMenu(ui::TPopupMenu* menu) override;
    void Show() override { FIcon.show(); }
    bool Holds() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    QSystemTrayIcon& Icon() { return FIcon; }

private:
    // The wheel over Qt's icon reaches the icon object as an event.
    bool eventFilter(QObject* watched, QEvent* event) override;

    ui::ITrayIcon& FOwner;
    QSystemTrayIcon FIcon;
    QMenu FMenu;
    ui::TPopupMenu* FPopup = nullptr;
    TWheelNotches FWheel;
};

} // namespace qtui
