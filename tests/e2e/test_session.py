#!/usr/bin/env python3
"""One sitting of a reader under Wine: a Korean novel and a comic archive read, searched,
bookmarked and returned to after a restart, with the screenshots the README shows.

  python3 tests/e2e/test_session.py path/to/quillet.exe [path/to/find_window.exe]

The screenshots go to BUILD_DIR/e2e-screens; with QUILLET_UPDATE_SCREENSHOTS=1 they are also
copied into docs/ once every check has passed.
"""
import os
import random
import re
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

sys.path.insert(0, h.TOOLS)
import make_picture_fixtures as pictures  # noqa: E402

EXE = None

BOOK = r"C:\books\novel.txt"
COMIC = r"C:\comics\comic.zip"

# Menu items by their texts, from the menu down (harness.choose); "*" ends the start of a text.
SEARCH_MENU = ["문자열 찾기"]
SAVE_MENU = ["New 책깔피 추가", "Empty"]     # the first empty slot
LAST_POSITION = ["Go 책깔피", "최종 : *"]
TWO_PAGE_MENU = ["2 Page 씩 보기"]
FULL_SCREEN_MENU = ["전체 화면 전환 [Alt + Enter]"]
FONT_MENU = ["Font 변경"]


def go_menu(label):
    """The "Go 책깔피" item of the slot whose label is label."""
    return ["Go 책깔피", label]


# ---------------------------------------------------------------- the novel

NAMES = ["민준", "서연", "지호", "하은", "도윤", "수아"]
TIMES = ["새벽", "한낮", "저녁", "늦은 밤", "비 오는 아침", "눈 내리는 오후"]
PLACES = ["골목", "기차역", "바닷가", "시장", "언덕 위의 집", "도서관", "부엌", "버스 정류장"]
DEEDS = ["창밖을 오래 바라보았다", "낡은 편지를 다시 펼쳤다", "말없이 차를 따랐다",
         "천천히 걸음을 옮겼다", "오래된 노래를 흥얼거렸다", "문을 조용히 닫았다",
         "손에 쥔 열쇠를 만지작거렸다", "먼 데서 들려오는 종소리에 귀를 기울였다"]
FEELINGS = ["마음이 무거웠다", "어쩐지 웃음이 났다", "가슴이 두근거렸다",
            "모든 것이 낯설게 느껴졌다", "오래전 일을 떠올렸다", "대답을 찾지 못했다"]
SAYINGS = ["이제 돌아갈 수 없어.", "내일은 괜찮을 거야.", "그 이야기는 하지 말자.",
           "여기서 기다릴게.", "정말 그렇게 생각해?", "조금만 더 걸어가 보자."]
# The one word searched for stands once, three quarters into the book.
CLUE = "은행나무"
CLUE_PARAGRAPH = "“저 %s 아래에서 다시 만나자.” 서연이 속삭였다. 민준은 아무 말도 하지 못했다." % CLUE


def particle(word, after_consonant, after_vowel):
    """The word with the particle that fits its last syllable (은/는, 이/가)."""
    return word + (after_consonant if (ord(word[-1]) - 0xAC00) % 28 else after_vowel)


def sentence(rng):
    who = rng.choice(NAMES)
    kind = rng.randrange(3)
    if kind == 0:
        return "%s, %s %s에서 %s." % (rng.choice(TIMES), particle(who, "은", "는"),
                                     rng.choice(PLACES), rng.choice(DEEDS))
    if kind == 1:
        return "“%s” %s 말했다." % (rng.choice(SAYINGS), particle(who, "이", "가"))
    return "%s %s." % (particle(who, "은", "는"), rng.choice(FEELINGS))


def novel_text(paragraphs=300):
    """Chapters of indented paragraphs with dialogue, a blank line between paragraphs."""
    rng = random.Random(949)
    lines = []
    for i in range(paragraphs):
        if i % 60 == 0:
            lines += ["제 %d 장" % (i // 60 + 1), ""]
        if i == paragraphs * 3 // 4:
            text = CLUE_PARAGRAPH
        else:
            text = " ".join(sentence(rng) for _ in range(rng.randint(1, 4)))
        lines += ["    " + text, ""]
    return "\r\n".join(lines) + "\r\n"


# ---------------------------------------------------------------- the comic

PAPER = (246, 244, 236)
INK = (20, 20, 20)
# Each page's own colour fills the round figure at the very centre of the page.
FIGURES = [(220, 60, 50), (40, 150, 220), (250, 190, 30), (60, 170, 90), (170, 70, 190), (240, 120, 40)]
PAGE_SIZE = (300, 420)


def tint(colour, amount):
    return tuple(int(c + (255 - c) * amount) for c in colour)


def comic_page(figure):
    """Three inked panels: a sky with a speech balloon, the round figure, a striped floor."""
    width, height = PAGE_SIZE
    sky, floor = tint(figure, 0.75), tint(figure, 0.45)
    panels = [(10, 10, 290, 135), (10, 145, 290, 275), (10, 285, 290, 410)]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            c = PAPER
            for i, (left, top, right, bottom) in enumerate(panels):
                if not (left <= x < right and top <= y < bottom):
                    continue
                if x < left + 3 or x >= right - 3 or y < top + 3 or y >= bottom - 3:
                    c = INK
                elif i == 0:
                    d = ((x - 190) / 80.0) ** 2 + ((y - 70) / 38.0) ** 2
                    c = (255, 255, 255) if d < 0.9 else INK if d < 1.1 else sky
                elif i == 1:
                    d = (x - 150) ** 2 + (y - 210) ** 2
                    c = figure if d < 45 ** 2 else INK if d < 49 ** 2 else tint(figure, 0.85)
                else:
                    c = floor if (x + y) // 14 % 2 else tint(floor, 0.5)
                break
            row.append(c)
        rows.append(row)
    return width, height, rows


COMIC_PAGES = [("%02d.%s" % (i + 1, "jpg" if i == 3 else "png"), colour) for i, colour in enumerate(FIGURES)]


def write_inputs():
    drive_c = os.path.join(os.environ["WINEPREFIX"], "drive_c")
    os.makedirs(os.path.join(drive_c, "books"), exist_ok=True)
    os.makedirs(os.path.join(drive_c, "comics"), exist_ok=True)
    text = novel_text()
    with open(os.path.join(drive_c, "books", "novel.txt"), "wb") as f:
        f.write(text.encode("cp949"))  # the program runs under code page 949
    entries = []
    for name, colour in COMIC_PAGES:
        encode = pictures.jpeg if name.endswith(".jpg") else pictures.png
        entries.append((name, encode(comic_page(colour))))
    pictures.write_zip(os.path.join(drive_c, "comics", "comic.zip"), entries)
    return text


# ---------------------------------------------------------------- driving the window

def text_page(wid):
    """(page counter, page count) of a novel's title, or None."""
    m = re.fullmatch(r"Quillet - novel\.txt \[(\d+) / (\d+)\]", h.window_title(wid) or "")
    return (int(m.group(1)), int(m.group(2))) if m else None


def comic_title(first, names):
    return "Quillet - comic.zip [%d / %d] =>%s" % (first, len(COMIC_PAGES),
                                                  "".join('  "%s"' % n for n in names))


choose = h.choose


def search(proc, wid, text):
    """Opens the Search dialog, pastes text into its edit and presses OK; gives the dialog."""
    with h.Clipboard(text) as clipboard:
        choose(proc, wid, SEARCH_MENU)
        dialog = h.wait_other(proc, wid, "the Search dialog", title="Search")
        time.sleep(0.3)
        # A Ctrl+V soon after the clipboard changed owner is at times lost: retry until the edit asks.
        for attempt in range(3):
            h.click(dialog, 100, 20)  # into the edit
            h.key(dialog, "ctrl+v")
            try:
                h.wait_for(lambda: clipboard.requests, 2, "the edit to take the clipboard")
                break
            except AssertionError:
                if attempt == 2:
                    raise
        time.sleep(0.2)
    h.key(dialog, "Return")
    return dialog


def stored():
    """FONT and the bookmark values, the bookmarks as (kind, path, page, position)."""
    values = (h.reg_export() or {}).get("", {})
    result = {}
    for name, value in values.items():
        m = re.fullmatch(r"(\d+);(.*);(-?\d+);(-?\d+)", value) if name.startswith("N_BM") else None
        result[name] = (int(m.group(1)), m.group(2), int(m.group(3)), int(m.group(4))) if m else value
    return result


def geometry(wid):
    return h.xlib().geometry(wid)


# ---------------------------------------------------------------- what the screenshots hold

def is_dark(p):
    return max(p) < 90


def is_ink(p):
    return max(p) < 150  # the page numbers' small font is mostly grey edges


def is_paper(p):
    return min(p) > 170 and max(p) - min(p) < 10


def count(shot, x0, y0, x1, y1, test, step=1):
    return sum(1 for y in range(max(y0, 0), min(y1, shot.height), step)
               for x in range(max(x0, 0), min(x1, shot.width), step) if test(shot.pixel(x, y)))


def close_to(seen, wanted, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(seen, wanted))


class SessionTest(unittest.TestCase):
    def assert_text_page(self, shot, left, right, what):
        """Text on paper between columns left and right, its page number centred at the foot."""
        width = right - left
        self.assertGreater(count(shot, left, 10, right, shot.height - 30, is_dark, 2), width * shot.height // 400,
                           "%s: dark text on the page" % what)
        self.assertGreater(count(shot, left, 0, right, shot.height, is_paper, 4), width * shot.height // 16 // 3,
                           "%s: the light paper shows" % what)
        # Below the last line only the page number "- n - " stands, left of the page's centre.
        foot = shot.height - 28, shot.height - 6
        centre = left + width // 2
        self.assertGreater(count(shot, centre - 34, foot[0], centre + 24, foot[1], is_ink), 8,
                           "%s: the page number at the foot" % what)
        self.assertEqual(count(shot, left + 5, foot[0], centre - 40, foot[1], is_ink)
                         + count(shot, centre + 30, foot[0], right - 5, foot[1], is_ink), 0,
                         "%s: nothing else at the foot" % what)

    def test_one_sitting_and_a_return(self):
        h.reg_delete()
        text = write_inputs()
        env = h.locale_env("ko_KR.UTF-8")
        screens = os.path.join(h.build_dir(), "e2e-screens")
        os.makedirs(screens, exist_ok=True)
        shots = []

        with h.start(EXE, env=env) as proc:
            wid = h.wait_window(pid=proc.pid, proc=proc, timeout=15)
            title = lambda: h.window_title(wid)  # noqa: E731
            self.assertEqual(h.window_title(wid), "Quillet")
            windowed = geometry(wid)

            h.open_document(proc, wid, "\\books\\novel.txt")
            first, pages = h.wait_for(lambda: text_page(wid), 10, "the novel's title", title)
            self.assertEqual(first, 1, "a document opens at its first page")
            self.assertGreater(pages, 12)

            # Reading on and back: a key, a click in each half, the wheel each way.
            for what, act, counter in [("Right arrow", lambda: h.key(wid, "Right"), 3),
                                       ("click on the right half", lambda: h.click(wid, windowed[2] * 3 // 4, 300), 5),
                                       ("wheel toward the reader", lambda: h.click(wid, 300, 300, button=5), 7),
                                       ("click on the left half", lambda: h.click(wid, windowed[2] // 4, 300), 5),
                                       ("wheel away", lambda: h.click(wid, 300, 300, button=4), 3),
                                       ("Left arrow", lambda: h.key(wid, "Left"), 1)]:
                act()
                h.wait_for(lambda: text_page(wid) == (counter, pages), 5, "%s to show page %d" % (what, counter), title)
            time.sleep(0.4)  # the fold animation ends after ten ticks of 20 ms
            shot = h.screenshot(os.path.join(screens, "session-text-spread.png"), wid=wid)
            shots.append("text-spread.png")
            self.assert_text_page(shot, 0, shot.width // 2, "left page")
            self.assert_text_page(shot, shot.width // 2, shot.width, "right page")

            # Single-page mode steps one page; the page stands alone in the middle.
            choose(proc, wid, TWO_PAGE_MENU)
            h.key(wid, "Right")
            h.wait_for(lambda: text_page(wid) == (2, pages), 5, "one page forward in single-page mode", title)
            time.sleep(0.4)
            shot = h.screenshot(os.path.join(screens, "session-single-page.png"), wid=wid)
            shots.append("single-page.png")
            quarter = shot.width // 4
            self.assert_text_page(shot, quarter, shot.width - quarter, "the single page")
            for x in (3, shot.width - 4):
                self.assertEqual(count(shot, x, 0, x + 1, shot.height, lambda p: p == (0, 0, 0), 8),
                                 len(range(0, shot.height, 8)), "black beside the single page at x=%d" % x)
            # Back to two pages, page index 1 becomes 0.
            choose(proc, wid, TWO_PAGE_MENU)
            h.key(wid, "Right")
            h.wait_for(lambda: text_page(wid) == (3, pages), 5, "the spread after pages 1 and 2", title)

            # A larger font through the font dialog: Tab twice reaches the size box (in points).
            choose(proc, wid, FONT_MENU)
            dialog = h.wait_other(proc, wid, "the font dialog")
            time.sleep(0.4)
            h.key(dialog, "Tab", "Tab")
            h._run_host(["xdotool", "type", "--window", str(dialog), "18"])
            time.sleep(0.2)
            h.key(dialog, "Return")
            h.wait_for(lambda: not h.other_windows(proc, wid), 10, "the font dialog to close")
            self.assertEqual(h.wait_for(lambda: stored().get("FONT"), 5, "FONT in the registry"),
                             "24;굴림;600", "18 points at 96 dpi are 24 pixels; face and weight kept")
            big_font = h.wait_for(lambda: (text_page(wid) or (0, pages))[1] != pages and text_page(wid), 5,
                                  "a new page count for the larger font", title)
            pages_big = big_font[1]
            self.assertGreater(pages_big, pages, "fewer characters fit a page")
            self.assertGreaterEqual(big_font[0], 3, "the re-layout keeps the place")

            # The search moves to the spread holding the word.
            search(proc, wid, CLUE)
            h.wait_for(lambda: not h.other_windows(proc, wid), 5, "the Search dialog to close on success")
            found = h.wait_for(lambda: (text_page(wid) or (0, 0))[0] > big_font[0] + 2 and text_page(wid)[0], 5,
                               "the search to move on", title)
            self.assertEqual(found % 2, 1, "two-page mode shows a spread from an odd page")

            choose(proc, wid, SAVE_MENU)  # slot 1, as all are empty
            bookmark = h.wait_for(lambda: stored().get("N_BM01"), 5, "bookmark 1 in the registry")
            self.assertEqual(bookmark[:3], (0, BOOK, found - 1))
            self.assertTrue(0 < bookmark[3] < text.index(CLUE_PARAGRAPH) + len(CLUE_PARAGRAPH), bookmark)

            # From the next spread on the word is not found: the message box, the dialog stays.
            h.key(wid, "Right")
            h.wait_for(lambda: text_page(wid) == (found + 2, pages_big), 5, "the next spread", title)
            dialog = search(proc, wid, CLUE)
            box = h.wait_other(proc, wid, "the message box", title="Quillet", known=(dialog,))
            time.sleep(0.3)
            h.key(box, "Return")
            h.wait_for(lambda: h.other_windows(proc, wid) == [dialog], 5, "the box to close and the dialog to stay")
            # The box is owned by the main window, which takes the focus back when it closes.
            h.click(dialog, 5, 5)
            time.sleep(0.2)
            h.key(dialog, "Escape")
            h.wait_for(lambda: not h.other_windows(proc, wid), 5, "Esc to close the Search dialog")
            self.assertEqual(text_page(wid), (found + 2, pages_big), "a failed search moves nothing")

            # A smaller window holds fewer lines; its former size gives the former layout.
            h._run_host(["xdotool", "windowsize", str(wid), "800", "600"])
            small = h.wait_for(lambda: (text_page(wid) or (0, 0))[1] > pages_big and text_page(wid), 5,
                               "more pages in the smaller window", title)
            self.assertEqual(geometry(wid)[2:], (800, 600))
            self.assertGreaterEqual(small[0], found, "the place is kept")
            h._run_host(["xdotool", "windowsize", str(wid), str(windowed[2]), str(windowed[3])])
            h.wait_for(lambda: (text_page(wid) or (0, 0))[1] == pages_big, 5, "the page count of the former size", title)
            self.assertEqual(geometry(wid), windowed)

            # The comic: pages in name order, two to a spread.
            h.open_document(proc, wid, "\\comics\\comic.zip")
            names = [n for n, _ in COMIC_PAGES]
            h.wait_for(lambda: h.window_title(wid) == comic_title(1, names[0:2]), 10, "the comic's first spread", title)
            h.key(wid, "Right")
            h.wait_for(lambda: h.window_title(wid) == comic_title(3, names[2:4]), 5, "the comic's second spread", title)
            time.sleep(0.4)
            shot = h.screenshot(os.path.join(screens, "session-comic-spread.png"), wid=wid)
            shots.append("comic-spread.png")
            self.assert_comic_spread(shot, FIGURES[2], FIGURES[3])

            # Full screen from the menu, Esc back; then Alt+Enter both ways.
            screen = (0, 0) + h.xlib().screen_size()
            for enter, leave in [(lambda: choose(proc, wid, FULL_SCREEN_MENU), lambda: h.key(wid, "Escape")),
                                 (lambda: h.key(wid, "alt+Return"), lambda: h.key(wid, "alt+Return"))]:
                enter()
                h.wait_for(lambda: geometry(wid) == screen, 5, "the window to cover the screen", lambda: geometry(wid))
                leave()
                h.wait_for(lambda: geometry(wid) == windowed, 5, "the former window", lambda: geometry(wid))
            self.assertEqual(h.window_title(wid), comic_title(3, names[2:4]))

            h.key(wid, "alt+F4")
            self.assertEqual(proc.wait(timeout=15), 0)

        places = stored()
        self.assertEqual(places.get("N_BM00"), (1, COMIC, 2, 0), "the comic's spread is the last position")
        self.assertEqual(places.get("N_BM01"), bookmark)

        with h.start(EXE, env=env) as proc:
            wid = h.wait_window(pid=proc.pid, proc=proc, timeout=15)
            title = lambda: h.window_title(wid)  # noqa: E731
            self.assertEqual(h.window_title(wid), "Quillet", "a start opens no document")
            choose(proc, wid, LAST_POSITION)
            h.wait_for(lambda: h.window_title(wid) == comic_title(3, names[2:4]), 10,
                       "the last position, the comic's second spread", title)
            choose(proc, wid, go_menu("novel.txt -> Pg(%d)" % found))  # slot 1
            h.wait_for(lambda: text_page(wid) == (found, pages_big), 10, "bookmark 1 with the stored font", title)
            h.key(wid, "alt+F4")
            self.assertEqual(proc.wait(timeout=15), 0)
        self.assertEqual(stored().get("N_BM00"), bookmark, "the novel at the bookmark is the last position now")

        if os.environ.get("QUILLET_UPDATE_SCREENSHOTS") == "1":
            docs = os.path.join(h.ROOT, "docs")
            os.makedirs(docs, exist_ok=True)
            for name in shots:
                shutil.copyfile(os.path.join(screens, "session-" + name), os.path.join(docs, name))

    def assert_comic_spread(self, shot, left_figure, right_figure):
        """Each page fitted into its half, touching the centre line, its figure at its centre."""
        a, b = shot.width, shot.height
        ratio = PAGE_SIZE[0] / PAGE_SIZE[1]
        half = a // 2
        if half > b * ratio:
            shown = (half - int(half - b * ratio), b)
        else:
            shown = (half, b - int(b - half / ratio))
        top = (b - shown[1]) // 2
        for colour, centre_x in [(left_figure, half - shown[0] // 2), (right_figure, half + shown[0] // 2)]:
            for dx, dy in [(0, 0), (-15, -15), (15, 15)]:
                seen = shot.pixel(centre_x + dx, top + shown[1] // 2 + dy)
                self.assertTrue(close_to(seen, colour), "figure %s at %d: %s" % (colour, centre_x + dx, seen))
            self.assertTrue(close_to(shot.pixel(centre_x, top + 8), PAPER, 20), "the paper margin of the page")
        if top > 2:
            self.assertEqual(shot.pixel(half, 1), (0, 0, 0), "the black back buffer above the fitted pages")


if __name__ == "__main__":
    sys.exit(h.run_tests(sys.modules[__name__]))
