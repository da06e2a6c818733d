"""The smoke path every terminal must take: a name, the file requester, a
lesson, one line typed with an error, the evaluation, and leaving. Works
on any terminal object with send, key and wait_for in the harness's names
of keys, so that tmux, GNU screen and xterm run the same path."""

from faults import Workdir

LESSON = "Alpha eins, zwei.\r\nBeta drei vier.\r\n"
TYPED = "Alpha eins, zwxi."


def lesson():
    """A working directory with the lesson ALPHA.VMT."""
    return Workdir()


def smoke_path(t):
    """From the name prompt to the end of the program; returns the
    evaluation box as it was shown."""
    t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:", timeout=10)
    t.send("Erika Muster 7b")
    t.key("Enter")
    t.wait_for(" Wähle eine Datei! ")
    t.send("a")
    t.key("Enter")
    t.wait_for("(Menü mit ESC)")
    t.key("F5")
    t.wait_for("(Abbrechen mit ESC)")
    t.send(TYPED)
    t.wait_for("Fehler:  1")
    t.key("Escape")
    box = t.wait_for(" Auswertung ")
    assert "Fehler in" in box and " 0 Fehler in" not in box, box
    t.key("Enter")
    t.wait_for("(Menü mit ESC)")
    t.key("F8")
    t.wait_for(" Programm-Ende ")
    t.key("Enter")
    t.wait_for("  abspeichern?")
    t.key("Right", "Enter")
    return box
