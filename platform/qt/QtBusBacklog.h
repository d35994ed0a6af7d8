// What the applet's bus connections hold of messages not yet written: a client of the session
// bus that asks and never reads its answers makes them pile up, in the applet's memory.
#pragma once

#include <cstddef>

#include <QDBusConnection>

struct DBusConnection;
struct DBusMessage;

namespace qtui {

// Bytes the connection may hold unsent: a few answers of the largest kind (the item's pictures,
// about 70 kB each).
inline constexpr long BusBacklogLimit = 512 * 1024;

// Whether the session bus connection holds more than BusBacklogLimit unsent. Answers that would
// add much to it are then withheld or made small, since the reader is not taking them.
bool BusBacklogFull();

// The libdbus connection under `bus` while it holds nothing unsent, else null. A message that
// SendAtOnce writes on it then goes alone and at once: QtDBus would hand it to its own thread,
// whose waking and being woken cost more than a small message does.
DBusConnection* QuietConnection(const QDBusConnection& bus);
// Sends `message` and writes it on this thread; takes the message. False where libdbus refuses.
bool SendAtOnce(DBusConnection* connection, DBusMessage* message);

} // namespace qtui
