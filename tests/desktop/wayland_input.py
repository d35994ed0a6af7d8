#!/usr/bin/env python3
"""A pointer and a keyboard of its own on a wlroots compositor, and activation tokens, for the
tests.

It speaks the Wayland wire protocol itself: the compositor's virtual pointer and keyboard for a
compositor without input devices, and xdg-activation for a token as a tray host would get one.

    wayland_input.py WIDTH HEIGHT STEP...   the pointer on an output of that size
        move X Y | press [BUTTON] | release [BUTTON] | wheel NOTCHES | key CODE | wait SECONDS
        (BUTTON: left, right or middle; NOTCHES up positive; CODE a Linux key code, 59 is F1,
        pressed and released on a US keyboard)
    wayland_input.py token                  prints a new activation token
"""
import os
import socket
import tempfile
import struct
import sys
import time

BUTTONS = {"left": 0x110, "right": 0x111, "middle": 0x112}
# The compositor resolves the includes with its own keyboard data.
KEYMAP = """xkb_keymap {
  xkb_keycodes { include "evdev+aliases(qwerty)" };
  xkb_types { include "complete" };
  xkb_compat { include "complete" };
  xkb_symbols { include "pc+us+inet(evdev)" };
};
"""


class Connection:
    def __init__(self):
        name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        path = name if name.startswith("/") else os.path.join(os.environ["XDG_RUNTIME_DIR"], name)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 2
        self.buffer = b""
        self.handlers = {}
        self.globals = {}
        self.registry = self.new_id()
        self.send(1, 1, self.uint(self.registry))  # wl_display.get_registry
        self.handlers[self.registry] = self.on_registry
        self.roundtrip()

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    @staticmethod
    def uint(value):
        return struct.pack("<I", value & 0xFFFFFFFF)

    @staticmethod
    def int(value):
        return struct.pack("<i", value)

    @staticmethod
    def fixed(value):
        return struct.pack("<i", int(value * 256))

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def send(self, target, opcode, *args, fd=None):
        body = b"".join(args)
        message = struct.pack("<II", target, (8 + len(body)) << 16 | opcode) + body
        if fd is None:
            self.sock.sendall(message)
        else:
            socket.send_fds(self.sock, [message], [fd])

    def on_registry(self, opcode, body):
        if opcode != 0:
            return
        name, length = struct.unpack_from("<II", body)
        interface = body[8:8 + length - 1].decode()
        version = struct.unpack_from("<I", body, 8 + length + (-length % 4))[0]
        self.globals[interface] = (name, version)

    def bind(self, interface, version):
        name, offered = self.globals[interface]
        proxy = self.new_id()
        self.send(self.registry, 0, self.uint(name), self.string(interface),
                  self.uint(min(version, offered)), self.uint(proxy))
        return proxy

    def read(self):
        data = self.sock.recv(65536)
        if not data:
            raise SystemExit("the compositor closed the connection")
        self.buffer += data
        while len(self.buffer) >= 8:
            target, word = struct.unpack_from("<II", self.buffer)
            size = word >> 16
            if len(self.buffer) < size:
                break
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if target == 1 and word & 0xFFFF == 0:  # wl_display.error
                raise SystemExit("protocol error: %r" % body)
            handler = self.handlers.get(target)
            if handler:
                handler(word & 0xFFFF, body)

    def roundtrip(self):
        done = []
        callback = self.new_id()
        self.handlers[callback] = lambda opcode, body: done.append(True)
        self.send(1, 0, self.uint(callback))  # wl_display.sync
        while not done:
            self.read()


def pointer(width, height, steps):
    wayland = Connection()
    manager = wayland.bind("zwlr_virtual_pointer_manager_v1", 1)
    device = wayland.new_id()
    wayland.send(manager, 0, wayland.uint(0), wayland.uint(device))  # create_virtual_pointer
    wayland.roundtrip()
    # Clients hear of the seat's new pointer and ask for theirs before the first event.
    time.sleep(0.5)
    start = time.monotonic()

    def now():
        return int((time.monotonic() - start) * 1000)

    keyboard = None

    def make_keyboard():
        seat = wayland.bind("wl_seat", 1)
        manager = wayland.bind("zwp_virtual_keyboard_manager_v1", 1)
        made = wayland.new_id()
        wayland.send(manager, 0, wayland.uint(seat), wayland.uint(made))
        with tempfile.TemporaryFile() as keymap:
            data = KEYMAP.encode() + b"\0"
            keymap.write(data)
            keymap.flush()
            wayland.send(made, 0, wayland.uint(1), wayland.uint(len(data)), fd=keymap.fileno())
            wayland.roundtrip()
        return made

    while steps:
        step = steps.pop(0)
        if step == "move":
            x, y = int(steps.pop(0)), int(steps.pop(0))
            wayland.send(device, 1, wayland.uint(now()), wayland.uint(x), wayland.uint(y),
                         wayland.uint(width), wayland.uint(height))
        elif step in ("press", "release"):
            button = BUTTONS[steps.pop(0)] if steps and steps[0] in BUTTONS else BUTTONS["left"]
            wayland.send(device, 2, wayland.uint(now()), wayland.uint(button),
                         wayland.uint(1 if step == "press" else 0))
        elif step == "wheel":
            notches = int(steps.pop(0))
            wayland.send(device, 5, wayland.uint(0))  # axis_source: wheel
            wayland.send(device, 7, wayland.uint(now()), wayland.uint(0),
                         wayland.fixed(-15 * notches), wayland.int(-notches))
        elif step == "key":
            code = int(steps.pop(0))
            keyboard = keyboard or make_keyboard()
            for state in (1, 0):
                wayland.send(keyboard, 1, wayland.uint(now()), wayland.uint(code),
                             wayland.uint(state))
                wayland.roundtrip()
            time.sleep(0.05)
            continue
        elif step == "wait":
            time.sleep(float(steps.pop(0)))
            continue
        else:
            raise SystemExit("unknown step " + step)
        wayland.send(device, 4)  # frame
        wayland.roundtrip()
        time.sleep(0.05)
    wayland.send(device, 8)  # destroy
    wayland.roundtrip()


def token():
    wayland = Connection()
    activation = wayland.bind("xdg_activation_v1", 1)
    request = wayland.new_id()
    found = []
    wayland.handlers[request] = lambda opcode, body: found.append(
        body[4:4 + struct.unpack_from("<I", body)[0] - 1].decode())
    wayland.send(activation, 1, wayland.uint(request))  # get_activation_token
    wayland.send(request, 3)  # commit
    while not found:
        wayland.read()
    print(found[0])


if __name__ == "__main__":
    if sys.argv[1:2] == ["token"]:
        token()
    else:
        pointer(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:])
