// The backlog is libdbus's outgoing queue of Qt's connections.
#include "platform/qt/QtBusBacklog.h"

#include <QDBusConnection>
#include <dbus/dbus.h>

namespace qtui {

bool BusBacklogFull() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    auto* connection = static_cast<DBusConnection*>(bus.internalPointer());
    return connection && dbus_connection_get_outgoing_size(connection) > BusBacklogLimit;
}

DBusConnection* QuietConnection(const QDBusConnection& bus) {
    auto* connection = static_cast<DBusConnection*>(bus.internalPointer());
    // Only behind nothing else, so that the flush never waits on a bus slow to read.
    return connection && dbus_connection_get_outgoing_size(connection) == 0 ? connection : nullptr;
}

bool SendAtOnce(DBusConnection* connection, DBusMessage* message) {
    const bool sent = dbus_connection_send(connection, message, nullptr);
    dbus_message_unref(message);
    if (sent)
        dbus_connection_flush(connection);
    return sent;
}

} // namespace qtui
