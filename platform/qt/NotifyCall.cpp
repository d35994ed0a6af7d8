/*
 * Turns a notification's arguments into the bytes of one Notify call. The texts are checked before
 * anything is written, and a single bad one yields no message. The body's values must follow the
 * order of the signature given with the header, so the two change together.
 */
#include "platform/qt/NotifyCall.h"

#include <dbus/dbus.h>

#include "platform/Utf8.h"
#include "platform/qt/BusWire.h"

namespace qtui {

namespace {

// The bus takes well-formed UTF-8 without a nul, and ends the connection of a client that
// writes other text.
bool BusText(const std::string& text) {
    return text.find('\0') == std::string::npos && IsUtf8(text);
}

} // namespace

std::optional<std::string> NotifyBytes(const TNotifyArgs& args, std::uint32_t serial) {
    for (const std::string* text :
         {&args.AppName, &args.Icon, &args.Summary, &args.Body, &args.Synchronous})
        if (!BusText(*text))
            return std::nullopt;
    TBusWire body;
    body.String(args.AppName);
    body.U32(args.ReplacesId);
    body.String(args.Icon);
    body.String(args.Summary);
    body.String(args.Body);
    // Opened and closed at once, the array is only its length, 0.
    body.Close(body.OpenArray(4)); // no actions
    const TBusWire::TArray hints = body.OpenArray(8);
    body.BeginStruct();
    body.String(SynchronousHint);
    body.Signature("s");
    body.String(args.Synchronous);
    // Level 0 still sends the hint; the default of -1 leaves it out.
    if (args.Level >= 0) {
        body.BeginStruct();
        body.String("value");
        body.Signature("i");
        body.I32(args.Level);
    }
    body.Close(hints);
    body.I32(args.Timeout);
    return NoReplyBytes({DBUS_MESSAGE_TYPE_METHOD_CALL, NotificationsPath, NotificationsService,
                         NotificationsService, "Notify", "susssasa{sv}i"},
                        body, serial);
}

} // namespace qtui
