"""velmor in a real xterm on a private X display: a window too small at
the start grows to 80 x 25 on request, the smoke path, the keys of a
German keyboard with AltGr and dead keys, and Escape with the key typed
right behind it."""

import shlex
import time

from faults import Workdir
from harness import main, program
from smoke import smoke_path
from xterm import Display, XTerm

NOTICE = "Bitte das Terminal auf mindestens 80 x 25 Zeichen vergrößern."

display = None


def test_a_small_window_grows_and_takes_the_smoke_path(build):
    with Workdir() as wd, XTerm(display, shlex.quote(program(build, "velmor")), cwd=wd.path, rows=24,
                                resources=["allowWindowOps: true"]) as t:
        screen = t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")
        assert NOTICE not in screen
        assert len(t.lines()) >= 25
        smoke_path(t)
        assert t.wait_exit() == 0


def test_a_window_that_may_not_grow_shows_the_notice(build):
    # xterm refuses window operations unless allowed: the request fails.
    with Workdir() as wd, XTerm(display, shlex.quote(program(build, "velmor")), cwd=wd.path,
                                rows=24) as t:
        t.wait_for(NOTICE)
        display.run("xdotool", "windowsize", "--usehints", t.window, "80", "25")
        t.wait_for("Bitte geben Sie Name, Vorname und Klasse ein:")


# Keys of a German keyboard and the codes they must arrive as: AltGr, the
# dead keys followed by a letter or a blank (the acute accent with a blank
# composes to the apostrophe), umlauts, and Alt.
GERMAN_KEYS = [
    ("ISO_Level3_Shift+q", "64"), ("ISO_Level3_Shift+7", "123"), ("ISO_Level3_Shift+8", "91"),
    ("ISO_Level3_Shift+9", "93"), ("ISO_Level3_Shift+0", "125"), ("ISO_Level3_Shift+ssharp", "92"),
    ("dead_circumflex a", "131"), ("dead_circumflex space", "94"), ("dead_acute e", "130"),
    ("dead_acute space", "39"), ("adiaeresis", "132"), ("shift+udiaeresis", "154"),
    ("ssharp", "225"), ("alt+x", "0,45"), ("alt+1", "0,120"),
]


def key_log(t):
    """The key log of conio_demo's keys scene, rows 4 to 23 in the frame."""
    return "".join(row[2:78].ljust(76) for row in t.lines()[3:23]).split()


def test_altgr_and_dead_keys_of_a_german_keyboard(build):
    display.layout("de")
    try:
        with XTerm(display, shlex.quote(program(build, "conio_demo")) + " keys") as t:
            t.wait_for("BEREIT")
            for keys, _code in GERMAN_KEYS:
                t.key(*keys.split())
            t.key("period")
            expected = [code for _keys, code in GERMAN_KEYS] + ["46"]
            t.wait_for(lambda t: key_log(t)[-len(expected):] == expected)
            assert key_log(t) == expected
    finally:
        display.layout("us")


def test_escape_and_the_key_right_behind_it(build):
    # Within the escape wait, as a slow link delivers them: Escape and then
    # that key; only Escape and a letter is Alt with it.
    cases = [("F8", "27 0,66"), ("Up", "27 0,72"), ("Prior", "27 0,73"), ("F1", "27 0,59"),
             ("Escape", "27 27"), ("x", "0,45")]
    with XTerm(display, shlex.quote(program(build, "conio_demo")) + " keys") as t:
        t.wait_for("BEREIT")
        for key, _code in cases:
            display.run("xdotool", "key", "--delay", "1", "Escape", key)
            time.sleep(0.05)
        t.key("period")
        expected = " ".join(code for _key, code in cases).split() + ["46"]
        t.wait_for(lambda t: key_log(t)[-len(expected):] == expected)


if __name__ == "__main__":
    with Display() as display:
        main(globals())
