// The notification call is made without waiting; its answer, the notification's id, comes back
// through the loop and is the one the next call replaces. While a call is unanswered only the
// newest notice waits, so a fast run of changes still makes one notification.
#include "platform/qt/QtNotifier.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace qtui {

namespace {

// About a second and a half: long enough to read a level, short enough for a run of changes.
constexpr int ShownMilliseconds = 1500;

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
    call.setArguments({QStringLiteral("Kestrelwave"), FLastId, QStringLiteral("kestrelwave"),
                       notice.Summary, notice.Body, QStringList(), hints, ShownMilliseconds});
    FWaiting = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                const QDBusPendingReply<uint> reply = *answered;
                FWaiting = false;
                // Without a daemon there is nothing to show, and nothing is said.
                if (reply.isError()) {
                    FNext.reset();
                    return;
                }
                FLastId = reply.value();
                if (FNext) {
                    const TNotice next = *FNext;
                    FNext.reset();
                    Send(next);
                }
            });
}

} // namespace qtui
