#!/usr/bin/python3
# Another program holding a key of the desktop: grabs the named key on the root window, in
# every state of the lock modifiers, says "held" and keeps it until it is ended.
import ctypes
import signal
import sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong,
                         ctypes.c_int, ctypes.c_int, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display")
root = x11.XDefaultRootWindow(display)
code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(sys.argv[1].encode()))
if code == 0:
    sys.exit(f"no key {sys.argv[1]}")
LOCK, MOD2 = 1 << 1, 1 << 4
for state in (0, LOCK, MOD2, LOCK | MOD2):
    x11.XGrabKey(display, code, state, root, 1, 1, 1)  # GrabModeAsync
x11.XSync(display, 0)
print("held", flush=True)
signal.sigwait({signal.SIGTERM, signal.SIGINT})
