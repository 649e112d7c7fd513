#!/usr/bin/env python3
"""Writes the pictures, folders and archives that tests/picture_test.cpp and
tests/e2e/test_pictures.py read.

    tools/make_picture_fixtures.py OUTDIR

Every format is written by hand with the standard library only: PNG through zlib, BMP, GIF
(with its own LZW coder), WMF and EMF by struct, and JPEG by a small baseline encoder. Each
picture is a left and a right half of one flat colour, so a test can tell which picture and
which half it sees.
"""
import math
import os
import shutil
import struct
import sys
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_zip_fixtures import edit_entry  # noqa: E402

RED = (220, 30, 30)
GREEN = (30, 200, 60)
BLUE = (30, 60, 220)
YELLOW = (240, 220, 40)
MAGENTA = (200, 40, 200)
CYAN = (40, 200, 210)
GREY = (128, 128, 128)


def halves(width, height, left, right=None):
    """Rows of (r, g, b) pixels: the left width // 2 columns in left, the others in right."""
    right = right or left
    row = [left] * (width // 2) + [right] * (width - width // 2)
    return width, height, [row] * height


# ---------------------------------------------------------------- PNG, BMP, GIF

def png(picture, alpha=None):
    """An 8-bit RGB picture, or RGBA with every pixel of that alpha."""
    width, height, rows = picture
    tail = b"" if alpha is None else bytes([alpha])
    raw = b"".join(b"\0" + b"".join(bytes(pixel) + tail for pixel in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2 if alpha is None else 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp(picture):
    width, height, rows = picture
    stride = (width * 3 + 3) & ~3
    pixels = b"".join(bytes(c for r, g, b in row for c in (b, g, r)).ljust(stride, b"\0") for row in reversed(rows))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)) + header + pixels


def lzw(indices, min_code_size):
    """GIF's variable-width LZW, least significant bit first, restarting when the table is full."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, acc, bits = bytearray(), 0, 0
    width, table, next_code = min_code_size + 1, {}, end + 1

    def emit(code):
        nonlocal acc, bits
        acc |= code << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    emit(clear)
    prefix = None
    for index in indices:
        key = (prefix, index)
        if prefix is None:
            prefix = index
        elif key in table:
            prefix = table[key]
        else:
            emit(prefix)
            if next_code < 4096:
                table[key] = next_code
                next_code += 1
                if next_code > (1 << width) and width < 12:
                    width += 1
            else:
                emit(clear)
                table, next_code, width = {}, end + 1, min_code_size + 1
            prefix = index
    if prefix is not None:
        emit(prefix)
        # The decoder adds a table entry for this last code too, and may widen before the end code.
        if next_code < 4096:
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
    emit(end)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif(picture):
    width, height, rows = picture
    palette = sorted({pixel for row in rows for pixel in row})
    palette += [(0, 0, 0)] * (4 - len(palette))
    index = {pixel: i for i, pixel in enumerate(palette)}
    data = lzw([index[pixel] for row in rows for pixel in row], 2)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0)
            + bytes(c for pixel in palette for c in pixel)
            + b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02" + blocks + b"\0;")


# ---------------------------------------------------------------- JPEG (baseline, 4:4:4)

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27,
          20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58,
          59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63]
LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
          14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113,
          92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHROMA_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99,
            47, 66, 99, 99, 99, 99, 99, 99] + [99] * 32
# The example Huffman tables of the JPEG standard: (code counts by length 1..16, symbols).
DC_LUMA = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHROMA = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUMA = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D], bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728"
    "292a3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a83848586878889"
    "8a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2"
    "e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa"))
AC_CHROMA = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a26"
    "2728292a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a828384858687"
    "88898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9da"
    "e2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa"))
COSINES = [[math.cos((2 * x + 1) * u * math.pi / 16) * (math.sqrt(0.5) if u == 0 else 1.0) / 2 for x in range(8)]
           for u in range(8)]


def huffman_codes(table):
    counts, symbols = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out, self.acc, self.bits = bytearray(), 0, 0

    def write(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.bits += 1
            if self.bits == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)  # byte stuffing
                self.acc, self.bits = 0, 0

    def flush(self):
        if self.bits:
            self.write((1 << (8 - self.bits)) - 1, 8 - self.bits)
        return bytes(self.out)


def magnitude(value):
    """JPEG's (size category, extra bits) of a coefficient."""
    size = abs(value).bit_length()
    return size, value if value >= 0 else value + (1 << size) - 1


def encode_block(writer, block, quant, dc_codes, ac_codes, previous_dc):
    rows = [[sum(COSINES[u][x] * block[y * 8 + x] for x in range(8)) for u in range(8)] for y in range(8)]
    coefficients = [sum(COSINES[v][y] * rows[y][u] for y in range(8)) for v in range(8) for u in range(8)]
    zz = [int(round(coefficients[ZIGZAG[i]] / quant[ZIGZAG[i]])) for i in range(64)]
    size, bits = magnitude(zz[0] - previous_dc)
    writer.write(*dc_codes[size])
    writer.write(bits, size)
    run = 0
    for value in zz[1:]:
        if value == 0:
            run += 1
            continue
        while run > 15:
            writer.write(*ac_codes[0xF0])
            run -= 16
        size, bits = magnitude(value)
        writer.write(*ac_codes[(run << 4) | size])
        writer.write(bits, size)
        run = 0
    if run:
        writer.write(*ac_codes[0x00])
    return zz[0]


def jpeg(picture):
    width, height, rows = picture
    planes = [[], [], []]
    for row in rows:
        for r, g, b in row:
            planes[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
            planes[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
            planes[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)
    tables = [(LUMA_Q, huffman_codes(DC_LUMA), huffman_codes(AC_LUMA))] + \
             [(CHROMA_Q, huffman_codes(DC_CHROMA), huffman_codes(AC_CHROMA))] * 2
    writer, previous = BitWriter(), [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                block = [planes[c][min(by + y, height - 1) * width + min(bx + x, width - 1)]
                         for y in range(8) for x in range(8)]
                quant, dc, ac = tables[c]
                previous[c] = encode_block(writer, block, quant, dc, ac, previous[c])
    scan = writer.flush()

    def segment(marker, data):
        return struct.pack(">BBH", 0xFF, marker, len(data) + 2) + data

    def huffman_segment(table_class, table_id, table):
        counts, symbols = table
        return bytes([(table_class << 4) | table_id] + counts) + bytes(symbols)
    return (b"\xff\xd8"
            + segment(0xE0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0")
            + segment(0xDB, bytes([0] + [LUMA_Q[z] for z in ZIGZAG]) + bytes([1] + [CHROMA_Q[z] for z in ZIGZAG]))
            + segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
            + segment(0xC4, huffman_segment(0, 0, DC_LUMA) + huffman_segment(1, 0, AC_LUMA)
                      + huffman_segment(0, 1, DC_CHROMA) + huffman_segment(1, 1, AC_CHROMA))
            + segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
            + scan + b"\xff\xd9")


# ---------------------------------------------------------------- metafiles

def colour_ref(colour):
    r, g, b = colour
    return r | (g << 8) | (b << 16)


def wmf(width_inch_1440, height_inch_1440, colour):
    """A placeable metafile, 1440 units to the inch, filled with one colour."""
    w, h = width_inch_1440, height_inch_1440
    records = [
        struct.pack("<IHhh", 5, 0x020B, 0, 0),                                   # SetWindowOrg
        struct.pack("<IHhh", 5, 0x020C, h, w),                                   # SetWindowExt
        struct.pack("<IHHIH", 7, 0x02FC, 0, colour_ref(colour), 0),              # CreateBrushIndirect
        struct.pack("<IHH", 4, 0x012D, 0),                                       # SelectObject
        struct.pack("<IHhhhh", 7, 0x041B, h + 10, w + 10, -10, -10),             # Rectangle
        struct.pack("<IH", 3, 0),                                                # EOF
    ]
    body = b"".join(records)
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 1, 7, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, w, h, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    return placeable + struct.pack("<H", checksum) + header + body


def emf(frame_width, frame_height, colour):
    """An enhanced metafile whose frame is frame_width x frame_height in 0.01 mm, filled with one
    colour; the reference device has 4 pixels to the millimetre."""
    device = (frame_width // 25, frame_height // 25)
    records = [
        struct.pack("<IIIIII", 39, 24, 1, 0, colour_ref(colour), 0),             # CreateBrushIndirect
        struct.pack("<III", 37, 12, 1),                                          # SelectObject
        struct.pack("<IIiiii", 43, 24, -10, -10, device[0] + 10, device[1] + 10),  # Rectangle
        struct.pack("<IIIII", 14, 20, 0, 16, 20),                                # EOF
    ]
    body = b"".join(records)
    total = 88 + len(body)
    header = struct.pack("<II4i4iIIIIHHIIIiiii", 1, 88, 0, 0, device[0], device[1], 0, 0, frame_width, frame_height,
                         0x464D4520, 0x10000, total, len(records) + 1, 2, 0, 0, 0, 0, 1000, 1000, 250, 250)
    return header + body


# ---------------------------------------------------------------- files and archives

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_zip(path, entries):
    """entries: (name, bytes); a name ending in / is a folder entry."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as zf:
        for name, data in entries:
            zf.writestr(zipfile.ZipInfo(name, date_time=(2020, 1, 2, 3, 4, 6)), data, zipfile.ZIP_DEFLATED)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_picture_fixtures.py OUTDIR")
    out = sys.argv[1]
    shutil.rmtree(out, ignore_errors=True)  # a file left by an older run would join a listing
    small = lambda left, right=None: halves(32, 16, left, right)  # noqa: E731

    # A folder of pictures in mixed case with a text file and a subfolder of a picture's name.
    write(os.path.join(out, "folder", "b.png"), png(small(RED)))
    write(os.path.join(out, "folder", "A.jpg"), jpeg(small(GREEN)))
    write(os.path.join(out, "folder", "a.JPG"), jpeg(small(BLUE)))
    write(os.path.join(out, "folder", "notes.txt"), b"not a picture\r\n")
    os.makedirs(os.path.join(out, "folder", "c.jpg"), exist_ok=True)

    # Every format, and names that disagree with the content; the metafiles are one inch by half
    # an inch.
    formats = os.path.join(out, "formats")
    write(os.path.join(formats, "1.png"), png(small(RED, BLUE)))
    write(os.path.join(formats, "2.jpg"), jpeg(small(GREEN, MAGENTA)))
    write(os.path.join(formats, "3.gif"), gif(small(BLUE, YELLOW)))
    write(os.path.join(formats, "4.bmp"), bmp(small(YELLOW, CYAN)))
    write(os.path.join(formats, "5.wmf"), wmf(1440, 720, MAGENTA))
    write(os.path.join(formats, "6.emf"), emf(2540, 1270, CYAN))
    # Half-transparent red: GDI+ blends it over the black surface, which tells its work from the
    # OLE loader's.
    write(os.path.join(formats, "7-alpha-png-named.jpg"), png(small(RED), alpha=128))
    write(os.path.join(formats, "7-alpha.png"), png(small(RED), alpha=128))
    write(os.path.join(formats, "8-jpeg-named.png"), jpeg(small(GREEN)))
    write(os.path.join(formats, "9-empty.png"), b"")
    write(os.path.join(formats, "9-garbage.jpg"), b"\xff\xd8 this is not a picture" * 10)
    # A metafile of a hundred metres square: far more pixels than a 32-bit process can hold.
    write(os.path.join(formats, "9-huge.emf"), emf(10_000_000, 10_000_000, GREY))

    # The fit cases: a wide picture for single-page mode and a tall one for two-page mode.
    write(os.path.join(out, "fit", "wide.png"), png(halves(1000, 500, RED, BLUE)))
    write(os.path.join(out, "tall", "tall.png"), png(halves(500, 1000, GREEN, YELLOW)))

    write_zip(os.path.join(out, "names.zip"), [
        ("10.jpg", jpeg(small(RED))), ("2.jpg", jpeg(small(GREEN)) * 2), ("x/", b""),
        ("x/1.gif", gif(small(BLUE))), ("readme.txt", b"read me"), ("inner.zip", b"PK\5\6" + b"\0" * 18),
        ("jpg", jpeg(small(YELLOW))), ("a.jp", b"not a picture"),
    ])

    # Five pictures for paging, one colour each.
    colours = [RED, GREEN, BLUE, YELLOW, MAGENTA]
    write_zip(os.path.join(out, "five.zip"), [("p%d.png" % (i + 1), png(small(c))) for i, c in enumerate(colours)])

    # A damaged entry between two good ones, and one whose listed size is three gigabytes.
    write_zip(os.path.join(out, "damaged.zip"), [
        ("1.png", png(small(RED))), ("2.png", png(small(GREEN))), ("3.png", png(small(BLUE))),
        ("4.png", png(small(YELLOW))), ("5.png", png(small(MAGENTA))),
    ])
    edit_entry(out, "damaged.zip", 1, "crc", lambda old: old ^ 0x00010000)
    edit_entry(out, "damaged.zip", 3, "uncompressed", lambda old: 0xC0000000)

    # Six pictures of one size whose fourth cannot be decoded: its half shows black, and every
    # page surface and snapshot keeps the one size from spread to spread.
    write_zip(os.path.join(out, "undecodable.zip"), [
        ("1.png", png(small(RED))), ("2.png", png(small(GREEN))), ("3.png", png(small(BLUE))),
        ("4.png", b"\x89PNG\r\n\x1a\n but no picture follows"), ("5.png", png(small(YELLOW))),
        ("6.png", png(small(MAGENTA))),
    ])

    # Names as zip tools write them: Hangul in UTF-8 with the entry's UTF-8 flag (zipfile sets it for
    # every name that is not ASCII), and one in code page 949 without the flag. zipfile writes only
    # ASCII or flagged UTF-8, so that name is written as ASCII of its length and replaced after.
    hangul = os.path.join(out, "hangul.zip")
    placeholder, ansi_name = b"XXXX.png", "\uac00\ub098.png".encode("cp949")
    assert len(placeholder) == len(ansi_name)
    write_zip(hangul, [
        ("\ud558\ub298/\ub2e4.png", png(small(BLUE))), ("\ud558\ub298/\uac00.png", png(small(RED))),
        (placeholder.decode("ascii"), png(small(GREEN))), ("z.png", png(small(YELLOW))),
    ])
    with open(hangul, "rb") as f:
        blob = f.read()
    assert blob.count(placeholder) == 2  # the local and the central header
    with open(hangul, "wb") as f:
        f.write(blob.replace(placeholder, ansi_name))

    with open(os.path.join(out, "not_a_zip.zip"), "wb") as f:
        f.write(b"This is a text file with a zip file's name.\r\n")


if __name__ == "__main__":
    main()
