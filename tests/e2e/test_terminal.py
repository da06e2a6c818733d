"""The terminal velmor finds: one that becomes too small during an
exercise and large again, one that cannot show a full screen, and the
shell's screen and cursor as they were once the program has ended."""

import shlex
import signal

from faults import Workdir, kill, to_main_screen, velmor
from harness import Terminal, main, program
from session import leave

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


SHELL_LINES = ["eins", "zwei", "drei"]


def leave_velmor(t):
    to_main_screen(t)
    leave(t)


def leave_demo_by_exit(t):
    t.wait_for("BEREIT")
    t.send("X")


def leave_demo_by_signal(t):
    t.wait_for("BEREIT")
    kill(t, signal.SIGTERM, "conio_demo")


def test_the_shell_gets_its_screen_and_cursor_back(build):
    # The shell's next output follows its own last line, not the bottom row.
    ways = [("velmor", leave_velmor), ("conio_demo keys", leave_demo_by_exit),
            ("conio_demo keys", leave_demo_by_signal)]
    for term in ("tmux-256color", "xterm-256color", "screen"):
        for name, leave_program in ways:
            path, *args = name.split()
            command = shlex.join([program(build, path), *args])
            shell = "printf '%s\\n'" % "\\n".join(SHELL_LINES)
            with Workdir() as wd, Terminal(f"{shell}; {command}; printf DANACH", cwd=wd.path, term=term) as t:
                leave_program(t)
                screen = t.wait_for("DANACH")
                assert t.lines()[:4] == [*SHELL_LINES, "DANACH"], (term, name, screen)
                assert t.cursor()[:2] == (7, 4), (term, name, t.cursor())


if __name__ == "__main__":
    main(globals())
