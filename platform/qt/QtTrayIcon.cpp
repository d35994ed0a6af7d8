// The tray icon: its picture, tooltip, menu and click events.
#include "platform/qt/QtTrayIcon.h"

#include <QPixmap>

#include "platform/qt/QtGuard.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtMenu.h"

namespace qtui {

TQtTrayIcon::TQtTrayIcon() {
    QObject::connect(&FMenu, &QMenu::aboutToShow, [this] {
        if (FPopup)
            FillMenu(FMenu, *FPopup);
    });
    QObject::connect(&FIcon, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger && OnClick)
                             Guarded(OnClick);
                         else if (reason == QSystemTrayIcon::DoubleClick && OnDblClick)
                             Guarded(OnDblClick);
                         else if (reason == QSystemTrayIcon::MiddleClick && OnMiddleClick)
                             Guarded(OnMiddleClick);
                     });
}

void TQtTrayIcon::SetIcon(const gdi::TBitmap24& image, const gdi::TBitmap24& mask) {
    FIcon.setIcon(QIcon(QPixmap::fromImage(MaskedImage(image, mask))));
}

void TQtTrayIcon::SetHint(const std::string& hint) {
    FIcon.setToolTip(QString::fromStdString(hint));
}

void TQtTrayIcon::SetPopupMenu(ui::TPopupMenu* menu) {
    FPopup = menu;
    FIcon.setContextMenu(menu ? &FMenu : nullptr);
}

} // namespace qtui
