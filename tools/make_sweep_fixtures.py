#!/usr/bin/env python3
"""Writes the bad inputs that tests/sweep_test.cpp opens as a user would.

    tools/make_sweep_fixtures.py OUTDIR

Good archives and pictures come from the picture fixtures' writers; this script damages them:
cut at many offsets, bytes flipped, headers that lie. What the test expects of a picture is
the first word of its file name:

    black-...    no bitmap: the black back buffer shows in its place
    shown-...    shown at its own size in the colour of the format that follows the word
    either-...   black, or shown at its own size (a decoder may show what it could read)
    any-...      anything but a crash, a hang or an overrun
"""
import os
import random
import shutil
import struct
import sys
import warnings
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_picture_fixtures import (BLUE, CYAN, GREEN, MAGENTA, RED, YELLOW, bmp, emf, gif, halves,  # noqa: E402
                                   jpeg, png, wmf, write)
from make_zip_fixtures import edit_entry  # noqa: E402

END_RECORD_SIZE = 22


def flat(colour, width=32, height=16):
    return halves(width, height, colour)


# One good picture of each format, every one twice as wide as high, and the length of the part
# of it that a decoder needs to know its size at all.
GOOD = {
    "png": (png(flat(RED)), 24),
    "jpg": (jpeg(flat(GREEN)), None),
    "gif": (gif(flat(BLUE)), 10),
    "bmp": (bmp(flat(YELLOW)), 26),
    "wmf": (wmf(1440, 720, MAGENTA), 22),
    "emf": (emf(2540, 1270, CYAN), 88),
}


def jpeg_size_end(data):
    """Offset just past the frame header's width and height."""
    p = 2
    while data[p + 1] != 0xC0:
        p += 2 + struct.unpack_from(">H", data, p + 2)[0]
    return p + 9


def offsets(length, count, start=0):
    """count distinct offsets spread from start to just below length, with both ends."""
    picked = {start, length - 1, (start + length) // 2}
    for i in range(count):
        picked.add(start + (length - 1 - start) * i // max(count - 1, 1))
    return sorted(o for o in picked if start <= o < length)


def huge_pictures():
    """Headers that declare 60000 x 60000 pixels over a few bytes of data."""
    side = 60000

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    huge_png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(b"\0" * 1000)) + chunk(b"IEND", b""))
    header = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, 0, 2835, 2835, 0, 0)
    huge_bmp = struct.pack("<2sIHHI", b"BM", 14 + 40 + 64, 0, 0, 14 + 40) + header + b"\x80" * 64
    good_gif = GOOD["gif"][0]
    huge_gif = bytearray(good_gif)
    struct.pack_into("<HH", huge_gif, 6, side, side)
    image = good_gif.index(b",", 13 + 12)
    struct.pack_into("<HH", huge_gif, image + 5, side, side)
    good_jpg = GOOD["jpg"][0]
    huge_jpg = bytearray(good_jpg)
    struct.pack_into(">HH", huge_jpg, jpeg_size_end(good_jpg) - 4, side, side)
    # 96 units to the inch: 60000 units are 60000 pixels at the usual resolution.
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, -30000, -30000, 30000, 30000, 96, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    huge_wmf = placeable + struct.pack("<H", checksum) + wmf(1440, 720, MAGENTA)[22:]
    himetric = side * 2540 // 96
    return {"png": huge_png, "bmp": bytes(huge_bmp), "gif": bytes(huge_gif), "jpg": bytes(huge_jpg),
            "wmf": huge_wmf, "emf": emf(himetric, himetric, CYAN)}


def write_pictures(folder):
    for ext, (data, size_end) in GOOD.items():
        size_end = size_end or jpeg_size_end(data)
        write(os.path.join(folder, "shown-%s-good.%s" % (ext, ext)), data)
        write(os.path.join(folder, "black-%s-empty.%s" % (ext, ext)), b"")
        # The platform's bitmap loader under Wine reads a header it was not given from memory
        # beyond the bytes, so a cut bitmap header may show whatever that memory held.
        header_cut = "any" if ext == "bmp" else "black"
        for cut in offsets(size_end, 4, 1):
            write(os.path.join(folder, "%s-%s-cut-%05d.%s" % (header_cut, ext, cut, ext)), data[:cut])
        # A cut metafile declares more than it holds, and is played past its end if handed on.
        body_cut = "black" if ext == "wmf" else "either"
        for cut in offsets(len(data), 10, size_end):
            write(os.path.join(folder, "%s-%s-cut-%05d.%s" % (body_cut, ext, cut, ext)), data[:cut])
        for at in offsets(len(data), 8):
            flipped = bytearray(data)
            flipped[at] ^= 0xFF
            write(os.path.join(folder, "any-%s-flip-%05d.%s" % (ext, at, ext)), bytes(flipped))
        write(os.path.join(folder, "black-%s-text.%s" % (ext, ext)), b"This is a text, not a picture.\r\n" * 8)
        # The decoder follows the name; the platform's decoders may still know the content.
        for other in GOOD:
            if other != ext:
                write(os.path.join(folder, "either-%s-named.%s" % (ext, other)), data)
    for ext, data in huge_pictures().items():
        write(os.path.join(folder, "black-%s-60000.%s" % (ext, ext)), data)


# ---------------------------------------------------------------- archives

COLOURS = [("p1.png", RED), ("p2.png", GREEN), ("p3.png", BLUE), ("p4.png", YELLOW)]


def write_zip(path, entries):
    """entries: (name, bytes, method) in directory order."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # duplicated names are wanted
        with zipfile.ZipFile(path, "w") as zf:
            for name, data, method in entries:
                info = zipfile.ZipInfo(name, date_time=(2020, 1, 2, 3, 4, 6))
                info.compress_type = method
                zf.writestr(info, data)


def base_entries():
    entries = [(name, png(flat(colour)), zipfile.ZIP_DEFLATED) for name, colour in COLOURS]
    entries[0] = (entries[0][0], entries[0][1], zipfile.ZIP_STORED)
    return entries


def rewrite(path, change):
    with open(path, "rb") as f:
        blob = bytearray(f.read())
    change(blob)
    with open(path, "wb") as f:
        f.write(blob)


def set_entry_count(count):
    def change(blob):
        struct.pack_into("<HH", blob, len(blob) - END_RECORD_SIZE + 8, count, count)
    return change


def hand_zip(path, entries, zip64_central=False):
    """Stored entries written by hand: (name bytes, data, listed uncompressed size or None).
    With zip64_central the central headers give both sizes and the offset in a zip64 field."""
    local_part, central_part = bytearray(), bytearray()
    for name, data, listed in entries:
        crc, offset = zlib.crc32(data), len(local_part)
        size = len(data) if listed is None else listed
        local_part += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, 0, 0, 0x21, crc, len(data), len(data),
                                  len(name), 0) + name + data
        if zip64_central:
            extra = struct.pack("<HHQQQ", 1, 24, size, len(data), offset)
            fields = (0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
        else:
            extra, fields = b"", (len(data), size, offset)
        central_part += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0, 0, 0, 0x21, crc, fields[0],
                                    fields[1], len(name), len(extra), 0, 0, 0, 0, fields[2]) + name + extra
    count = min(len(entries), 0xFFFF)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(central_part), len(local_part), 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(local_part + central_part + end)


def write_archives(out):
    base = os.path.join(out, "base.zip")
    write_zip(base, base_entries())
    with open(base, "rb") as f:
        whole = f.read()
    for cut in offsets(len(whole), 40):
        write(os.path.join(out, "cut", "%05d.zip" % cut), whole[:cut])
    for at in offsets(len(whole), 40):
        flipped = bytearray(whole)
        flipped[at] ^= 0xFF
        write(os.path.join(out, "flip", "%05d.zip" % at), bytes(flipped))

    noise = random.Random(7)
    write(os.path.join(out, "garbage.zip"), bytes(noise.randrange(256) for _ in range(5000)))
    # Noise behind an end record that points at it as a directory of three entries.
    rubbish = bytes(noise.randrange(256) for _ in range(3000))
    write(os.path.join(out, "garbage_directory.zip"),
          rubbish + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 3, 3, len(rubbish), 0, 0))

    for count in (0, 1, 3, 10, 0xFFFF):
        path = os.path.join(out, "count_%d.zip" % count)
        shutil.copy(base, path)
        rewrite(path, set_entry_count(count))
    path = os.path.join(out, "count_disagrees.zip")
    shutil.copy(base, path)
    rewrite(path, lambda blob: struct.pack_into("<H", blob, len(blob) - END_RECORD_SIZE + 8, 2))

    # Lying sizes, the same in both headers so that minizip's comparison of the two still passes;
    # the entries p1 (stored) and p2 (deflated) lie and p3 and p4 tell the truth.
    lies = {
        "longer": ("uncompressed", lambda old: old + 10),
        "shorter": ("uncompressed", lambda old: old - 10),
        "zero": ("uncompressed", lambda old: 0),
        "huge": ("uncompressed", lambda old: 0xFFFFFFF0),
        "compressed_shorter": ("compressed", lambda old: old - 20),
        "compressed_longer": ("compressed", lambda old: old + 20),
    }
    for lie, (field, change) in lies.items():
        path = os.path.join(out, "size_%s.zip" % lie)
        shutil.copy(base, path)
        for index in (0, 1):
            edit_entry(out, os.path.basename(path), index, field, change)

    # The same name twice: the listing keeps the later size and the reader finds the first entry.
    big_red, small_green = png(flat(RED, 64, 32)), png(flat(GREEN))
    write_zip(os.path.join(out, "duplicate_first_longer.zip"),
              [("dup.png", big_red, zipfile.ZIP_STORED), ("dup.png", small_green, zipfile.ZIP_STORED),
               ("q.png", png(flat(BLUE)), zipfile.ZIP_DEFLATED)])
    write_zip(os.path.join(out, "duplicate_first_shorter.zip"),
              [("dup.png", small_green, zipfile.ZIP_STORED), ("dup.png", big_red, zipfile.ZIP_STORED),
               ("q.png", png(flat(BLUE)), zipfile.ZIP_DEFLATED)])

    entries = base_entries()
    entries[1] = (entries[1][0], entries[1][1], zipfile.ZIP_BZIP2)
    write_zip(os.path.join(out, "bzip2_second.zip"), entries)
    write_zip(os.path.join(out, "encrypted_second.zip"), base_entries())
    edit_entry(out, "encrypted_second.zip", 1, "flags", lambda old: old | 1)

    # zip64: local headers with zip64 fields, central headers whose sizes are in zip64 fields,
    # and one size beyond 32 bits.
    with zipfile.ZipFile(os.path.join(out, "zip64_local.zip"), "w") as zf:
        for name, data, method in base_entries():
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 2, 3, 4, 6))
            info.compress_type = method
            with zf.open(info, "w", force_zip64=True) as entry:
                entry.write(data)
    hand_zip(os.path.join(out, "zip64_central.zip"),
             [(name.encode(), png(flat(colour)), None) for name, colour in COLOURS], zip64_central=True)
    hand_zip(os.path.join(out, "zip64_huge.zip"),
             [(b"p1.png", png(flat(RED)), (1 << 32) + 10), (b"p2.png", png(flat(GREEN)), None)], zip64_central=True)

    # 65,535 entries: the count that minizip reads as "unknown"; the two pictures are the last.
    many = [(b"f%05d.txt" % i, b"", None) for i in range(65533)]
    many += [(b"zz1.png", png(flat(RED)), None), (b"zz2.png", png(flat(GREEN)), None)]
    hand_zip(os.path.join(out, "entries_65535.zip"), many)

    # Names of 65,535 bytes: one whose cut name is no picture, one whose cut name is a picture
    # read by its place, and a short one after them.
    hand_zip(os.path.join(out, "names_65535.zip"), [
        (b"n" * 65531 + b".png", png(flat(RED)), None),
        (b"x" * 255 + b".png" + b"y" * (65535 - 259), png(flat(GREEN)), None),
        (b"ok.png", png(flat(BLUE)), None),
    ])


# ---------------------------------------------------------------- text

# Ends the ANSI texts: the only "END" in them, with a zero byte inside.
END = b"\r\nEND\0MARK"


def write_texts(out):
    crlf = b"\r\n"
    write(os.path.join(out, "invalid_utf8.txt"), crlf.join([
        b"overlong \xc0\x80 \xe0\x80\xaf", b"surrogate \xed\xa0\x80\xed\xbf\xbf", b"beyond \xf5\x80\x80\x80 \xf8\x88\x80\x80\x80",
        b"lone \x80\x81\xbf continuation", b"valid \xea\xb0\x80 then cut \xe2\x82"] * 40) + b"\xf0\x9f" + END)
    write(os.path.join(out, "ansi_bytes.txt"), crlf.join(bytes(range(b, b + 16)) for b in range(0x80, 0x100, 16)) * 30 + END)
    write(os.path.join(out, "nul_ansi.txt"), crlf.join([b"abc\0def\0\0ghi", b"\0" * 50, b"x\0y"] * 100) + END)
    units = []
    for i in range(3000):
        units += [0x41 + i % 26, 0, 0xD800, 0x42, 0xDC00, 0] + ([13, 10] if i % 7 == 0 else [])
    units += [0x2603]
    write(os.path.join(out, "nul_utf16.txt"), b"\xff\xfe" + struct.pack("<%dH" % len(units), *units) + b"\x41")
    write(os.path.join(out, "long_line.txt"), b"abcdefghij" * 1_000_000 + b"\xa7")
    # Lone LFs and then lone CRs in a text that holds a CR LF pair: ordinary characters, never a
    # line break. Without the pair each LF ends a source line, 20,000 empty lines, and the CRs stay
    # ordinary.
    write(os.path.join(out, "lone_breaks.txt"), b"\r\n" + b"\n" * 20_000 + b"\r" * 20_000 + b"\xa7")
    write(os.path.join(out, "lf_breaks.txt"), b"\n" * 20_000 + b"\r" * 20_000 + b"\xa7")
    write(os.path.join(out, "tall.txt"), b"abc\r\ndef\r\n\r\nghi\r\n\xa7")
    write(os.path.join(out, "narrow.txt"), b"\xff\xfe" + ("가나다라마바사아자차카타파하" * 3 + "\u2603").encode("utf-16-le"))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sweep_fixtures.py OUTDIR")
    out = sys.argv[1]
    shutil.rmtree(out, ignore_errors=True)  # a file left by an older run would join a folder
    write_pictures(os.path.join(out, "pictures"))
    write_archives(os.path.join(out, "archives"))
    write_texts(os.path.join(out, "text"))


if __name__ == "__main__":
    main()
