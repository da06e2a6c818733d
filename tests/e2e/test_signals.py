"""Signals that end velmor wherever it is give the terminal back as it was:
the same mode as before the start, the shell's screen again."""

import signal
import time

from faults import SIGNALS, Workdir, between_stty, kill, stty_kept, to_main_screen
from harness import main, program

# The other signals whose default action ends a program (SIGXFSZ is a
# write error instead); those of a crash that dump core come last.
OTHER_SIGNALS = (signal.SIGQUIT, signal.SIGPIPE, signal.SIGALRM, signal.SIGUSR1, signal.SIGUSR2,
                 signal.SIGVTALRM, signal.SIGPROF, signal.SIGIO, signal.SIGPWR, signal.SIGRTMIN,
                 signal.SIGXCPU, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGSYS,
                 signal.SIGTRAP)


def main_loop(t):
    to_main_screen(t)


def requester(t):
    to_main_screen(t)
    t.key("F8")
    t.wait_for(" Programm-Ende ")


def typing(t):
    to_main_screen(t)
    t.key("F5")
    t.wait_for("Anschläge")
    t.send("Alp")
    t.wait_for("Alp")


def running_text(t):
    to_main_screen(t)
    t.key("F6")
    t.wait_for("Text abschreiben!")
    time.sleep(0.3)


def check_all_signals(build, reach, signals=SIGNALS, name="velmor"):
    for sig in signals:
        with Workdir() as wd, between_stty(program(build, name), wd) as t:
            reach(t)
            kill(t, sig, name)
            assert t.wait_exit() == 128 + sig, sig
            assert stty_kept(t), f"terminal mode changed by {sig!r}"
            assert not t.alternate_screen(), sig


def test_signal_in_the_main_loop(build):
    check_all_signals(build, main_loop)


def test_signal_in_a_requester(build):
    check_all_signals(build, requester)


def test_signal_in_the_typing_exercise(build):
    check_all_signals(build, typing)


def test_signal_in_the_running_text(build):
    check_all_signals(build, running_text)


def test_crash_signal_in_the_typing_exercise(build):
    # A crash gives the terminal back, then dies of the same signal.
    check_all_signals(build, typing, (signal.SIGSEGV, signal.SIGABRT))


def test_other_ending_signals_in_the_typing_exercise(build):
    check_all_signals(build, typing, OTHER_SIGNALS)


def installer_welcome(t):
    t.wait_for("Willkommen zur Installation von Velmor.")


def test_signals_in_the_installer(build):
    check_all_signals(build, installer_welcome, SIGNALS + OTHER_SIGNALS, name="install")


if __name__ == "__main__":
    main(globals())
