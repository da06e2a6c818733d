"""Saving, printing and the configuration file through the real program:
an exercise, F3 with and without the question, F4 into a printer file, and
a configuration saved, changed and loaded back from the menu."""

import os
import shutil
import time

import session
from harness import Terminal, distribution, main
from session import Folder, answer, leave

TEXT = "abc def ghi\r\njkl mno pqr\r\n"


def lesson():
    """A temporary folder holding the lesson."""
    return Folder({"UEBUNG.VMT": TEXT.encode("cp437")})


def start(build, folder, *args, env=None):
    """velmor with args in folder, Eva Muster named, the lesson loaded."""
    return session.start(build, folder, *args, env=env, name="Eva Muster", choose=("u", "Enter"))


def file_bytes(t, name):
    with open(os.path.join(t.dir, name), "rb") as f:
        return f.read()


def exercise(t):
    """Types the first line correctly, ends the exercise on the second and
    closes the evaluation."""
    t.key("F5")
    t.wait_for("(Abbrechen mit ESC)")
    t.send("abc def ghi ")
    time.sleep(0.3)
    t.key("Escape")
    t.wait_for(" Auswertung ")
    assert "0 Fehler in" in t.screen()
    t.key("Enter")
    t.wait_for("(Menü mit ESC)")


def check_result(data):
    lines = data.split(b"\r\n")
    assert lines[0] == b"" and lines[1] == b"Name: Eva Muster"
    assert lines[2].startswith(b"Aktueller Text: (")
    assert lines[3].startswith(b"  Anschl\x84ge:    12     Markierungen:     0     Sekunden:")
    assert lines[4].endswith(b"     Text:   UEBUNG.VMT")
    assert lines[5:11] == [
        b"Einstellungen:",
        b"  Abschreiben:   nein  Blockschreiben: nein",
        b"  mit Korrektur: nein  ZE=Leertaste:     ja",
        b"  max. Fehler:      0  Zeilenwiederh.:    0",
        b"  Tastenfeld:    Aus",
        b"",
    ]
    assert lines[11:] == [b"  1 abc def ghi", b"  2 ", b""]


def test_saving_asks_and_writes_the_result_file(build):
    with lesson() as d, start(build, d) as t:
        t.key("F3")
        answer(t, "Sie müssen zuerst eine Übung")
        exercise(t)
        t.key("F3")
        t.wait_for("  Soll ich die Übung in die Datei  ")
        assert "  save_vmt.txt  " in t.screen()
        t.key("Escape")
        t.wait_for("Soll ich", gone=True)
        assert not os.path.exists(os.path.join(t.dir, "save_vmt.txt"))
        t.key("F3")
        answer(t, "Soll ich die Übung")
        answer(t, " Übung ist abgespeichert. ")
        check_result(file_bytes(t, "save_vmt.txt"))
        # Saved: leaving asks nothing more than the leave itself.
        leave(t)


def test_saving_without_question_and_printing_to_a_file(build):
    with lesson() as d, start(build, d, "-Fergebnis.txt", "-ddruck.prn") as t:
        exercise(t)
        t.key("F3")
        answer(t, " Übung ist abgespeichert. ")
        saved = file_bytes(t, "ergebnis.txt")
        check_result(saved)
        t.key("F4")
        answer(t, " Bitte Drucker einschalten! ")
        answer(t, " Übung ist ausgedruckt. ")
        printed = file_bytes(t, "druck.prn")
        # Same block; the time line may have moved on by a second.
        assert printed.split(b"\r\n")[3:] == saved.split(b"\r\n")[3:]
        leave(t)


def menu_entry(t, help_text):
    """Opens the configuration menu and moves to the entry whose help line
    reads help_text."""
    t.key("F10")
    t.wait_for("Übung laden")
    t.key("Right", "Right", "Right")
    t.wait_for("Konfiguration global speichern")
    for _ in range(20):
        if t.row(25).strip() == help_text:
            return
        t.key("Down")
        time.sleep(0.1)
    raise AssertionError(f"no menu entry with help {help_text!r}:\n{t.screen()}")


def abfrage_checked(t):
    menu_entry(t, "Sicherheitsabfrage vor Speichern")
    checked = "√   Abfrage" in t.screen()
    t.key("Escape")
    t.wait_for("(Menü mit ESC)")
    return checked


def abfrage_on_and_saved(t):
    """Checks "Sicherheitsabfrage" in the configuration menu and saves the
    configuration in the current directory."""
    menu_entry(t, "Sicherheitsabfrage vor Speichern")
    t.key("Space")
    t.wait_for("√   Abfrage")
    t.key("Escape")
    t.wait_for("(Menü mit ESC)")
    menu_entry(t, "Als Konfiguration im aktuellen Verzeichnis abspeichern")
    t.key("Enter")
    t.wait_for("(Menü mit ESC)")


def test_configuration_saved_changed_and_loaded_back(build):
    with lesson() as d:
        with start(build, d, "-c") as t:
            assert not abfrage_checked(t)
            # The mark changed in the menu is saved with the configuration.
            abfrage_on_and_saved(t)
            cfg = file_bytes(t, "velmor.cfg")
            assert cfg.startswith(b"# Velmor-Konfiguration\r\n# gespeichert von Eva Muster\r\n# am ")
            assert b"\r\nspeichernabfrage an\r\n" in cfg
            assert b"\r\ndruckertreiber dj500.vmt\r\n" in cfg

            menu_entry(t, "Sicherheitsabfrage vor Speichern")
            t.key("Space")
            t.wait_for("√   Abfrage", gone=True)
            t.key("Escape")
            t.wait_for("(Menü mit ESC)")
            assert not abfrage_checked(t)

            menu_entry(t, "Letzte gespeicherte Konfiguration wiederherstellen")
            t.key("Enter")
            t.wait_for("(Menü mit ESC)")
            # No " Problem " about the default driver name the file carries.
            assert " Problem " not in t.screen()
            assert abfrage_checked(t)
            leave(t)

        # The next start reads the saved file without a complaint either.
        with start(build, d, "-c") as t:
            assert " Problem " not in t.screen()
            assert abfrage_checked(t)
            leave(t)


def test_switches_hold_in_the_shipped_tree(build):
    """The start script reads the shipped configuration after the command
    line: saving without the question and the printer file still apply."""
    with Folder(prefix="velmor-tree-") as base:
        tree = distribution(build, os.path.join(base, "dist"))
        vm = os.path.join(tree, "VM")
        with Terminal([os.path.join(tree, "velmor.sh"), "-Fergebnis.txt", "-ddruck.prn"], cwd=base.path) as t:
            t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
            t.send("Eva Muster")
            t.key("Enter")
            t.wait_for(" Wähle eine Datei! ")
            t.send("l")
            t.key("Enter")
            t.wait_for("lekt01.vmt")
            t.key("Down", "Enter")
            t.wait_for("(Menü mit ESC)")
            t.key("F5")
            t.wait_for("(Abbrechen mit ESC)")
            t.send("aaa sss ddd fff ")
            time.sleep(0.3)
            t.key("Escape")
            answer(t, " Auswertung ")
            t.key("F3")
            answer(t, " Übung ist abgespeichert. ")
            t.key("F4")
            answer(t, " Bitte Drucker einschalten! ")
            answer(t, " Übung ist ausgedruckt. ")
            leave(t)
        saved = open(os.path.join(vm, "ergebnis.txt"), "rb").read()
        # The shipped settings hold as well: two errors, the finger keyboard.
        assert b"\r\n  max. Fehler:      2  Zeilenwiederh.:    0\r\n  Tastenfeld:    Alles\r\n" in saved
        assert saved.endswith(b"\r\n\r\n  1 aaa sss ddd fff \r\n")
        # Through the shipped UTF-8 driver.
        printed = open(os.path.join(vm, "druck.prn"), "rb").read()
        assert b"  Anschl\xc3\xa4ge:" in printed


def test_configuration_written_back_keeps_the_file(build):
    # The installation's commented file, saved from a run with -r after one
    # change in the menu: only that key is added, in UTF-8 with LF; the
    # comments stay and -r does not become "dateierweitert an".
    shipped_dir = os.path.join(os.path.dirname(__file__), "..", "..", "dist", "VM")
    with open(os.path.join(shipped_dir, "velmor.cfg"), "rb") as f:
        shipped = f.read()
    with lesson() as d:
        d.write("velmor.cfg", shipped)
        # The driver the file names.
        shutil.copy(os.path.join(shipped_dir, "UTF8.VMP"), d.file("UTF8.VMP"))
        with start(build, d, "-c", "-r") as t:
            abfrage_on_and_saved(t)
            leave(t)
        with open(os.path.join(d.path, "velmor.cfg"), "rb") as f:
            written = f.read()
    try:
        text = shipped.decode("utf-8")
    except UnicodeDecodeError:
        text = shipped.decode("cp437")
    expected = text.replace("\r\n", "\n") + "speichernabfrage an\n"
    assert written == expected.encode("utf-8"), written


if __name__ == "__main__":
    main(globals())
