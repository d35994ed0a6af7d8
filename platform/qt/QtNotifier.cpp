// The notification call is made without waiting; its answer, the notification's id, comes back
// through the loop and is the one the next call replaces. While a call is unanswered only the
// newest notice waits, so a fast run of changes still makes one notification. While that
// notification shows, the next one replaces it without an answer, written at once on the
// application's thread: an answered call costs the applet more than the rest of a volume key
// (measured: 0.45 of 0.80 ms), most of it waking the bus thread and being woken by it.
#include "platform/qt/QtNotifier.h"

#include <array>

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QIcon>
#include <QStringList>
#include <QVariantMap>
#include <dbus/dbus.h>

#include "platform/qt/QtBusBacklog.h"
#include "platform/qt/QtDBusCall.h"

namespace qtui {

namespace {

// The daemon's name and object, whose interface has the name too.
constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* Path = "/org/freedesktop/Notifications";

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

// The volume applets' convention: one bubble that shows the latest level.
constexpr const char* SynchronousHint = "x-canonical-private-synchronous";

QVariantMap Hints(int level) {
    QVariantMap hints{{QString::fromLatin1(SynchronousHint), QStringLiteral("kestrelwave")}};
    if (level >= 0)
        hints[QStringLiteral("value")] = level;
    return hints;
}

void AppendString(DBusMessageIter& into, const char* text) {
    dbus_message_iter_append_basic(&into, DBUS_TYPE_STRING, &text);
}

// One entry of the hints, of the type given: "s" with a text, "i" with a number.
template <typename T>
void AppendHint(DBusMessageIter& hints, const char* name, const char* type, T value) {
    DBusMessageIter entry, variant;
    dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    AppendString(entry, name);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, type, &variant);
    dbus_message_iter_append_basic(&variant, type[0], &value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&hints, &entry);
}

} // namespace

TQtNotifier::TQtNotifier() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The notification shown is gone once the daemon says so, or with the daemon: the next one
    // is then a new one, whose id is asked for.
    const QString service = QString::fromLatin1(Service);
    bus.connect(service, QString::fromLatin1(Path), service, QStringLiteral("NotificationClosed"),
                this, SLOT(Closed(uint, uint)));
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

bool TQtNotifier::Replace(const QDBusConnection& bus, const TNotice& notice) {
    DBusConnection* connection = QuietConnection(bus);
    DBusMessage* call =
        connection ? dbus_message_new_method_call(Service, Path, Service, "Notify") : nullptr;
    if (!call)
        return false;
    dbus_message_set_no_reply(call, true);
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(call, &args);
    AppendString(args, "Kestrelwave");
    const dbus_uint32_t replaces = FLastId;
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    AppendString(args, IconOf(notice.Level));
    AppendString(args, notice.Summary.c_str());
    AppendString(args, notice.Body.c_str());
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    dbus_message_iter_close_container(&args, &actions);
    // The hints Hints gives, written as they are.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    AppendHint(hints, SynchronousHint, "s", "kestrelwave");
    if (notice.Level >= 0)
        AppendHint(hints, "value", "i", dbus_int32_t(notice.Level));
    dbus_message_iter_close_container(&args, &hints);
    const dbus_int32_t timeout = ShownMilliseconds;
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    return SendAtOnce(connection, call);
}

void TQtNotifier::Send(const TNotice& notice) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (FLastId != 0 && Replace(bus, notice))
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                       QString::fromLatin1(Service), QStringLiteral("Notify"));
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
        if (FNext) {
            const TNotice next = *FNext;
            FNext.reset();
            Send(next);
        }
    });
}

} // namespace qtui
