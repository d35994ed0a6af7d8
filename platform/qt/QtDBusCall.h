// A call on a bus whose answer comes back through the event loop: the applet never waits on a
// bus.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <functional>

namespace qtui {

// Sends `call`; `answered` runs on `context`'s thread with the reply or the error message,
// unless `context` has gone first.
void AsyncCall(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
               std::function<void(const QDBusMessage& reply)> answered);

} // namespace qtui
