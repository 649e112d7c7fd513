#!/usr/bin/env python3
"""Checks that each program imports, statically and by delay, only DLLs that Windows maps as known
DLLs, so that none can be taken from a look-alike in the program's folder.

  python3 tests/check_imports.py PROGRAM.exe [PROGRAM.exe ...]

Reads the PE import and delay-import directories itself; exits 1 naming every other DLL.
"""
import struct
import sys

KNOWN_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll",
              "ole32.dll", "oleaut32.dll", "comdlg32.dll", "msvcrt.dll"}

IMPORT_DIRECTORY, DELAY_IMPORT_DIRECTORY = 1, 13


class Image:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("%s is not a PE file" % path)
        sections, optional_size = struct.unpack_from("<2xH12xH", self.data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.directories = [struct.unpack_from("<II", self.data, directories + 8 * i)
                            for i in range(struct.unpack_from("<I", self.data, directories - 4)[0])]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<8xIIII", self.data, table + 40 * i) for i in range(sections)]

    def offset(self, rva):
        for virtual_size, virtual_address, raw_size, raw_pointer in self.sections:
            if virtual_address <= rva < virtual_address + max(virtual_size, raw_size):
                return raw_pointer + rva - virtual_address
        raise ValueError("address 0x%x lies in no section" % rva)

    def string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def dll_names(self, directory, record_size, name_field):
        if directory >= len(self.directories) or self.directories[directory][0] == 0:
            return []
        names, at = [], self.offset(self.directories[directory][0])
        while True:
            record = self.data[at:at + record_size]
            if record == b"\0" * record_size:
                return names
            names.append(self.string(struct.unpack_from("<I", record, name_field)[0]))
            at += record_size


def imported_dlls(path):
    image = Image(path)
    return image.dll_names(IMPORT_DIRECTORY, 20, 12) + image.dll_names(DELAY_IMPORT_DIRECTORY, 32, 4)


def main(paths):
    if not paths:
        sys.stderr.write(__doc__)
        return 2
    failed = False
    for path in paths:
        names = imported_dlls(path)
        others = sorted(n for n in names if n.lower() not in KNOWN_DLLS)
        print("%s imports %s" % (path, ", ".join(names)))
        if not names:
            print("  no imports found: the table was not read")
            failed = True
        if others:
            print("  not known DLLs: %s" % ", ".join(others))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
