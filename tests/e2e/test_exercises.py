"""The two exercises through the real program: a typed line with a wrong
letter and an umlaut, the evaluation box, and the running text."""

import session
from harness import main
from session import Folder

LESSON = "schön ist es\nund gut\n"
INPUT_ROW = 22
TICKER_ROW = 17


def start(build, folder):
    """velmor in folder, the learner named and the lesson loaded."""
    return session.start(build, folder, listed="uebung.vmt", loaded="schön ist es")


def toggle_setting(t, title, downs):
    """Checks the entry title of the settings menu, downs rows below its
    first entry, and closes the menu."""
    t.key("F10")
    t.wait_for(" Datei ")
    t.key("Right", "Right")
    t.wait_for(title)
    t.key(*(["Down"] * downs), "Space", "Escape")
    t.wait_for(title, gone=True)


def test_typing_marks_the_wrong_letter_and_evaluates(build):
    with Folder({"UEBUNG.VMT": LESSON}) as folder, start(build, folder) as t:
        # "Nur Abschreiben" on, so the error does not restart the line.
        toggle_setting(t, "Nur Abschreiben", 0)
        t.key("F5")
        t.wait_for("Abbrechen mit ESC")
        t.send("schön ixt es")
        t.wait_for(lambda term: term.text(5, INPUT_ROW, 12) == "schön ixt es")
        wrong = t.cell(5 + 7, INPUT_ROW)
        right = t.cell(5 + 6, INPUT_ROW)
        assert wrong.ch == "x"
        assert wrong.fg != right.fg, (wrong, right)
        assert wrong.fg in (1, 9), wrong
        t.key("Space")
        t.send("und gut ")
        t.key("Escape")
        box = t.wait_for("Auswertung")
        assert "1 Fehler in" in box
        assert "A/min" in box
        t.key("Enter")
        t.wait_for("Auswertung", gone=True)


def test_correction_mode_keeps_a_return_in_its_place(build):
    with Folder({"UEBUNG.VMT": LESSON}) as folder, start(build, folder) as t:
        toggle_setting(t, "Mit Korrektur", 2)
        t.key("F5")
        t.wait_for("Abbrechen mit ESC")
        # In correction mode a Return inside the line is kept, unechoed,
        # and counted only by the comparison at the end.
        t.send("schön")
        t.key("Enter")
        t.send("ist es")
        t.wait_for(lambda term: term.text(5, INPUT_ROW, 12) == "schön ist es")
        t.key("Escape")
        box = t.wait_for("Auswertung")
        assert "1 Fehler in" in box
        t.key("Enter")
        t.wait_for("Auswertung", gone=True)
        # Redrawn from the typed line, the Return takes one cell.
        assert t.text(1, INPUT_ROW, 17) == "    schön ist es ", t.row(INPUT_ROW)


def test_running_text_moves_with_the_tilde(build):
    with Folder({"UEBUNG.VMT": LESSON}) as folder, start(build, folder) as t:
        t.key("F6")
        t.wait_for("Abbrechen mit ESC")
        first = t.wait_for(lambda term: "sch" in term.row(TICKER_ROW)) and t.row(TICKER_ROW)
        assert "~" in t.row(TICKER_ROW + 1)
        column = t.row(TICKER_ROW).index("s")
        assert t.row(TICKER_ROW + 1).index("~") == column
        t.wait_for(lambda term: term.row(TICKER_ROW) != first, timeout=4)
        assert t.row(TICKER_ROW).index("s") < column, "the ticker moves left"
        t.send("schön")
        t.wait_for(lambda term: term.text(5, INPUT_ROW, 5) == "schön")
        t.key("Escape")
        # The text window shows the text again, the ticker has stopped.
        t.wait_for(lambda term: term.text(5, TICKER_ROW, 12) == "schön ist es", timeout=4)
        assert "~" not in t.row(TICKER_ROW + 1)


if __name__ == "__main__":
    main(globals())
