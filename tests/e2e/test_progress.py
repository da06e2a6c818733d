"""The learner's progress through the real program: two exercises with
known errors go into the history, Verlauf and Tastenstatistik show their
figures, the key hint marks the next key, and the weak-key exercise is
made from the history."""

import csv
import os

import session
from harness import main
from session import Folder

LESSON = "der see ist tief\nund gut\n"
HISTORY = "velmor-verlauf.tsv"
# Label cells of caps on the keyboard picture (column, row).
CAP_D, CAP_E, CAP_T = (20, 8), (19, 6), (31, 6)
RED, GREEN = 1, 2


def start(build, folder):
    """velmor in folder with the lesson loaded, "Nur Abschreiben" on and
    the coloured keyboard picture."""
    t = session.start(build, folder, listed="uebung.vmt", loaded="der see ist tief")
    # Copying only, so that errors do not restart the line.
    t.key("F10")
    t.wait_for(" Datei ")
    t.key("Right", "Right")
    t.wait_for("Nur Abschreiben")
    t.key("Space", "Up", "Enter")
    t.wait_for("  Alles")
    t.key("Down", "Down", "Space", "Escape")
    t.wait_for(lambda t: t.text(1, 3, 7) == "┌─────┬")
    return t


def begin(t):
    """Starts the copy exercise on the first line."""
    t.key("Up")
    t.wait_for(lambda term: term.text(5, 17, 4) == "der ")
    t.key("F5")
    t.wait_for("Abbrechen mit ESC")


def exercise(t, typed):
    begin(t)
    t.send(typed)
    # The whole line is typed once the next one is current.
    t.wait_for(lambda term: term.text(5, 17, 7) == "und gut")
    t.key("Escape")
    t.wait_for("Auswertung")
    t.key("Enter")
    t.wait_for("(Menü mit ESC)")


def records(folder):
    with open(os.path.join(folder, HISTORY), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def chars(record):
    out = {}
    for entry in record["zeichen"].split():
        code, soll, falsch = entry.split(":")[:3]
        out[chr(int(code, 16))] = (int(soll), int(falsch))
    return out


def comma(value):
    return value.replace(".", ",")


def test_history_views_hint_and_weak_keys(build):
    with Folder({"UEBUNG.VMT": LESSON}) as folder, start(build, folder) as t:
        exercise(t, "der sxe ist tief ")
        exercise(t, "der sxe ixt tief ")
        recs = records(folder)
        assert [r["fehler"] for r in recs] == ["1", "2"], recs
        assert {r["name"] for r in recs} == {"Erika Muster 7b"}
        assert {r["text"] for r in recs} == {"UEBUNG.VMT"}
        assert chars(recs[1])["e"] == (4, 1) and chars(recs[1])["s"] == (2, 1)

        t.key("F7")
        t.wait_for("Tastenstatistik")
        t.key("Enter")
        screen = t.wait_for("Verlauf: Erika Muster 7b")
        for row, r in zip((4, 5), recs):
            line = t.row(row)
            assert "UEBUNG.VMT" in line, line
            figures = line.split("UEBUNG.VMT")[1].split()
            assert figures[0] == str(round(float(r["anschlaege_min"]))), (figures, r)
            assert figures[1] == str(round(float(r["netto_min"]))), (figures, r)
            assert figures[2] == r["fehler"]
            assert figures[3] == comma(r["fehler_prozent"])
        assert "Anschläge pro Minute" in screen and "Fehler in Prozent" in screen
        assert "2 Übungen im Verlauf" in screen
        t.key("Enter")
        t.wait_for("(Menü mit ESC)")

        t.key("F7")
        t.wait_for("Tastenstatistik")
        t.key("Down", "Enter")
        screen = t.wait_for("Die schwächsten Tasten:")
        # e: 2 mistakes in 8; s too rarely typed to be named.
        assert "e            25,0 %   (2 Fehler bei 8 Zeichen)" in screen, screen
        assert t.cell(*CAP_E).bg == RED, t.cell(*CAP_E)
        assert t.cell(*CAP_T).bg == GREEN, t.cell(*CAP_T)
        t.key("Enter")
        t.wait_for("(Menü mit ESC)")

        # The key hint: the next key lights up while the exercise waits.
        t.key("F7")
        t.wait_for("Tastenhilfe")
        t.key("Down", "Down", "Down", "Down", "Space", "Escape")
        t.wait_for("Tastenhilfe", gone=True)
        begin(t)
        t.wait_for(lambda term: term.cell(*CAP_D).bg == RED)
        t.send("d")
        t.wait_for(lambda term: term.cell(*CAP_E).bg == RED)
        assert t.cell(*CAP_D).bg != RED, t.cell(*CAP_D)
        # Left before an evaluation: the hint goes with the exercise.
        t.key("Escape")
        t.wait_for(lambda term: term.cell(*CAP_E).bg != RED)

        t.key("F7")
        t.wait_for("Tastenstatistik")
        t.key("Down", "Down", "Enter")
        t.wait_for("bung für die Tasten e")
        t.key("Enter")
        t.wait_for("Schwache Tasten")
        assert t.text(5, 17, 15) == "ded ded ded ded", t.row(17)


def test_a_history_switched_off_is_not_written(build):
    with Folder({"UEBUNG.VMT": LESSON, "velmor.cfg": "verlauf aus\n"}) as folder:
        with start(build, folder) as t:
            exercise(t, "der sxe ist tief ")
            t.key("F7")
            t.wait_for("Tastenstatistik")
            t.key("Enter")
            t.wait_for("Der Verlauf ist ausgeschaltet.")
        assert not os.path.exists(os.path.join(folder, HISTORY))


if __name__ == "__main__":
    main(globals())
