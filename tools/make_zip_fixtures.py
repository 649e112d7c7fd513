#!/usr/bin/env python3
"""Writes the zip archives that tests/archive_test.cpp reads.

    tools/make_zip_fixtures.py OUTDIR

Each archive is written by python's zipfile and then, where a test needs a damaged or unusual
entry, edited byte by byte in its headers. The bytes of every entry written through zipfile are
also written as OUTDIR/expected/<archive>/<index>, index counted in directory order, so that the
test compares against the very bytes that went in.
"""
import os
import struct
import sys
import warnings
import zipfile
import zlib

STORED = zipfile.ZIP_STORED
DEFLATED = zipfile.ZIP_DEFLATED
BZIP2 = zipfile.ZIP_BZIP2

# Offsets of the header fields that the edits touch: (in the central header, in the local header).
FIELDS = {
    "signature": (0, 0, "<I"),
    "flags": (8, 6, "<H"),
    "crc": (16, 14, "<I"),
    "compressed": (20, 18, "<I"),
    "uncompressed": (24, 22, "<I"),
}
CENTRAL_HEADER_SIZE = 46
END_RECORD_SIZE = 22


def binary_bytes(count):
    """Every byte value, zero included, in an order that a stored copy must keep."""
    return bytes((i * 7 + i // 256) % 256 for i in range(count))


def text_bytes(lines):
    return b"".join(b"line %05d of a text that deflates well\n" % i for i in range(lines))


def write_archive(outdir, archive, entries):
    """entries: (name, data, method) in directory order; a name ending in / is a folder entry."""
    expected = os.path.join(outdir, "expected", archive)
    os.makedirs(expected, exist_ok=True)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # zipfile warns about a duplicated name, which is wanted
        with zipfile.ZipFile(os.path.join(outdir, archive), "w") as zf:
            for index, (name, data, method) in enumerate(entries):
                info = zipfile.ZipInfo(name, date_time=(2020, 1, 2, 3, 4, 6))
                info.compress_type = method
                zf.writestr(info, data)
                with open(os.path.join(expected, str(index)), "wb") as f:
                    f.write(data)


def central_headers(blob):
    """Offsets of the central headers of an archive without a comment, in directory order."""
    end = len(blob) - END_RECORD_SIZE
    count, _, start = struct.unpack_from("<HII", blob, end + 10)
    offsets = []
    for _ in range(count):
        offsets.append(start)
        name_length, extra_length, comment_length = struct.unpack_from("<HHH", blob, start + 28)
        start += CENTRAL_HEADER_SIZE + name_length + extra_length + comment_length
    return offsets


def edit_entry(outdir, archive, index, field, change, headers=("central", "local")):
    """Replaces one field of entry index by change(old value) in the chosen headers."""
    path = os.path.join(outdir, archive)
    with open(path, "rb") as f:
        blob = bytearray(f.read())
    central = central_headers(blob)[index]
    local = struct.unpack_from("<I", blob, central + 42)[0]
    central_offset, local_offset, layout = FIELDS[field]
    places = {"central": central + central_offset, "local": local + local_offset}
    for header in headers:
        place = places[header]
        struct.pack_into(layout, blob, place, change(struct.unpack_from(layout, blob, place)[0]))
    with open(path, "wb") as f:
        f.write(blob)


def write_zip64_archive(outdir, archive, data, listed_size):
    """One stored entry whose central header gives its uncompressed size in a zip64 extra field."""
    name = b"big.bin"
    crc = zlib.crc32(data)
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, 0, 0, 0x21, crc, len(data), 0xFFFFFFFF,
                        len(name), 0) + name + data
    extra = struct.pack("<HHQ", 1, 8, listed_size)
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0, 0, 0, 0x21, crc, len(data),
                          0xFFFFFFFF, len(name), len(extra), 0, 0, 0, 0, 0) + name + extra
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(local), 0)
    with open(os.path.join(outdir, archive), "wb") as f:
        f.write(local + central + end)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_zip_fixtures.py OUTDIR")
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)

    write_archive(outdir, "basic.zip", [
        ("stored.bin", binary_bytes(10000), STORED),
        ("deflated.txt", text_bytes(1000), DEFLATED),
        ("empty.txt", b"", DEFLATED),
        ("folder/", b"", STORED),
        ("page01.jpg", b"not really a picture", DEFLATED),
    ])
    write_archive(outdir, "empty.zip", [])
    # The same empty archive behind a few leading bytes, as a self-extracting stub would put it.
    with open(os.path.join(outdir, "empty_after_stub.zip"), "wb") as f:
        f.write(b"stub")
    with zipfile.ZipFile(os.path.join(outdir, "empty_after_stub.zip"), "a"):
        pass

    three = [("first.txt", b"first entry", STORED),
             ("second.txt", text_bytes(50), DEFLATED),
             ("third.txt", b"third entry", DEFLATED)]
    # The bzip2 entry is listed as large as its compressed bytes, so that minizip's raw copy of
    # them would pass for the whole entry.
    write_archive(outdir, "bzip2_second.zip", [three[0], (three[1][0], three[1][1], BZIP2), three[2]])
    with zipfile.ZipFile(os.path.join(outdir, "bzip2_second.zip")) as zf:
        bzip2_size = zf.infolist()[1].compress_size
    edit_entry(outdir, "bzip2_second.zip", 1, "uncompressed", lambda old: bzip2_size)
    write_archive(outdir, "bad_local_second.zip", three)
    edit_entry(outdir, "bad_local_second.zip", 1, "signature", lambda old: 0x12345678, ("local",))
    # An entry of no bytes is checked against its CRC-32 as soon as it is closed.
    write_archive(outdir, "bad_crc_empty_second.zip", [three[0], ("second.txt", b"", STORED), three[2]])
    edit_entry(outdir, "bad_crc_empty_second.zip", 1, "crc", lambda old: 0x1234)

    write_archive(outdir, "duplicate.zip", [
        ("dup.txt", b"the first entry of this name, the longer one", DEFLATED),
        ("dup.txt", b"the second", DEFLATED),
    ])

    write_archive(outdir, "bad_crc.zip", [("bad.txt", text_bytes(200), DEFLATED)])
    edit_entry(outdir, "bad_crc.zip", 0, "crc", lambda old: old ^ 0x00010000)

    write_archive(outdir, "long_name.zip", [
        ("before.txt", b"before", STORED),
        ("n" * 300, b"long", STORED),
        ("after.txt", b"after", STORED),
    ])

    # Listed uncompressed sizes that disagree with the data, the same in both headers so that
    # minizip's comparison of the local header with the central one still passes.
    write_archive(outdir, "sizes.zip", [
        ("longer_stored.bin", binary_bytes(3000), STORED),
        ("longer_deflated.txt", text_bytes(300), DEFLATED),
        ("shorter_deflated.txt", text_bytes(300), DEFLATED),
        ("huge.txt", text_bytes(300), DEFLATED),
    ])
    edit_entry(outdir, "sizes.zip", 0, "uncompressed", lambda old: old + 10)
    edit_entry(outdir, "sizes.zip", 1, "uncompressed", lambda old: old + 10)
    edit_entry(outdir, "sizes.zip", 2, "uncompressed", lambda old: old - 10)
    edit_entry(outdir, "sizes.zip", 3, "uncompressed", lambda old: 0xFFFFFFF0)

    write_zip64_archive(outdir, "zip64_size.zip", b"ten bytes!", (1 << 32) + 10)

    # Bit 0 of the flags marks an entry as encrypted; the data stay plain, so only that bit can
    # make a read fail.
    write_archive(outdir, "encrypted.zip", [
        ("plain.txt", b"plain entry", DEFLATED),
        ("locked.txt", b"locked entry", DEFLATED),
    ])
    edit_entry(outdir, "encrypted.zip", 1, "flags", lambda old: old | 1)

    # zipfile writes a name that is not ASCII in UTF-8 with the entry's UTF-8 flag (bit 11), and an
    # ASCII name without it; the flagged name comes twice, the later entry the longer.
    write_archive(outdir, "utf8_names.zip", [
        ("\ud55c\uae00/\uccab\uc9f8.txt", b"first", DEFLATED),
        ("plain.txt", b"plain", STORED),
        ("\ud55c\uae00/\uccab\uc9f8.txt", b"a later entry of the name", STORED),
    ])

    with open(os.path.join(outdir, "basic.zip"), "rb") as f:
        whole = f.read()
    with open(os.path.join(outdir, "truncated.zip"), "wb") as f:
        f.write(whole[: len(whole) // 2])

    with open(os.path.join(outdir, "not_a_zip.zip"), "wb") as f:
        f.write(b"This is a text file with a zip file's name.\r\n" * 20)


if __name__ == "__main__":
    main()
