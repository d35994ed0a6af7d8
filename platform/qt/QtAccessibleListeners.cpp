// The registry of the accessibility bus, reached through the connection Qt's bridge opened.
#include "platform/qt/QtAccessibleListeners.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>

#include "platform/qt/QtDBusCall.h"

namespace qtui {

namespace {

const QString Registry = "org.a11y.atspi.Registry";
const QString RegistryPath = "/org/a11y/atspi/registry";

// Qt's bridge names its connection to the accessibility bus so.
QDBusConnection AccessibilityBus() {
    return QDBusConnection(QStringLiteral("a11y"));
}

} // namespace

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
