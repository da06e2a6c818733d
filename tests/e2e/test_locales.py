"""Frames, scroll bars and umlauts in a UTF-8, an ASCII and a Latin-1
locale: what the locale cannot encode comes from the terminal's
line-drawing set or, failing that, as the nearest ASCII character. Without
a locale the terminal is asked whether it takes UTF-8; where it cannot
tell, the program says so at the start and how to mend it."""

import fcntl
import os
import pty
import re
import select
import shlex
import signal
import struct
import termios
import time

from harness import TARGET, Terminal, main, program
from session import Folder

SO, SI = "\x0e", "\x0f"  # how tmux marks cells of the line-drawing set


def start(build, d, locale):
    velmor = shlex.quote(program(build, "velmor"))
    setting = f"LC_ALL={locale}" if locale else "-u LC_ALL -u LANG"
    return Terminal(f"env {setting} {velmor}", cwd=d.path)


def workdir():
    return Folder({"ALPHA.VMT": b"Alpha eins\r\n"}, prefix="velmor-locale-")


def open_requester(t):
    t.wait_for("Name")
    t.send("Erika Muster")
    t.key("Enter")
    t.wait_for("Datei!")


def requester_rows(t):
    """The requester's top frame row and its first text row, colours
    dropped, tmux's marks of the line-drawing set kept."""
    rows = [re.sub(r"\x1b\[[0-9;]*m", "", r)
            for r in t._tmux("capture-pane", "-p", "-e", "-N", "-t", TARGET).split("\n")]
    top = next(i for i, r in enumerate(rows) if "Datei!" in r)
    return rows[top], rows[top + 1]


def test_frames_in_each_locale(build):
    utf8_top = "\u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550 W\u00e4hle eine Datei!"
    cases = [
        # locale, top of the frame, its first row; without a locale tmux
        # answers as the UTF-8 terminal it is.
        ("C.UTF-8", utf8_top, "\u2551Pfad"),
        ("C", utf8_top, "\u2551Pfad"),
        ("POSIX", utf8_top, "\u2551Pfad"),
        ("", utf8_top, "\u2551Pfad"),
        ("de_DE.ISO-8859-1", SO + "lqqqqqqqqq" + SI + " W", SO + "x" + SI + "Pfad"),
    ]
    for locale, top, first in cases:
        with workdir() as d, start(build, d, locale) as t:
            open_requester(t)
            got_top, got_first = requester_rows(t)
            assert got_top.strip().startswith(top), f"{locale}: {got_top!r}"
            assert got_first.strip().startswith(first), f"{locale}: {got_first!r}"
            # The scroll bar's arrow comes from the line-drawing set too.
            assert top == utf8_top or got_first.rstrip().endswith(SO + "-" + SI), f"{locale}: {got_first!r}"
            t.key("Escape")


def test_latin1_locale_sends_umlauts_as_latin1(build):
    with workdir() as d, start(build, d, "de_DE.ISO-8859-1") as t:
        raw = os.path.join(t.tmp, "raw")
        t.wait_for("Name")
        t._tmux("pipe-pane", "-o", "-t", TARGET, f"cat > {shlex.quote(raw)}")
        t.send("Erika Muster")
        t.key("Enter")
        t.wait_for("Datei!")
        t._tmux("pipe-pane", "-t", TARGET)
        with open(raw, "rb") as f:
            data = f.read()
        assert b"W\xe4hle eine Datei!" in data, data[:200]
        assert "\u2550".encode() not in data


class PtyTerminal:
    """velmor without a locale on a pseudo-terminal of this test's own,
    80 x 25, that answers a request of the cursor's position with answer
    (None: never) and keeps every byte the program writes."""

    def __init__(self, build, d, answer):
        env = {k: v for k, v in os.environ.items()
               if k in ("PATH", "HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")}
        env["TERM"] = "xterm-256color"
        path = program(build, "velmor")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.chdir(d.path)
            os.execve(path, [path], env)
        self.answer, self.asked, self.out = answer, 0, b""

    def wait_for(self, data, timeout=5.0):
        """Reads until the output holds data; returns the output."""
        deadline = time.monotonic() + timeout
        while data not in self.out:
            assert time.monotonic() < deadline, f"waited for {data!r}; got {self.out[-2000:]!r}"
            if select.select([self.fd], [], [], 0.05)[0]:
                self.out += os.read(self.fd, 65536)
            while self.out.count(b"\x1b[6n") > self.asked:
                self.asked += 1
                if self.answer:
                    os.write(self.fd, self.answer)
        return self.out

    def send(self, data):
        os.write(self.fd, data)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


NOTICE = b"Umlaute koennen weder angezeigt noch eingegeben werden"
PROMPT = b"Bitte geben Sie Name, Vorname und Klasse ein:"
UTF8_FRAME = "\u2554\u2550\u2550".encode()


def test_without_a_locale_the_terminal_is_asked_for_utf8(build):
    cases = [
        # the terminal's answer after the probe's ä, the notice shown
        (b"\x1b[1;2R", False),   # a UTF-8 terminal: one column
        (b"\x1b[1;3R", True),    # each byte a character, as in Latin-1
        (None, True),            # no answer
    ]
    for answer, notice in cases:
        with workdir() as d, PtyTerminal(build, d, answer) as t:
            out = t.wait_for(NOTICE if notice else PROMPT)
            probe = out.index(b"\x1b[6n") + 4
            if notice:
                assert b"export LANG=de_DE.UTF-8" in out and b"AcceptEnv LANG" in out, out
                t.send(b" ")
                out = t.wait_for(PROMPT)
            shown = t.wait_for(PROMPT)[probe:]
            assert (UTF8_FRAME in shown) != notice, (answer, shown)
            # Otherwise only ASCII, the frame from the line-drawing set.
            assert not notice or (max(shown) < 0x80 and b"\x1b(0lqq" in shown), (answer, shown)


def test_utf8_typed_where_the_terminal_did_not_answer_turns_the_screen_to_utf8(build):
    with workdir() as d, PtyTerminal(build, d, None) as t:
        t.wait_for(NOTICE)
        t.send(b" ")
        t.wait_for(PROMPT)
        before = len(t.out)
        t.send("Jörg".encode())
        # The ö turns the screen to UTF-8: it is drawn again, frame and all.
        t.wait_for("örg".encode())
        assert UTF8_FRAME in t.out[before:], t.out[before:]


if __name__ == "__main__":
    main(globals())
