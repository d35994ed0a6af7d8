// Qt's system tray icon, docked into the X trays that take XEmbed icons. Qt docks it again
// when such a tray comes back.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringBuilder>
#include <QSystemTrayIcon>
#include <QWidget>

#include "platform/qt/QtTrayKind.h"
#include "platform/qt/QtWheel.h"
#include "platform/ui/TrayIcon.h"

namespace qtui {

class TQtXEmbedIcon : public ITrayKind, private QObject {
public:
    // `owner` receives the clicks and the wheel.
    explicit TQtXEmbedIcon(ui::ITrayIcon& owner);

    void SetPicture(const QImage& picture) override;
    // Qt's icon has one line: the title with the state after it, "Kestrelwave: Volume 65 %".
    void SetHint(const QString& hint) override {
        FHint = hint;
        ShowToolTip();
    }
    void SetState(const QString& state) override {
        FState = state;
        ShowToolTip();
    }
    void SetPopupMenu(ui::TPopupMenu* menu) override;
    void Show() override {
        FIcon.show();
        FitSlot();
    }
    // Follows the window Qt docks into the tray (a new one each time a tray comes): a slot
    // taller than wide is asked to be square, as tall as the panel gives.
    void FitSlot();
    bool Holds() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    QSystemTrayIcon& Icon() { return FIcon; }

private:
    // The wheel over Qt's icon reaches the icon object as an event.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Built in one piece: the state changes with every change of the volume.
    void ShowToolTip() {
        FIcon.setToolTip(FState.isEmpty() ? FHint : QString(FHint % u": " % FState));
    }

    ui::ITrayIcon& FOwner;
    QSystemTrayIcon FIcon;
    QMenu FMenu;
    ui::TPopupMenu* FPopup = nullptr;
    TWheelNotches FWheel;
    QString FHint, FState;
    QPointer<QWidget> FDocked; // the window Qt docked, whose resizes are followed
};

} // namespace qtui
