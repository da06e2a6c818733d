"""The course through the real program: a pupil opens "Kurs", loads the
first lesson, types it to its end, reaches the goal and is offered the
second lesson, which one key loads; the list then shows the first passed
and the second as the next."""

import os
import time

import session
from harness import main
from session import Folder

FILES = {
    "LEKTION/KURS.TXT": "# Kurs\nL1.VMT 40 3\nL2.VMT 45 3\n",
    "LEKTION/TITEL.TXT": "L1.VMT Lektion 1: Grundstellung\nL1.VMT F5: Übung starten\n"
                         "L2.VMT Lektion 2: e und i\n",
    "LEKTION/L1.VMT": "asdf jkl\nfdsa lkj\n",
    "LEKTION/L2.VMT": "ded kik\n",
}


def open_course(t):
    t.key("F7")
    t.wait_for("Tastenstatistik")
    # Up from the first entry wraps to the last one, "Kurs".
    t.key("Up", "Enter")
    return t.wait_for("Kurs: Erika Muster 7b")


def test_a_pupil_passes_lesson_one_and_is_offered_lesson_two(build):
    with Folder() as folder:
        os.mkdir(folder.file("LEKTION"))
        for name, data in FILES.items():
            folder.write(name, data)
        # No text at the start: the course list loads the first lesson.
        with session.start(build, folder, choose=("Escape",)) as t:
            screen = open_course(t)
            assert "0 von 2 Lektionen bestanden" in screen, screen
            assert "►1   Grundstellung" in screen, screen
            t.key("Enter")
            t.wait_for("Lektion 1: Grundstellung")
            t.key("F5")
            t.wait_for("Abbrechen mit ESC")
            for c in "asdf jkl fdsa lkj ":
                t.send(c)
                time.sleep(0.08)
            # The lesson ends after its last line, without Escape.
            session.answer(t, " Auswertung ")
            screen = t.wait_for("Weiter mit Lektion 2")
            assert "Ziel erreicht" in screen, screen
            t.key("Enter")
            t.wait_for("Lektion 2: e und i")
            screen = open_course(t)
            assert "1 von 2 Lektionen bestanden" in screen, screen
            assert "►2   e und i" in screen, screen
            assert "√" in t.row(5), t.row(5)
            t.key("Escape")
            t.wait_for("Kurs: Erika Muster 7b", gone=True)


if __name__ == "__main__":
    main(globals())
