// The notification call is made without waiting; its answer, the notification's id, comes back
// through the loop and is the one the next call replaces. While a call is unanswered only the
// newest notice waits, so a fast run of changes still makes one notification.
#include "platform/qt/QtNotifier.h"

#include <array>

#include <QDBusConnection>
#include <QIcon>
#include <QStringList>
#include <QVariantMap>

#include "platform/qt/QtDBusCall.h"

namespace qtui {

namespace {

// About a second and a half: long enough to read a level, short enough for a run of changes.
constexpr int ShownMilliseconds = 1500;

// The icon theme's picture of a level, as the desktops' own volume bubbles show it, where the
// theme has one; otherwise, and for a notice without a level, the applet's own. The theme is
// looked up once: each lookup reads the theme's folders.
QString IconOf(int level) {
    static const QString ThemeIcons[] = {"audio-volume-muted", "audio-volume-low",
                                         "audio-volume-medium", "audio-volume-high"};
    static const std::array<bool, 4> inTheme = [] {
        std::array<bool, 4> found{};
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = QIcon::hasThemeIcon(ThemeIcons[i]);
        return found;
    }();
    const int kind = level < 0 ? -1 : level == 0 ? 0 : level < 34 ? 1 : level < 67 ? 2 : 3;
    return kind >= 0 && inTheme[kind] ? ThemeIcons[kind] : QStringLiteral("kestrelwave");
}

} // namespace

void TQtNotifier::Notify(const std::string& summary, const std::string& body, int level) {
    const TNotice notice{QString::fromStdString(summary), QString::fromStdString(body), level};
    if (FWaiting)
        FNext = notice;
    else
        Send(notice);
}

void TQtNotifier::Send(const TNotice& notice) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints{
        // The volume applets' convention: one bubble that shows the latest level.
        {QStringLiteral("x-canonical-private-synchronous"), QStringLiteral("kestrelwave")},
    };
    if (notice.Level >= 0)
        hints[QStringLiteral("value")] = notice.Level;
    call.setArguments({QStringLiteral("Kestrelwave"), FLastId, IconOf(notice.Level), notice.Summary,
                       notice.Body, QStringList(), hints, ShownMilliseconds});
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
