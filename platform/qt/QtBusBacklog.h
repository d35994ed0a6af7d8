// What the applet's connection to the session bus holds of messages not yet written: a client
// that asks and never reads its answers makes them pile up here, in the applet's memory.
#pragma once

#include <cstddef>

namespace qtui {

// Bytes the connection may hold unsent: a few answers of the largest kind (the item's pictures,
// about 70 kB each).
inline constexpr long BusBacklogLimit = 512 * 1024;

// Whether the session bus connection holds more than BusBacklogLimit unsent. Answers that would
// add much to it are then withheld or made small, since the reader is not taking them.
bool BusBacklogFull();

} // namespace qtui
