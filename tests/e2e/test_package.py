#!/usr/bin/env python3
"""The release zip, unpacked into an empty folder, runs in a fresh Wine prefix and reads a book.

  python3 tests/e2e/test_package.py path/to/quillet.exe [path/to/find_window.exe]

It makes the zip with tools/package for the build folder of the given program, unpacks it into
a new folder, makes a new 32-bit prefix there, starts quillet.exe from the unpacked folder, opens
a book through "Open ..." and closes the program; both programs must import system DLLs only.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

sys.path.insert(0, os.path.join(h.ROOT, "tests"))
import check_imports  # noqa: E402

EXE = None


def make_release():
    """Runs tools/package for this build folder and gives the path of the zip it made."""
    build = h.build_dir()
    with open(os.path.join(h.log_dir(), "package.log"), "wb") as log:
        rc = subprocess.run([os.path.join(h.TOOLS, "package"), build], stdin=subprocess.DEVNULL,
                            stdout=log, stderr=subprocess.STDOUT, timeout=600).returncode
    if rc != 0:
        raise h.HarnessError("tools/package failed, see %s" % log.name)
    with open(os.path.join(build, "version.txt")) as f:
        version = f.read().strip()
    return os.path.join(h.ROOT, "dist", "quillet-%s-win32.zip" % version), version


class PackageTest(unittest.TestCase):
    def test_the_release_runs_from_an_empty_folder_in_a_fresh_prefix(self):
        release, version = make_release()
        with zipfile.ZipFile(release) as z:
            self.assertEqual(sorted(z.namelist()), ["README.txt", "ZidaRevoda.exe", "quillet.exe"])
            readme = z.read("README.txt").decode("utf-8-sig")
        self.assertTrue(readme.startswith("Quillet %s\r\n" % version), readme[:40])
        for topic in ("Open ...", "Alt+Enter", "HKEY_CURRENT_USER\\Software\\Orlen\\Quillery", ".dmp"):
            self.assertIn(topic, readme)

        top = tempfile.mkdtemp(prefix="quillet-release-", dir=h.build_dir())
        try:
            folder = os.path.join(top, "unpacked")
            with zipfile.ZipFile(release) as z:
                z.extractall(folder)
            for program in ("quillet.exe", "ZidaRevoda.exe"):
                names = check_imports.imported_dlls(os.path.join(folder, program))
                self.assertTrue(names, program)
                self.assertEqual([n for n in names if n.lower() not in check_imports.KNOWN_DLLS], [], program)

            prefix = os.path.join(top, "prefix")
            env = {"WINEPREFIX": prefix, "WINEARCH": "win32"}
            rc, _, _ = h.run_wine(["wineboot", "-i"], timeout=300, stem="wineboot-release", env=env)
            self.assertEqual(rc, 0, "a fresh prefix")
            os.makedirs(os.path.join(prefix, "drive_c", "books"), exist_ok=True)
            with open(os.path.join(prefix, "drive_c", "books", "book.txt"), "wb") as f:
                f.write("".join("line %d of a book read from the release\r\n" % i for i in range(300)).encode())
            try:
                with h.start(os.path.join(folder, "quillet.exe"), cwd=folder, env=env) as proc:
                    wid = h.wait_window(pid=proc.pid, proc=proc, timeout=30)
                    h.open_document(proc, wid, "\\books\\book.txt")
                    h.wait_for(lambda: h.window_title(wid).startswith("Quillet - book.txt [1 / "), 10,
                               "the book's first spread", lambda: h.window_title(wid))
                    h.key(wid, "alt+F4")
                    self.assertEqual(proc.wait(timeout=20), 0)
            finally:
                subprocess.run(["wineserver", "-k"], env=dict(os.environ, **env), timeout=60,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(h.run_tests(sys.modules[__name__]))
