"""Saving a result where the file cannot take it: a full device, a
directory that is gone or read-only, a file replaced by a directory, a
path too long for the message box. Each gives its message, the program
goes on, and a result file that was there keeps its bytes."""

import os
import shlex
import shutil

from faults import Workdir, to_main_screen, type_first_line, unprivileged, velmor
from harness import Terminal, main, program, skip
from test_results import menu_entry

FULL = "Diskette ist voll!"
SAVED = "Übung ist abgespeichert."
CANNOT_WRITE = "Ich kann die Übung nicht nach"
OLD = b"Altes Ergebnis\r\n"


def exercise(t):
    """A typed line and its evaluation, so that there is a result to save."""
    to_main_screen(t)
    type_first_line(t)


def save(t, expect):
    t.key("F3")
    screen = t.wait_for(expect)
    t.key("Enter")
    t.wait_for(expect, gone=True)
    # The program still answers.
    t.key("F8")
    t.wait_for(" Programm-Ende ")
    return screen


def read_only_dir(build, wd, writable):
    """A copy of velmor in wd, which an unprivileged user may not write to,
    beside the file writable that the user may write."""
    shutil.copy(program(build, "velmor"), wd.file("velmor"))
    os.chmod(wd.path, 0o755)
    os.chmod(wd.file(writable), 0o666)
    os.chmod(wd.file("velmor"), 0o755)


def test_a_full_device_is_reported(build):
    with Workdir() as wd, velmor(build, wd, "-F/dev/full") as t:
        exercise(t)
        save(t, FULL)


def test_a_full_disk_keeps_the_old_result(build):
    # A file size limit of 0 makes every write fail as on a full disk; the
    # limit's signal, ignored or not, does not end the program.
    for append, limit in [(a, l) for a in ([], ["-a"]) for l in ("trap '' XFSZ; ulimit -f 0; {}",
                                                                  "(ulimit -f 0; {})")]:
        with Workdir({"res.txt": OLD}) as wd:
            cmd = shlex.join([program(build, "velmor"), "-F" + wd.file("res.txt"), *append])
            with Terminal(limit.format(cmd), cwd=wd.path) as t:
                t.wd = wd
                exercise(t)
                save(t, FULL)
            with open(wd.file("res.txt"), "rb") as f:
                assert f.read() == OLD, append
            assert sorted(os.listdir(wd.path)) == ["ALPHA.VMT", "res.txt"], append


def test_a_directory_gone_before_saving_is_reported(build):
    with Workdir() as wd:
        os.mkdir(wd.file("gone"))
        target = wd.file("gone/res.txt")
        with velmor(build, wd, "-F" + target) as t:
            exercise(t)
            # The evaluation wrote the exercise history beside the result.
            os.remove(wd.file("gone/velmor-verlauf.tsv"))
            os.rmdir(wd.file("gone"))
            screen = save(t, CANNOT_WRITE)
            assert "gone/res.txt" in screen
            assert not os.path.exists(wd.file("gone"))


def test_a_result_file_replaced_by_a_directory_is_reported(build):
    with Workdir({"res.txt": OLD}) as wd, velmor(build, wd, "-F" + wd.file("res.txt")) as t:
        exercise(t)
        os.unlink(wd.file("res.txt"))
        os.mkdir(wd.file("res.txt"))
        save(t, CANNOT_WRITE)
        assert os.path.isdir(wd.file("res.txt")) and os.listdir(wd.file("res.txt")) == []


def test_a_long_path_fits_the_message(build):
    target = "/nonexistent/" + "d" * 200 + "/res.txt"
    with Workdir() as wd, velmor(build, wd, "-F" + target) as t:
        exercise(t)
        screen = save(t, CANNOT_WRITE)
        assert all(len(row) <= 80 for row in screen.split("\n"))


def test_a_read_only_directory_keeps_the_old_result(build):
    prefix = unprivileged()
    if prefix is None:
        skip("no way to run as an unprivileged user")
    with Workdir({"res.txt": OLD}) as wd:
        read_only_dir(build, wd, "res.txt")
        with Terminal(prefix + [wd.file("velmor"), "-F" + wd.file("res.txt")], cwd=wd.path) as t:
            exercise(t)
            save(t, CANNOT_WRITE)
        with open(wd.file("res.txt"), "rb") as f:
            assert f.read() == OLD
        assert sorted(os.listdir(wd.path)) == ["ALPHA.VMT", "res.txt", "velmor"]


def test_a_writable_file_takes_the_result(build):
    with Workdir({"res.txt": OLD}) as wd, velmor(build, wd, "-F" + wd.file("res.txt")) as t:
        exercise(t)
        save(t, SAVED)
        with open(wd.file("res.txt"), "rb") as f:
            data = f.read()
        assert data != OLD and b"Alpha eins, zwei." in data


def test_a_writable_configuration_in_a_read_only_directory_is_saved(build):
    # The directory takes no temporary file: the file is rewritten in place,
    # written back in UTF-8 with LF and with nothing changed in this run.
    prefix = unprivileged()
    if prefix is None:
        skip("no way to run as an unprivileged user")
    with Workdir({"velmor.cfg": b"monochrom aus\r\n"}) as wd:
        read_only_dir(build, wd, "velmor.cfg")
        with Terminal(prefix + [wd.file("velmor"), "-c"], cwd=wd.path) as t:
            to_main_screen(t)
            menu_entry(t, "Als Konfiguration im aktuellen Verzeichnis abspeichern")
            t.key("Enter")
            screen = t.wait_for("(Menü mit ESC)")
            assert "nicht speichern" not in screen
            t.key("F8")
            t.wait_for(" Programm-Ende ")
            t.key("Enter")
            assert t.wait_exit() == 0
        with open(wd.file("velmor.cfg"), "rb") as f:
            data = f.read()
        assert data == b"monochrom aus\n", data
        assert sorted(os.listdir(wd.path)) == ["ALPHA.VMT", "velmor", "velmor.cfg"]

if __name__ == "__main__":
    main(globals())
