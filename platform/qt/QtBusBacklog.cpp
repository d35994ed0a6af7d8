// The backlog is libdbus's outgoing queue of Qt's session bus connection.
#include "platform/qt/QtBusBacklog.h"

#include <QDBusConnection>
#include <dbus/dbus.h>

namespace qtui {

bool BusBacklogFull() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    auto* connection = static_cast<DBusConnection*>(bus.internalPointer());
    return connection && dbus_connection_get_outgoing_size(connection) > BusBacklogLimit;
}

} // namespace qtui
