#!/usr/bin/env python3
"""Keeps WM_STATE on top-level windows of an X display that has no window manager.

Wine waits up to two seconds for a window manager to mark a window withdrawn before it
considers the window unmapped, so on a bare Xvfb every dialog close and every exit would
stall.  This client plays that single part of a window manager: NormalState when a
top-level window is mapped, WithdrawnState when it is unmapped.  It never reparents,
frames or moves anything, so the X window stays exactly the Win32 client area.

Usage: wmstate.py [--ready FILE]
  Uses $DISPLAY.  Writes FILE once it listens, so a caller can wait for it before it
  starts programs whose first window must not be missed.  Ends on SIGTERM or when the
  X server goes away.
"""
import ctypes
import ctypes.util
import os
import sys

MAP_NOTIFY = 19
UNMAP_NOTIFY = 18
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
PROP_MODE_REPLACE = 0
WITHDRAWN_STATE = 0
NORMAL_STATE = 1

Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XMapEvent(ctypes.Structure):
    # XUnmapEvent has the same head; its last field is from_configure, unused here.
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", Window),
        ("window", Window),
        ("override_redirect", ctypes.c_int),
    ]


class XEvent(ctypes.Union):
    # Xlib's XEvent is padded to 24 longs; XNextEvent writes that much.
    _fields_ = [
        ("type", ctypes.c_int),
        ("xmap", XMapEvent),
        ("pad", ctypes.c_long * 24),
    ]


def load_xlib():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XDefaultRootWindow.restype = Window
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
    lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    lib.XInternAtom.restype = Atom
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XChangeProperty.argtypes = [
        ctypes.c_void_p, Window, Atom, Atom, ctypes.c_int, ctypes.c_int,
        ctypes.c_void_p, ctypes.c_int,
    ]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.XSetErrorHandler.restype = ctypes.c_void_p
    return lib


# A window may be gone by the time its property is set; Xlib's default handler would end
# the whole process on that BadWindow, so errors are ignored.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def _ignore_error(_display, _error):
    return 0


_ignore_error_cb = ERROR_HANDLER(_ignore_error)


def main(argv):
    ready = None
    if len(argv) == 3 and argv[1] == "--ready":
        ready = argv[2]
    elif len(argv) != 1:
        sys.stderr.write(__doc__)
        return 2

    xlib = load_xlib()
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.stderr.write("wmstate: cannot open display %r\n" % os.environ.get("DISPLAY"))
        return 1
    xlib.XSetErrorHandler(ctypes.cast(_ignore_error_cb, ctypes.c_void_p))
    root = xlib.XDefaultRootWindow(display)
    wm_state = xlib.XInternAtom(display, b"WM_STATE", 0)
    xlib.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    xlib.XSync(display, 0)
    if ready:
        with open(ready, "w") as f:
            f.write("%d\n" % os.getpid())

    data = (ctypes.c_long * 2)()
    event = XEvent()
    while True:
        xlib.XNextEvent(display, ctypes.byref(event))
        ev = event.xmap
        # Only real children of the root: synthetic unmaps sent by clients repeat a real one.
        if ev.event != root or ev.send_event:
            continue
        if event.type == MAP_NOTIFY:
            if ev.override_redirect:
                continue  # menus and tooltips are never managed
            data[0] = NORMAL_STATE
        elif event.type == UNMAP_NOTIFY:
            data[0] = WITHDRAWN_STATE
        else:
            continue
        data[1] = 0  # no icon window
        xlib.XChangeProperty(display, ev.window, wm_state, wm_state, 32,
                             PROP_MODE_REPLACE, ctypes.byref(data), 2)
        xlib.XFlush(display)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
