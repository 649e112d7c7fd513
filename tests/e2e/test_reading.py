#!/usr/bin/env python3
"""A book opened through the context menu and its file dialog, read page by page under Wine.

  python3 tests/e2e/test_reading.py path/to/quillet.exe [path/to/find_window.exe]
"""
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

EXE = None

PARAGRAPH = ("그는 창가에 서서 오래도록 비 내리는 거리를 바라보았다. "
             "\"이제 돌아갈 수 없어.\" 그녀가 말했다. Rain fell on the old town all night.")


def write_book(folder):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "novel.txt")
    text = "\r\n".join("%d. %s" % (i + 1, PARAGRAPH) for i in range(120)) + "\r\n"
    with open(path, "wb") as f:
        f.write(text.encode("utf-8"))
    return path


class ReadingTest(unittest.TestCase):
    def test_open_through_the_menu_and_turn_pages(self):
        h.reg_delete()
        book = write_book(os.path.join(os.environ["WINEPREFIX"], "drive_c", "books"))
        with h.start(EXE) as proc:
            wid = h.wait_window(pid=proc.pid, proc=proc, timeout=15)
            h.open_document(proc, wid, "\\books\\novel.txt")

            title = h.wait_for(lambda: re.fullmatch(r"Quillet - novel\.txt \[1 / (\d+)\]", h.window_title(wid) or ""),
                               10, "the book's title")
            pages = int(title.group(1))
            self.assertGreater(pages, 4, "120 long paragraphs fill more than four pages")

            h.key(wid, "Right")
            h.wait_for(lambda: h.window_title(wid) == "Quillet - novel.txt [3 / %d]" % pages, 5,
                       "the second spread (two pages per turn)")
            h.key(wid, "space", "Left")
            h.wait_for(lambda: h.window_title(wid) == "Quillet - novel.txt [3 / %d]" % pages, 5,
                       "forward and back again")
            time.sleep(0.5)  # the fold animation ends after ten ticks of 20 ms

            screens = os.path.join(h.build_dir(), "e2e-screens")
            os.makedirs(screens, exist_ok=True)
            shot = h.screenshot(os.path.join(screens, "text-spread.png"), wid=wid)
            dark = sum(1 for y in range(0, shot.height, 2) for x in range(0, shot.width, 2)
                       if max(shot.pixel(x, y)) < 90)
            paper = sum(1 for y in range(0, shot.height, 4) for x in range(0, shot.width, 4)
                        if min(shot.pixel(x, y)) > 190 and max(shot.pixel(x, y)) - min(shot.pixel(x, y)) < 8)
            self.assertGreater(dark, 500, "black text is drawn on the pages")
            self.assertGreater(paper, shot.width * shot.height // 16 // 3, "the grey paper skin shows")

            h.key(wid, "alt+F4")
            self.assertEqual(proc.wait(timeout=15), 0)


if __name__ == "__main__":
    sys.exit(h.run_tests(sys.modules[__name__]))
