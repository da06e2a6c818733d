"""Frames, scroll bars and umlauts in a UTF-8, an ASCII and a Latin-1
locale: what the locale cannot encode comes from the terminal's
line-drawing set or, failing that, as the nearest ASCII character."""

import os
import re
import shlex

from harness import TARGET, Terminal, main, program
from session import Folder

SO, SI = "\x0e", "\x0f"  # how tmux marks cells of the line-drawing set


def start(build, d, locale):
    velmor = shlex.quote(program(build, "velmor"))
    return Terminal(f"env LC_ALL={locale} {velmor}", cwd=d.path)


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
    cases = [
        # locale, top of the frame, its first row
        ("C.UTF-8", "\u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550 W\u00e4hle eine Datei!",
         "\u2551Pfad"),
        ("C", SO + "lqqqqqqqqq" + SI + " Wahle eine Datei!", SO + "x" + SI + "Pfad"),
        ("de_DE.ISO-8859-1", SO + "lqqqqqqqqq" + SI + " W", SO + "x" + SI + "Pfad"),
    ]
    for locale, top, first in cases:
        with workdir() as d, start(build, d, locale) as t:
            open_requester(t)
            got_top, got_first = requester_rows(t)
            assert got_top.strip().startswith(top), f"{locale}: {got_top!r}"
            assert got_first.strip().startswith(first), f"{locale}: {got_first!r}"
            # The scroll bar's arrow comes from the line-drawing set too.
            assert locale == "C.UTF-8" or got_first.rstrip().endswith(SO + "-" + SI), f"{locale}: {got_first!r}"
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


if __name__ == "__main__":
    main(globals())
