#!/usr/bin/env python3
"""What `cmake --install` and the Debian package put on a system: the
distribution tree under share/velmor byte for byte with its modes, the
launcher and the installer in bin, manual pages and a desktop entry."""
import argparse
import filecmp
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

BUILD = None


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw)


class InstallTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="velmor-prefix-")
        cls.prefix = os.path.join(cls.tmp.name, "usr")
        # Even --strip must leave the programs alone: the trainer checks its
        # own file.
        run("cmake", "--install", BUILD, "--prefix", cls.prefix, "--strip")
        cls.share = os.path.join(cls.prefix, "share", "velmor")

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_tree_arrives_byte_for_byte_with_modes(self):
        dist = os.path.join(BUILD, "dist")
        seen = 0
        for root, _, files in os.walk(dist):
            for name in files:
                src = os.path.join(root, name)
                rel = os.path.relpath(src, dist)
                if rel == "install":
                    continue
                dst = os.path.join(self.share, rel)
                with self.subTest(rel=rel):
                    self.assertTrue(filecmp.cmp(src, dst, shallow=False))
                    self.assertEqual(mode(dst), mode(src))
                seen += 1
        for rel in ("velmor.sh", "vmconfig.sh", "VM/velmor"):
            self.assertTrue(os.access(os.path.join(self.share, rel), os.X_OK), rel)
        self.assertGreaterEqual(seen, 3)
        self.assertFalse(os.path.exists(os.path.join(self.share, "install")))

    def test_programs_are_not_stripped(self):
        self.assertTrue(filecmp.cmp(os.path.join(BUILD, "daten", "velmor"),
                                    os.path.join(self.share, "VM", "velmor"), shallow=False))
        self.assertTrue(filecmp.cmp(os.path.join(BUILD, "install", "velmor-install"),
                                    os.path.join(self.prefix, "bin", "velmor-install"), shallow=False))

    def test_class_report_beside_the_trainer(self):
        for path in (os.path.join(self.prefix, "bin", "velmor-bericht"),
                     os.path.join(self.share, "LEHRER", "velmor-bericht")):
            r = subprocess.run([path, "--help"], capture_output=True, text=True)
            self.assertEqual(r.returncode, 0, path)
            self.assertIn("Aufruf: velmor-bericht", r.stdout)

    def test_launcher_and_start_scripts_start_the_trainer_where_it_belongs(self):
        # A stand-in for the trainer that tells how it was started.
        with tempfile.TemporaryDirectory() as scratch:
            prefix = os.path.join(scratch, "p r'e;fix")
            shutil.copytree(self.prefix, prefix, symlinks=True)
            vm = os.path.join(prefix, "share", "velmor", "VM")
            fake = os.path.join(vm, "velmor")
            with open(fake, "w") as f:
                f.write('#!/bin/sh\nprintf "%s\\n" "$PWD" "$PATH" "$@"\n')
            os.chmod(fake, 0o755)
            work = os.path.join(scratch, "klasse")
            os.mkdir(work)
            real_vm = os.path.realpath(vm)
            # Links as a teacher puts them on the desktop or in ~/bin.
            links = os.path.join(scratch, "Schreibtisch")
            os.mkdir(links)
            for name, target in (("velmor", "bin/velmor"), ("Velmor starten", "share/velmor/velmor.sh"),
                                 ("Velmor einstellen", "share/velmor/vmconfig.sh")):
                os.symlink(os.path.join(prefix, target), os.path.join(links, name))
            # the command, the directory the trainer runs in, its arguments
            cases = [
                (os.path.join(prefix, "bin", "velmor"), os.path.realpath(work), ["-s" + real_vm + "/"]),
                (os.path.join(prefix, "share", "velmor", "velmor.sh"), real_vm, []),
                (os.path.join(prefix, "share", "velmor", "vmconfig.sh"), real_vm, ["-c"]),
                (os.path.join(links, "velmor"), os.path.realpath(work), ["-s" + real_vm + "/"]),
                (os.path.join(links, "Velmor starten"), real_vm, []),
                (os.path.join(links, "Velmor einstellen"), real_vm, ["-c"]),
            ]
            for command, where, args in cases:
                with self.subTest(command=os.path.relpath(command, scratch)):
                    out = run(command, "-v", "a b", cwd=work,
                              env={"PATH": "/usr/bin:/bin"}).stdout.split("\n")
                    self.assertEqual(out[0], where)
                    self.assertEqual(out[1].split(":")[0], real_vm)
                    self.assertEqual(out[2:-1], args + ["-v", "a b"])

    def test_manual_pages_and_desktop_entry(self):
        man1 = os.path.join(self.prefix, "share", "man", "man1")
        for page in ("velmor.1", "velmor-install.1", "velmor-bericht.1"):
            path = os.path.join(man1, page)
            self.assertTrue(os.path.isfile(path), page)
            if shutil.which("groff"):
                r = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", path],
                                   capture_output=True, text=True)
                self.assertEqual((r.returncode, r.stderr), (0, ""), page)
        desktop = os.path.join(self.prefix, "share", "applications", "velmor.desktop")
        if shutil.which("desktop-file-validate"):
            r = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
            self.assertEqual((r.returncode, r.stdout + r.stderr), (0, ""))
        with open(desktop) as f:
            entry = dict(line.strip().split("=", 1) for line in f if "=" in line)
        self.assertEqual(entry["Exec"], "velmor")
        self.assertEqual(entry["Terminal"], "true")
        self.assertEqual(entry["Type"], "Application")

    @unittest.skipUnless(shutil.which("dpkg-deb"), "no dpkg-deb")
    def test_debian_package(self):
        with tempfile.TemporaryDirectory() as out:
            run("cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", out)
            deb = [f for f in os.listdir(out) if f.endswith(".deb")]
            self.assertEqual(len(deb), 1)
            deb = os.path.join(out, deb[0])
            field = lambda name: run("dpkg-deb", "-f", deb, name).stdout.strip()
            self.assertIn("libncursesw6", field("Depends"))
            self.assertNotIn("cups", field("Depends"))
            self.assertIn("cups-client", field("Recommends") + field("Suggests"))
            self.assertTrue(field("Maintainer"))
            self.assertIn("für", field("Description"))
            files = run("dpkg-deb", "-c", deb).stdout
            for path in ("./usr/bin/velmor", "./usr/bin/velmor-install", "./usr/bin/velmor-bericht",
                         "./usr/share/man/man1/velmor-bericht.1", "./usr/share/velmor/VM/velmor",
                         "./usr/share/velmor/velmor.sh", "./usr/share/man/man1/velmor.1",
                         "./usr/share/applications/velmor.desktop"):
                self.assertIn(path + "\n", files)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    args, rest = parser.parse_known_args()
    BUILD = os.path.abspath(args.build)
    unittest.main(argv=[sys.argv[0]] + rest)
