#!/usr/bin/python3
# A StatusNotifierWatcher that says a host is there and answers registrations its own way:
#   fake_watcher.py refuse    every RegisterStatusNotifierItem is an error
#   fake_watcher.py accept    each is taken, and its service printed: "registered SERVICE"
# It takes the watcher's name from whoever has it, and lets a later one take it from it.
# It prints "ready" once it has the name.
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.kde.StatusNotifierWatcher"
# What a real watcher describes of itself, properties included, which clients may read from it.
INTROSPECTION = f"""<node>
  <interface name="{NAME}">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/>
    </method>
  </interface>
</node>"""


class Watcher(dbus.service.Object):
    def __init__(self, bus, mode):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.mode = mode

    @dbus.service.method(NAME, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        if self.mode == "refuse":
            raise dbus.exceptions.DBusException("no room for items",
                                                name="org.freedesktop.DBus.Error.Failed")
        print("registered", service, flush=True)

    @dbus.service.method("org.freedesktop.DBus.Introspectable", out_signature="s")
    def Introspect(self):
        return INTROSPECTION

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss",
                         out_signature="v")
    def Get(self, interface, name):
        if name == "IsStatusNotifierHostRegistered":
            return True
        if name == "RegisteredStatusNotifierItems":
            return dbus.Array([], signature="s")
        raise dbus.exceptions.DBusException(f"no property {name}",
                                            name="org.freedesktop.DBus.Error.InvalidArgs")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus, sys.argv[1])
    name = dbus.service.BusName(NAME, bus, allow_replacement=True, replace_existing=True,
                                do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del watcher, name


main()
