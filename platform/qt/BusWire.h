// D-Bus messages the applet sends on every change, marshalled in one pass. libdbus rewrites a
// message's header for each argument appended to it, which made building a small message cost
// the applet more than sending it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct DBusMessage;

namespace qtui {

// A message's body in the wire format, in the machine's own byte order: each value aligned to
// its size from the body's start, which stands 8-aligned in the message.
class TBusWire {
public:
    void Byte(std::uint8_t value) { FBytes.push_back(static_cast<char>(value)); }
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    // A string or an object path: its length before, a nul after.
    void String(std::string_view text);
    void Signature(std::string_view types);
    // A struct, a dict entry and the header's fields begin 8-aligned.
    void BeginStruct() { Pad(8); }
    // An array's length is written as it closes: where it stands and where its elements
    // begin, past the padding to their alignment.
    struct TArray {
        std::size_t Length, Start;
    };
    TArray OpenArray(std::size_t elementAlignment);
    void Close(const TArray& array);

    void Pad(std::size_t alignment) {
        FBytes.resize((FBytes.size() + alignment - 1) & ~(alignment - 1));
    }
    const std::string& Bytes() const { return FBytes; }

private:
    std::string FBytes;
};

struct TBusHeader {
    int Type; // DBUS_MESSAGE_TYPE_METHOD_CALL or _SIGNAL
    const char* Path;
    const char* Destination; // null for none, as a signal to all
    const char* Interface;
    const char* Member;
    const char* Signature; // of the body
};

// The message of `header` and `body` with no answer asked for, as it goes on the wire.
std::string NoReplyBytes(const TBusHeader& header, const TBusWire& body, std::uint32_t serial);
// The same message, unsent and without a serial
// (the connection numbers it as its own); null where libdbus refuses the bytes, as a text not
// UTF-8 or a body that does not match its signature.
DBusMessage* NoReplyMessage(const TBusHeader& header, const TBusWire& body);

} // namespace qtui
