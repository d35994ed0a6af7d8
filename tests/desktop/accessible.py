#!/usr/bin/python3
# The applet as a screen reader sees it, through the accessibility bus:
#   accessible.py tree TITLE          prints the window's tree, a node a line, indented by depth:
#                                     ROLE 'NAME' [value=V min=A max=B] [checked]
#   accessible.py set TITLE NAME V    sets the value of the control named NAME
#   accessible.py press TITLE NAME    runs the first action of the control named NAME
#   accessible.py watch TITLE NAME    prints "ready", then waits up to ten seconds for a change
#                                     of NAME's value or check to be announced and prints it
#   accessible.py events TITLE        prints "ready", then each property, state or text change
#                                     the window's controls announce, a line each, until ended
# The window is waited for up to ten seconds.
import sys
import time

import pyatspi


def window(title):
    deadline = time.time() + 10
    while time.time() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            for node in application or []:
                if node is not None and node.name == title:
                    return node
        time.sleep(0.1)
    sys.exit(f"no window {title!r}")


def line(node):
    text = f"{node.getRoleName()} {node.name!r}"
    try:
        value = node.queryValue()
        text += f" value={value.currentValue:g} min={value.minimumValue:g} max={value.maximumValue:g}"
    except NotImplementedError:
        pass
    if node.getState().contains(pyatspi.STATE_CHECKED):
        text += " checked"
    if node.getState().contains(pyatspi.STATE_SELECTED):
        text += " selected"
    return text


def tree(node, depth=0):
    print("  " * depth + line(node))
    for child in node:
        if child is not None:
            tree(child, depth + 1)


def named(title, name):
    found = pyatspi.findDescendant(window(title), lambda node: node is not None and node.name == name)
    if found is None:
        sys.exit(f"nothing named {name!r} in {title!r}")
    return found


command, title = sys.argv[1:3]
if command == "tree":
    tree(window(title))
elif command == "set":
    named(title, sys.argv[3]).queryValue().currentValue = float(sys.argv[4])
elif command == "press":
    named(title, sys.argv[3]).queryAction().doAction(0)
elif command == "watch":
    name = sys.argv[3]
    named(title, name)

    def announced(event):
        if event.source is not None and event.source.name == name:
            print(event.type, line(event.source), flush=True)
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(announced, "object:property-change:accessible-value",
                                           "object:state-changed:checked")
    from gi.repository import GLib
    GLib.timeout_add(10000, lambda: pyatspi.Registry.stop())
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()
elif command == "events":
    window(title)

    def heard(event):
        print(event.type, flush=True)

    # Each kind by its whole name, as screen readers ask: Qt's bridge takes no shorter form.
    pyatspi.Registry.registerEventListener(
        heard, "object:property-change:accessible-value",
        "object:property-change:accessible-name", "object:property-change:accessible-description",
        "object:state-changed:checked", "object:text-changed:insert", "object:text-changed:delete")
    from gi.repository import GLib
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()
