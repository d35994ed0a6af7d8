/*
 * Builds a D-Bus message as one growing byte string, in which alignment is counted from the
 * string's start. A caller fills the body first; NoReplyBytes then writes the header, which states
 * the body's length, and joins the two. NoReplyMessage has libdbus parse those bytes and hands
 * back a copy ready to be sent.
 */
#include "platform/qt/BusWire.h"

#include <bit>
#include <cstring>
#include <dbus/dbus.h>

namespace qtui {

void TBusWire::U32(std::uint32_t value) {
    Pad(4);
    FBytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void TBusWire::String(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    FBytes.append(text).push_back('\0');
}

void TBusWire::Signature(std::string_view types) {
    Byte(static_cast<std::uint8_t>(types.size()));
    FBytes.append(types).push_back('\0');
}

TBusWire::TArray TBusWire::OpenArray(std::size_t elementAlignment) {
    // The zero holds the length's place until Close fills it in. Both places are offsets, since
    // later appends may move the buffer, and Start lies past the padding because D-Bus does not
    // count that padding in the length.
    U32(0);
    const std::size_t length = FBytes.size() - 4;
    Pad(elementAlignment);
    return {length, FBytes.size()};
}

void TBusWire::Close(const TArray& array) {
    const auto length = static_cast<std::uint32_t>(FBytes.size() - array.Start);
    std::memcpy(FBytes.data() + array.Length, &length, sizeof length);
}

namespace {

// A header field: its code and a variant of the field's type. Written in libdbus's order.
void Field(TBusWire& wire, std::uint8_t code, const char* type, const char* value) {
    wire.BeginStruct();
    wire.Byte(code);
    wire.Signature(type);
    // A signature has a one-byte length and no alignment, a string or path an aligned four-byte
    // length.
    if (type[0] == 'g')
        wire.Signature(value);
    else
        wire.String(value);
}

} // namespace

std::string NoReplyBytes(const TBusHeader& header, const TBusWire& body, std::uint32_t serial) {
    TBusWire message;
    message.Byte(std::endian::native == std::endian::little ? 'l' : 'B');
    message.Byte(static_cast<std::uint8_t>(header.Type));
    message.Byte(DBUS_HEADER_FLAG_NO_REPLY_EXPECTED);
    message.Byte(DBUS_MAJOR_PROTOCOL_VERSION);
    message.U32(static_cast<std::uint32_t>(body.Bytes().size()));
    message.U32(serial);
    const TBusWire::TArray fields = message.OpenArray(8);
    Field(message, DBUS_HEADER_FIELD_PATH, "o", header.Path);
    if (header.Destination)
        Field(message, DBUS_HEADER_FIELD_DESTINATION, "s", header.Destination);
    Field(message, DBUS_HEADER_FIELD_INTERFACE, "s", header.Interface);
    Field(message, DBUS_HEADER_FIELD_MEMBER, "s", header.Member);
    Field(message, DBUS_HEADER_FIELD_SIGNATURE, "g", header.Signature);
    message.Close(fields);
    // Padded only after Close, so that these bytes stay out of the field array's length. The body
    // then starts at a multiple of 8, where the alignment it was built with still holds.
    message.Pad(8);
    return message.Bytes() + body.Bytes();
}

DBusMessage* NoReplyMessage(const TBusHeader& header, const TBusWire& body) {
    // The bytes are a message only with a serial; the copy below goes without one.
    std::string bytes = NoReplyBytes(header, body, 1);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* parsed =
        dbus_message_demarshal(bytes.data(), static_cast<int>(bytes.size()), &error);
    dbus_error_free(&error);
    if (!parsed)
        return nullptr;
    // The caller owns the copy and has to unref it.
    DBusMessage* unsent = dbus_message_copy(parsed);
    dbus_message_unref(parsed);
    return unsent;
}

} // namespace qtui
