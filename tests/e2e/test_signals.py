"""Signals that end velmor wherever it is give the terminal back as it was:
the same mode as before the start, the shell's screen again."""

import signal
import time

from faults import SIGNALS, Workdir, kill, stty_kept, to_main_screen, velmor
from harness import main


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


def check_all_signals(build, reach, signals=SIGNALS):
    for sig in signals:
        with Workdir() as wd, velmor(build, wd) as t:
            reach(t)
            kill(t, sig)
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


if __name__ == "__main__":
    main(globals())
