#!/usr/bin/python3
# A notification daemon that takes its time: each Notify is answered after DELAY seconds, with
# the id it replaces or a new one, and printed as it comes: "notify REPLACES LEVEL ID ICON". It prints
# "ready" once it has the name.
#   slow_notifications.py DELAY
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class Daemon(dbus.service.Object):
    def __init__(self, bus, delay):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.delay_ms = int(delay * 1000)
        self.last_id = 0

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u",
                         async_callbacks=("answer", "error"))
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout, answer, error):
        if replaces:
            shown = int(replaces)
        else:
            self.last_id += 1
            shown = self.last_id
        print("notify", int(replaces), int(hints.get("value", -1)), shown, icon, flush=True)
        GLib.timeout_add(self.delay_ms, lambda: answer(dbus.UInt32(shown)) and False)

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["body"]


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    daemon = Daemon(bus, float(sys.argv[1]))
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del daemon, name


main()
