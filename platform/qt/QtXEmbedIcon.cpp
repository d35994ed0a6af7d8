// Qt's system tray icon: its picture, tooltip, menu, clicks and wheel.
#include "platform/qt/QtXEmbedIcon.h"

#include <QPixmap>
#include <QWheelEvent>

#include "platform/qt/QtGuard.h"
#include "platform/qt/QtMenu.h"

namespace qtui {

TQtXEmbedIcon::TQtXEmbedIcon(ui::ITrayIcon& owner) : FOwner(owner) {
    FIcon.installEventFilter(this);
    QObject::connect(&FMenu, &QMenu::aboutToShow, [this] {
        if (FPopup)
            FillMenu(FMenu, *FPopup);
    });
    QObject::connect(&FIcon, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger && FOwner.OnClick)
                             Guarded(FOwner.OnClick);
                         else if (reason == QSystemTrayIcon::DoubleClick && FOwner.OnDblClick)
                             Guarded(FOwner.OnDblClick);
                         else if (reason == QSystemTrayIcon::MiddleClick && FOwner.OnMiddleClick)
                             Guarded(FOwner.OnMiddleClick);
                     });
}

bool TQtXEmbedIcon::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::Wheel || !FOwner.OnWheel)
        return false;
    const int notches = FWheel.Add(static_cast<QWheelEvent*>(event)->angleDelta().y());
    if (notches != 0)
        Guarded([&] { FOwner.OnWheel(notches); });
    return true;
}

void TQtXEmbedIcon::SetPicture(const QImage& picture) {
    FIcon.setIcon(QIcon(QPixmap::fromImage(picture)));
}

void TQtXEmbedIcon::SetPopupMenu(ui::TPopupMenu* menu) {
    FPopup = menu;
    FIcon.setContextMenu(menu ? &FMenu : nullptr);
}

} // namespace qtui
