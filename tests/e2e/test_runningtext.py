"""The running text in a real terminal: keys echo the moment they are
typed, also after the window was too small for a while, and leaving
before the evaluation gives the main screen back whole."""

import time

from faults import Workdir, to_main_screen, velmor
from harness import main


def start_ticker(t):
    to_main_screen(t)
    t.key("F6")
    t.wait_for("Text abschreiben!")


def test_keys_echo_between_the_ticker_steps(build):
    with Workdir() as wd, velmor(build, wd) as t:
        start_ticker(t)
        # Ten keys (wrong ones, echoed all the same), each answered long
        # before a step at 120 A/min (500 ms) would end.
        start = time.monotonic()
        for n in range(1, 11):
            t.send("q")
            t.wait_for("    " + "q" * n, timeout=2)
        assert time.monotonic() - start < 2.5
        t.key("Escape")
        t.wait_for(" Auswertung ")


def test_keys_typed_into_a_small_window_are_dropped_together(build):
    with Workdir() as wd, velmor(build, wd) as t:
        start_ticker(t)
        t.resize(70, 20)
        t.wait_for("Bitte das Terminal")
        t.send("x" * 300)
        time.sleep(0.3)
        t.resize(80, 25)
        t.wait_for("Text abschreiben!", timeout=3)
        t.key("Escape")
        t.wait_for("(Menü mit ESC)", timeout=3)


def test_escape_before_ten_keystrokes_gives_the_main_screen_back(build):
    for key in ("F5", "F6"):
        with Workdir() as wd, velmor(build, wd) as t:
            to_main_screen(t)
            t.key(key)
            t.wait_for("Text abschreiben!")
            t.send("Alp")
            t.key("Escape")
            t.wait_for("(Menü mit ESC)", timeout=3)
            assert "Text abschreiben!" not in t.row(1), key


if __name__ == "__main__":
    main(globals())
