"""Signals that end velmor wherever it is give the terminal back as it was:
the same mode as before the start, the shell's screen again; a crash
hands its signal on to the handler that was there before."""

import os
import signal
import time

from faults import SIGNALS, Workdir, between_stty, crash_defaults, kill, sanitized, stty_kept, to_main_screen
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
        with Workdir() as wd, between_stty(program(build, name), wd, env=crash_defaults()) as t:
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


def test_a_crash_reaches_the_handler_found_at_the_start(build):
    # A fault of the program's own and a SIGSEGV sent from outside.
    for crash in (lambda t: t.send("S"), lambda t: kill(t, signal.SIGSEGV, "conio_demo")):
        with Workdir() as wd, between_stty(program(build, "conio_demo"), wd, "crash", stderr=True) as t:
            t.wait_for("BEREIT")
            crash(t)
            assert t.wait_exit() == 42
            assert "FRUEHERER HANDLER" in t.stderr()
            assert stty_kept(t)
            assert not t.alternate_screen()


def test_a_sanitized_build_reports_a_crash(build):
    # The sanitizer's handler gets the signal after the terminal is back;
    # its report goes to a folder of this test's own, not the run's.
    with Workdir() as wd:
        reports = wd.file("reports")
        os.mkdir(reports)
        env = {"ASAN_OPTIONS": f"log_path={reports}/asan"}
        with between_stty(program(build, "velmor"), wd, env=env) as t:
            typing(t)
            kill(t, signal.SIGSEGV)
            code = t.wait_exit()
            assert stty_kept(t)
            assert not t.alternate_screen()
        found = "".join(open(os.path.join(reports, f), errors="replace").read() for f in os.listdir(reports))
        if sanitized(build):
            assert "AddressSanitizer: SEGV" in found, (code, found)
        else:
            assert (code, found) == (128 + signal.SIGSEGV, "")


def installer_welcome(t):
    t.wait_for("Willkommen zur Installation von Velmor.")


def test_signals_in_the_installer(build):
    check_all_signals(build, installer_welcome, SIGNALS + OTHER_SIGNALS, name="install")


if __name__ == "__main__":
    main(globals())
