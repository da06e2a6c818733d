"""What the keyboard sends that is no plain key: bytes that are no
character of the locale, umlauts from a Latin-1 terminal, Alt with a key,
and Escape with the next key in one read. None of them ends an exercise,
closes a box or loses a result but Escape, which stays Escape."""

from faults import Workdir, to_main_screen, velmor
from harness import main
from session import leave

NAME_PROMPT = "Bitte geben Sie Name, Vorname und Klasse ein:"


def after_exercise(t, junk):
    """Name, text, a typed line and its evaluation, with junk() sent in the
    name box, in the exercise and on the main screen; ends at the question
    whether to save the unsaved result."""
    t.wait_for(NAME_PROMPT)
    t.send("Erika")
    junk()
    t.send(" Muster")
    t.wait_for("Erika Muster")
    t.key("Enter")
    # Only ASCII is read back: in the C locale the screen has no umlauts.
    t.wait_for("eine Datei!")
    t.send("a")
    t.key("Enter")
    t.wait_for("(Men")
    t.key("F5")
    t.wait_for("Anschl")
    t.send("Alpha")
    junk()
    t.send(" eins")
    t.wait_for(lambda t: t.lines()[21].strip() == "Alpha eins")
    t.key("Escape")
    t.wait_for("Auswertung")
    t.key("Enter")
    t.wait_for("(Men")
    junk()
    # Up and F8 are several bytes each: they came after the junk.
    t.key("Up", "F8")
    t.wait_for("Programm-Ende")
    t.key("Enter")
    t.wait_for("  abspeichern?")
    assert t.exited() is None


def leave_without_saving(t):
    t.key("Right", "Enter")
    assert t.wait_exit() == 0


def test_bytes_that_are_no_character_are_dropped(build):
    # 0xFF, a lone UTF-8 lead byte, Latin-1 ü, two lead bytes; Latin-1 ü
    # under LANG=C, where the terminal's UTF-8 is read.
    cases = [({}, ["ff"]), ({}, ["c3"]), ({}, ["fc"]), ({}, ["c3", "c3"]),
             ({"LANG": "C", "LC_ALL": "C"}, ["fc"])]
    for env, codes in cases:
        with Workdir() as wd, velmor(build, wd, env=env) as t:
            after_exercise(t, lambda: t.send_hex(*codes))
            leave_without_saving(t)


def test_umlauts_from_a_latin1_terminal_arrive_as_umlauts(build):
    latin1 = {"LANG": "de_DE.ISO-8859-1", "LC_ALL": "de_DE.ISO-8859-1"}
    with Workdir() as wd, velmor(build, wd, "-Fres.txt", env=latin1) as t:
        # The screen is drawn in Latin-1 too: only ASCII is read back here.
        t.wait_for("Bitte geben Sie Name")
        t.send("Erika M")
        t.send_hex("fc")
        t.send("ller ")
        t.send_hex("c4", "f6", "df")
        t.key("Enter")
        t.wait_for("eine Datei!")
        t.send("a")
        t.key("Enter")
        t.wait_for("mit ESC)")
        t.key("F5")
        t.wait_for("Anschl")
        t.send("Alpha eins")
        t.wait_for(lambda t: t.lines()[21].strip() == "Alpha eins")
        assert b"\r\nName: Erika M\x81ller \x8e\x94\xe1\r\n" in saved_and_left(t, wd)


def saved_and_left(t, wd):
    """From a typed line: the evaluation, the result saved with F3 to
    res.txt, the program left; returns what res.txt holds."""
    t.key("Escape")
    t.wait_for("Auswertung")
    t.key("Enter")
    t.wait_for("mit ESC)")
    t.key("F3")
    t.wait_for("ist abgespeichert.")
    t.key("Enter")
    t.wait_for("ist abgespeichert.", gone=True)
    leave(t)
    with open(wd.file("res.txt"), "rb") as f:
        return f.read()


def test_umlauts_from_a_utf8_terminal_arrive_without_a_locale(build):
    # As over ssh to a server that does not take the client's LANG: the
    # terminal sends UTF-8 all the same, and the screen shows it.
    lesson = {"ALPHA.VMT": "Größe öäü ß.\r\n".encode("cp437")}
    for env in ({"LANG": None, "LC_ALL": None}, {"LANG": "C", "LC_ALL": None},
                {"LANG": None, "LC_ALL": "POSIX"}):
        with Workdir(lesson) as wd, velmor(build, wd, "-Fres.txt", env=env) as t:
            assert "Jörg Müßig 7b" in to_main_screen(t, name="Jörg Müßig 7b"), env
            t.key("F5")
            t.wait_for("Anschläge")
            t.send("Größe öäü ß.")
            t.wait_for(lambda t: t.lines()[21].strip() == "Größe öäü ß.")
            t.wait_for("Anschläge:   13 Fehler: 0 ")
            assert b"\r\nName: J\x94rg M\x81\xe1ig 7b\r\n" in saved_and_left(t, wd), env


def test_alt_keys_change_nothing(build):
    with Workdir() as wd, velmor(build, wd) as t:
        t.wait_for(NAME_PROMPT)
        t.send("Er")
        t.key("M-x", "M-q", "M-1")
        t.send("ika")
        t.wait_for("Erika")
        assert NAME_PROMPT in t.screen()
        t.key("Enter")
        t.wait_for(" Wähle eine Datei! ")
        t.key("M-x")
        t.send("a")
        t.key("Enter")
        t.wait_for("(Menü mit ESC)")
        # In the menu bar.
        t.key("Escape")
        menu = t.wait_quiet()
        t.key("M-x", "M-e")
        assert t.wait_quiet() == menu
        t.key("Escape")
        t.wait_for("(Menü mit ESC)")
        # In the typing exercise.
        t.key("F5")
        t.wait_for("Anschläge")
        t.send("Alp")
        exercise = t.wait_for("Anschläge:    4")
        t.key("M-x", "M-Enter")
        assert t.wait_quiet() == exercise
        t.send("ha eins")
        t.wait_for(lambda t: t.lines()[21].strip() == "Alpha eins")
        t.key("Escape")
        t.wait_for("Auswertung")


def test_escape_and_f8_in_one_read_end_the_exercise_and_ask_to_leave(build):
    with Workdir() as wd, velmor(build, wd) as t:
        to_main_screen(t)
        t.key("F5")
        t.wait_for("Anschläge")
        t.send("Alp")
        t.wait_for("Anschläge:    4")
        # What tmux sends for F8, behind an Escape, as a slow link delivers them.
        t.send_hex("1b", "1b", "5b", "31", "39", "7e")
        t.wait_for(" Programm-Ende ")
        t.key("Enter")
        assert t.wait_exit() == 0


if __name__ == "__main__":
    main(globals())
