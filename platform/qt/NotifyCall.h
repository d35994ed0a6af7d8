// The Notify call of the notification daemon, marshalled in one pass (`TBusWire`): building it
// through libdbus was most of what a replacing notification cost the applet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qtui {

// The daemon's name and object, whose interface has the name too.
inline constexpr const char* NotificationsService = "org.freedesktop.Notifications";
inline constexpr const char* NotificationsPath = "/org/freedesktop/Notifications";
// The volume applets' convention: one bubble that shows the latest level.
inline constexpr const char* SynchronousHint = "x-canonical-private-synchronous";

struct TNotifyArgs {
    std::string AppName;
    std::uint32_t ReplacesId = 0;
    std::string Icon, Summary, Body; // UTF-8
    std::string Synchronous;         // the value of the SynchronousHint
    int Level = -1;                  // the "value" hint, where not negative
    std::int32_t Timeout = -1;       // milliseconds
};

// The call to org.freedesktop.Notifications with no answer asked for, as it goes on the wire
// numbered `serial`; none where a text is not one the bus takes (not UTF-8, or with a nul).
std::optional<std::string> NotifyBytes(const TNotifyArgs& args, std::uint32_t serial);

} // namespace qtui
