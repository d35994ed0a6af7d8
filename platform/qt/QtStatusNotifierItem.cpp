// The StatusNotifierItem: exported at /StatusNotifierItem under a name of the process's own and
// registered with org.kde.StatusNotifierWatcher.
#include "platform/qt/QtStatusNotifierItem.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QtEndian>

#include "platform/qt/QtActivation.h"
#include "platform/qt/QtBusBacklog.h"
#include "platform/qt/QtDBusCall.h"
#include "platform/qt/QtGuard.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtMenu.h"

namespace qtui {

// The order of the fields is the wire format, and Qt derives the D-Bus signature by running this
// operator: two ints and a byte array in a structure give (iiay). The reading operator must take
// the fields in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const TSniPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.Width << pixmap.Height << pixmap.Pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TSniPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.Width >> pixmap.Height >> pixmap.Pixels;
    argument.endStructure();
    return argument;
}

// Written as (sa(iiay)ss); the pictures go through the operator for TSniPixmap above, so a change
// there changes this signature too.
QDBusArgument& operator<<(QDBusArgument& argument, const TSniToolTip& tip) {
    argument.beginStructure();
    argument << tip.IconName << tip.Pixmaps << tip.Title << tip.Description;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TSniToolTip& tip) {
    argument.beginStructure();
    argument >> tip.IconName >> tip.Pixmaps >> tip.Title >> tip.Description;
    argument.endStructure();
    return argument;
}

// The name serves three times: as the service called, as the interface of its registration method,
// and as the interface whose property is read.
const QString TQtStatusNotifierItem::WatcherService = "org.kde.StatusNotifierWatcher";
const QString TQtStatusNotifierItem::WatcherPath = "/StatusNotifierWatcher";

namespace {

const QString ItemPath = "/StatusNotifierItem";
const QString MenuPath = "/MenuBar";

} // namespace

// The types are registered before anything is exported, as Qt can marshal the properties that use
// them only then. The counter keeps names apart within one process: the second item of process
// 4242 is org.kde.StatusNotifierItem-4242-2.
TQtStatusNotifierItem::TQtStatusNotifierItem(ui::ITrayIcon& owner) : FOwner(owner) {
    qDBusRegisterMetaType<TSniPixmap>();
    qDBusRegisterMetaType<TSniPixmaps>();
    qDBusRegisterMetaType<TSniToolTip>();
    static int items = 0;
    FService = QString("org.kde.StatusNotifierItem-%1-%2")
                   .arg(QCoreApplication::applicationPid())
                   .arg(++items);
    FBacklogWatch.setInterval(200);
    QObject::connect(&FBacklogWatch, &QTimer::timeout, this, [this] {
        if (BusBacklogFull())
            return;
        // Stopped before the signals go out: a host that answers them by reading the pictures
        // passes through Pictures() again, which starts the timer anew if the backlog is back.
        FBacklogWatch.stop();
        emit NewIcon();
        emit NewToolTip();
    });
    // The entries are filled in at each opening, from whatever popup menu is set at that moment.
    QObject::connect(&FMenu, &QMenu::aboutToShow, [this] {
        if (FPopup)
            FillMenu(FMenu, *FPopup);
    });
}

TQtStatusNotifierItem::~TQtStatusNotifierItem() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // FShown decides here and not FOnBus, since Show() may have taken the name and then failed at
    // an object.
    if (FShown) {
        bus.unregisterObject(MenuPath);
        bus.unregisterObject(ItemPath);
        bus.unregisterService(FService);
    }
}

void TQtStatusNotifierItem::AskHostPresent(QObject* context, std::function<void(bool)> answer) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Even without a bus the answer comes from the event loop, not from within this call, and
        // is dropped if `context` is destroyed first.
        QTimer::singleShot(0, context, [answer] { answer(false); });
        return;
    }
    // No watcher is an error answer, as is one that has no such property.
    QDBusMessage get = QDBusMessage::createMethodCall(WatcherService, WatcherPath,
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << WatcherService << QString("IsStatusNotifierHostRegistered");
    AsyncCall(bus, get, context, [answer = std::move(answer)](const QDBusMessage& reply) {
        // The signature is checked before the first argument is touched, so an error or an empty
        // reply counts as no host.
        answer(reply.type() == QDBusMessage::ReplyMessage && reply.signature() == "v" &&
               reply.arguments().at(0).value<QDBusVariant>().variant().toBool());
    });
}

TSniPixmaps TQtStatusNotifierItem::Pictures() const {
    if (!BusBacklogFull())
        return FPixmaps;
    // Starting a running timer would begin its interval again, and hosts that read often could put
    // the check off endlessly.
    if (!FBacklogWatch.isActive())
        FBacklogWatch.start();
    return {};
}

namespace {

// The picture at `size` pixels square, scaled by whole factors, as the protocol carries it.
TSniPixmap Pixmap(const QImage& picture, int size) {
    const QImage scaled = WholeFactorImage(picture, QSize(size, size));
    // Four bytes a pixel: a size of 22 takes 22 * 22 * 4 = 1936 bytes. The loop below fills them
    // without gaps between rows, and needs a scaled image of 32-bit pixels at least `size` wide
    // and high.
    TSniPixmap pixmap{size, size, QByteArray(qsizetype(size) * size * 4, '\0')};
    auto* out = reinterpret_cast<quint32*>(pixmap.Pixels.data());
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
        for (int x = 0; x < size; ++x)
            *out++ = qToBigEndian<quint32>(row[x]);
    }
    return pixmap;
}

} // namespace

void TQtStatusNotifierItem::SetPicture(const QImage& picture) {
    if (picture.isNull())
        return;
    FPixmaps.clear();
    for (int size : TrayPictureSizes)
        FPixmaps.push_back(Pixmap(picture, size));
    // Pixmaps and files are both replaced before the signal, so a host that reads on hearing it
    // finds the new picture either way. A null picture leaves the old one standing.
    FFiles = WritePictureFiles(picture);
    emit NewIcon();
}

void TQtStatusNotifierItem::SetHint(const QString& title) {
    if (title == FTitle)
        return;
    FTitle = title;
    // The title is a property of its own and also the tooltip's heading, hence two signals; the
    // state appears in the tooltip alone.
    emit NewTitle();
    emit NewToolTip();
}

void TQtStatusNotifierItem::SetState(const QString& state) {
    if (state == FState)
        return;
    FState = state;
    emit NewToolTip();
}

void TQtStatusNotifierItem::Show() {
    if (FShown)
        return;
    // Set before the attempt, so a failed one is not repeated by a later call.
    FShown = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto everything = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                            QDBusConnection::ExportAllProperties;
    // Without its name or either object no host could show the item: it is then not held.
    FOnBus = bus.registerService(FService) &&
             bus.registerObject(MenuPath, &FDBusMenu, everything) &&
             bus.registerObject(ItemPath, this, everything);
    if (FOnBus)
        Register();
}

void TQtStatusNotifierItem::Register() {
    if (!FOnBus)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(WatcherService, WatcherPath, WatcherService,
                                                       "RegisterStatusNotifierItem");
    call << FService;
    AsyncCall(QDBusConnection::sessionBus(), call, this, [this](const QDBusMessage& reply) {
        // The signal follows a change only: a first refusal leaves FRegistered false and is
        // silent, as is a new watcher accepting an item already held. Until that watcher answers,
        // the earlier value stands.
        const bool registered = reply.type() != QDBusMessage::ErrorMessage;
        if (registered != FRegistered) {
            FRegistered = registered;
            emit HeldChange();
        }
    });
}

// Only 0, 0 counts as no place; with 0, 5 the menu opens at that point.
void TQtStatusNotifierItem::ContextMenu(int x, int y) {
    if (!FPopup)
        return;
    // Some hosts pass no place; the pointer is where the menu was asked for.
    FMenu.popup(x || y ? QPoint(x, y) : QCursor::pos());
}

void TQtStatusNotifierItem::Activate(int, int) {
    if (FOwner.OnClick)
        Guarded(FOwner.OnClick);
}

void TQtStatusNotifierItem::ProvideXdgActivationToken(const QString& token) {
    TakeActivationToken(token);
}

void TQtStatusNotifierItem::SecondaryActivate(int, int) {
    if (FOwner.OnMiddleClick)
        Guarded(FOwner.OnMiddleClick);
}

// A delta of -1 becomes one notch up and never reaches FWheel, while 120 goes to FWheel with its
// sign kept. Horizontal scrolling is dropped, and a result of zero notches does not call the
// owner.
void TQtStatusNotifierItem::Scroll(int delta, const QString& orientation) {
    if (orientation.compare("vertical", Qt::CaseInsensitive) != 0 || !FOwner.OnWheel)
        return;
    // Hosts disagree: the GTK ones pass 1 a notch, negative up; the others the wheel's eighths
    // of a degree, positive up, as Qt's wheel events have them.
    const int notches = delta == 1 || delta == -1 ? -delta : FWheel.Add(delta);
    if (notches != 0)
        Guarded([&] { FOwner.OnWheel(notches); });
}

} // namespace qtui
