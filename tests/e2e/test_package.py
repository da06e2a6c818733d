"""The Debian package as a school's machine gets it: unpacked into a
private root (no system is touched, and nothing of the system is read: its
links to /etc lead into that root, as if it were /), its `velmor` starts
for an ordinary user in an empty directory with the package's global
settings and writes the result, the history and the local settings there
and nowhere else."""
import os
import shutil
import subprocess
import tempfile

from faults import unprivileged
from harness import Terminal, main, skip
from session import answer
from test_installer import lesson_one
from test_results import menu_entry


def snapshot(top):
    """Every entry below top with its size and time of change."""
    found = {}
    for root, dirs, files in os.walk(top):
        for name in dirs + files:
            path = os.path.join(root, name)
            st = os.lstat(path)
            found[os.path.relpath(path, top)] = (st.st_size, st.st_mtime_ns)
    return found


def into_root(root):
    """Turns every absolute link below root into one to the same path
    inside root; returns the targets it found, as the package named them."""
    targets = []
    for top, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(top, name)
            target = os.readlink(path) if os.path.islink(path) else ""
            if target.startswith("/"):
                targets.append(target)
                os.remove(path)
                os.symlink(os.path.relpath(root + target, top), path)
    return targets


def test_the_installed_velmor_works_in_an_empty_directory(build):
    prefix = unprivileged()
    if prefix is None:
        skip("no way to run as an unprivileged user")
    if not shutil.which("dpkg-deb"):
        skip("no dpkg-deb")
    with tempfile.TemporaryDirectory() as scratch:
        os.chmod(scratch, 0o755)
        subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                        "-B", os.path.join(scratch, "out")], check=True, capture_output=True)
        deb = [f for f in os.listdir(os.path.join(scratch, "out")) if f.endswith(".deb")]
        root = os.path.join(scratch, "root")
        subprocess.run(["dpkg-deb", "-x", os.path.join(scratch, "out", deb[0]), root], check=True)
        assert into_root(root) == ["/etc/velmor/velmor.cfg"]
        installed = snapshot(root)
        work = os.path.join(scratch, "klasse")
        os.mkdir(work)
        os.chmod(work, 0o777)
        with Terminal(prefix + [os.path.join(root, "usr", "bin", "velmor"), "-c"], cwd=work,
                      env={"HOME": work}) as t:
            lesson_one(t)
            t.key("F3")
            answer(t, "Soll ich die Übung an die Datei")
            answer(t, " Übung ist abgespeichert. ")
            menu_entry(t, "Als Konfiguration im aktuellen Verzeichnis abspeichern")
            t.key("Enter")
            t.wait_for("(Menü mit ESC)")
            t.key("F8")
            answer(t, "wirklich beenden?")
            assert t.wait_exit() == 0
        # The result, its line in the exercise history, the local settings.
        assert sorted(os.listdir(work)) == ["save_vmt.txt", "velmor-verlauf.tsv", "velmor.cfg"], \
            os.listdir(work)
        with open(os.path.join(work, "save_vmt.txt"), "rb") as f:
            assert b"Name: Muster Lea 7b" in f.read()
        # The package's global settings were read: they append results and
        # load the UTF-8 driver beside them.
        with open(os.path.join(work, "velmor.cfg"), "rb") as f:
            saved = f.read()
        assert b"\r\ndateianhaengen an\r\n" in saved, saved
        assert b"/usr/share/velmor/VM/UTF8.VMP\r\n" in saved, saved
        assert snapshot(root) == installed


if __name__ == "__main__":
    main(globals())
