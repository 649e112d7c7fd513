#!/usr/bin/env python3
"""Look-alikes of winmm, gdiplus, dbghelp and uxtheme beside a copy of the program are never loaded.

  python3 tests/e2e/test_planted_dlls.py path/to/quillet.exe [path/to/find_window.exe]

QUILLET_PLANTED_DLLS names the folder of the look-alikes that the build makes: each one, once
loaded, leaves NAME.loaded beside itself and ends the process with exit code 86. Wine prefers its
own builtin DLLs to files beside a program, so the test asks it to prefer native ones for those
names: it then takes a DLL from the program's folder whenever Windows' search order would.
"""
import glob
import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

sys.path.insert(0, h.TOOLS)
import make_picture_fixtures as pictures  # noqa: E402

EXE = None
PLANTED = ("winmm", "gdiplus", "dbghelp", "uxtheme")
OPEN_MENU = ["Open ..."]     # menu items by their texts (harness.choose)
FONT_MENU = ["Font 변경"]


def plant(folder):
    """A copy of the program with the look-alikes beside it, a book and a picture."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    program = os.path.join(folder, "quillet.exe")
    shutil.copy(EXE, program)
    source = os.environ.get("QUILLET_PLANTED_DLLS") or os.path.join(h.build_dir(), "planted")
    for name in PLANTED:
        shutil.copy(os.path.join(source, name + ".dll"), folder)
    with open(os.path.join(folder, "book.txt"), "wb") as f:
        f.write("".join("line %d of the book\r\n" % i for i in range(400)).encode("ascii"))
    with open(os.path.join(folder, "pic.png"), "wb") as f:
        f.write(pictures.png(pictures.halves(120, 160, pictures.RED, pictures.BLUE)))
    return program


def markers(folder):
    return sorted(os.path.basename(p) for p in glob.glob(os.path.join(folder, "*.loaded")))


class PlantedDllsTest(unittest.TestCase):
    def test_no_look_alike_beside_the_program_is_loaded(self):
        h.reg_delete()
        folder = os.path.join(os.environ["WINEPREFIX"], "drive_c", "planted")
        program = plant(folder)
        overrides = os.environ.get("WINEDLLOVERRIDES", "")
        env = {"WINEDLLOVERRIDES": ";".join(filter(None, [overrides, ",".join(PLANTED) + "=n,b"]))}
        with h.start(program, cwd=folder, env=env) as proc:
            def alive(what):
                self.assertTrue(proc.running(), "the program ended (exit code %s) %s; markers %s"
                                % (proc.popen.poll(), what, markers(folder)))
                self.assertEqual(markers(folder), [], "a look-alike was loaded %s" % what)

            wid = h.wait_window(pid=proc.pid, proc=proc, timeout=15)
            alive("at start-up")
            title = lambda: h.window_title(wid)  # noqa: E731

            h.open_document(proc, wid, "\\planted\\book.txt")
            h.wait_for(lambda: title().startswith("Quillet - book.txt [1 / "), 10, "the book", title)
            h.key(wid, "Right")
            h.wait_for(lambda: title().startswith("Quillet - book.txt [3 / "), 10, "a turn with its sound", title)
            time.sleep(0.5)
            alive("after a turn with its sound")

            for what, item in (("the Open dialog", OPEN_MENU), ("the Font dialog", FONT_MENU)):
                h.choose(proc, wid, item)
                dialog = h.wait_other(proc, wid, what)
                time.sleep(0.5)
                h.key(dialog, "Escape")
                h.wait_for(lambda: not h.other_windows(proc, wid), 10, "%s to close" % what)
                alive("after %s" % what)

            h.open_document(proc, wid, "\\planted\\pic.png")
            h.wait_for(lambda: title() == 'Quillet - pic.png [1 / 1] =>  "pic.png"', 10, "the picture", title)
            time.sleep(0.5)
            shot = h.screenshot(wid=wid)
            # The one picture fills the left half; its blue right half ends at the centre line.
            seen = shot.pixel(shot.width // 2 - 10, shot.height // 2)
            self.assertTrue(all(abs(a - b) <= 16 for a, b in zip(seen, pictures.BLUE)),
                            "the picture decoded through the system's GDI+: %s" % (seen,))
            alive("after a picture")

            h.key(wid, "alt+F4")
            self.assertEqual(proc.wait(timeout=15), 0)
        self.assertEqual(markers(folder), [])


if __name__ == "__main__":
    sys.exit(h.run_tests(sys.modules[__name__]))
