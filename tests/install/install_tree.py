#!/usr/bin/env python3
"""What `cmake --install` and the Debian package put on a system: the
shipped distribution tree under share/velmor byte for byte, executable
where the source is, the trainer in libexec/velmor, the launcher and the
installer in bin, the global configuration in etc/velmor, manual pages
naming these paths, a desktop entry with its icon; never a file a learner
left in the build's own tree. And the programs built with the
distribution's hardening (ProgramHardening, a test of its own)."""
import argparse
import filecmp
import gzip
import os
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request
import xml.etree.ElementTree as ET

BUILD = None

# What a learner leaves in the build's tree, where ./build-and-run.sh runs
# the trainer: a result file, and the global settings saved over the
# shipped ones.
STRAY = {"VM/save_vmt.txt": b"Name: Eva Muster\r\n", "VM/velmor.cfg": b"vmtverzeichnis /\r\n"}


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw)


def manifest():
    """The shipped files as the build lists them: relative path, source."""
    with open(os.path.join(BUILD, "dist-manifest.txt"), encoding="utf-8") as f:
        return [line.split("\t") for line in f.read().splitlines()]


def shipped(rel):
    return dict(manifest())[rel]


def sanitized():
    """True for a build with the sanitizers, which has checks of its own
    instead of the distribution's hardening."""
    with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
        return "VELMOR_SANITIZE:BOOL=ON" in f.read()


class InstallTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stray = []
        try:
            for rel, data in STRAY.items():
                path = os.path.join(BUILD, "dist", rel)
                kept = None
                if os.path.exists(path):
                    with open(path, "rb") as f:
                        kept = f.read()
                cls.stray.append((path, kept))
                with open(path, "wb") as f:
                    f.write(data)
            cls.tmp = tempfile.TemporaryDirectory(prefix="velmor-prefix-")
            cls.prefix = os.path.join(cls.tmp.name, "usr")
            # Even --strip must leave the programs alone: the trainer checks
            # its own file.
            run("cmake", "--install", BUILD, "--prefix", cls.prefix, "--strip")
            cls.share = os.path.join(cls.prefix, "share", "velmor")
            cls.deb = None
            if shutil.which("dpkg-deb"):
                run("cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                    "-B", cls.tmp.name)
                cls.deb = [os.path.join(cls.tmp.name, f) for f in os.listdir(cls.tmp.name)
                           if f.endswith(".deb")]
        finally:
            cls.restore()

    @classmethod
    def restore(cls):
        for path, data in cls.stray:
            if data is None:
                os.remove(path)
            else:
                with open(path, "wb") as f:
                    f.write(data)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_tree_arrives_byte_for_byte_with_modes(self):
        seen = 0
        for rel, src in manifest():
            # The installer and the class report go to bin.
            if rel in ("install", "LEHRER/velmor-bericht"):
                continue
            dst = os.path.join(self.share, rel)
            with self.subTest(rel=rel):
                self.assertTrue(filecmp.cmp(src, dst, shallow=False))
                # Whatever the umask of the checkout was.
                self.assertEqual(mode(dst), 0o755 if mode(src) & 0o100 else 0o644)
            seen += 1
        for rel in ("velmor.sh", "vmconfig.sh", "VM/velmor"):
            self.assertTrue(os.access(os.path.join(self.share, rel), os.X_OK), rel)
        self.assertGreaterEqual(seen, 3)
        self.assertFalse(os.path.exists(os.path.join(self.share, "install")))

    def test_class_report_beside_the_trainer(self):
        for path in (os.path.join(self.prefix, "bin", "velmor-bericht"),
                     os.path.join(BUILD, "dist", "LEHRER", "velmor-bericht")):
            r = subprocess.run([path, "--help"], capture_output=True, text=True)
            self.assertEqual(r.returncode, 0, path)
            self.assertIn("Aufruf: velmor-bericht", r.stdout)

    def test_a_file_left_in_the_build_tree_is_not_installed(self):
        self.assertFalse(os.path.lexists(os.path.join(self.share, "VM", "save_vmt.txt")))
        config = os.path.join(self.prefix, "etc", "velmor", "velmor.cfg")
        self.assertTrue(filecmp.cmp(config, shipped("VM/velmor.cfg"), shallow=False))

    def test_program_and_configuration_live_apart_from_the_shared_tree(self):
        vm = os.path.join(self.share, "VM")
        self.assertEqual(os.readlink(os.path.join(vm, "velmor")), "../../../libexec/velmor/velmor")
        self.assertEqual(os.readlink(os.path.join(vm, "velmor.cfg")), "../../../etc/velmor/velmor.cfg")
        for root, _, files in os.walk(os.path.join(self.prefix, "share")):
            for name in files:
                path = os.path.join(root, name)
                if not os.path.islink(path):
                    with open(path, "rb") as f:
                        self.assertNotEqual(f.read(4), b"\x7fELF", path)

    def test_programs_are_not_stripped(self):
        self.assertTrue(filecmp.cmp(os.path.join(BUILD, "daten", "velmor"),
                                    os.path.join(self.prefix, "libexec", "velmor", "velmor"), shallow=False))
        self.assertTrue(filecmp.cmp(os.path.join(BUILD, "install", "velmor-install"),
                                    os.path.join(self.prefix, "bin", "velmor-install"), shallow=False))

    def test_launcher_and_start_scripts_start_the_trainer_where_it_belongs(self):
        # A stand-in for the trainer that tells how it was started.
        with tempfile.TemporaryDirectory() as scratch:
            prefix = os.path.join(scratch, "p r'e;fix")
            shutil.copytree(self.prefix, prefix, symlinks=True)
            vm = os.path.join(prefix, "share", "velmor", "VM")
            fake = os.path.join(prefix, "libexec", "velmor", "velmor")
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
        man = os.path.join(self.prefix, "share", "man")
        doc = os.path.join(self.prefix, "share", "doc", "velmor")
        pages = {}
        # English pages in man1, readable in any locale; German ones in de/man1.
        for language, device in (("", "ascii"), ("de/", "utf8")):
            for page in ("velmor.1", "velmor-install.1", "velmor-bericht.1", "velmor-klasse.1", "velmor-web.1"):
                with gzip.open(os.path.join(man, language + "man1", page + ".gz"), "rt", encoding="utf-8") as f:
                    pages[language + page] = text = f.read()
                r = subprocess.run(["groff", "-man", "-T" + device, "-ww"], input=text,
                                   capture_output=True, text=True, env={**os.environ, "LANG": "C"})
                self.assertEqual((r.returncode, r.stderr), (0, ""), language + page)
                if not language:
                    self.assertTrue(r.stdout.isascii(), page)
        self.assertIn("für", subprocess.run(["groff", "-man", "-Tutf8"], input=pages["de/velmor.1"],
                                             capture_output=True, text=True).stdout)
        # The trainer's pages name the class report, the history, restricted
        # mode and the teacher's guide where the package puts it.
        for language, restricted in (("", "RESTRICTED MODE"), ("de/", "EINGESCHR\\(:ANKTER MODUS")):
            trainer = pages[language + "velmor.1"]
            for words in ("velmor\\-bericht (1)", "velmor\\-verlauf.tsv", restricted,
                          os.path.join(doc, "ANLEITUNG.TXT")):
                self.assertIn(words, trainer, language)
        self.assertTrue(filecmp.cmp(os.path.join(doc, "ANLEITUNG.TXT"), shipped("LEHRER/ANLEITUNG.TXT"),
                                    shallow=False))
        # The pages name the paths of this installation's prefix.
        for language in ("", "de/"):
            for path in (self.share + "/VM/", os.path.join(self.prefix, "libexec", "velmor") + "/",
                         os.path.join(self.prefix, "etc", "velmor", "velmor.cfg")):
                self.assertIn(path, pages[language + "velmor.1"])
            self.assertIn(self.share + "/", pages[language + "velmor-install.1"])
        self.assertNotIn("/usr/", "".join(pages.values()).replace(self.prefix, ""))
        desktop = os.path.join(self.prefix, "share", "applications", "velmor.desktop")
        if shutil.which("desktop-file-validate"):
            r = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
            self.assertEqual((r.returncode, r.stdout + r.stderr), (0, ""))
        with open(desktop) as f:
            entry = dict(line.strip().split("=", 1) for line in f if "=" in line)
        self.assertEqual(entry["Exec"], "velmor")
        icon = os.path.join(self.prefix, "share", "icons", "hicolor", "scalable", "apps",
                            entry["Icon"] + ".svg")
        self.assertEqual(ET.parse(icon).getroot().tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual(entry["Terminal"], "true")
        self.assertEqual(entry["Type"], "Application")

    def test_web_server_finds_what_is_installed(self):
        # As the package lays it out: the page's files, the font through its
        # link, the trainer and the report, found from the program's place.
        as_server = []
        klasse = tempfile.mkdtemp(dir=self.tmp.name)
        if os.geteuid() == 0:
            as_server = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
            os.chmod(self.tmp.name, 0o755)
            os.chown(klasse, 65534, 65534)
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        server = subprocess.Popen(as_server + [os.path.join(self.prefix, "bin", "velmor-web"), "--klasse", klasse,
                                               "--listen", f"127.0.0.1:{port}"], stderr=subprocess.PIPE)
        try:
            font = os.path.join(self.share, "web", "mono.ttf")
            with open(font, "rb") as f:
                expected = {"/static/mono.ttf": f.read()}
            with open(os.path.join(self.share, "web", "xterm.js"), "rb") as f:
                expected["/static/xterm.js"] = f.read()
            deadline = time.monotonic() + 10
            for path, body in expected.items():
                while True:
                    try:
                        with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", timeout=5) as r:
                            self.assertEqual(r.read(), body, path)
                        break
                    except urllib.error.URLError:
                        self.assertIsNone(server.poll(), server.stderr.read() if server.poll() is not None else "")
                        self.assertLess(time.monotonic(), deadline)
                        time.sleep(0.05)
        finally:
            server.terminate()
            server.wait(timeout=10)

    @unittest.skipUnless(shutil.which("dpkg-deb"), "no dpkg-deb")
    def test_debian_package(self):
        self.assertEqual(len(self.deb), 1)
        deb = self.deb[0]
        field = lambda name: run("dpkg-deb", "-f", deb, name).stdout.strip()
        depends = [d.split()[0] for d in field("Depends").split(", ")]
        self.assertIn("libncursesw6", depends)
        self.assertEqual(len(depends), len(set(depends)), depends)
        self.assertNotIn("cups", field("Depends"))
        self.assertIn("cups-client", field("Recommends") + field("Suggests"))
        self.assertTrue(field("Maintainer"))
        self.assertIn("für", field("Description"))
        self.assertEqual(run("dpkg-deb", "-I", deb, "conffiles").stdout, "/etc/velmor/velmor.cfg\n")
        files = run("dpkg-deb", "-c", deb).stdout
        for path in ("./usr/bin/velmor", "./usr/bin/velmor-install", "./usr/bin/velmor-bericht",
                     "./usr/share/man/man1/velmor-bericht.1.gz", "./usr/libexec/velmor/velmor",
                     "./usr/share/velmor/velmor.sh", "./usr/share/man/man1/velmor.1.gz",
                     "./usr/share/man/de/man1/velmor.1.gz", "./usr/share/doc/velmor/ANLEITUNG.TXT",
                     "./usr/share/applications/velmor.desktop", "./etc/velmor/velmor.cfg",
                     "./usr/share/doc/velmor/copyright", "./usr/share/doc/velmor/changelog.gz",
                     "./usr/share/velmor/VM/velmor -> ../../../libexec/velmor/velmor",
                     "./usr/share/velmor/VM/velmor.cfg -> /etc/velmor/velmor.cfg",
                     "./usr/bin/velmor-web", "./usr/share/man/man1/velmor-web.1.gz",
                     "./usr/lib/systemd/system/velmor-web.service", "./usr/share/velmor/web/xterm.js",
                     "./usr/share/velmor/web/velmor.js",
                     "./usr/share/velmor/web/mono.ttf -> ../../fonts/truetype/dejavu/DejaVuSansMono.ttf"):
            self.assertIn(" " + path + "\n", files)
        self.assertIn("fonts-dejavu-core", field("Depends"))
        self.assertNotIn("save_vmt.txt", files)
        # Every place of the package that the teacher's guide names is the
        # package's, the class report's command among them.
        with open(shipped("LEHRER/ANLEITUNG.TXT"), encoding="utf-8") as f:
            named = {p.rstrip(".") for p in re.findall(r"/(?:usr|etc)/[\w./-]+", f.read())}
        self.assertIn("/usr/bin/velmor-bericht", named)
        for path in named:
            self.assertIn(" ." + path + "\n", files, path)
        with tempfile.TemporaryDirectory() as root:
            run("dpkg-deb", "-x", deb, root)
            self.assertTrue(filecmp.cmp(os.path.join(root, "etc", "velmor", "velmor.cfg"),
                                        shipped("VM/velmor.cfg"), shallow=False))
            with open(os.path.join(root, "usr", "share", "doc", "velmor", "copyright")) as f:
                self.assertTrue(f.readline().startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                                        "copyright-format/1.0/"))

    @unittest.skipUnless(shutil.which("lintian"), "no lintian")
    def test_lintian_finds_nothing(self):
        # lintian leaves a cache file in its temporary directory: one of
        # the test's own, so that nothing stays in the system's.
        with tempfile.TemporaryDirectory(prefix="velmor-lintian-") as scratch:
            r = subprocess.run(["lintian", "--fail-on", "error,warning", self.deb[0]],
                               capture_output=True, text=True, env={**os.environ, "TMPDIR": scratch})
        tags = [line for line in r.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual((r.returncode, tags), (0, []))


class ProgramHardening(unittest.TestCase):
    """The programs as the build makes them, and so as the package ships
    them byte for byte: built with the distribution's hardening."""

    def test_programs_carry_the_distribution_hardening(self):
        if sanitized():
            self.skipTest("a sanitizer build, whose checks are its own")
        for rel in ("daten/velmor", "install/velmor-install", "bericht/velmor-bericht"):
            path = os.path.join(BUILD, rel)
            with self.subTest(program=rel):
                # PIE, bindnow, relro, fortify.
                self.assertRegex(run("readelf", "-hW", path).stdout, r"Type:\s+DYN ")
                self.assertRegex(run("readelf", "-dW", path).stdout, r"\(FLAGS\)\s+BIND_NOW")
                self.assertIn("GNU_RELRO", run("readelf", "-lW", path).stdout)
                self.assertRegex(run("readelf", "--dyn-syms", "-W", path).stdout, r"__\w+_chk@")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    args, rest = parser.parse_known_args()
    BUILD = os.path.abspath(args.build)
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False).result
    # A skipped check makes the whole run skipped for ctest, not passed.
    sys.exit(1 if not result.wasSuccessful() else 77 if result.skipped else 0)
