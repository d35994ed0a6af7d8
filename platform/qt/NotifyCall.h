// The Notify call of the notification daemon, marshalled in one pass (`TBusWire`): building it
// through libdbus was most of what a replacing notification cost the applet.
#pragma once

#include <cstdint>
#include <string>

struct DBusMessage;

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

// The call to org.freedesktop.Notifications with no answer asked for, unsent (its serial is
// the connection's to give); null where libdbus refuses the bytes, as text not UTF-8.
DBusMessage* NoReplyNotify(const TNotifyArgs& args);

} // namespace qtui
