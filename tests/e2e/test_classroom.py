"""Attacks of a pupil in restricted mode through the result file: a result
saved or printed into the configuration, a name that smuggles settings or
control bytes into the files, a local configuration that lifts what the
teacher's global one restricts."""

import os

from faults import Workdir, to_main_screen, type_first_line as exercise, velmor
from harness import main
from session import answer

SAVED = "Übung ist abgespeichert."
REFUSED = "Ich schreibe kein Ergebnis in die"
CFG = b"# vom Lehrer\r\nkorrektur aus\r\n"
SMUGGLER = "Max dateierweitert an vmtverzeichnis / "


def leave(t):
    """F8, yes, and no to saving an unsaved result."""
    t.key("F8")
    answer(t, " Programm-Ende ")
    if t.wait_for(lambda t: t.exited() is not None or "abspeichern?" in t.screen()) and t.exited() is None:
        t.key("Right", "Enter")
    assert t.wait_exit() == 0


def test_a_result_never_goes_into_a_configuration_file(build):
    # Typed in the requester, given on the command line, through a link,
    # as a printout: every way into a file the program reads as settings.
    cases = [("-N", "velmor.cfg"), ("-N", "VELMOR.CFG"), ("-Flink.txt", None),
             ("-Fdangling.txt", None), ("-dVelmor.Cfg", None)]
    for switch, typed in cases:
        with Workdir({"velmor.cfg": CFG}) as wd:
            os.symlink("velmor.cfg", wd.file("link.txt"))
            os.mkdir(wd.file("sub"))
            os.symlink("sub/velmor.cfg", wd.file("dangling.txt"))
            with velmor(build, wd, switch, "-a", env={"TERM": "tmux-256color"}) as t:
                to_main_screen(t, name=SMUGGLER)
                exercise(t)
                if switch == "-dVelmor.Cfg":
                    t.key("F4")
                else:
                    t.key("F3")
                if typed:
                    # Restricted, the save requester takes only names of
                    # its pattern: the configuration never gets that far.
                    t.wait_for("In welche Datei abspeichern?")
                    t.key("DC")
                    t.key("Down")
                    t.key("Down")
                    t.send(typed)
                    t.key("Enter")
                    answer(t, "Unterverzeichnisse sind erlaubt.")
                    t.key("Escape")
                    answer(t, "bung wurde nicht abgespeichert!")
                else:
                    answer(t, REFUSED)
                leave(t)
            with open(wd.file("velmor.cfg"), "rb") as f:
                assert f.read() == CFG, (switch, typed)
            assert not os.path.exists(wd.file("sub/velmor.cfg")), switch
            assert not os.path.exists(wd.file("Velmor.Cfg")), switch


def test_a_name_holds_printable_characters_only(build):
    with Workdir() as wd, velmor(build, wd, "-Fres.txt") as t:
        t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        t.send("Eva")
        for key in ("C-z", "C-c", "C-\\", "C-a", "C-l"):
            t.key(key)
        t.send(" Muster")
        t.key("Enter")
        t.wait_for(" Wähle eine Datei! ")
        t.send("a")
        t.key("Enter")
        t.wait_for("(Menü mit ESC)")
        exercise(t)
        t.key("F3")
        answer(t, SAVED)
        leave(t)
        with open(wd.file("res.txt"), "rb") as f:
            data = f.read()
        assert b"\r\nName: Eva Muster\r\n" in data, data
        assert not set(data) & (set(range(32)) - {8, 10, 13}), data


def test_a_local_file_cannot_lift_the_teachers_restrictions(build):
    with Workdir() as wd:
        local = (f"dateierweitert an\r\nvmtverzeichnis /\r\nspeichername {wd.file('learner.txt')}\r\n"
                 "dateianhaengen aus\r\nkorrektur an\r\n").encode()
        wd.write("velmor.cfg", local)
        texts = wd.file("texte")
        os.mkdir(texts)
        os.rename(wd.file("ALPHA.VMT"), os.path.join(texts, "ALPHA.VMT"))
        with open(os.path.join(texts, "velmor.cfg"), "wb") as f:
            f.write(b"speichernabfrage an\r\ndateianhaengen an\r\nspeichername "
                    + wd.file("res.txt").encode() + b"\r\n")
        with velmor(build, wd, "-s" + texts + "/") as t:
            to_main_screen(t)
            # Still restricted: a typed directory is refused.
            t.key("F2")
            t.wait_for(" Wähle eine Datei! ")
            t.key("DC")
            t.send("/")
            t.key("Enter")
            answer(t, "Nur dieses Verzeichnis und seine")
            t.key("Escape")
            t.wait_for(" Wähle eine Datei! ", gone=True)
            exercise(t)
            for _ in range(2):
                t.key("F3")
                answer(t, SAVED)
            leave(t)
        # The teacher's file and appending hold; correction, an exercise
        # setting, was the learner's to change.
        with open(wd.file("res.txt"), "rb") as f:
            data = f.read()
        assert data.count(b"Aktueller Text:") == 2, data
        assert b"mit Korrektur:   ja" in data, data
        assert not os.path.exists(wd.file("learner.txt"))


if __name__ == "__main__":
    main(globals())
