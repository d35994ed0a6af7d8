#!/usr/bin/python3
# A client of the session bus that sends the applet's StatusNotifierItem and its menu what it
# likes, as a misbehaving program may:
#   hostile_bus.py SERVICE scroll DELTA    one Scroll of that size, vertical
#   hostile_bus.py SERVICE property ID     GetProperty of a menu item's label: prints "answered"
#                                          and the value, or "error NAME", or "no answer"
#   hostile_bus.py SERVICE click LABEL N   clicks the top-level item of that label N times, as
#                                          fast as the bus takes them
#   hostile_bus.py SERVICE pictures        prints how many pictures of the icon the item gives
#   hostile_bus.py SERVICE flood KIND N    sends N calls of a kind (AboutToShow, GetLayout,
#                                          Scroll, GetAll) without waiting for one answer, reads
#                                          none, prints "sent" and holds on until its input ends:
#                                          a reader as slow as can be
import sys

import dbus
import dbus.lowlevel

# Each kind of call of a flood: object path, interface, method and arguments.
FLOODS = {
    "AboutToShow": ("/MenuBar", "com.canonical.dbusmenu", "AboutToShow", "i", (0,)),
    "GetLayout": ("/MenuBar", "com.canonical.dbusmenu", "GetLayout", "iias", (0, -1, [])),
    "Scroll": ("/StatusNotifierItem", "org.kde.StatusNotifierItem", "Scroll", "is",
               (0, "vertical")),
    "GetAll": ("/StatusNotifierItem", "org.freedesktop.DBus.Properties", "GetAll", "s",
               ("org.kde.StatusNotifierItem",)),
}


def main():
    bus = dbus.SessionBus()
    service, command = sys.argv[1], sys.argv[2]
    item = bus.get_object(service, "/StatusNotifierItem")
    menu = dbus.Interface(bus.get_object(service, "/MenuBar"), "com.canonical.dbusmenu")
    if command == "scroll":
        item.Scroll(dbus.Int32(int(sys.argv[3])), "vertical",
                    dbus_interface="org.kde.StatusNotifierItem")
    elif command == "property":
        try:
            value = menu.GetProperty(dbus.Int32(int(sys.argv[3])), "label", timeout=5)
            print("answered", value)
        except dbus.exceptions.DBusException as error:
            name = error.get_dbus_name()
            print("no answer" if name == "org.freedesktop.DBus.Error.NoReply" else "error " + name)
    elif command == "click":
        menu.AboutToShow(0)
        _, root = menu.GetLayout(0, 1, dbus.Array([], signature="s"))
        numbers = [int(child[0]) for child in root[2] if child[1].get("label") == sys.argv[3]]
        if not numbers:
            sys.exit(f"no item {sys.argv[3]!r}")
        for _ in range(int(sys.argv[4])):
            menu.Event(numbers[0], "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0))

    elif command == "pictures":
        print(len(item.Get("org.kde.StatusNotifierItem", "IconPixmap",
                           dbus_interface="org.freedesktop.DBus.Properties")))
    elif command == "flood":
        path, interface, method, signature, arguments = FLOODS[sys.argv[3]]
        for _ in range(int(sys.argv[4])):
            call = dbus.lowlevel.MethodCallMessage(service, path, interface, method)
            call.append(*arguments, signature=signature)
            bus.send_message(call)
        bus.flush()
        print("sent", flush=True)
        sys.stdin.read()


main()
