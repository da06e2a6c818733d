"""The terminal velmor finds: one that becomes too small during an
exercise and large again, and one that cannot show a full screen."""

import shlex

from faults import Workdir, to_main_screen, velmor
from harness import Terminal, main, program

NOTICE = "Bitte das Terminal auf mindestens 80 x 25 Zeichen vergrößern."


def test_resize_during_the_exercise_keeps_the_typed_line(build):
    with Workdir() as wd, velmor(build, wd) as t:
        to_main_screen(t)
        t.key("F5")
        t.wait_for("Anschläge")
        t.send("Alpha eins")
        typed = t.wait_for(lambda t: t.lines()[21].strip() == "Alpha eins").split("\n")[21]
        counters = t.wait_for("Anschläge:   11").split("\n")[0]
        for width, height in ((70, 20), (80, 24), (40, 30)):
            t.resize(width, height)
            t.wait_for(NOTICE if width >= len(NOTICE) else "Bitte das Terminal")
            assert "Alpha eins" not in t.screen()
        t.resize(80, 25)
        t.wait_for(NOTICE, gone=True)
        assert t.wait_for("Anschläge:   11").split("\n")[0][:45] == counters[:45]
        assert t.lines()[21] == typed
        # Typing goes on where it stood.
        t.send(", zw")
        t.wait_for("Alpha eins, zw")
        t.key("Escape")
        t.wait_for(" Auswertung ")
        assert "0 Fehler in" in t.screen()


def test_resize_during_the_running_text_keeps_it_running(build):
    with Workdir() as wd, velmor(build, wd) as t:
        to_main_screen(t)
        t.key("F6")
        t.wait_for("Text abschreiben!")
        t.resize(70, 20)
        t.wait_for("Bitte das Terminal")
        t.resize(80, 25)
        t.wait_for("Text abschreiben!")
        # The ticker takes the keys one step at a time.
        t.send("Alpha eins, zwei.")
        t.wait_for("Anschläge:   18", timeout=20)
        t.key("Escape")
        t.wait_for(" Auswertung ")


def test_a_terminal_too_small_from_the_start_shows_the_notice_first(build):
    with Workdir() as wd, velmor(build, wd, width=60, height=20) as t:
        t.wait_for(NOTICE[:50])
        t.send("Erika")
        t.resize(80, 25)
        screen = t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        # Keys typed while nothing could be shown were dropped.
        assert "Erika" not in screen


def run_with_term(build, term, wd):
    command = shlex.join([program(build, "velmor")])
    if term is None:
        command = "unset TERM; " + command
    else:
        command = f"TERM={shlex.quote(term)} {command}"
    command += '; echo "rc=$?"; sleep 60'
    with Terminal(command, cwd=wd.path, stderr=True) as t:
        screen = t.wait_for("rc=")
        return int(screen.split("rc=")[1].split()[0]), screen, t.stderr()


def test_a_terminal_without_a_full_screen_is_refused_in_german(build):
    with Workdir() as wd:
        for term, shown in ((None, "TERM ist nicht gesetzt"), ("", "TERM ist nicht gesetzt"),
                            ("dumb", "TERM=dumb"), ("no-such-terminal", "TERM=no-such-terminal")):
            rc, screen, err = run_with_term(build, term, wd)
            assert rc != 0, term
            assert err.startswith("velmor: Dieses Terminal kann keinen Vollbild-Text darstellen"), (term, err)
            assert shown in err, (term, err)
            assert err.count("\n") == 1, (term, err)
            # Nothing but the shell's own line reached the screen.
            assert screen.strip().startswith("rc="), (term, screen)


if __name__ == "__main__":
    main(globals())
