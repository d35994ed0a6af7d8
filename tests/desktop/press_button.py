#!/usr/bin/python3
# Presses a push button of a running program through the accessibility bus, as a person would:
# the button found by its caption inside the window of the given title, waiting up to ten
# seconds for both to appear.
import sys
import time

import pyatspi

title, caption = sys.argv[1:3]


def wanted(node):
    return node is not None and node.getRoleName() == "push button" and node.name == caption


deadline = time.time() + 10
while time.time() < deadline:
    for application in pyatspi.Registry.getDesktop(0):
        for window in application or []:
            if window is not None and window.name == title:
                button = pyatspi.findDescendant(window, wanted)
                if button is not None:
                    button.queryAction().doAction(0)
                    sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
