// The registry of the accessibility bus, reached through the connection Qt's bridge opened, and
// the value changes the face sends there itself: Qt's bridge hands each event to QtDBus's own
// thread to send, whose waking and being woken cost about as much as the change itself.
#include "platform/qt/QtAccessibleListeners.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <algorithm>
#include <dbus/dbus.h>
#include <string>

#include "platform/qt/BusWire.h"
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
void Reference(TBusWire& wire, const std::string& sender, std::string_view path) {
    wire.BeginStruct();
    wire.String(sender);
    wire.String(path);
}

} // namespace

DBusMessage* ValueChangeSignal(const std::string& sender, QAccessible::Id id) {
    // Qt's bridge names its objects by their accessible ids.
    const std::string path = "/org/a11y/atspi/accessible/" + std::to_string(id);
    // The kind, two numbers of no meaning here, the object itself as the event's value (as the
    // bridge sends it) and the application.
    TBusWire body;
    body.String("accessible-value");
    body.I32(0);
    body.I32(0);
    body.Signature("(so)");
    Reference(body, sender, path);
    Reference(body, sender, "/org/a11y/atspi/accessible/root");
    return NoReplyMessage({DBUS_MESSAGE_TYPE_SIGNAL, path.c_str(), nullptr,
                           "org.a11y.atspi.Event.Object", "PropertyChange", "siiv(so)"},
                          body);
}

void TAccessibleListeners::TSignalFree::operator()(DBusMessage* signal) const {
    dbus_message_unref(signal);
}

bool TAccessibleListeners::SendValueChange(QAccessible::Id id) {
    QDBusConnection bus = AccessibilityBus();
    DBusConnection* connection = QuietConnection(bus);
    if (!connection)
        return false;
    // The signal names only the object, whose value the reader then asks for: made once for
    // each object, each change sends a copy (libdbus's parse of it was most of its cost).
    const std::string sender = bus.baseService().toStdString();
    auto made = std::find_if(FSignals.begin(), FSignals.end(), [&](const TSignal& signal) {
        return signal.Id == id && signal.Sender == sender;
    });
    if (made == FSignals.end()) {
        TSignalPointer signal(ValueChangeSignal(sender, id));
        if (!signal)
            return false;
        made = FSignals.insert(FSignals.end(), {sender, id, std::move(signal)});
    }
    DBusMessage* copy = dbus_message_copy(made->Message.get());
    return copy && SendAtOnce(connection, copy);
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
