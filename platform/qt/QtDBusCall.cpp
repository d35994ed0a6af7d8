/*
 * Sends a bus call without blocking; a watcher owned by the context hands on the reply.
 */
#include "platform/qt/QtDBusCall.h"

#include <QDBusPendingCallWatcher>

namespace qtui {

void AsyncCall(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
               std::function<void(const QDBusMessage& reply)> answered) {
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, context,
                     [pending, answered = std::move(answered)] {
                         // Deferred deletion, since the watcher is still emitting its signal and
                         // its reply is read next.
                         pending->deleteLater();
                         answered(pending->reply());
                     });
}

} // namespace qtui
