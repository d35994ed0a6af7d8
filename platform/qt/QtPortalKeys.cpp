// The global shortcuts portal over QtDBus.
#include "platform/qt/QtPortalKeys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QList>

#include "platform/Translate.h"
#include "platform/qt/QtDBusCall.h"
#include "platform/qt/QtGuard.h"

namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// One shortcut as BindShortcuts takes it: (sa{sv}).
struct TShortcut {
    QString Id;
    QVariantMap Properties;
};

// The order written here is the D-Bus signature: Qt derives it by running this operator, so a
// field added or moved changes the type the portal receives.
QDBusArgument& operator<<(QDBusArgument& argument, const TShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.Id << shortcut.Properties;
    argument.endStructure();
    return argument;
}

// Nothing here reads a shortcut back, but qDBusRegisterMetaType requires both operators. It must
// read the fields in the order they are written.
const QDBusArgument& operator>>(const QDBusArgument& argument, TShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.Id >> shortcut.Properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(TShortcut)

namespace qtui {

namespace {

// One row for each key. The Id is sent when the shortcuts are bound and comes back in Activated,
// where it selects Key; the Description is translated only when bound.
struct TPortalKey {
    const char* Id;
    const char* Description;
    const char* Trigger;
    ui::TVolumeKey Key;
};
constexpr TPortalKey PortalKeys[] = {
    {"raise-volume", TrNoop("Shortcuts", "Raise the volume"), "XF86AudioRaiseVolume",
     ui::TVolumeKey::Raise},
    {"lower-volume", TrNoop("Shortcuts", "Lower the volume"), "XF86AudioLowerVolume",
     ui::TVolumeKey::Lower},
    {"mute", TrNoop("Shortcuts", "Mute or unmute"), "XF86AudioMute", ui::TVolumeKey::Mute},
    {"mic-mute", TrNoop("Shortcuts", "Mute or unmute the microphone"), "XF86AudioMicMute",
     ui::TVolumeKey::MicMute},
};

} // namespace

// Starts a chain that goes on through signals: the session is asked for here, SessionCreated binds
// the shortcuts to it, and Activated then reports each press. The types are registered first
// because the list of shortcuts could not be marshalled without them.
TQtPortalKeys::TQtPortalKeys() {
    qDBusRegisterMetaType<TShortcut>();
    qDBusRegisterMetaType<QList<TShortcut>>();
    QDBusConnection::sessionBus().connect(Service, Path, Interface, QStringLiteral("Activated"),
                                          this, SLOT(Activated(QDBusMessage)));
    Request(QStringLiteral("CreateSession"),
            {QVariantMap{{QStringLiteral("session_handle_token"), QStringLiteral("kestrelwave")}}},
            SLOT(SessionCreated(uint, QVariantMap)));
}

TQtPortalKeys::~TQtPortalKeys() {
    // Without a session there is nothing to close. Otherwise the call is sent without waiting for
    // an answer, so that the end of the program is not held up.
    if (FSession.isEmpty())
        return;
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(Service, FSession,
                                       QStringLiteral("org.freedesktop.portal.Session"),
                                       QStringLiteral("Close")),
        QDBus::NoBlock);
}

// Calls a portal method whose last argument must be its options map, to which the token is added.
// The outcome comes later as a Response signal to `slot`; with a null slot it is not listened for.
void TQtPortalKeys::Request(const QString& method, QVariantList arguments, const char* slot) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The portal answers on an object named by the caller's bus name and a token of its own,
    // which must be listened to before the call is made.
    const QString token = QStringLiteral("kestrelwave%1").arg(++FRequests);
    // For a bus name ":1.42" the colon is dropped and the dot replaced, giving "1_42"; the first
    // request is then answered on /org/freedesktop/portal/desktop/request/1_42/kestrelwave1. The
    // counter gives each request a path of its own.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    if (slot)
        bus.connect(Service, QStringLiteral("%1/request/%2/%3").arg(Path, sender, token),
                    QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                    this, slot);
    // The map is taken out, extended and put back last, as changing the copy alone would not reach
    // the arguments.
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    call.setArguments(arguments);
    // A desktop without the portal, or without its shortcuts, answers with an error: it lets
    // no program have its keys.
    AsyncCall(bus, call, this, [this](const QDBusMessage& reply) {
        // This reply only tells whether the call was accepted; what became of the request arrives
        // through the Response signal.
        if (reply.type() == QDBusMessage::ErrorMessage)
            Offered = false;
    });
}

void TQtPortalKeys::SessionCreated(uint response, const QVariantMap& results) {
    // Any response but 0 means the request was not granted. A session already held is kept, so the
    // shortcuts are bound once.
    if (response != 0 || !FSession.isEmpty())
        return;
    // A string in the portal's first versions, an object path in later ones.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    // The object path is tried first, as its type tells the two forms apart; either way FSession
    // ends up as a plain path string.
    FSession = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                    : handle.toString();
    if (FSession.isEmpty())
        return;
    QList<TShortcut> shortcuts;
    for (const TPortalKey& key : PortalKeys)
        shortcuts.append(
            {QString::fromLatin1(key.Id),
             {{QStringLiteral("description"),
               QString::fromStdString(Tr("Shortcuts", key.Description))},
              {QStringLiteral("preferred_trigger"), QString::fromLatin1(key.Trigger)}}});
    // The arguments go in the method's order: session, shortcuts, parent window, options. No slot
    // is given, since the presses come through Activated and no later step waits for this answer.
    Request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(FSession)), QVariant::fromValue(shortcuts),
             QString(), QVariantMap()},
            nullptr);
}

void TQtPortalKeys::Activated(const QDBusMessage& signal) {
    // (session, shortcut id, time stamp, options)
    const QVariantList arguments = signal.arguments();
    // The size is tested before the two arguments are read, and OnKey may not be set. Comparing
    // the session leaves out activations that belong to another one.
    if (arguments.size() < 2 || !OnKey || arguments[0].value<QDBusObjectPath>().path() != FSession)
        return;
    const QString id = arguments[1].toString();
    // An id that is not in the table matches no row and is ignored.
    for (const TPortalKey& key : PortalKeys)
        if (id == QLatin1String(key.Id))
            Guarded([&] { OnKey(key.Key); });
}

} // namespace qtui
