"""Helpers for tests that drive Quillet's real window under Wine and Xvfb.

A test calls ensure_env() first: run plainly, it starts itself again under
tools/wine-run, which sets up the prefix, the display and the wineserver; run under an
outer tools/wine-env session it uses that one.  Everything Wine prints goes to files under
BUILD_DIR/e2e-logs, never to pipes, because Wine's background processes would keep a pipe
open.  Every wait has a time limit.
"""
import collections
import ctypes
import ctypes.util
import itertools
import os
import re
import struct
import subprocess
import sys
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(ROOT, "tools")
HERE = os.path.dirname(os.path.abspath(__file__))

SETTINGS_KEY = r"HKCU\Software\Orlen\Quillery"
WM_CLASS = "quillet.exe"  # Wine names X windows after the executable, not the Win32 class

_counter = itertools.count(1)


class HarnessError(AssertionError):
    """A step of a test could not be carried out; counts as a test failure."""


# ---------------------------------------------------------------- environment

def build_dir_for(exe):
    """The build tree an executable belongs to: $QUILLET_BUILD, else the nearest folder above
    it holding CMakeCache.txt, else its own folder."""
    if os.environ.get("QUILLET_BUILD"):
        return os.path.abspath(os.environ["QUILLET_BUILD"])
    d = os.path.dirname(os.path.abspath(exe))
    probe = d
    while True:
        if os.path.isfile(os.path.join(probe, "CMakeCache.txt")):
            return probe
        parent = os.path.dirname(probe)
        if parent == probe:
            return d
        probe = parent


def ensure_env(build):
    """Makes sure this process runs inside a wine-env session, starting itself again under
    `tools/wine-run BUILD --` when it does not."""
    prefix = os.environ.get("WINEPREFIX")
    if os.environ.get("QUILLET_WINE_ENV") and prefix == os.environ["QUILLET_WINE_ENV"] \
            and os.environ.get("DISPLAY"):
        return
    if os.environ.get("_QUILLET_E2E_REEXEC"):
        raise HarnessError("tools/wine-run did not provide a Wine session")
    os.environ["_QUILLET_E2E_REEXEC"] = "1"
    argv = [os.path.join(TOOLS, "wine-run"), os.path.abspath(build), "--",
            sys.executable, os.path.abspath(sys.argv[0])] + sys.argv[1:]
    sys.stdout.flush()
    sys.stderr.flush()
    os.execv("/bin/bash", ["bash"] + argv)


def build_dir():
    return os.path.dirname(os.environ["WINEPREFIX"])


def log_dir():
    d = os.path.join(build_dir(), "e2e-logs")
    os.makedirs(d, exist_ok=True)
    return d


def _log_path(stem, ext):
    return os.path.join(log_dir(), "%s.%d.%d.%s" % (stem, os.getpid(), next(_counter), ext))


def dos_path(path):
    """The Wine path of a host file (drive Z: is the host's root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_wine(args, timeout=30.0, stem="wine", env=None):
    """Runs `wine ARGS...` to completion with its output in files; returns
    (exit code, stdout bytes, stderr bytes).  env adds to the environment."""
    out_path, err_path = _log_path(stem, "out"), _log_path(stem, "err")
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        proc = subprocess.Popen(["wine"] + list(args), stdin=subprocess.DEVNULL,
                                stdout=out, stderr=err, env=dict(os.environ, **(env or {})))
        try:
            rc = proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(timeout=10)
            raise HarnessError("wine %s did not finish within %.0f s" % (" ".join(args), timeout))
    with open(out_path, "rb") as f:
        out_bytes = f.read()
    with open(err_path, "rb") as f:
        err_bytes = f.read()
    return rc, out_bytes, err_bytes


def _run_host(args, timeout=10.0):
    """Runs a host tool (xdotool) and returns (exit code, stdout text, stderr text)."""
    try:
        p = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=timeout)
    except subprocess.TimeoutExpired:
        raise HarnessError("%s did not finish within %.0f s" % (" ".join(args), timeout))
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


# ---------------------------------------------------------------- processes

class WineProcess:
    """A Windows program started with `wine`, its output in files.  As a context manager it
    kills the program (by its own pid) if the test left it running."""

    def __init__(self, exe, args=(), cwd=None, env=None):
        stem = os.path.splitext(os.path.basename(exe))[0]
        self.out_path, self.err_path = _log_path(stem, "out"), _log_path(stem, "err")
        self._out = open(self.out_path, "wb")
        self._err = open(self.err_path, "wb")
        full_env = dict(os.environ)
        full_env.update(env or {})
        # The wine loader execs the program, so this pid is the one Wine puts on its windows.
        self.popen = subprocess.Popen(["wine", exe] + list(args), cwd=cwd, env=full_env,
                                      stdin=subprocess.DEVNULL, stdout=self._out,
                                      stderr=self._err)
        self.pid = self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def wait(self, timeout=15.0):
        """Waits for the program to end and returns its exit code."""
        try:
            return self.popen.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError("process %d did not exit within %.0f s" % (self.pid, timeout))

    def kill(self):
        if self.running():
            self.popen.kill()
            try:
                self.popen.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass

    def output(self):
        """What the program wrote to stdout and stderr so far, as text."""
        self._out.flush()
        self._err.flush()
        with open(self.out_path, "rb") as f:
            out = f.read().decode("utf-8", "replace")
        with open(self.err_path, "rb") as f:
            err = f.read().decode("utf-8", "replace")
        return out, err

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()
        self._out.close()
        self._err.close()
        return False


def start(exe, *args, **kw):
    return WineProcess(exe, args, **kw)


# ---------------------------------------------------------------- X windows

def find_windows(pid=None, classname=WM_CLASS, name=None, visible_only=True):
    """X windows that match now: a program's windows by pid, WM_CLASS instance name and exact
    title (each only when given)."""
    cmd = ["xdotool", "search", "--all"]
    if visible_only:
        cmd.append("--onlyvisible")
    if pid is not None:
        cmd += ["--pid", str(pid)]
    cmd += ["--classname", "^%s$" % re.escape(classname or "") if classname else "."]
    rc, out, _ = _run_host(cmd)
    ids = [int(x) for x in out.split()] if rc == 0 else []
    if name is not None:
        ids = [w for w in ids if window_title(w) == name]
    return ids


def wait_window(pid=None, classname=WM_CLASS, name=None, timeout=10.0, proc=None):
    """Waits for exactly one matching visible X window and returns its id."""
    deadline = time.monotonic() + timeout
    ids = []
    while time.monotonic() < deadline:
        ids = find_windows(pid=pid, classname=classname, name=name)
        if len(ids) == 1:
            return ids[0]
        if proc is not None and not proc.running():
            out, err = proc.output()
            raise HarnessError("program exited with %s before showing its window\nstdout: %s\n"
                               "stderr: %s" % (proc.popen.returncode, out, err))
        time.sleep(0.05)
    raise HarnessError("no single window (pid=%s, class=%s, name=%r) within %.0f s; found %s"
                       % (pid, classname, name, timeout, ids))


def window_exists(wid):
    rc, _, _ = _run_host(["xdotool", "getwindowname", str(wid)])
    return rc == 0


def window_title(wid):
    """The title as UTF-8 text: _NET_WM_NAME, which Wine always sets, else WM_NAME."""
    title = xlib().utf8_property(wid, "_NET_WM_NAME")
    if title is not None:
        return title
    rc, out, _ = _run_host(["xdotool", "getwindowname", str(wid)])
    return out.rstrip("\n") if rc == 0 else None


def key(wid, *keys):
    """Sends key strokes (xdotool names, e.g. "alt+F4") to a window.  A stroke that closes
    the window makes xdotool fail on the key releases; that is fine once the window is gone."""
    rc, _, err = _run_host(["xdotool", "key", "--window", str(wid)] + list(keys))
    if rc != 0 and window_exists(wid):
        raise HarnessError("xdotool key %s failed: %s" % (" ".join(keys), err.strip()))


def click(wid, x, y, button=1):
    """Clicks at client coordinates of a window.  (--sync is left out: it hangs when the
    pointer is already there.)"""
    rc, _, err = _run_host(["xdotool", "mousemove", "--window", str(wid), str(x), str(y),
                            "click", str(button)])
    if rc != 0:
        raise HarnessError("xdotool click failed: %s" % err.strip())


# ---------------------------------------------------------------- Win32 side

FIND_WINDOW_SRC = os.path.join(HERE, "find_window.c")
FIND_WINDOW_EXE = None  # a build's own find_window.exe, when it made one
MENU_ITEMS_EXE = None  # the build's menu_items.exe, when the command line names it

# xid is the X window Wine shows the window in (0 while it has none).
Win32Window = collections.namedtuple("Win32Window", "hwnd xid win_class visible title")


def find_window_exe():
    """FIND_WINDOW_EXE if set, else BUILD_DIR/e2e/find_window.exe, compiled here when missing
    or older than its source."""
    if FIND_WINDOW_EXE:
        return FIND_WINDOW_EXE
    exe = os.path.join(build_dir(), "e2e", "find_window.exe")
    if not os.path.exists(exe) or os.path.getmtime(exe) < os.path.getmtime(FIND_WINDOW_SRC):
        os.makedirs(os.path.dirname(exe), exist_ok=True)
        tmp = exe + ".%d.tmp" % os.getpid()
        cmd = ["i686-w64-mingw32-gcc-posix", "-municode", "-O2", "-s", "-o", tmp,
               FIND_WINDOW_SRC]
        p = subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        if p.returncode != 0:
            raise HarnessError("building find_window.exe failed:\n%s"
                               % p.stderr.decode("utf-8", "replace"))
        os.replace(tmp, exe)
    return exe


def win32_windows(win_class):
    """Top-level windows of a Win32 class, as Win32Window tuples."""
    rc, out, err = run_wine([find_window_exe(), win_class], stem="find_window")
    if rc not in (0, 1):
        raise HarnessError("find_window.exe failed (%d): %s" % (rc, err.decode("utf-8", "replace")))
    rows = []
    for line in out.decode("utf-8").splitlines():
        hwnd, xid, cls, visible, title = line.split("\t", 4)
        rows.append(Win32Window(int(hwnd, 16), int(xid), cls, visible == "1", title))
    return rows


# ---------------------------------------------------------------- registry

def reg_delete(key=SETTINGS_KEY):
    """Deletes a key with all it holds, and checks that it is gone."""
    run_wine(["reg", "delete", key, "/f"], stem="reg-delete")
    if reg_export(key) is not None:
        raise HarnessError("registry key %s is still there after reg delete" % key)


def reg_export(key=SETTINGS_KEY):
    """The key and its subkeys as {subkey path relative to key ('' for the key itself):
    {value name ('' for the default value): value}}, or None if the key does not exist.
    `reg export` is used because `reg query` turns non-ASCII text into '?'."""
    path = _log_path("reg-export", "reg")
    rc, _, err = run_wine(["reg", "export", key, dos_path(path), "/y"], stem="reg-export")
    if rc != 0:
        if not os.path.exists(path):
            return None  # reg export fails, writing nothing, when the key is absent
        raise HarnessError("reg export %s failed (%d): %s" % (key, rc, err.decode("utf-8", "replace")))
    with open(path, "rb") as f:
        text = f.read().decode("utf-16")
    return parse_reg(text, _long_root(key))


_ROOTS = {"HKCU": "HKEY_CURRENT_USER", "HKLM": "HKEY_LOCAL_MACHINE", "HKCR": "HKEY_CLASSES_ROOT",
          "HKU": "HKEY_USERS", "HKCC": "HKEY_CURRENT_CONFIG"}


def _long_root(key):
    head, _, rest = key.partition("\\")
    head = _ROOTS.get(head.upper(), head)
    return head + ("\\" + rest if rest else "")


def parse_reg(text, base=None):
    """Parses the text of a .reg file (version 5).  Keys come back relative to base when they
    lie under it, else as written.  REG_SZ gives str, dword and hex(b) int, hex(2) str,
    hex(7) list of str, hex bytes, any other hex(N) a tuple (N, bytes)."""
    lines = text.replace("\r\n", "\n").split("\n")
    # Join lines that a trailing backslash continues (long hex values).
    joined, buf = [], ""
    for line in lines:
        if buf:
            line = line.lstrip()
        if line.endswith("\\") and re.search(r'=(hex(\([0-9a-fA-F]+\))?:)', buf + line):
            buf += line[:-1]
            continue
        joined.append(buf + line)
        buf = ""
    if buf:
        joined.append(buf)

    result, current = {}, None
    base_l = base.lower() + "\\" if base else None
    for line in joined:
        if not line or line.startswith(";") or line.startswith("Windows Registry Editor") \
                or line.startswith("REGEDIT"):
            continue
        if line.startswith("[") and line.endswith("]"):
            name = line[1:-1]
            if base and name.lower() == base.lower():
                name = ""
            elif base_l and name.lower().startswith(base_l):
                name = name[len(base_l):]
            current = result.setdefault(name, {})
            continue
        if current is None:
            raise ValueError("value outside a key: %r" % line)
        if line.startswith("@="):
            vname, rest = "", line[2:]
        elif line.startswith('"'):
            vname, end = _reg_string(line, 0)
            if line[end:end + 1] != "=":
                raise ValueError("bad value line: %r" % line)
            rest = line[end + 1:]
        else:
            raise ValueError("bad line: %r" % line)
        current[vname] = _reg_value(rest)
    return result


def _reg_string(line, start):
    """Reads a quoted .reg string at line[start]; returns (text, index after closing quote)."""
    assert line[start] == '"'
    out, i = [], start + 1
    while i < len(line):
        c = line[i]
        if c == "\\" and i + 1 < len(line):
            nxt = line[i + 1]
            out.append({"n": "\n", "r": "\r", "0": "\0"}.get(nxt, nxt))
            i += 2
            continue
        if c == '"':
            return "".join(out), i + 1
        out.append(c)
        i += 1
    raise ValueError("unterminated string: %r" % line)


def _reg_value(rest):
    if rest.startswith('"'):
        text, end = _reg_string(rest, 0)
        if rest[end:].strip():
            raise ValueError("junk after string: %r" % rest)
        return text
    if rest.startswith("dword:"):
        return int(rest[6:], 16)
    m = re.match(r"hex(?:\(([0-9a-fA-F]+)\))?:(.*)$", rest)
    if not m:
        raise ValueError("unknown value: %r" % rest)
    kind = int(m.group(1), 16) if m.group(1) else 3
    hexes = [h for h in m.group(2).replace(" ", "").split(",") if h]
    data = bytes(int(h, 16) for h in hexes)
    if kind == 3:
        return data
    if kind == 0xB:
        return struct.unpack("<Q", data.ljust(8, b"\0")[:8])[0]
    if kind == 4:
        return struct.unpack("<I", data.ljust(4, b"\0")[:4])[0]
    if kind in (1, 2):
        return data.decode("utf-16-le").rstrip("\0")
    if kind == 7:
        items = data.decode("utf-16-le").split("\0")
        while items and items[-1] == "":
            items.pop()
        return items
    return (kind, data)


# ---------------------------------------------------------------- Xlib and screenshots

class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
        # obdata and the function table follow; XDestroyImage reads them itself.
    ]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
        ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class _Xlib:
    """The few Xlib calls the harness needs, over one connection to $DISPLAY."""
    ZPIXMAP = 2
    LSB_FIRST = 0

    def __init__(self):
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XGetImage.restype = ctypes.POINTER(_XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                             ctypes.POINTER(_XWindowAttributes)]
        lib.XTranslateCoordinates.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong)]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XSetErrorHandler.restype = ctypes.c_void_p
        self.lib = lib
        self.display = lib.XOpenDisplay(None)
        if not self.display:
            raise HarnessError("cannot open X display %r" % os.environ.get("DISPLAY"))
        self.errors = 0

        def on_error(_display, _event):
            # A window may vanish between lookup and use; Xlib's default would end the test run.
            self.errors += 1
            return 0
        self._on_error = _ERROR_HANDLER(on_error)
        lib.XSetErrorHandler(ctypes.cast(self._on_error, ctypes.c_void_p))
        self.root = lib.XDefaultRootWindow(self.display)

    def _checked(self, what):
        self.lib.XSync(self.display, 0)
        if self.errors:
            self.errors = 0
            raise HarnessError("X request failed: %s" % what)

    def geometry(self, wid):
        """(x, y, width, height) of a window on the root window."""
        attrs = _XWindowAttributes()
        ok = self.lib.XGetWindowAttributes(self.display, wid, ctypes.byref(attrs))
        self._checked("XGetWindowAttributes(0x%x)" % wid)
        if not ok:
            raise HarnessError("no window 0x%x" % wid)
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.lib.XTranslateCoordinates(self.display, wid, self.root, 0, 0, ctypes.byref(x),
                                       ctypes.byref(y), ctypes.byref(child))
        self._checked("XTranslateCoordinates(0x%x)" % wid)
        return x.value, y.value, attrs.width, attrs.height

    def utf8_property(self, wid, name):
        atom = self.lib.XInternAtom(self.display, name.encode(), 0)
        utf8 = self.lib.XInternAtom(self.display, b"UTF8_STRING", 0)
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        nitems, after, prop = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status = self.lib.XGetWindowProperty(
            self.display, wid, atom, 0, 1 << 16, 0, utf8, ctypes.byref(actual_type),
            ctypes.byref(actual_format), ctypes.byref(nitems), ctypes.byref(after),
            ctypes.byref(prop))
        self.lib.XSync(self.display, 0)
        if self.errors:
            self.errors = 0
            return None
        try:
            if status != 0 or actual_type.value != utf8 or actual_format.value != 8:
                return None
            return ctypes.string_at(prop, nitems.value).decode("utf-8", "replace")
        finally:
            if prop:
                self.lib.XFree(prop)

    def capture(self, x, y, w, h):
        """RGB pixels of a rectangle of the root window, as an Image."""
        img_p = self.lib.XGetImage(self.display, self.root, x, y, w, h, ~0 & 0xFFFFFFFFFFFFFFFF,
                                   self.ZPIXMAP)
        self._checked("XGetImage(%d,%d %dx%d)" % (x, y, w, h))
        if not img_p:
            raise HarnessError("XGetImage returned nothing")
        try:
            img = img_p.contents
            bpp = img.bits_per_pixel
            if bpp not in (24, 32):
                raise HarnessError("unsupported screen layout: %d bits per pixel" % bpp)
            step = bpp // 8
            order = []
            for mask in (img.red_mask, img.green_mask, img.blue_mask):
                shift = (mask & -mask).bit_length() - 1
                if mask >> shift != 0xFF or shift % 8:
                    raise HarnessError("unsupported colour masks %x/%x/%x"
                                       % (img.red_mask, img.green_mask, img.blue_mask))
                byte = shift // 8
                order.append(byte if img.byte_order == self.LSB_FIRST else step - 1 - byte)
            raw = ctypes.string_at(img.data, img.bytes_per_line * img.height)
            rgb = bytearray(w * h * 3)
            row_len = w * step
            for row in range(h):
                src = raw[row * img.bytes_per_line: row * img.bytes_per_line + row_len]
                base = row * w * 3
                for channel, byte in enumerate(order):
                    rgb[base + channel: base + w * 3: 3] = src[byte::step]
            return Image(w, h, bytes(rgb))
        finally:
            self.lib.XDestroyImage(img_p)

    def screen_size(self):
        x, y, w, h = self.geometry(self.root)
        return w, h


_xlib = None


def xlib():
    global _xlib
    if _xlib is None:
        _xlib = _Xlib()
    return _xlib


class Image:
    """RGB pixels, top row first."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def save_png(self, path):
        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[r * stride:(r + 1) * stride] for r in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        png = (b"\x89PNG\r\n\x1a\n"
               + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 6))
               + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)
        return path


def screenshot(path=None, wid=None):
    """Captures what is on screen: the whole root window, or the part a window covers (which
    includes menus and dialogs lying over it, as a person would see them).  Saves a PNG if path
    is given and returns the Image."""
    x = xlib()
    sw, sh = x.screen_size()
    if wid is None:
        rect = (0, 0, sw, sh)
    else:
        wx, wy, ww, wh = x.geometry(wid)
        left, top = max(wx, 0), max(wy, 0)
        right, bottom = min(wx + ww, sw), min(wy + wh, sh)
        if right <= left or bottom <= top:
            raise HarnessError("window 0x%x is off screen" % wid)
        rect = (left, top, right - left, bottom - top)
    img = x.capture(*rect)
    if path:
        img.save_png(path)
    return img


class _XSelectionRequestEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong), ("requestor", ctypes.c_ulong),
        ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
        ("time", ctypes.c_ulong),
    ]


class _XSelectionEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
        ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xselectionrequest", _XSelectionRequestEvent),
                ("xselection", _XSelectionEvent), ("pad", ctypes.c_long * 24)]


class Clipboard:
    """Owns the X CLIPBOARD selection and hands out TEXT as UTF-8 while the with-block runs,
    so that Ctrl+V in a Wine window pastes text that xdotool cannot type (Hangul).  Served
    from a thread with an X connection of its own."""
    SELECTION_CLEAR, SELECTION_REQUEST, SELECTION_NOTIFY = 29, 30, 31

    def __init__(self, text):
        import threading
        self.data = text.encode("utf-8")
        self.requests = 0
        self._stop = threading.Event()
        self._ready = threading.Event()
        self._failure = None
        self._thread = threading.Thread(target=self._serve, daemon=True)

    def __enter__(self):
        self._thread.start()
        if not self._ready.wait(5) or self._failure:
            self._stop.set()
            raise HarnessError("could not own the X clipboard: %s" % (self._failure or "timed out"))
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join(5)
        return False

    def _serve(self):
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XCreateSimpleWindow.restype = ctypes.c_ulong
        lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 \
            + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        lib.XGetSelectionOwner.restype = ctypes.c_ulong
        lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
        lib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = lib.XOpenDisplay(None)
        if not display:
            self._failure = "no display"
            self._ready.set()
            return
        try:
            atom = lambda name: lib.XInternAtom(display, name, 0)  # noqa: E731
            clipboard, targets, utf8 = atom(b"CLIPBOARD"), atom(b"TARGETS"), atom(b"UTF8_STRING")
            texts = {utf8, atom(b"text/plain;charset=utf-8"), atom(b"TEXT")}
            window = lib.XCreateSimpleWindow(display, lib.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
            lib.XSetSelectionOwner(display, clipboard, window, 0)
            if lib.XGetSelectionOwner(display, clipboard) != window:
                self._failure = "another client kept the selection"
                self._ready.set()
                return
            self._ready.set()
            event = _XEvent()
            offered = (ctypes.c_ulong * (len(texts) + 1))(targets, *texts)
            while not self._stop.is_set():
                if not lib.XPending(display):
                    time.sleep(0.01)
                    continue
                lib.XNextEvent(display, ctypes.byref(event))
                if event.type == self.SELECTION_CLEAR:
                    return
                if event.type != self.SELECTION_REQUEST:
                    continue
                req = event.xselectionrequest
                prop = req.property or req.target
                if req.target == targets:
                    lib.XChangeProperty(display, req.requestor, prop, 4, 32, 0, offered, len(offered))
                elif req.target in texts:
                    lib.XChangeProperty(display, req.requestor, prop, utf8, 8, 0, self.data, len(self.data))
                    self.requests += 1
                else:
                    prop = 0  # refused
                reply = _XEvent()
                reply.xselection.type = self.SELECTION_NOTIFY
                reply.xselection.requestor = req.requestor
                reply.xselection.selection = req.selection
                reply.xselection.target = req.target
                reply.xselection.property = prop
                reply.xselection.time = req.time
                lib.XSendEvent(display, req.requestor, 0, 0, ctypes.byref(reply))
                lib.XFlush(display)
        finally:
            lib.XCloseDisplay(display)


# ---------------------------------------------------------------- waiting and opening

def wait_for(condition, timeout, what, seen=None):
    """The first true value of condition; on timeout fails, telling what seen() gives then."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("waited %.0f s for %s%s" % (timeout, what, "; seen %r" % (seen(),) if seen else ""))


def other_windows(proc, wid):
    """The program's visible X windows other than its main window: menus, dialogs, boxes."""
    return [w for w in find_windows(pid=proc.pid, classname=None) if w != wid]


def wait_other(proc, wid, what, title=None, known=()):
    """Waits for one new window of the program (not the main window nor those in known)."""
    def found():
        ids = [w for w in other_windows(proc, wid) if w not in known
               and (title is None or window_title(w) == title)]
        return ids[0] if len(ids) == 1 else None
    return wait_for(found, 10, what)


MenuRow = collections.namedtuple("MenuRow", "kind text rows")  # rows: a submenu's own, else ()


def menu_rows():
    """The context menu as the program builds it now (its bookmark labels from the registry), as
    MenuRow tuples in the menu's order, read by menu_items.exe: under Wine another process cannot
    read a popup menu's items."""
    exe = MENU_ITEMS_EXE or os.path.join(build_dir(), "tests", "menu_items.exe")
    if not os.path.isfile(exe):
        raise HarnessError("no %s: tools/build makes it" % exe)
    rc, out, err = run_wine([exe], stem="menu_items")
    if rc != 0:
        raise HarnessError("menu_items.exe failed (%d): %s" % (rc, err.decode("utf-8", "replace")))
    top = []
    for line in out.decode("utf-8").splitlines():
        position, kind, text = line.split("\t", 2)
        into = top
        for index in position.split(".")[:-1]:
            into = into[int(index)].rows
        into.append(MenuRow(kind, text, [] if kind == "submenu" else ()))
    return top


def menu_text(rows, indent=""):
    """The rows as lines of text, submenus indented, for a failure's message."""
    lines = []
    for row in rows:
        lines.append(indent + ("----" if row.kind == "separator" else repr(row.text)))
        if row.kind == "submenu":
            lines.append(menu_text(row.rows, indent + "    "))
    return "\n".join(lines)


def menu_keys(rows, path):
    """The keys that choose the item at path in a menu that has just opened with nothing
    selected: path is the texts from the menu down, each the whole text or, ending with "*",
    its start; the first row that matches is taken.  Down moves over items and submenus,
    skipping separators; Right opens a submenu on its first row.  Ends with Return."""
    keys, level, names = [], rows, []
    for depth, wanted in enumerate(path):
        matches = (lambda text: text.startswith(wanted[:-1])) if wanted.endswith("*") \
            else (lambda text: text == wanted)
        choices = [row for row in level if row.kind != "separator"]
        found = next((i for i, row in enumerate(choices) if matches(row.text)), None)
        if found is None:
            raise HarnessError("no item %r in %s; the menu holds:\n%s"
                               % (wanted, " > ".join(names) or "the context menu", menu_text(rows)))
        row = choices[found]
        last = depth == len(path) - 1
        if (row.kind == "submenu") == last:
            raise HarnessError("%r in %s is %s" % (wanted, " > ".join(names) or "the context menu",
                                                   "a submenu, not an item" if last else "an item, not a submenu"))
        keys += ["Down"] * (found + 1 if depth == 0 else found)
        if not last:
            keys.append("Right")
        level, names = row.rows, names + [row.text]
    return keys + ["Return"]


def choose(proc, wid, path):
    """Opens the context menu with the right button, waits for it and chooses the item at path
    (texts from the menu down, as menu_keys takes them) with its keys."""
    keys = menu_keys(menu_rows(), path)
    for attempt in range(3):
        click(wid, 200, 200, button=3)
        try:
            wait_for(lambda: other_windows(proc, wid), 3, "the context menu")
            break
        except AssertionError:
            if attempt == 2:
                raise
    time.sleep(0.2)
    for k in keys[:-1]:
        key(wid, k)
        time.sleep(0.12)
    key(wid, keys[-1])
    wait_for(lambda: not [w for w in other_windows(proc, wid) if window_title(w) == ""], 5,
             "the context menu to close")


def open_document(proc, wid, typed):
    """"Open ..." and the file dialog; typed is a path without Shift characters."""
    click(wid, 200, 200, button=3)
    menu = wait_other(proc, wid, "the context menu")
    time.sleep(0.3)
    click(wid, 215, 209)  # "Open ...", the menu's first item, just below the pointer
    dialog = wait_other(proc, wid, "the file dialog", known=(menu,))
    time.sleep(0.4)
    _run_host(["xdotool", "type", "--window", str(dialog), typed])
    time.sleep(0.2)
    key(dialog, "Return")
    wait_for(lambda: not other_windows(proc, wid), 10, "the file dialog to close")


def locale_env(name):
    """Environment entries that run a program under locale NAME (which sets Wine's code page,
    e.g. ko_KR.UTF-8 for 949), compiling the locale into the build tree if the system lacks
    it; pass them to start(env=...).  Raises HarnessError if glibc cannot provide it."""
    script = ('source "$1" "$2" >/dev/null || exit 1; wine_env_has_locale "$LANG" || exit 3; '
              'printf "%s\\n%s\\n" "$LANG" "${LOCPATH:-}"')
    env = dict(os.environ, QUILLET_LANG=name)
    p = subprocess.run(["bash", "-c", script, "bash", os.path.join(TOOLS, "wine-env"), build_dir()],
                       env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                       timeout=120)
    if p.returncode != 0:
        raise HarnessError("locale %s is not available: %s" % (name, p.stderr.strip()))
    lang, locpath = (p.stdout.split("\n") + ["", ""])[:2]
    result = {"LANG": lang}
    if locpath:
        result["LOCPATH"] = locpath
    return result



def run_tests(module):
    """The command line of a real-window test script, `quillet.exe [find_window.exe
    [menu_items.exe]] [unittest arguments]`: sets module.EXE and runs the module's tests.  Gives
    the exit code: 0 only when tests ran and all passed."""
    import unittest
    global FIND_WINDOW_EXE, MENU_ITEMS_EXE
    if len(sys.argv) < 2 or not sys.argv[1].lower().endswith(".exe"):
        sys.stderr.write(module.__doc__)
        return 2
    module.EXE = os.path.abspath(sys.argv[1])
    rest = sys.argv[2:]
    if rest and rest[0].lower().endswith(".exe"):
        FIND_WINDOW_EXE = os.path.abspath(rest.pop(0))
    if rest and rest[0].lower().endswith(".exe"):
        MENU_ITEMS_EXE = os.path.abspath(rest.pop(0))
    for program in filter(None, [module.EXE, FIND_WINDOW_EXE, MENU_ITEMS_EXE]):
        if not os.path.isfile(program):
            sys.stderr.write("no such program: %s\n" % program)
            return 2
    ensure_env(build_dir_for(module.EXE))
    result = unittest.main(module=module, argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() and result.testsRun else 1
