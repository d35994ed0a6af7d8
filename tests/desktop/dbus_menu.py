#!/usr/bin/python3
# The applet's StatusNotifierItem menu as a tray host drives it, over the session bus:
#   dbus_menu.py SERVICE labels      prints every item a line, as the path of the labels to it,
#                                    with [x] or [ ] after a check or radio item and (off) after
#                                    a disabled one
#   dbus_menu.py SERVICE click PATH  clicks the item of that path, as "Applications/Tuner/Mute"
# Each first asks the item to bring the menu up to date, as a host does before it shows it.
# With KESTRELWAVE_MENU_TIMEOUT set, each call fails unless answered within that many seconds.
import os
import sys

import dbus

TIMEOUT = float(os.environ.get("KESTRELWAVE_MENU_TIMEOUT", "25"))


def menu(service):
    bus = dbus.SessionBus()
    item = bus.get_object(service, "/StatusNotifierItem")
    path = item.Get("org.kde.StatusNotifierItem", "Menu",
                    dbus_interface="org.freedesktop.DBus.Properties")
    return dbus.Interface(bus.get_object(service, path), "com.canonical.dbusmenu")


def items(node, above=""):
    for child in node[2]:
        number, properties, _ = child
        if properties.get("type") == "separator":
            label = "-"
        else:
            label = str(properties.get("label", "")).replace("__", "_")
        path = f"{above}/{label}" if above else label
        state = ""
        if "toggle-type" in properties:
            state = " [x]" if properties.get("toggle-state") == 1 else " [ ]"
        if not properties.get("enabled", True):
            state += " (off)"
        yield path, int(number), state
        yield from items(child, path)


def main():
    service, command = sys.argv[1], sys.argv[2]
    dbusmenu = menu(service)
    dbusmenu.AboutToShow(0, timeout=TIMEOUT)
    _, root = dbusmenu.GetLayout(0, -1, dbus.Array([], signature="s"), timeout=TIMEOUT)
    listed = list(items(root))
    if command == "labels":
        for path, _, state in listed:
            print(path + state)
        return
    wanted = sys.argv[3]
    for path, number, _ in listed:
        if path == wanted:
            dbusmenu.Event(number, "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0))
            return
    sys.exit(f"no item {wanted!r} in the menu")


main()
