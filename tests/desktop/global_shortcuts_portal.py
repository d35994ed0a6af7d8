#!/usr/bin/python3
# A desktop portal that offers only global shortcuts, as a Wayland desktop's does: it answers
# CreateSession and BindShortcuts through request objects, prints each shortcut bound
# ("bound ID TRIGGER"), and once they are bound presses the shortcut named on the command line.
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PATH = "/org/freedesktop/portal/desktop"
IFACE = "org.freedesktop.portal.GlobalShortcuts"
pressed = sys.argv[1]


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.bus = bus
        self.session = None

    def request(self, sender, options):
        name = sender[1:].replace(".", "_")
        return f"{PATH}/request/{name}/{options['handle_token']}"

    def answer(self, path, results):
        request = Request(self.bus, path)
        GLib.timeout_add(50, lambda: request.Response(dbus.UInt32(0), results) and False)
        return dbus.ObjectPath(path)

    @dbus.service.method(IFACE, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender):
        self.session = f"{PATH}/session/{sender[1:].replace('.', '_')}/{options['session_handle_token']}"
        return self.answer(self.request(sender, options),
                           {"session_handle": dbus.String(self.session)})

    @dbus.service.method(IFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent, options, sender):
        for shortcut_id, properties in shortcuts:
            print("bound", shortcut_id, properties.get("preferred_trigger", ""), flush=True)
        GLib.timeout_add(300, self.press)
        return self.answer(self.request(sender, options), {"shortcuts": shortcuts})

    def press(self):
        self.Activated(dbus.ObjectPath(self.session), pressed, dbus.UInt64(0), {})
        print("pressed", pressed, flush=True)
        return False

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
portal = Portal(bus)
GLib.MainLoop().run()
