// The tray icon, following the desktop: a StatusNotifierItem of the applet's own while a
// watcher with a host shows such items, otherwise Qt's XEmbed icon where an X tray may come.
// A watcher or host that comes or goes after the start switches the kind; the new one gets
// what the old one showed.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

#include "platform/qt/QtStatusNotifierItem.h"
#include "platform/qt/QtTrayKind.h"
#include "platform/ui/TrayIcon.h"

namespace qtui {

class TQtTrayIcon : public QObject, public QAbstractNativeEventFilter, public ui::ITrayIcon {
    Q_OBJECT

public:
    TQtTrayIcon();
    ~TQtTrayIcon() override;
    void SetIcon(const gdi::TBitmap24& image, const gdi::TBitmap24& mask) override;
    void SetHint(const std::string& hint) override;
    void SetState(const std::string& state) override;
    void SetPopupMenu(ui::TPopupMenu* menu) override;
    void Show() override;
    bool Available() const override;

    // The kind that shows the icon now, if it is that one.
    QSystemTrayIcon* Icon();
    TQtStatusNotifierItem* Item();

private slots:
    // Asks whether a host shows items, and takes the kind the answer calls for.
    void Follow();
    // A new watcher has the name: an item registers with it again.
    void WatcherChange(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    // An X tray that comes announces itself to the root window, one that goes is destroyed:
    // either may change whether the icon is held.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    // Takes the kind the desktop has now: the one place that decides.
    void Take(bool hostPresent);
    // Tells OnAvailableChange when whether the icon is held changed.
    void Announce(bool held);

    std::unique_ptr<ITrayKind> FKind;
    QDBusServiceWatcher FWatcher;
    QImage FPicture;
    QString FHint;
    QString FState;
    ui::TPopupMenu* FPopup = nullptr;
    bool FShown = false;
    bool FHeld = false;     // what Available last told OnAvailableChange
    unsigned FQuestion = 0; // the last question asked of the watcher; older answers are stale
    bool FRegisterAgain = false;
};

} // namespace qtui
