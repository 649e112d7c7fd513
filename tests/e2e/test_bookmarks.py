#!/usr/bin/env python3
"""Two bookmarks set through the context menu, kept in the registry over a restart and followed.

  python3 tests/e2e/test_bookmarks.py path/to/quillet.exe [path/to/find_window.exe]
"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
from test_reading import write_book  # noqa: E402

EXE = None

BOOK = r"C:\books\novel.txt"
# Menu items by their texts, from the menu down (harness.choose); "*" ends the start of a text.
SAVE_MENU = ["New 책깔피 추가", "Empty"]   # the first empty slot
LAST_POSITION = ["Go 책깔피", "최종 : *"]


def go_menu(label):
    """The "Go 책깔피" item of the slot whose label is label."""
    return ["Go 책깔피", label]


def title_page(wid):
    """The 1-based page counter of the title and the page count, or None."""
    m = re.fullmatch(r"Quillet - novel\.txt \[(\d+) / (\d+)\]", h.window_title(wid) or "")
    return (int(m.group(1)), int(m.group(2))) if m else None


def open_book(proc, wid):
    h.open_document(proc, wid, "\\books\\novel.txt")
    return h.wait_for(lambda: title_page(wid), 10, "the book's title")


def stored_places():
    """The bookmark values as {name: (kind, path, page, position)}."""
    tree = h.reg_export() or {}
    places = {}
    for name, value in tree.get("", {}).items():
        if re.fullmatch(r"N_BM\d\d", name):
            m = re.fullmatch(r"(\d+);(.*);(-?\d+);(-?\d+)", value)
            places[name] = (int(m.group(1)), m.group(2), int(m.group(3)), int(m.group(4))) if m else value
    return places


class BookmarksTest(unittest.TestCase):
    def test_two_bookmarks_survive_a_restart_and_are_followed(self):
        h.reg_delete()
        write_book(os.path.join(os.environ["WINEPREFIX"], "drive_c", "books"))

        with h.start(EXE) as proc:
            wid = h.wait_window(pid=proc.pid, proc=proc, timeout=15)
            page, pages = open_book(proc, wid)
            self.assertEqual(page, 1)
            self.assertGreater(pages, 8, "the book fills more than four spreads")

            h.key(wid, "Right")
            h.wait_for(lambda: title_page(wid) == (3, pages), 5, "the second spread")
            h.choose(proc, wid, SAVE_MENU)               # slot 1
            h.wait_for(lambda: "N_BM01" in stored_places(), 5, "bookmark 1 in the registry")

            h.key(wid, "Right")
            h.wait_for(lambda: title_page(wid) == (5, pages), 5, "the third spread")
            h.choose(proc, wid, SAVE_MENU)               # slot 2, the first one empty now
            h.wait_for(lambda: "N_BM02" in stored_places(), 5, "bookmark 2 in the registry")

            h.key(wid, "Right")
            h.wait_for(lambda: title_page(wid) == (7, pages), 5, "the fourth spread")
            h.key(wid, "alt+F4")
            self.assertEqual(proc.wait(timeout=15), 0)

        places = stored_places()
        self.assertEqual(sorted(places), ["N_BM00", "N_BM01", "N_BM02"], places)
        self.assertEqual(places["N_BM01"][:3], (0, BOOK, 2))
        self.assertEqual(places["N_BM02"][:3], (0, BOOK, 4))
        self.assertEqual(places["N_BM00"][:3], (0, BOOK, 6), "the last position is written at close")
        positions = [places[n][3] for n in ("N_BM01", "N_BM02", "N_BM00")]
        self.assertTrue(0 < positions[0] < positions[1] < positions[2], positions)

        with h.start(EXE) as proc:
            wid = h.wait_window(pid=proc.pid, proc=proc, timeout=15)
            self.assertEqual(h.window_title(wid), "Quillet", "a start opens no document")
            h.choose(proc, wid, go_menu("novel.txt -> Pg(3)"))   # slot 1
            h.wait_for(lambda: title_page(wid) == (3, pages), 10, "bookmark 1's spread")
            h.choose(proc, wid, LAST_POSITION)
            h.wait_for(lambda: title_page(wid) == (7, pages), 10, "the last position's spread")
            h.choose(proc, wid, go_menu("novel.txt -> Pg(5)"))   # slot 2
            h.wait_for(lambda: title_page(wid) == (5, pages), 10, "bookmark 2's spread")
            h.key(wid, "alt+F4")
            self.assertEqual(proc.wait(timeout=15), 0)

        self.assertEqual(stored_places()["N_BM00"][:3], (0, BOOK, 4), "the place shown at the second close")


if __name__ == "__main__":
    sys.exit(h.run_tests(sys.modules[__name__]))
