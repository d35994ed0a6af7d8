// The tray icon as a StatusNotifierItem on the session bus, for notification areas that speak
// it: the picture, the tooltip with its state line, the host's clicks, wheel and menu requests,
// and the menu as a dbusmenu. Qt's own item drops the wheel, so the applet registers this one.
#pragma once

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "platform/qt/QtDBusMenu.h"
#include "platform/qt/QtPictureFiles.h"
#include "platform/qt/QtTrayKind.h"
#include "platform/qt/QtWheel.h"
#include "platform/ui/TrayIcon.h"

namespace qtui {

// One picture of the item: width, height and ARGB32 pixels in network byte order.
struct TSniPixmap {
    int Width = 0;
    int Height = 0;
    QByteArray Pixels;
};
using TSniPixmaps = QList<TSniPixmap>;

// The tooltip: icon name, pictures, title and the line under it.
struct TSniToolTip {
    QString IconName;
    TSniPixmaps Pixmaps;
    QString Title;
    QString Description;
};

class TQtStatusNotifierItem : public QObject, public ITrayKind {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(QString IconThemePath READ IconThemePath)
    Q_PROPERTY(qtui::TSniPixmaps IconPixmap READ IconPixmap)
    Q_PROPERTY(QString OverlayIconName READ NoName)
    Q_PROPERTY(qtui::TSniPixmaps OverlayIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionIconName READ NoName)
    Q_PROPERTY(qtui::TSniPixmaps AttentionIconPixmap READ NoPixmaps)
    Q_PROPERTY(qtui::TSniToolTip ToolTip READ ToolTip)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)

public:
    // `owner` receives the clicks, the wheel and the menu's opening.
    explicit TQtStatusNotifierItem(ui::ITrayIcon& owner);
    ~TQtStatusNotifierItem() override;

    static const QString WatcherService;
    static const QString WatcherPath;

    // Asks, without waiting, whether the session bus has a watcher with a host, which shows the
    // items registered; `answer` receives it on the application's thread.
    static void AskHostPresent(QObject* context, std::function<void(bool)> answer);

    // The picture in the sizes hosts draw, each a whole multiple of its pixels, on the bus and
    // as icon files named by IconName in IconThemePath.
    void SetPicture(const QImage& picture) override;
    void SetHint(const QString& title) override;
    void SetState(const QString& state) override;
    void SetPopupMenu(ui::TPopupMenu* menu) override {
        FPopup = menu;
        FDBusMenu.SetPopupMenu(menu);
    }
    // Puts the item on the bus and registers it with the watcher.
    void Show() override;
    // Registers the item again, with a watcher that has taken over the name.
    void Register();
    // Whether the watcher took the item: false until it has answered, and after a refusal.
    bool Holds() const override { return FRegistered; }

    QString Category() const { return "Hardware"; }
    QString Id() const { return "kestrelwave"; }
    QString Title() const { return FTitle; }
    QString Status() const { return "Active"; }
    int WindowId() const { return 0; }
    QString IconName() const { return FFiles.Name; }
    QString IconThemePath() const { return FFiles.ThemePath; }
    QString NoName() const { return {}; }
    TSniPixmaps IconPixmap() const { return Pictures(); }
    TSniPixmaps NoPixmaps() const { return {}; }
    TSniToolTip ToolTip() const { return {{}, Pictures(), FTitle, FState}; }
    bool ItemIsMenu() const { return false; }
    // The menu over D-Bus, for hosts that draw it; others ask for the applet's own through
    // ContextMenu.
    QDBusObjectPath Menu() const { return QDBusObjectPath("/MenuBar"); }

    QMenu& PopupMenu() { return FMenu; }

public slots:
    void ContextMenu(int x, int y);
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    // The host's token for the window a click shows, which it sends before the click.
    void ProvideXdgActivationToken(const QString& token);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewIcon();
    void NewToolTip();
    void NewTitle();
    void NewStatus(const QString& status);
    // Holds() changed.
    void HeldChange();

private:
    // The pictures, unless the bus holds a backlog of answers nobody reads: then none, and the
    // hosts hear of a new icon once the backlog has gone.
    TSniPixmaps Pictures() const;

    ui::ITrayIcon& FOwner;
    QString FService;
    QString FTitle;
    QString FState;
    TSniPixmaps FPixmaps;
    TPictureFiles FFiles;
    mutable QTimer FBacklogWatch;
    QMenu FMenu;
    TQtDBusMenu FDBusMenu;
    ui::TPopupMenu* FPopup = nullptr;
    TWheelNotches FWheel;
    bool FShown = false;
    bool FOnBus = false; // the name and both objects are the item's
    bool FRegistered = false;
};

} // namespace qtui

Q_DECLARE_METATYPE(qtui::TSniPixmap)
Q_DECLARE_METATYPE(qtui::TSniToolTip)
