// A connection of the applet's own to the session bus, read on the application's thread, on
// which a message marshalled in one pass is written straight to the socket. Through Qt's
// connection libdbus parsed, queued and wrote each replacing notification, a fifth of what a
// volume key cost the applet (measured: 100 of 520 µs); here it is one write.
#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct DBusConnection;
struct DBusMessage;

namespace qtui {

class TQtOwnBus {
public:
    // Connected to the session bus that DBUS_SESSION_BUS_ADDRESS names, and given a name by
    // it; null where there is none or it cannot be reached.
    static std::unique_ptr<TQtOwnBus> Open();
    ~TQtOwnBus();
    TQtOwnBus(const TQtOwnBus&) = delete;
    TQtOwnBus& operator=(const TQtOwnBus&) = delete;

    bool Connected() const;
    // The serial of the message written next: apart from those libdbus gives its own.
    std::uint32_t NextSerial() { return ++FSerial; }
    // Writes a whole message; false where it cannot go now (the bus gone, or full, or libdbus
    // holding answers of its own unwritten), and nothing is written then.
    bool Write(const std::string& message);

    // Each signal that comes to the connection, as it is read.
    std::function<void(DBusMessage*)> OnSignal;

private:
    explicit TQtOwnBus(DBusConnection* connection);
    void Read();

    DBusConnection* FConnection;
    std::unique_ptr<QSocketNotifier> FReadable;
    std::uint32_t FSerial = 0x80000000u;
};

} // namespace qtui
