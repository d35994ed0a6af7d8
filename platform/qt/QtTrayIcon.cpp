// The tray icon: the kind in use, and the watch on the session bus that changes it.
#include "platform/qt/QtTrayIcon.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>
#include <xcb/xcb.h>

#include "platform/qt/QtApplication.h"
#include "platform/qt/QtGuard.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtXEmbedIcon.h"

namespace qtui {

TQtTrayIcon::TQtTrayIcon()
    : FWatcher(TQtStatusNotifierItem::WatcherService, QDBusConnection::sessionBus(),
               QDBusServiceWatcher::WatchForOwnerChange) {
    QObject::connect(&FWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                     &TQtTrayIcon::WatcherChange);
    // A host comes after its watcher, and may go while the watcher stays.
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        bus.connect(TQtStatusNotifierItem::WatcherService, TQtStatusNotifierItem::WatcherPath,
                    TQtStatusNotifierItem::WatcherService, signal, this, SLOT(Follow()));
    QCoreApplication::instance()->installNativeEventFilter(this);
    Follow();
}

TQtTrayIcon::~TQtTrayIcon() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TQtTrayIcon::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || !Icon())
        return false;
    const auto kind = static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f;
    // Asked once the event is handled, when Qt knows of the tray too.
    if (kind == XCB_CLIENT_MESSAGE || kind == XCB_DESTROY_NOTIFY)
        QTimer::singleShot(0, this, [this] { Announce(Available()); });
    return false;
}

void TQtTrayIcon::WatcherChange(const QString&, const QString&, const QString& newOwner) {
    FRegisterAgain = !newOwner.isEmpty();
    Follow();
}

void TQtTrayIcon::Follow() {
    // The answer comes back through the event loop: the applet never waits on the bus.
    const unsigned question = ++FQuestion;
    TQtStatusNotifierItem::AskHostPresent(this, [this, question](bool hostPresent) {
        if (question == FQuestion)
            Take(hostPresent);
    });
}

void TQtTrayIcon::Take(bool item) {
    if (!FKind || item != (Item() != nullptr)) {
        FRegisterAgain = false;
        // The old kind leaves first, so that Qt's icon never sees a host and never turns into
        // an item of its own.
        FKind.reset();
        if (item) {
            auto made = std::make_unique<TQtStatusNotifierItem>(*this);
            QObject::connect(made.get(), &TQtStatusNotifierItem::HeldChange, this,
                             [this] { Announce(Available()); });
            FKind = std::move(made);
        } else if (!OnWayland()) // Wayland has no XEmbed tray
            FKind = std::make_unique<TQtXEmbedIcon>(*this);
        if (FKind) {
            if (!FPicture.isNull())
                FKind->SetPicture(FPicture);
            FKind->SetHint(FHint);
            FKind->SetState(FState);
            FKind->SetPopupMenu(FPopup);
            if (FShown)
                FKind->Show();
        }
    } else if (FRegisterAgain && Item()) {
        FRegisterAgain = false;
        Item()->Register();
    }
    Announce(Available());
}

void TQtTrayIcon::Announce(bool held) {
    if (held != FHeld) {
        FHeld = held;
        if (OnAvailableChange)
            Guarded(OnAvailableChange);
    }
}

QSystemTrayIcon* TQtTrayIcon::Icon() {
    auto* icon = dynamic_cast<TQtXEmbedIcon*>(FKind.get());
    return icon ? &icon->Icon() : nullptr;
}

TQtStatusNotifierItem* TQtTrayIcon::Item() {
    return dynamic_cast<TQtStatusNotifierItem*>(FKind.get());
}

void TQtTrayIcon::SetIcon(const gdi::TBitmap24& image, const gdi::TBitmap24& mask) {
    FPicture = MaskedImage(image, mask);
    if (FKind)
        FKind->SetPicture(FPicture);
}

void TQtTrayIcon::SetHint(const std::string& hint) {
    FHint = QString::fromStdString(hint);
    if (FKind)
        FKind->SetHint(FHint);
}

void TQtTrayIcon::SetState(const std::string& state) {
    FState = QString::fromStdString(state);
    if (FKind)
        FKind->SetState(FState);
}

void TQtTrayIcon::SetPopupMenu(ui::TPopupMenu* menu) {
    FPopup = menu;
    if (FKind)
        FKind->SetPopupMenu(menu);
}

void TQtTrayIcon::Show() {
    FShown = true;
    if (FKind)
        FKind->Show();
}

bool TQtTrayIcon::Available() const {
    return FKind && FKind->Holds();
}

} // namespace qtui
