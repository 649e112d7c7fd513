#!/usr/bin/env python3
"""Checks the application manifest embedded in a program: one RT_MANIFEST resource, number 1,
whose XML holds exactly the settings the program is built with, and nothing else.

  python3 tests/check_manifest.py PROGRAM.exe VERSION

Reads the PE resource directory itself; exits 1 naming every difference.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

from check_imports import Image

RESOURCE_DIRECTORY, RT_MANIFEST = 2, 24
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

WINDOWS_7 = "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"
WINDOWS_8 = "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"
WINDOWS_8_1 = "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"
WINDOWS_10_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def expected_elements(version):
    """Every element of the manifest as (path, attributes, text), in document order."""
    identity = {"type": "win32", "name": "Orlen.Quillet", "version": version + ".0",
                "processorArchitecture": "x86"}
    controls = {"type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
                "processorArchitecture": "*", "publicKeyToken": "6595b64144ccf1df", "language": "*"}
    application = ASM_V1 + "assembly/" + COMPATIBILITY + "compatibility/" + COMPATIBILITY + "application/"
    settings = ASM_V1 + "assembly/" + ASM_V3 + "application/" + ASM_V3 + "windowsSettings/"
    return [
        (ASM_V1 + "assembly", {"manifestVersion": "1.0"}, ""),
        (ASM_V1 + "assembly/" + ASM_V1 + "assemblyIdentity", identity, ""),
        (ASM_V1 + "assembly/" + ASM_V1 + "description", {}, "Quillet, a reader of books and comics"),
        (ASM_V1 + "assembly/" + ASM_V1 + "dependency", {}, ""),
        (ASM_V1 + "assembly/" + ASM_V1 + "dependency/" + ASM_V1 + "dependentAssembly", {}, ""),
        (ASM_V1 + "assembly/" + ASM_V1 + "dependency/" + ASM_V1 + "dependentAssembly/" + ASM_V1 +
         "assemblyIdentity", controls, ""),
        (ASM_V1 + "assembly/" + ASM_V3 + "trustInfo", {}, ""),
        (ASM_V1 + "assembly/" + ASM_V3 + "trustInfo/" + ASM_V3 + "security", {}, ""),
        (ASM_V1 + "assembly/" + ASM_V3 + "trustInfo/" + ASM_V3 + "security/" + ASM_V3 + "requestedPrivileges",
         {}, ""),
        (ASM_V1 + "assembly/" + ASM_V3 + "trustInfo/" + ASM_V3 + "security/" + ASM_V3 + "requestedPrivileges/" +
         ASM_V3 + "requestedExecutionLevel", {"level": "asInvoker", "uiAccess": "false"}, ""),
        (ASM_V1 + "assembly/" + COMPATIBILITY + "compatibility", {}, ""),
        (application[:-1], {}, ""),
        (application + COMPATIBILITY + "supportedOS", {"Id": WINDOWS_7}, ""),
        (application + COMPATIBILITY + "supportedOS", {"Id": WINDOWS_8}, ""),
        (application + COMPATIBILITY + "supportedOS", {"Id": WINDOWS_8_1}, ""),
        (application + COMPATIBILITY + "supportedOS", {"Id": WINDOWS_10_11}, ""),
        (ASM_V1 + "assembly/" + ASM_V3 + "application", {}, ""),
        (settings[:-1], {}, ""),
        (settings + SETTINGS_2005 + "dpiAware", {}, "true/pm"),
        (settings + SETTINGS_2016 + "dpiAwareness", {}, "PerMonitorV2, PerMonitor"),
    ]


def elements(node, parent=""):
    path = parent + node.tag
    yield path, dict(node.attrib), (node.text or "").strip()
    for child in node:
        yield from elements(child, path + "/")


class Resources:
    """The resource tree of a PE image: type, then name, then language, then the data."""

    def __init__(self, image):
        self.image = image
        rva, size = image.directories[RESOURCE_DIRECTORY] if RESOURCE_DIRECTORY < len(image.directories) else (0, 0)
        if rva == 0 or size == 0:
            raise ValueError("the program has no resources")
        self.base = image.offset(rva)

    def entries(self, directory_offset):
        """(integer id or name string, offset of a subdirectory or None, offset of a data entry or None)."""
        named, numbered = struct.unpack_from("<12xHH", self.image.data, self.base + directory_offset)
        at = self.base + directory_offset + 16
        for _ in range(named + numbered):
            name, target = struct.unpack_from("<II", self.image.data, at)
            at += 8
            if name & 0x80000000:
                start = self.base + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", self.image.data, start)[0]
                name = self.image.data[start + 2:start + 2 + 2 * length].decode("utf-16-le")
            if target & 0x80000000:
                yield name, target & 0x7FFFFFFF, None
            else:
                yield name, None, target

    def data(self, entry_offset):
        rva, size = struct.unpack_from("<II", self.image.data, self.base + entry_offset)
        start = self.image.offset(rva)
        return self.image.data[start:start + size]

    def of_type(self, resource_type):
        """Every resource of resource_type as (name, language, bytes)."""
        found = []
        for type_name, names, _ in self.entries(0):
            if type_name != resource_type or names is None:
                continue
            for name, languages, _ in self.entries(names):
                for language, _, data in self.entries(languages):
                    found.append((name, language, self.data(data)))
        return found


def main(arguments):
    if len(arguments) != 2:
        sys.stderr.write(__doc__)
        return 2
    path, version = arguments
    manifests = Resources(Image(path)).of_type(RT_MANIFEST)
    print("%s holds RT_MANIFEST %s" % (path, ", ".join("%s (language %s, %d bytes)" % (n, l, len(d))
                                                        for n, l, d in manifests)))
    if [name for name, _, _ in manifests] != [1]:
        print("  expected exactly one RT_MANIFEST resource, number 1")
        return 1
    found = list(elements(ElementTree.fromstring(manifests[0][2])))
    expected = expected_elements(version)
    missing = [e for e in expected if e not in found]
    extra = [e for e in found if e not in expected]
    for element in missing:
        print("  missing: %s %s %r" % element)
    for element in extra:
        print("  not expected: %s %s %r" % element)
    if not missing and not extra and found != expected:
        print("  the elements are in another order")
    return 0 if found == expected else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
