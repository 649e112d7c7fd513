#!/usr/bin/env python3
"""Quillet's main window, driven for real under Wine.

  python3 tests/e2e/test_window.py path/to/quillet.exe [path/to/find_window.exe]

Without find_window.exe it is built into BUILD_DIR/e2e.  Starts itself under tools/wine-run
unless a tools/wine-env session is already there.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

EXE = None


class MainWindowTest(unittest.TestCase):
    def test_start_shows_one_titled_window_and_alt_f4_ends_cleanly(self):
        h.reg_delete()
        with h.start(EXE) as proc:
            wid = h.wait_window(pid=proc.pid, proc=proc, timeout=15)
            self.assertEqual(h.window_title(wid), "Quillet", "title of the X window")

            mine = [w for w in h.win32_windows("QUILLET") if w.xid == wid]
            self.assertEqual(len(mine), 1,
                             "exactly one Win32 window of class QUILLET is shown in X window "
                             "0x%x; all of that class: %s" % (wid, h.win32_windows("QUILLET")))
            self.assertEqual(mine[0].win_class, "QUILLET", "class name as registered")
            self.assertTrue(mine[0].visible, "main window is visible")
            self.assertEqual(mine[0].title, "Quillet", "title seen by Win32")

            h.key(wid, "alt+F4")
            rc = proc.wait(timeout=15)
            out, err = proc.output()
            self.assertEqual(rc, 0, "exit code after Alt+F4\nstdout: %s\nstderr: %s" % (out, err))

        # Starting and closing without changing anything must not leave settings behind.
        tree = h.reg_export()
        if tree is not None:
            stored = {k: v for k, v in tree.items() if v}
            self.assertEqual(stored, {}, "values under %s" % h.SETTINGS_KEY)


if __name__ == "__main__":
    sys.exit(h.run_tests(sys.modules[__name__]))
