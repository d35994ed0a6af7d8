#include "platform/qt/NotifyCall.h"

#include <dbus/dbus.h>

#include "platform/qt/BusWire.h"

namespace qtui {

DBusMessage* NoReplyNotify(const TNotifyArgs& args) {
    TBusWire body;
    body.String(args.AppName);
    body.U32(args.ReplacesId);
    body.String(args.Icon);
    body.String(args.Summary);
    body.String(args.Body);
    body.Close(body.OpenArray(4)); // no actions
    const TBusWire::TArray hints = body.OpenArray(8);
    body.BeginStruct();
    body.String(SynchronousHint);
    body.Signature("s");
    body.String(args.Synchronous);
    if (args.Level >= 0) {
        body.BeginStruct();
        body.String("value");
        body.Signature("i");
        body.I32(args.Level);
    }
    body.Close(hints);
    body.I32(args.Timeout);
    return NoReplyMessage({DBUS_MESSAGE_TYPE_METHOD_CALL, NotificationsPath, NotificationsService,
                           NotificationsService, "Notify", "susssasa{sv}i"},
                          body);
}

} // namespace qtui
