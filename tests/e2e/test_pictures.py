#!/usr/bin/env python3
"""A zip of comic pages opened through the context menu and its file dialog, paged under Wine.

  python3 tests/e2e/test_pictures.py path/to/quillet.exe [path/to/find_window.exe]
"""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

sys.path.insert(0, h.TOOLS)
import make_picture_fixtures as pictures  # noqa: E402

EXE = None

# One colour per page; each page is a portrait picture in a different format.
PAGES = [
    ("01.png", pictures.RED, pictures.png),
    ("02.gif", pictures.GREEN, pictures.gif),
    ("03.jpg", pictures.BLUE, pictures.jpeg),
    ("04.png", pictures.YELLOW, pictures.png),
    ("05.bmp", pictures.MAGENTA, pictures.bmp),
]


def write_comic(folder):
    path = os.path.join(folder, "comic.zip")
    # Stored out of order: the pages are shown in name order.
    pictures.write_zip(path, [(name, encode(pictures.halves(160, 240, colour)))
                              for name, colour, encode in reversed(PAGES)])
    return path


def close_to(seen, wanted, tolerance=16):
    return all(abs(a - b) <= tolerance for a, b in zip(seen, wanted))


class PicturesTest(unittest.TestCase):
    def title_becomes(self, wid, title, what):
        h.wait_for(lambda: h.window_title(wid) == title, 10, "%s (title %r, last seen %r)" % (what, title, h.window_title(wid)))

    def test_open_a_zip_through_the_menu_and_turn_spreads(self):
        h.reg_delete()
        write_comic(os.path.join(os.environ["WINEPREFIX"], "drive_c", "comics"))
        with h.start(EXE) as proc:
            wid = h.wait_window(pid=proc.pid, proc=proc, timeout=15)
            h.open_document(proc, wid, "\\comics\\comic.zip")

            self.title_becomes(wid, 'Quillet - comic.zip [1 / 5] =>  "01.png"  "02.gif"', "the first spread")
            h.key(wid, "Right")
            self.title_becomes(wid, 'Quillet - comic.zip [3 / 5] =>  "03.jpg"  "04.png"', "the second spread")
            h.key(wid, "space")
            self.title_becomes(wid, 'Quillet - comic.zip [5 / 5] =>  "05.bmp"', "the last picture alone")
            h.key(wid, "space")
            time.sleep(0.5)
            self.assertEqual(h.window_title(wid), 'Quillet - comic.zip [5 / 5] =>  "05.bmp"',
                             "there is no spread after the last")
            h.key(wid, "Left")
            self.title_becomes(wid, 'Quillet - comic.zip [3 / 5] =>  "03.jpg"  "04.png"', "back one spread")
            time.sleep(0.5)  # the fold animation ends after ten ticks of 20 ms

            screens = os.path.join(h.build_dir(), "e2e-screens")
            os.makedirs(screens, exist_ok=True)
            shot = h.screenshot(os.path.join(screens, "comic-spread.png"), wid=wid)
            centre, middle = shot.width // 2, shot.height // 2
            self.assertTrue(close_to(shot.pixel(centre - 20, middle), pictures.BLUE),
                            "the JPEG page stands left of the centre: %s" % (shot.pixel(centre - 20, middle),))
            self.assertTrue(close_to(shot.pixel(centre + 20, middle), pictures.YELLOW),
                            "the PNG page stands right of the centre: %s" % (shot.pixel(centre + 20, middle),))
            self.assertEqual(shot.pixel(2, 2), (0, 0, 0), "fitted pages leave the black back buffer around them")

            h.key(wid, "alt+F4")
            self.assertEqual(proc.wait(timeout=15), 0)


if __name__ == "__main__":
    sys.exit(h.run_tests(sys.modules[__name__]))
