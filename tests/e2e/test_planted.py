"""Files planted in a class's shared directory under the names the programs
use: a symbolic link to a victim's file, a hard link to it, a FIFO that the
planter reads from, a directory. Every writer and reader of the trainer
(saving, appending, the history after an exercise, the Verlauf view) and of
the report (its input, --csv, --html) refuses what it must not write
through or wait on and says why, and the victim's file keeps its bytes. A
lock that another program holds is waited for a bounded time and named; a
huge sparse history is refused unread."""

import fcntl
import os
import subprocess

from faults import Workdir, peak_kib, to_main_screen, velmor
from harness import main, program
from session import Folder, answer

HISTORY = "velmor-verlauf.tsv"
VICTIM = b"# das Profil des Lehrers\n"
HEADER = ("format\tname\tzeit\ttext\tform\tfehlergrenze\twiederholungen\tnurabschreiben\tblock\t"
          "korrektur\tzehnminuten\ttempo\tanschlaege\tfehler\tsekunden\tanschlaege_min\t"
          "fehler_prozent\tnetto_min\tzeichen\n")

# What each planted kind is refused with, by writers that append and by
# readers; None where the kind is harmless there and is taken.
KINDS = {
    "link": ("dort ist ein symbolischer Verweis", "dort ist ein symbolischer Verweis"),
    "hardlink": ("die Datei hat weitere Namen (harter Verweis)", None),
    "fifo": ("keine gewöhnliche Datei", "keine gewöhnliche Datei"),
    "dir": ("dort ist ein Verzeichnis", "keine gewöhnliche Datei"),
}


def plant(kind, path, victim):
    """Plants kind at path, pointing at victim where it points; returns the
    descriptor of the planter's reading end of a FIFO, else None."""
    if kind == "link":
        os.symlink(victim, path)
    elif kind == "hardlink":
        os.link(victim, path)
    elif kind == "fifo":
        os.mkfifo(path)
        return os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    else:
        os.mkdir(path)
    return None


def flat(screen):
    """The screen's words in one line, without the frames of boxes."""
    return " ".join(screen.translate(str.maketrans("║│", "  ")).split())


def evaluated(t):
    """From the main screen: a typed line and the evaluation box's text."""
    t.key("F5")
    t.wait_for("Anschläge")
    t.send("Alpha eins, zwei.")
    t.wait_for("Anschläge:   18")
    t.key("Escape")
    screen = t.wait_for(" Auswertung ", timeout=10)
    t.key("Enter")
    t.wait_for("(Menü mit ESC)")
    return flat(screen)


def saved(t):
    """F3 and the message it ends with, as one line of text."""
    t.key("F3")
    t.wait_for(lambda term: "abgespeichert" in term.screen() or "Grund:" in term.screen(), timeout=10)
    # The box stays until Enter; the screen the wait returns may be older.
    screen = t.screen()
    t.key("Enter")
    t.wait_for("(Menü mit ESC)")
    return flat(screen)


def verlauf(t, note):
    """F7, Verlauf: the view's message once the note on the failed append
    (when note) is answered."""
    t.key("F7")
    t.wait_for("Tastenstatistik")
    t.key("Enter")
    if note:
        answer(t, "Mindestens eine Übung fehlt darin.")
    t.wait_for(lambda term: "Verlauf" in term.screen() and " OK " in term.screen())
    screen = t.screen()
    t.key("Enter")
    t.wait_for("(Menü mit ESC)")
    return flat(screen)


def test_planted_files_in_the_trainer(build):
    for kind, (appending, reading) in KINDS.items():
        for append in (False, True):
            case = f"{kind}, {'appending' if append else 'replacing'}"
            with Folder({"profile": VICTIM}, prefix="velmor-victim-") as victim, Workdir() as wd:
                fds = [plant(kind, wd.file(name), victim.file("profile")) for name in ("res.txt", HISTORY)]
                args = ["-F" + wd.file("res.txt")] + (["-a"] if append else [])
                try:
                    with velmor(build, wd, *args) as t:
                        to_main_screen(t)
                        box = evaluated(t)
                        assert f"Verlauf {HISTORY} nicht geschrieben: {appending}." in box, (case, box)
                        said = saved(t)
                        if kind == "hardlink" and not append:
                            # Replacing by a rename leaves the other name alone.
                            assert "Übung ist abgespeichert." in said, (case, said)
                        else:
                            assert f"Grund: {appending}." in said, (case, said)
                        view = verlauf(t, note=True)
                        if reading:
                            assert f"nicht lesen ({reading})" in view, (case, view)
                        else:
                            assert "Im Verlauf steht noch keine Übung von Ihnen." in view, (case, view)
                finally:
                    for fd in fds:
                        if fd is not None:
                            os.close(fd)
                with open(victim.file("profile"), "rb") as f:
                    assert f.read() == VICTIM, case


def report(build, *args, cwd):
    return subprocess.run([program(build, "velmor-bericht"), *args], cwd=cwd, capture_output=True,
                          text=True, timeout=60)


def test_planted_files_in_the_report(build):
    for kind, (_, reading) in KINDS.items():
        with Folder({"profile": VICTIM}, prefix="velmor-victim-") as victim, Folder() as klasse:
            # Every pupil of the class may write there.
            os.chmod(klasse.path, 0o2777)
            fds = [plant(kind, klasse.file(HISTORY), victim.file("profile"))]
            r = report(build, ".", cwd=klasse.path)
            if kind == "dir":
                # A subdirectory is passed over as always.
                assert HISTORY not in r.stderr, r.stderr
            elif reading:
                assert f"{HISTORY}: Datei nicht lesbar ({reading})" in r.stderr, (kind, r.stderr)
            else:
                assert f"{HISTORY}: weder Ergebnis- noch Verlaufsdatei von Velmor" in r.stderr, (kind, r.stderr)
                assert "Lehrers" not in r.stdout + r.stderr
            assert r.returncode == (0 if kind == "dir" else 1), (kind, r.returncode)

            if kind == "dir":
                os.rmdir(klasse.file(HISTORY))
            else:
                os.rename(klasse.file(HISTORY), klasse.file("alt"))
            klasse.write(HISTORY, HEADER)
            for option, name in (("--csv", "tabelle.csv"), ("--html", "seite.html")):
                fds.append(plant(kind, klasse.file(name), victim.file("profile")))
                r = report(build, option, name, HISTORY, cwd=klasse.path)
                if kind == "dir":
                    assert r.returncode == 1
                    assert f"kann „{name}“ nicht schreiben: dort ist ein Verzeichnis" in r.stderr, r.stderr
                else:
                    # The planted name is replaced by the report's own file.
                    assert r.returncode == 0, (kind, option, r.stderr)
                    assert os.path.isfile(klasse.file(name)) and not os.path.islink(klasse.file(name))
                    assert os.stat(klasse.file(name)).st_nlink == 1
                    with open(klasse.file(name), "rb") as f:
                        assert b"Name" in f.read(), (kind, option)
            for fd in fds:
                if fd is not None:
                    os.close(fd)
            with open(victim.file("profile"), "rb") as f:
                assert f.read() == VICTIM, kind


def test_a_lock_held_by_another_program_is_waited_for_and_named(build):
    with Workdir({"res.txt": b"", HISTORY: HEADER.encode()}) as wd:
        held = [open(wd.file(name), "rb") for name in ("res.txt", HISTORY)]
        try:
            for f in held:
                fcntl.flock(f, fcntl.LOCK_EX)
            with velmor(build, wd, "-a", "-F" + wd.file("res.txt")) as t:
                to_main_screen(t)
                box = evaluated(t)
                assert "geschrieben: die Datei ist gerade gesperrt." in box, box
                said = saved(t)
                assert "res.txt schreiben! Grund: die Datei ist gerade gesperrt." in said, said
                for f in held:
                    fcntl.flock(f, fcntl.LOCK_UN)
                # Once the lock is given back the result is saved.
                assert "Übung ist abgespeichert." in saved(t)
        finally:
            for f in held:
                f.close()
        with open(wd.file("res.txt"), "rb") as f:
            assert b"Alpha eins, zwei." in f.read()


def test_a_huge_sparse_history_is_refused_unread(build):
    with Workdir() as wd:
        with open(wd.file(HISTORY), "wb") as f:
            f.truncate(6 << 30)
        with velmor(build, wd, "-F" + wd.file("res.txt")) as t:
            to_main_screen(t)
            evaluated(t)
            view = verlauf(t, note=False)
            assert "nicht lesen (die Datei ist größer als 64 MB)" in view, view
            kib = peak_kib(t, build)
            assert kib < 200 * 1024, kib
        r = report(build, ".", cwd=wd.path)
        assert f"{HISTORY}: Datei nicht lesbar (die Datei ist größer als 64 MB)" in r.stderr, r.stderr
        assert r.returncode == 1


if __name__ == "__main__":
    main(globals())
