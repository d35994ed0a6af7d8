// The notification call is made without waiting; its answer, the notification's id, comes back
// through the loop and is the one the next call replaces. While a call is unanswered only the
// newest notice waits, so a fast run of changes still makes one notification. While that
// notification shows, the next one replaces it without an answer, written at once on the
// application's thread: an answered call costs the applet more than the rest of a volume key
// (measured: 0.45 of 0.80 ms), most of it waking the bus thread and being woken by it. The
// replacing call goes on a connection of the applet's own (`TQtOwnBus`), and the daemon then
// tells that connection when the notification closes.
#include "platform/qt/QtNotifier.h"

#include <array>

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QIcon>
#include <QStringList>
#include <QVariantMap>
#include <dbus/dbus.h>

#include "platform/qt/NotifyCall.h"
#include "platform/qt/QtDBusCall.h"

namespace qtui {

namespace {

// About a second and a half: long enough to read a level, short enough for a run of changes.
constexpr int ShownMilliseconds = 1500;

// The name of a notification's picture: the icon theme's picture of a level, as the desktops'
// own volume bubbles show it, where the theme has one; otherwise, and for a notice without a
// level, the applet's own. The theme is looked up once: each lookup reads the theme's folders.
const char* IconOf(int level) {
    static const char* const ThemeIcons[] = {"audio-volume-muted", "audio-volume-low",
                                             "audio-volume-medium", "audio-volume-high"};
    static const std::array<bool, 4> inTheme = [] {
        std::array<bool, 4> found{};
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = QIcon::hasThemeIcon(QString::fromLatin1(ThemeIcons[i]));
        return found;
    }();
    const int kind = level < 0 ? -1 : level == 0 ? 0 : level < 34 ? 1 : level < 67 ? 2 : 3;
    return kind >= 0 && inTheme[kind] ? ThemeIcons[kind] : "kestrelwave";
}

constexpr const char* SynchronousValue = "kestrelwave";

QVariantMap Hints(int level) {
    QVariantMap hints{
        {QString::fromLatin1(SynchronousHint), QString::fromLatin1(SynchronousValue)}};
    if (level >= 0)
        hints[QStringLiteral("value")] = level;
    return hints;
}

} // namespace

TQtNotifier::TQtNotifier() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The notification shown is gone once the daemon says so, or with the daemon: the next one
    // is then a new one, whose id is asked for.
    const QString service = QString::fromLatin1(NotificationsService);
    bus.connect(service, QString::fromLatin1(NotificationsPath), service,
                QStringLiteral("NotificationClosed"), this, SLOT(Closed(uint, uint)));
    auto* watcher =
        new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { FLastId = 0; });
}

void TQtNotifier::Closed(uint id, uint) {
    if (id == FLastId)
        FLastId = 0;
}

void TQtNotifier::Notify(const std::string& summary, const std::string& body, int level) {
    const TNotice notice{summary, body, level};
    if (FWaiting)
        FNext = notice;
    else
        Send(notice);
}

void TQtNotifier::OwnSignal(DBusMessage* signal) {
    // Any client may write to the connection: only the daemon that showed the notification
    // closes it.
    dbus_uint32_t id = 0, reason = 0;
    const char* sender = dbus_message_get_sender(signal);
    if (dbus_message_is_signal(signal, NotificationsService, "NotificationClosed") && sender &&
        sender == FDaemon &&
        dbus_message_get_args(signal, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_UINT32, &reason,
                              DBUS_TYPE_INVALID))
        Closed(id, reason);
}

bool TQtNotifier::Replace(const TNotice& notice) {
    if (FOwnBus && !FOwnBus->Connected())
        FOwnBus.reset();
    if (!FOwnBus) {
        FOwnBus = TQtOwnBus::Open();
        if (!FOwnBus)
            return false;
        FOwnBus->OnSignal = [this](DBusMessage* signal) {
            OwnSignal(signal);
        };
    }
    const std::optional<std::string> call =
        NotifyBytes({"Kestrelwave", FLastId, IconOf(notice.Level), notice.Summary, notice.Body,
                     SynchronousValue, notice.Level, ShownMilliseconds},
                    FOwnBus->NextSerial());
    return call && FOwnBus->Write(*call);
}

void TQtNotifier::Send(const TNotice& notice) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (FLastId != 0 && Replace(notice))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(NotificationsService), QString::fromLatin1(NotificationsPath),
        QString::fromLatin1(NotificationsService), QStringLiteral("Notify"));
    call.setArguments({QStringLiteral("Kestrelwave"), FLastId,
                       QString::fromLatin1(IconOf(notice.Level)),
                       QString::fromStdString(notice.Summary), QString::fromStdString(notice.Body),
                       QStringList(), Hints(notice.Level), ShownMilliseconds});
    FWaiting = true;
    AsyncCall(bus, call, this, [this](const QDBusMessage& reply) {
        FWaiting = false;
        // Without a daemon there is nothing to show, and nothing is said; nor with one that
        // answers other than with an id.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != "u") {
            FNext.reset();
            return;
        }
        FLastId = reply.arguments().at(0).toUInt();
        FDaemon = reply.service().toStdString();
        if (FNext) {
            const TNotice next = *FNext;
            FNext.reset();
            Send(next);
        }
    });
}

} // namespace qtui
