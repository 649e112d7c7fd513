#!/usr/bin/env python3
"""Writes the samples a newcomer opens first: a short book of Korean and English paragraphs and a
small comic archive.

    tools/make_samples.py [OUTDIR]   (default: samples/ at the top of the tree)

The book is UTF-16 with a byte-order mark, so it reads the same on every code page; its lines end
with CR LF. The comic's pages are PNGs drawn here: panels, a figure that moves from page to page,
and the page number in seven-segment digits. Both are written the same way every time.
"""
import math
import os
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_picture_fixtures import png  # noqa: E402

BOOK = [
    "제1장  등대지기의 편지",
    "",
    "바닷가 작은 마을에는 오래된 등대가 하나 있었다. 등대지기 할아버지는 매일 저녁 계단을 "
    "백스무 개나 올라가 불을 켰고, 새벽이 오면 다시 내려와 바다에 인사를 했다. 마을 아이들은 "
    "그 계단의 수를 세어 보겠다고 몇 번이나 따라 올라갔지만, 누구도 끝까지 세지 못했다. 중간쯤에서 "
    "창밖으로 보이는 바다가 너무 넓어서 숫자를 잊어버렸기 때문이다.",
    "\t어느 겨울, 할아버지는 책상 서랍에서 누렇게 바랜 편지 한 통을 꺼냈다. 봉투에는 주소 대신 "
    "\"등대 불빛이 닿는 곳\"이라고만 적혀 있었다.",
    "\"이 편지를 누가 보냈는지 아니?\"",
    "아이들은 고개를 저었다. 할아버지는 웃으며 창문을 열었고, 차가운 바람과 함께 파도 소리가 방 "
    "안으로 들어왔다. 불빛은 어둠 속으로 멀리 뻗어 나가 수평선 근처에서 희미해졌다. 그 끝에서 "
    "누군가 이 빛을 보고 있을지도 모른다고, 할아버지는 말했다.",
    "",
    "Chapter Two: The Keeper's Reply",
    "",
    "The letter had no stamp and no name, only a drawing of a small boat with a lantern at its bow. "
    "The keeper had kept it for forty years, and every winter he wrote a reply that he never sent. "
    "He wrote about the storms of the year, the ships that passed, the gulls that nested on the "
    "railing, and the children who could never count the stairs.",
    "\tThis winter he decided to send one. He folded the page twice, put it in a glass bottle, and "
    "walked down to the water before dawn.",
    "\"Where will it go?\" asked the youngest of the children, who had followed him in her coat.",
    "\"Wherever the light goes,\" he said, and let the tide take it.",
    "",
    "제3장  돌아온 병",
    "",
    "봄이 오자 마을 앞바다에 병 하나가 떠밀려 왔다. 안에는 두 장의 종이가 들어 있었다. 한 장은 "
    "할아버지의 편지였고, 다른 한 장에는 낯선 글씨로 짧은 답장이 적혀 있었다. \"불빛, 잘 보고 "
    "있어요. 계단은 백스물한 개랍니다.\" 아이들은 그날 저녁 다시 등대에 올라가 계단을 세었다. "
    "이번에는 아무도 창밖을 보지 않았다.",
]


def book_bytes():
    return ("\ufeff" + "\r\n".join(BOOK) + "\r\n").encode("utf-16-le")


# Segments a to g of a seven-segment digit, as (x, y, width, height) in a 4 x 7 grid of cells.
SEGMENTS = {"a": (0, 0, 4, 1), "b": (3, 0, 1, 4), "c": (3, 3, 1, 4), "d": (0, 6, 4, 1),
            "e": (0, 3, 1, 4), "f": (0, 0, 1, 4), "g": (0, 3, 4, 1)}
DIGITS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]

PAPER, INK, SKY, SEA, LIGHT = (246, 240, 226), (34, 30, 28), (150, 190, 225), (40, 90, 150), (250, 210, 60)


def comic_page(number, width=480, height=680):
    rows = [[PAPER] * width for _ in range(height)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(height, y1)):
            row = rows[y]
            for x in range(max(0, x0), min(width, x1)):
                row[x] = colour

    # Two panels, each a sky over the sea with a lighthouse, its beam turning from page to page.
    for top, bottom in ((24, 324), (348, 620)):
        fill(20, top, width - 20, bottom, INK)
        fill(26, top + 6, width - 26, bottom - 6, SKY)
        horizon = top + (bottom - top) * 2 // 3
        fill(26, horizon, width - 26, bottom - 6, SEA)
        fill(70, horizon - 150, 100, horizon, PAPER)
        fill(64, horizon - 170, 106, horizon - 150, INK)
        angle = (number * 40 + (0 if top < 300 else 20)) * math.pi / 180
        for step in range(8, 260, 3):
            x = 85 + int(step * math.cos(angle))
            y = horizon - 160 - int(step * math.sin(angle) * 0.35)
            if 26 <= x < width - 26 and top + 6 <= y < horizon:
                fill(x - 3, y - 3, x + 3, y + 3, LIGHT)
    # The page number under the panels, one digit cell 6 pixels.
    text = str(number)
    cell = 6
    left = width // 2 - len(text) * 30 // 2
    for i, digit in enumerate(text):
        for segment in DIGITS[int(digit)]:
            sx, sy, sw, sh = SEGMENTS[segment]
            x0, y0 = left + i * 30 + sx * cell, 630 + sy * cell
            fill(x0, y0, x0 + sw * cell, y0 + sh * cell, INK)
    return width, height, rows


def write_comic(path, pages=8):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for number in range(1, pages + 1):
            info = zipfile.ZipInfo("page%02d.png" % number, date_time=(2026, 12, 21, 0, 0, 0))
            archive.writestr(info, png(comic_page(number)), zipfile.ZIP_DEFLATED)


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "samples")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "book.txt"), "wb") as f:
        f.write(book_bytes())
    write_comic(os.path.join(out, "comic.zip"))


if __name__ == "__main__":
    main()
