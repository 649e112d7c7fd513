#!/usr/bin/env python3
"""Checks the parts of the e2e harness that later tests take on trust, against real Wine.

  python3 tests/e2e/test_harness.py BUILD_DIR

Starts itself under tools/wine-run unless a tools/wine-env session is already there.
"""
import ctypes
import os
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

SCRATCH = r"HKCU\Software\Orlen\QuilleryHarnessCheck"

# (subkey, value name, reg add type, reg add data, value the harness must read back)
VALUES = [
    ("", "plain", "REG_SZ", "Quillet", "Quillet"),
    ("", "quotes and slashes", "REG_SZ", 'C:\\책\\"제목".txt', 'C:\\책\\"제목".txt'),
    ("", "", "REG_SZ", "default value", "default value"),
    ("", "empty", "REG_SZ", "", ""),
    ("", "dword", "REG_DWORD", "4294967295", 0xFFFFFFFF),
    ("", "qword", "REG_QWORD", "0x123456789abcdef0", 0x123456789ABCDEF0),
    ("", "expand", "REG_EXPAND_SZ", "%TEMP%\\한글", "%TEMP%\\한글"),
    ("", "multi", "REG_MULTI_SZ", "첫째\\0second\\0셋", ["첫째", "second", "셋"]),
    ("", "short binary", "REG_BINARY", "00ff10", b"\x00\xff\x10"),
    # Long enough that reg export wraps it over several lines.
    ("", "long binary", "REG_BINARY", "".join("%02x" % (i % 256) for i in range(300)),
     bytes(i % 256 for i in range(300))),
    ("Recent\\깊은 키", "파일", "REG_SZ", "/home/사용자/책.txt", "/home/사용자/책.txt"),
]


class RegistryRoundTrip(unittest.TestCase):
    def setUp(self):
        h.reg_delete(SCRATCH)
        self.addCleanup(h.reg_delete, SCRATCH)

    def test_values_written_by_reg_add_read_back_exactly(self):
        for sub, name, kind, data, _ in VALUES:
            key = SCRATCH + ("\\" + sub if sub else "")
            args = ["reg", "add", key, "/t", kind, "/d", data, "/f"]
            args[3:3] = ["/ve"] if name == "" else ["/v", name]
            rc, _, err = h.run_wine(args, stem="reg-add")
            self.assertEqual(rc, 0, "reg add %s: %s" % (name, err))
        tree = h.reg_export(SCRATCH)
        expected = {}
        for sub, name, _, _, value in VALUES:
            expected.setdefault(sub, {})[name] = value
        expected.setdefault("Recent", {})  # the intermediate key, with no values
        self.assertEqual(tree, expected)

    def test_absent_key_reads_as_none_and_empty_key_as_no_values(self):
        self.assertIsNone(h.reg_export(SCRATCH))
        # reg add without a value name sets an empty default value, so that one goes again.
        for args in (["reg", "add", SCRATCH, "/f"], ["reg", "delete", SCRATCH, "/ve", "/f"]):
            rc, _, err = h.run_wine(args, stem="reg")
            self.assertEqual(rc, 0, "%s: %s" % (args, err))
        self.assertEqual(h.reg_export(SCRATCH), {"": {}})


class Screenshot(unittest.TestCase):
    """A plain X window of a known colour, so the pixel layout is checked without Wine."""
    COLOURS = [(255, 128, 0), (0, 40, 200), (18, 220, 90)]

    def _solid_window(self, x, y, w, h_, rgb):
        xl = h.xlib()
        lib = xl.lib
        lib.XCreateSimpleWindow.restype = ctypes.c_ulong
        lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        lib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        lib.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        pixel = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]  # TrueColor, depth 24
        wid = lib.XCreateSimpleWindow(xl.display, xl.root, x, y, w, h_, 0, 0, pixel)
        lib.XMapWindow(xl.display, wid)
        lib.XSync(xl.display, 0)
        self.addCleanup(lambda: (lib.XDestroyWindow(xl.display, wid), lib.XSync(xl.display, 0)))
        return wid

    def test_window_capture_keeps_colours_size_and_position(self):
        for i, rgb in enumerate(self.COLOURS):
            with self.subTest(rgb=rgb):
                x, y, w, h_ = 50 + 70 * i, 60 + 40 * i, 61 + i, 33 + 2 * i
                wid = self._solid_window(x, y, w, h_, rgb)
                self.assertEqual(h.xlib().geometry(wid), (x, y, w, h_))
                img = h.screenshot(wid=wid)
                self.assertEqual((img.width, img.height), (w, h_))
                for px, py in [(0, 0), (w - 1, 0), (w // 2, h_ // 2), (0, h_ - 1), (w - 1, h_ - 1)]:
                    self.assertEqual(img.pixel(px, py), rgb, "pixel %d,%d" % (px, py))
                # One pixel beyond the window, on the root, is not the window's colour.
                root = h.screenshot()
                self.assertEqual(root.pixel(x + 1, y + 1), rgb)
                self.assertNotEqual(root.pixel(x + w, y + h_), rgb)

    def test_png_decodes_to_the_captured_pixels(self):
        wid = self._solid_window(300, 300, 37, 21, self.COLOURS[1])
        img = h.screenshot(wid=wid)
        path = os.path.join(h.log_dir(), "png-check.png")
        img.save_png(path)
        with open(path, "rb") as f:
            data = f.read()
        self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
        chunks, pos = {}, 8
        while pos < len(data):
            n, = struct.unpack(">I", data[pos:pos + 4])
            kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
            crc, = struct.unpack(">I", data[pos + 8 + n:pos + 12 + n])
            self.assertEqual(crc, zlib.crc32(kind + body), "CRC of %r" % kind)
            chunks[kind] = chunks.get(kind, b"") + body
            pos += 12 + n
        self.assertEqual(struct.unpack(">IIBBBBB", chunks[b"IHDR"]), (37, 21, 8, 2, 0, 0, 0))
        raw = zlib.decompress(chunks[b"IDAT"])
        stride = 37 * 3
        self.assertEqual(len(raw), 21 * (stride + 1))
        rows = [raw[r * (stride + 1):(r + 1) * (stride + 1)] for r in range(21)]
        self.assertTrue(all(row[0] == 0 for row in rows), "filter type 0 on every row")
        self.assertEqual(b"".join(row[1:] for row in rows), img.rgb)
        self.assertIn(b"IEND", chunks)


class MenuPath(unittest.TestCase):
    """Texts from the menu down turned into the keys that choose them, on a menu of the shape the
    program builds (separators, a submenu with a separator of its own, a slot text repeated)."""
    R = h.MenuRow
    ROWS = [R("item", "Open ...", ()), R("separator", "", ()), R("item", "Page 이동", ()),
            R("submenu", "Go 책깔피", [R("item", "Empty", ()), R("item", "Empty", ()),
                                      R("separator", "", ()), R("item", "최종 : Empty", ())]),
            R("separator", "", ()), R("item", "전체 화면 전환 [Alt + Enter]", ())]

    def test_paths_give_the_keys_past_separators(self):
        for path, keys in [(["Open ..."], ["Down"]),
                           (["전체 화면 전환 [Alt + Enter]"], ["Down"] * 4),
                           (["Go 책깔피", "Empty"], ["Down"] * 3 + ["Right"]),
                           (["Go 책깔피", "최종 : *"], ["Down"] * 3 + ["Right"] + ["Down"] * 2)]:
            with self.subTest(path=path):
                self.assertEqual(h.menu_keys(self.ROWS, path), keys + ["Return"])

    def test_a_missing_text_is_named_with_the_menu_seen(self):
        for path, named in [(["Page 이동 "], "'Page 이동 '"), (["Go 책깔피", "최종"], "'최종' in Go 책깔피"),
                            (["Go 책깔피"], "a submenu, not an item"), (["Open ...", "x"], "an item, not a submenu")]:
            with self.subTest(path=path):
                with self.assertRaises(h.HarnessError) as failure:
                    h.menu_keys(self.ROWS, path)
                self.assertIn(named, str(failure.exception))
        with self.assertRaises(h.HarnessError) as failure:
            h.menu_keys(self.ROWS, ["Font 변경"])
        self.assertIn("'Go 책깔피'\n    'Empty'", str(failure.exception))

    def test_the_program_menu_reads_back_with_its_submenus(self):
        rows = h.menu_rows()
        self.assertEqual(rows[0], h.MenuRow("item", "Open ...", ()))
        go = [row for row in rows if row.text == "Go 책깔피"]
        self.assertEqual([row.kind for row in go], ["submenu"])
        self.assertTrue(go[0].rows[-1].text.startswith("최종 : "), go[0].rows)


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    h.ensure_env(sys.argv[1])
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() and result.testsRun else 1


if __name__ == "__main__":
    sys.exit(main())
