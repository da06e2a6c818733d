"""The trainer's frame through the real program: command line, name,
first text, text window, menu bar, settings, keyboard picture, leaving."""

import contextlib
import os
import shlex
import shutil

from harness import Terminal, main, program
from session import Folder, leave

TEXTS = {
    "ALPHA.VMT": "Alpha eins\r\nAlpha zwei\r\n",
    "BETA.VMT": "".join(f"Beta Zeile {i}\n" for i in range(6)),
}
UTF8_TEXT = "Grüße aus Köln\n§ 1 Straße\n"


@contextlib.contextmanager
def workdir():
    """The path of a temporary folder with the texts, removed at the end."""
    files = {name: text.encode("cp437") for name, text in TEXTS.items()}
    with Folder({**files, "UMLAUT.VMT": UTF8_TEXT}, prefix="velmor-frame-") as d:
        yield d.path


def start(build, d, *args):
    return Terminal([program(build, "velmor"), *args], cwd=d)


def enter_name(t):
    t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
    t.send("Hans")
    t.key("Enter")
    t.wait_for(" Hinweis ")
    assert "Sie müssen mindestens 5 Zeichen eingeben" in t.screen()
    t.key("Enter")
    t.wait_for(" Nochmal: ")
    assert "Hans" in t.screen()
    t.send("i Müller")
    t.key("Enter")


def pick(t, letter):
    t.wait_for(" Wähle eine Datei! ")
    t.send(letter)
    t.key("Enter")


def main_screen(t):
    return t.wait_for("(Menü mit ESC)")


def run_to_end(build, *args):
    """Runs velmor with args where it cannot take the screen (no TERM) and
    returns its exit code and what it printed. The shell stays alive after
    it, so that the pane keeps every line."""
    command = shlex.join([program(build, "velmor"), *args]) + '; echo "rc=$?"; sleep 60'
    with Terminal(command, term=None, height=40) as t:
        screen = t.wait_for("rc=")
        return int(screen.split("rc=")[1].split()[0]), screen


def test_unknown_switch_prints_help_without_a_terminal(build):
    # Without TERM the screen could not be taken at all: the help proves
    # the program never tried.
    rc, screen = run_to_end(build, "-x")
    assert rc == 10
    assert screen.startswith("Unbekannte Option -x\n\n  Kommandozeilen-Optionen sind:\n")
    assert "                     anhängen, alte Datei nicht überschreiben" in screen
    assert "   -m .............. ändere Farben für Monochrom-Bildschirm\n\nrc=" in screen


def test_missing_file_name_ends_with_zero(build):
    for switch in ("-f", "-F"):
        rc, screen = run_to_end(build, switch)
        assert rc == 0
        assert screen.startswith("Bitte  -f<Dateiname>  angeben!\nrc=")


def test_self_test_passes_a_copy_and_warns_about_a_changed_one(build):
    with workdir() as d:
        copy, changed = os.path.join(d, "velmor"), os.path.join(d, "velmor-changed")
        shutil.copy2(program(build, "velmor"), copy)
        shutil.copy2(program(build, "velmor"), changed)
        with Terminal([copy], cwd=d) as t:
            screen = t.wait_for("Bitte geben Sie Name")
            assert " Warnung " not in screen
        # Changing the stored sum leaves the program runnable but no longer
        # matching.
        with open(changed, "r+b") as f:
            f.seek(-1, os.SEEK_END)
            last = f.read(1)
            f.seek(-1, os.SEEK_END)
            f.write(bytes([last[0] ^ 0xFF]))
        with Terminal([changed], cwd=d) as t:
            t.wait_for(" Warnung ")
            assert "Die Programmdatei ist verändert worden!" in t.screen()
            t.key("Enter")
            t.wait_for("Bitte geben Sie Name")


def test_name_text_and_moving_through_it(build):
    with workdir() as d, start(build, d) as t:
        enter_name(t)
        t.wait_for(" Wähle eine Datei! ")
        assert t.text(10, 3, 1) == "╔" and t.text(49, 3, 1) == "╗"
        assert t.text(10, 22, 1) == "╚" and t.text(49, 22, 1) == "╝"
        assert "beta.vmt" in t.screen()
        t.send("b")
        t.key("Enter")
        main_screen(t)
        assert t.text(5, 17, 12) == "Beta Zeile 0"
        assert t.text(5, 18, 12) == "Beta Zeile 1"
        assert t.text(1, 25, 79) == "(Menü mit ESC)" + " " * 25 + "BETA.VMT" + " " * 20 + "Hansi Müller"
        assert t.text(68, 25, 12) == "Hansi Müller"
        assert t.text(1, 1, 7) == " Datei "
        t.key("Down")
        t.key("Down")
        t.wait_for(lambda t: t.text(5, 17, 12) == "Beta Zeile 2")
        t.key("Up")
        t.wait_for(lambda t: t.text(5, 17, 12) == "Beta Zeile 1")
        assert t.text(5, 14, 12) == " " * 12
        assert t.text(5, 16, 12) == "Beta Zeile 0"
        leave(t)


def test_utf8_text_and_escape_keeps_the_old_text(build):
    with workdir() as d, start(build, d) as t:
        enter_name(t)
        pick(t, "a")
        main_screen(t)
        assert t.text(5, 17, 10) == "Alpha eins"
        t.key("F2")
        t.wait_for(" Wähle eine Datei! ")
        t.key("Escape")
        t.wait_for(" Wähle eine Datei! ", gone=True)
        assert "Kann Text nicht" not in t.screen()
        assert t.text(5, 17, 10) == "Alpha eins"
        t.key("F2")
        pick(t, "u")
        t.wait_for(lambda t: t.text(5, 17, 14) == "Grüße aus Köln")
        assert t.text(5, 18, 10) == "§ 1 Straße"
        leave(t)


def test_menu_settings_and_keyboard_picture(build):
    with workdir() as d, start(build, d) as t:
        enter_name(t)
        pick(t, "a")
        main_screen(t)
        assert t.text(1, 3, 79).strip() == ""
        t.key("F10")
        t.wait_for("Übung laden        F2")
        t.key("Right")
        t.wait_for("Laufschrift starten  F6")
        t.key("Right")
        t.wait_for("Nur Abschreiben")
        assert t.text(20, 2, 1) == "┌" and t.text(43, 14, 1) == "┘"
        assert "Bei Fehlern muß die Zeile" in t.row(25)
        t.key("Space")
        t.wait_for(lambda t: t.text(21, 3, 1) == "√")
        # Up from the first entry reaches Tastenfeld, its sub-menu offers
        # "  Alles" as the third choice.
        t.key("Up")
        t.wait_for(lambda t: "Wie soll die Tastatur angezeigt werden" in t.row(25))
        t.key("Enter")
        t.wait_for("  Alles")
        t.key("Down", "Down", "Space")
        t.wait_for(lambda t: "√ Alles" in t.screen())
        t.key("Escape")
        t.wait_for(lambda t: t.text(1, 3, 7) == "┌─────┬")
        assert t.text(1, 4, 13) == "│  1  │  2  │"
        assert t.text(1, 11, 3) == " └─"
        a = t.cell(8, 8)
        assert a.ch == "A" and a.fg == 1, a
        plus = t.cell(73, 6)
        assert plus.ch == "+" and plus.fg == 0, plus
        # Escape and Enter open the menu as F10 does; Left from " Datei "
        # wraps round to the last menu, " Fortschritt ", then reaches
        # " Einstellungen "; the check mark stayed.
        for opener, moves in (("Escape", ("Left", "Left")), ("Enter", ("Right", "Right"))):
            t.key(opener)
            t.wait_for("Übung laden        F2")
            t.key(*moves)
            t.wait_for(lambda t: t.text(21, 3, 1) == "√")
            t.key("Escape")
            main_screen(t)
        leave(t)


DIST_VM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dist", "VM")


def test_help_shows_the_help_file_and_comes_back(build):
    with workdir() as d:
        env = {"PATH": os.path.abspath(DIST_VM) + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
               "PAGER": "less"}
        with Terminal([program(build, "velmor")], cwd=d, env=env) as t:
            enter_name(t)
            pick(t, "b")
            main_screen(t)
            t.key("F1")
            t.wait_for("Velmor - Hilfe")
            t.send("q")
            main_screen(t)
            assert t.text(5, 17, 12) == "Beta Zeile 0"
            assert t.text(1, 1, 7) == " Datei "
            leave(t)


def test_help_without_the_viewer_says_so(build):
    with workdir() as d:
        # The path is cut only for the program: tmux itself needs the real one.
        command = "PATH=" + shlex.quote(d) + " " + shlex.quote(program(build, "velmor"))
        with Terminal(command, cwd=d) as t:
            enter_name(t)
            pick(t, "b")
            main_screen(t)
            t.key("F1")
            t.wait_for("  Lumidoc mit der Hilfe Velmor.hlp  ")
            assert " Problem " in t.screen()
            t.key("Enter")
            t.wait_for(" Problem ", gone=True)
            assert t.text(5, 17, 12) == "Beta Zeile 0"
            leave(t)


def test_leaving_asks_and_no_keeps_running(build):
    with workdir() as d, start(build, d) as t:
        enter_name(t)
        pick(t, "b")
        main_screen(t)
        t.key("F8")
        t.wait_for(" Programm-Ende ")
        t.key("Right", "Enter")
        t.wait_for(" Programm-Ende ", gone=True)
        t.key("Down")
        t.wait_for(lambda t: t.text(5, 17, 12) == "Beta Zeile 1")
        assert t.exited() is None
        leave(t)



def test_switches_for_colours_ruler_menu_and_directories(build):
    with workdir() as d:
        texts = os.path.join(d, "texte")
        os.mkdir(texts)
        with open(os.path.join(texts, "GAMMA.VMT"), "w", newline="") as f:
            f.write("Gamma eins\n")
        # A viewer that only notes how it was called.
        viewer = os.path.join(d, "lumidoc")
        with open(viewer, "w") as f:
            f.write('#!/bin/sh\necho "$@" > "$(dirname "$0")/viewer-args"\n')
        os.chmod(viewer, 0o755)
        env = {"PATH": d + ":" + os.environ.get("PATH", "/usr/bin:/bin")}
        args = [program(build, "velmor"), "-m", "-P", "-c", "-r", "-s" + texts]
        with Terminal(args, cwd=d, env=env) as t:
            enter_name(t)
            t.wait_for("gamma.vmt")
            assert "alpha.vmt" not in t.screen()
            pick(t, "g")
            main_screen(t)
            assert t.text(5, 17, 10) == "Gamma eins"
            assert t.row(23).strip() == ""
            assert t.cell(5, 22).bg == 0, t.cell(5, 22)
            assert t.text(35, 1, 15) == " Konfiguration "
            t.key("F1")
            t.wait_for(lambda t: os.path.exists(os.path.join(d, "viewer-args")))
            main_screen(t)
            with open(os.path.join(d, "viewer-args")) as f:
                assert f.read() == "-m velmor.hlp\n"
            t.key("F10")
            t.wait_for("Übung laden        F2")
            t.key("Left", "Left")
            t.wait_for("Voller Dateirequester")
            rows = {name: next(r for r in t.lines() if name in r)
                    for name in ("Monochrom", "Voller Dateirequester", "Zeilenlineal")}
            assert "√ Monochrom" in rows["Monochrom"]
            assert "√ Voller Dateirequester" in rows["Voller Dateirequester"]
            assert "√" not in rows["Zeilenlineal"]
            t.key("Escape")
            main_screen(t)
            leave(t)


def test_unsaved_result_is_offered_for_saving_before_leaving(build):
    with workdir() as d, start(build, d, "-Fergebnis.txt") as t:
        result = os.path.join(d, "ergebnis.txt")
        enter_name(t)
        pick(t, "a")
        main_screen(t)
        t.key("F5")
        t.wait_for("Text abschreiben!")
        t.send("Alpha eins")
        t.wait_for(lambda t: t.text(5, 22, 10) == "Alpha eins")
        t.key("Escape")
        t.wait_for(" Auswertung ")
        t.key("Enter")
        main_screen(t)
        t.key("F8")
        t.wait_for(" Programm-Ende ")
        t.key("Enter")
        screen = t.wait_for("  dem Verlassen noch")
        assert "  Wollen Sie den Text vor  " in screen and "  abspeichern?" in screen
        assert " Ja   Nein   Abbrechen " in screen
        t.key("Enter")
        t.wait_for("Übung ist abgespeichert.")
        t.key("Enter")
        t.wait_for("Übung ist abgespeichert.", gone=True)
        assert t.exited() is None
        assert os.path.getsize(result) > 0
        # Saved now: leaving asks only whether to leave.
        leave(t)

if __name__ == "__main__":
    main(globals())
