// The registry of the accessibility bus, reached through the connection Qt's bridge opened, and
// the value changes the face sends there itself: Qt's bridge hands each event to QtDBus's own
// thread to send, whose waking and being woken cost about as much as the change itself.
#include "platform/qt/QtAccessibleListeners.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <dbus/dbus.h>

#include "platform/qt/QtBusBacklog.h"
#include "platform/qt/QtDBusCall.h"

namespace qtui {

namespace {

const QString Registry = "org.a11y.atspi.Registry";
const QString RegistryPath = "/org/a11y/atspi/registry";

// Qt's bridge names its connection to the accessibility bus so.
QDBusConnection AccessibilityBus() {
    return QDBusConnection(QStringLiteral("a11y"));
}

// An object on the bus as AT-SPI names one: the connection's name and the object's path.
void AppendReference(DBusMessageIter& into, int type, const char* sender, const char* path) {
    DBusMessageIter reference;
    dbus_message_iter_open_container(&into, type, nullptr, &reference);
    dbus_message_iter_append_basic(&reference, DBUS_TYPE_STRING, &sender);
    dbus_message_iter_append_basic(&reference, DBUS_TYPE_OBJECT_PATH, &path);
    dbus_message_iter_close_container(&into, &reference);
}

} // namespace

bool TAccessibleListeners::SendValueChange(QAccessible::Id id) {
    QDBusConnection bus = AccessibilityBus();
    DBusConnection* connection = QuietConnection(bus);
    if (!connection)
        return false;
    // Qt's bridge names its objects by their accessible ids.
    const QByteArray path = "/org/a11y/atspi/accessible/" + QByteArray::number(id);
    const QByteArray sender = bus.baseService().toUtf8();
    DBusMessage* signal =
        dbus_message_new_signal(path.constData(), "org.a11y.atspi.Event.Object", "PropertyChange");
    if (!signal)
        return false;
    // The kind, two numbers of no meaning here, the object itself as the event's value (as the
    // bridge sends it) and the application.
    DBusMessageIter args, value;
    dbus_message_iter_init_append(signal, &args);
    const char* kind = "accessible-value";
    const dbus_int32_t none = 0;
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &kind);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &none);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &none);
    dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "(so)", &value);
    AppendReference(value, DBUS_TYPE_STRUCT, sender.constData(), path.constData());
    dbus_message_iter_close_container(&args, &value);
    AppendReference(args, DBUS_TYPE_STRUCT, sender.constData(), "/org/a11y/atspi/accessible/root");
    return SendAtOnce(connection, signal);
}

bool TAccessibleListeners::Listening() {
    if (!FFollowing) {
        QDBusConnection bus = AccessibilityBus();
        if (!bus.isConnected())
            return true;
        FFollowing = true;
        for (const char* signal : {"EventListenerRegistered", "EventListenerDeregistered"})
            bus.connect(Registry, RegistryPath, Registry, signal, this, SLOT(Ask()));
        Ask();
    }
    return FListening;
}

void TAccessibleListeners::Ask() {
    const unsigned question = ++FQuestion;
    QDBusMessage call =
        QDBusMessage::createMethodCall(Registry, RegistryPath, Registry, "GetRegisteredEvents");
    AsyncCall(AccessibilityBus(), call, this, [this, question](const QDBusMessage& reply) {
        // A registry that cannot say is taken as one with listeners.
        if (question != FQuestion || reply.type() != QDBusMessage::ReplyMessage ||
            reply.arguments().isEmpty())
            return;
        const auto listeners = reply.arguments().at(0).value<QDBusArgument>();
        listeners.beginArray();
        FListening = !listeners.atEnd();
        listeners.endArray();
    });
}

} // namespace qtui
