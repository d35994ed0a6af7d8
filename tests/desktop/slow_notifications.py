#!/usr/bin/python3
# A notification daemon that takes its time: each Notify is answered after DELAY seconds, with
# the id it replaces or a new one, and printed as it comes: "notify REPLACES LEVEL ID ICON". It prints
# "ready" once it has the name. With "close", each notification is closed 0.3 s after it shows,
# as a daemon whose bubbles time out does, and a Notify that replaces a closed one shows a new one.
#   slow_notifications.py DELAY [close]
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class Daemon(dbus.service.Object):
    def __init__(self, bus, delay, closing):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.delay_ms = int(delay * 1000)
        self.closing = closing
        self.last_id = 0
        self.open = set()

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u",
                         async_callbacks=("answer", "error"))
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout, answer, error):
        if replaces and (not self.closing or int(replaces) in self.open):
            shown = int(replaces)
        else:
            self.last_id += 1
            shown = self.last_id
        self.open.add(shown)
        print("notify", int(replaces), int(hints.get("value", -1)), shown, icon, flush=True)
        GLib.timeout_add(self.delay_ms, lambda: answer(dbus.UInt32(shown)) and False)
        if self.closing:
            GLib.timeout_add(300, lambda: self.close(shown))

    def close(self, shown):
        if shown in self.open:
            self.open.discard(shown)
            self.NotificationClosed(dbus.UInt32(shown), dbus.UInt32(1))
        return False

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, shown, reason):
        pass

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["body"]


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    daemon = Daemon(bus, float(sys.argv[1]), sys.argv[2:3] == ["close"])
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del daemon, name


main()
