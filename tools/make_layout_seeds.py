#!/usr/bin/env python3
"""Writes the seed inputs of the layout fuzz target into a folder: texts of the shapes the layout
rules treat apart, with CR LF line ends and again with LF alone and with CR alone, each after the
five bytes that choose the page width, the widest character, the lines per page with the length
searched for, and the first page searched."""
import os
import sys

TEXTS = [
    "abcdefghijkl",
    "abc\r\ndef",
    "abcdefghijkl\r\nmn",
    "abcdefghijklmnopqrstu\r\nxy",
    "abcdefghijklmnopqrstu\r\n\r\nxy",
    "\tab",
    "abcdefg\tx",
    '"ab"\r\ncd',
    '"ab"\r\n\r\ncd',
    'abcdefghijkl\r\n"mn"',
    '\t"ab"',
    "ab\ncd\ref\r\r\n",
    "\u2018a\u2019 \u201cb\u201d \u201a\u201b 'c'\r\n \t\r\n\"",
    "\uac00\ub098\ub2e4\ub77c \ud55c\uae00\r\n\0\0\r\n",
]


def without_pairs(text, line_end):
    """The text with every CR that stands before an LF left out, so that it holds no CR LF pair and
    its source lines end at each LF alone; for a line_end of CR, each LF then becomes a CR too, so
    that they end at each CR alone."""
    while "\r\n" in text:
        text = text.replace("\r\n", "\n")
    return text.replace("\n", "\r") if line_end == "\r" else text


def seed(text, page_width, widest, lines_per_page):
    widest_byte = min(255, ((widest - 1) * 256 + 299) // 300)
    head = bytes([(page_width - 200) & 0xFF, (page_width - 200) >> 8, widest_byte, 40 * 2 + lines_per_page - 1, 0])
    return head + text.encode("utf-16-le")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    # Each text as it is, then with its line ends as LF alone and as CR alone where that changes it.
    shapes = [("", None), ("lf", "\n"), ("cr", "\r")]
    for n, text in enumerate(TEXTS):
        for shape, line_end in shapes:
            if line_end is not None and without_pairs(text, line_end) == text:
                continue
            for k, (page_width, widest) in enumerate([(200, 16), (1000, 30), (2000, 300)]):
                shaped = text * (1 + k * 3)
                if line_end is not None:
                    shaped = without_pairs(shaped, line_end)
                with open(os.path.join(folder, f"text{n:02d}{shape}-{k}"), "wb") as out:
                    out.write(seed(shaped, page_width, widest, 2 + k))

if __name__ == "__main__":
    main()
