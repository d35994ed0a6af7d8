// The D-Bus wire format in the machine's own byte order: every value aligned to its size from
// the message's start, strings with their length before and a nul after.
#include "platform/qt/NotifyCall.h"

#include <bit>
#include <cstring>
#include <dbus/dbus.h>

namespace qtui {

namespace {

class TWire {
public:
    void Pad(std::size_t alignment) {
        FBytes.resize((FBytes.size() + alignment - 1) & ~(alignment - 1));
    }
    void Byte(std::uint8_t value) { FBytes.push_back(static_cast<char>(value)); }
    void U32(std::uint32_t value) {
        Pad(4);
        FBytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void String(const std::string& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        FBytes.append(text).push_back('\0');
    }
    void Signature(const char* types) {
        Byte(static_cast<std::uint8_t>(std::strlen(types)));
        FBytes.append(types).push_back('\0');
    }
    // An array's length is written once its elements are: where it stands, and where they
    // begin, past the padding to their alignment.
    struct TArray {
        std::size_t Length, Start;
    };
    TArray OpenArray(std::size_t elementAlignment) {
        U32(0);
        const std::size_t length = FBytes.size() - 4;
        Pad(elementAlignment);
        return {length, FBytes.size()};
    }
    void Close(const TArray& array) {
        const auto length = static_cast<std::uint32_t>(FBytes.size() - array.Start);
        std::memcpy(FBytes.data() + array.Length, &length, sizeof length);
    }
    std::string& Bytes() { return FBytes; }

private:
    std::string FBytes;
};

enum : std::uint8_t {
    FieldPath = 1,
    FieldInterface = 2,
    FieldMember = 3,
    FieldDestination = 6,
    FieldSignature = 8
};

void HeaderField(TWire& wire, std::uint8_t code, const char* type, const std::string& value) {
    wire.Pad(8);
    wire.Byte(code);
    wire.Signature(type);
    if (type[0] == 'g')
        wire.Signature(value.c_str());
    else
        wire.String(value);
}

// A hint's entry: its name, and the value as a variant of the type given.
void Hint(TWire& wire, const std::string& name, const char* type) {
    wire.Pad(8);
    wire.String(name);
    wire.Signature(type);
}

} // namespace

DBusMessage* NoReplyNotify(const TNotifyArgs& args) {
    // The body alone first: its length goes in the header. It begins 8-aligned, so alignment
    // counted from its start is the message's.
    TWire body;
    body.String(args.AppName);
    body.U32(args.ReplacesId);
    body.String(args.Icon);
    body.String(args.Summary);
    body.String(args.Body);
    body.Close(body.OpenArray(4)); // no actions
    const TWire::TArray hints = body.OpenArray(8);
    Hint(body, "x-canonical-private-synchronous", "s");
    body.String(args.SynchronousHint);
    if (args.Level >= 0) {
        Hint(body, "value", "i");
        body.U32(static_cast<std::uint32_t>(args.Level));
    }
    body.Close(hints);
    body.U32(static_cast<std::uint32_t>(args.Timeout));

    static const std::string Service = "org.freedesktop.Notifications";
    TWire message;
    message.Byte(std::endian::native == std::endian::little ? 'l' : 'B');
    message.Byte(DBUS_MESSAGE_TYPE_METHOD_CALL);
    message.Byte(DBUS_HEADER_FLAG_NO_REPLY_EXPECTED);
    message.Byte(DBUS_MAJOR_PROTOCOL_VERSION);
    message.U32(static_cast<std::uint32_t>(body.Bytes().size()));
    // A serial for the bytes to be a message at all; the copy below goes without one.
    message.U32(1);
    const TWire::TArray fields = message.OpenArray(8);
    HeaderField(message, FieldPath, "o", "/org/freedesktop/Notifications");
    HeaderField(message, FieldDestination, "s", Service);
    HeaderField(message, FieldInterface, "s", Service);
    HeaderField(message, FieldMember, "s", "Notify");
    HeaderField(message, FieldSignature, "g", "susssasa{sv}i");
    message.Close(fields);
    message.Pad(8);
    message.Bytes().append(body.Bytes());

    DBusError error;
    dbus_error_init(&error);
    DBusMessage* parsed = dbus_message_demarshal(message.Bytes().data(),
                                                 static_cast<int>(message.Bytes().size()), &error);
    dbus_error_free(&error);
    if (!parsed)
        return nullptr;
    // A copy has no serial: the connection numbers it as it does its own messages.
    DBusMessage* call = dbus_message_copy(parsed);
    dbus_message_unref(parsed);
    return call;
}

} // namespace qtui
