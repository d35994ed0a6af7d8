#include "platform/qt/QtOwnBus.h"

#include <cerrno>
#include <cstdlib>
#include <dbus/dbus.h>
#include <poll.h>
#include <sys/socket.h>

namespace qtui {

namespace {

DBusHandlerResult Take(DBusConnection*, DBusMessage* message, void* bus) {
    auto& own = *static_cast<std::function<void(DBusMessage*)>*>(bus);
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_SIGNAL)
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED; // libdbus answers a call with an error
    if (own)
        own(message);
    return DBUS_HANDLER_RESULT_HANDLED;
}

} // namespace

std::unique_ptr<TQtOwnBus> TQtOwnBus::Open() {
    // Only the bus named: libdbus would otherwise start one of its own for the display.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address)
        return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address, &error);
    if (connection && !dbus_bus_register(connection, &error)) {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        connection = nullptr;
    }
    dbus_error_free(&error);
    if (!connection)
        return nullptr;
    dbus_connection_set_exit_on_disconnect(connection, false);
    return std::unique_ptr<TQtOwnBus>(new TQtOwnBus(connection));
}

TQtOwnBus::TQtOwnBus(DBusConnection* connection) : FConnection(connection) {
    dbus_connection_add_filter(FConnection, &Take, &OnSignal, nullptr);
    int socket = -1;
    dbus_connection_get_socket(FConnection, &socket);
    FReadable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(FReadable.get(), &QSocketNotifier::activated, [this] { Read(); });
    Read(); // what came with the name, as NameAcquired
}

TQtOwnBus::~TQtOwnBus() {
    FReadable.reset();
    dbus_connection_remove_filter(FConnection, &Take, &OnSignal);
    dbus_connection_close(FConnection);
    dbus_connection_unref(FConnection);
}

bool TQtOwnBus::Connected() const {
    return dbus_connection_get_is_connected(FConnection);
}

void TQtOwnBus::Read() {
    // Without waiting: what the socket holds is read, and libdbus's answers written as far as
    // the bus takes them.
    dbus_connection_read_write(FConnection, 0);
    while (dbus_connection_dispatch(FConnection) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    dbus_connection_read_write(FConnection, 0);
    if (!Connected())
        FReadable->setEnabled(false);
}

bool TQtOwnBus::Write(const std::string& message) {
    // Behind nothing libdbus holds, so that messages on the socket stay whole.
    if (!Connected() || dbus_connection_has_messages_to_send(FConnection))
        return false;
    int socket = -1;
    dbus_connection_get_socket(FConnection, &socket);
    for (std::size_t written = 0; written < message.size();) {
        const ssize_t n = ::send(socket, message.data() + written, message.size() - written,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN && written > 0) {
            // Begun, a message must end: the rest waits for the bus to read, as a flush would.
            pollfd writable{socket, POLLOUT, 0};
            ::poll(&writable, 1, -1);
        } else if (!(n < 0 && errno == EINTR)) {
            return false; // full before a byte went, or the bus gone: libdbus reads that next
        }
    }
    return true;
}

} // namespace qtui
