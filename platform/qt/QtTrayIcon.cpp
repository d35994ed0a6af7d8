// The tray icon: its picture, tooltip, menu, clicks and wheel, on either kind of tray.
#include "platform/qt/QtTrayIcon.h"

#include <QPixmap>
#include <QWheelEvent>

#include "platform/qt/QtApplication.h"
#include "platform/qt/QtGuard.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtMenu.h"

namespace qtui {

TQtTrayIcon::TQtTrayIcon() {
    // Decided once: Qt's icon would register an item of its own on such a bus.
    if (TQtStatusNotifierItem::HostPresent()) {
        FItem = std::make_unique<TQtStatusNotifierItem>(*this);
        return;
    }
    // Wayland has no XEmbed tray: without a host there is no icon.
    if (OnWayland())
        return;
    FIcon = std::make_unique<QSystemTrayIcon>();
    FIcon->installEventFilter(this);
    QObject::connect(&FMenu, &QMenu::aboutToShow, [this] {
        if (FPopup)
            FillMenu(FMenu, *FPopup);
    });
    QObject::connect(FIcon.get(), &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger && OnClick)
                             Guarded(OnClick);
                         else if (reason == QSystemTrayIcon::DoubleClick && OnDblClick)
                             Guarded(OnDblClick);
                         else if (reason == QSystemTrayIcon::MiddleClick && OnMiddleClick)
                             Guarded(OnMiddleClick);
                     });
}

TQtTrayIcon::~TQtTrayIcon() = default;

bool TQtTrayIcon::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::Wheel || !OnWheel)
        return false;
    const int notches = FWheel.Add(static_cast<QWheelEvent*>(event)->angleDelta().y());
    if (notches != 0)
        Guarded([&] { OnWheel(notches); });
    return true;
}

void TQtTrayIcon::SetIcon(const gdi::TBitmap24& image, const gdi::TBitmap24& mask) {
    const QImage picture = MaskedImage(image, mask);
    if (FItem)
        FItem->SetPicture(picture);
    else if (FIcon)
        FIcon->setIcon(QIcon(QPixmap::fromImage(picture)));
}

void TQtTrayIcon::SetHint(const std::string& hint) {
    if (FItem)
        FItem->SetTitle(QString::fromStdString(hint));
    else if (FIcon)
        FIcon->setToolTip(QString::fromStdString(hint));
}

void TQtTrayIcon::SetState(const std::string& state) {
    // Only an item's host shows a line under the title; Qt's icon keeps its one line.
    if (FItem)
        FItem->SetState(QString::fromStdString(state));
}

void TQtTrayIcon::SetPopupMenu(ui::TPopupMenu* menu) {
    FPopup = menu;
    if (FItem)
        FItem->SetPopupMenu(menu);
    else if (FIcon)
        FIcon->setContextMenu(menu ? &FMenu : nullptr);
}

void TQtTrayIcon::Show() {
    if (FItem)
        FItem->Show();
    else if (FIcon)
        FIcon->show();
}

bool TQtTrayIcon::Available() const {
    if (FItem)
        return TQtStatusNotifierItem::HostPresent();
    return FIcon && QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace qtui
