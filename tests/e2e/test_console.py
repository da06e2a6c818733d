"""The console, the requesters and the terminal backend in a real terminal,
driven through the small console driver conio_demo."""

import os
import shlex
import signal
import time

from faults import crash_defaults
from harness import Terminal, main, program

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def demo(build, scene):
    return shlex.quote(program(build, "conio_demo")) + " " + scene


def cp437_glyphs():
    """The Unicode glyph of every code page 437 byte, from the shared table."""
    glyphs = {}
    with open(os.path.join(SOURCE, "src", "include", "cp437_table.cpp")) as f:
        body = f.read().split("{", 1)[1].split("}", 1)[0]
    for n, code in enumerate(c.strip() for c in body.split(",") if c.strip()):
        glyphs[n] = chr(int(code, 16))
    return glyphs


def test_request_is_drawn_at_its_place_with_its_frame(build):
    with Terminal(demo(build, "request")) as t:
        t.wait_for("Hallo Welt")
        # 14 columns of text and a 16-column button row: w = 18, h = 6,
        # so the box spans columns 31-48 and rows 9-14.
        assert t.text(31, 9, 18) == "╔════ Titel ═════╗", t.screen()
        assert t.text(31, 10, 18) == "║                ║"
        assert t.text(31, 11, 18) == "║  Hallo Welt    ║"
        assert t.text(31, 13, 18) == "║ OK   Abbrechen ║"
        assert t.text(31, 14, 18) == "╚════════════════╝"
        assert t.text(30, 11, 1) == " " and t.text(49, 11, 1) == " "
        frame, text, selected = t.cell(31, 9), t.cell(34, 11), t.cell(32, 13)
        assert (frame.fg, frame.bg) == (15, 4), frame    # white on blue
        assert (text.fg, text.bg) == (11, 4), text       # yellow on blue
        assert (selected.fg, selected.bg) == (0, 7), selected
        t.key("Right", "Enter")
        t.wait_for("ERGEBNIS:2")
        assert "Hallo" not in t.screen() and "HINTERGRUND" in t.screen()


def test_typed_characters_arrive_as_code_page_437(build):
    with Terminal(demo(build, "string")) as t:
        t.wait_for("Bitte etwas eingeben")
        t.send("aäÄöÖüÜß§«°€x")
        t.wait_for("a\u00e4\u00c4\u00f6\u00d6\u00fc\u00dc\u00df\u00a7\u00ab\u00b0x")
        # The field starts in column 26 of row 13; the cursor stands after
        # the twelve characters kept.
        assert t.cursor() == (38, 13, True), t.cursor()
        t.key("Enter")
        t.wait_for("ENDE:13")
        # The euro sign has no code and is dropped, not replaced.
        assert t.row(2).startswith("CODES: 61 84 8E 94 99 81 9A E1 15 AE F8 78 ."), t.row(2)


def test_editing_keys_reach_the_line_editor(build):
    with Terminal(demo(build, "string")) as t:
        t.wait_for("Bitte etwas eingeben")
        t.send("abcd")
        t.key("Home", "DC", "End", "BSpace", "Left", "IC")
        t.send("X")
        t.key("Enter")
        t.wait_for("ENDE:13")
        assert t.row(2).startswith("CODES: 62 58 63 ."), t.row(2)


def test_every_key_has_its_dos_code(build):
    keys = [("F1", "0,59"), ("F2", "0,60"), ("F5", "0,63"), ("F6", "0,64"), ("F8", "0,66"),
            ("F10", "0,68"), ("Home", "0,71"), ("Up", "0,72"), ("PgUp", "0,73"),
            ("Left", "0,75"), ("Right", "0,77"), ("End", "0,79"), ("Down", "0,80"),
            ("PgDn", "0,81"), ("IC", "0,82"), ("DC", "0,83"), ("C-Left", "0,115"),
            ("C-Right", "0,116"), ("C-PgDn", "0,118"), ("C-PgUp", "0,132"), ("BSpace", "8"),
            ("C-h", "8"), ("Enter", "13"), ("C-j", "13"), ("Tab", "9"), ("C-c", "3"),
            ("C-s", "19"), ("C-z", "26"), ("Escape", "27"), ("M-x", "0,45"), ("M-1", "0,120")]
    for term in ("tmux-256color", "xterm-256color"):
        with Terminal(demo(build, "keys"), term=term) as t:
            t.wait_for("BEREIT")
            for name, _ in keys:
                t.key(name)
            t.send(".")
            expected = " ".join(code for _, code in keys) + " 46"
            t.wait_for(lambda t: expected in log(t), timeout=5)


def log(t):
    """The key log of the keys scene."""
    return "".join(t.text(3, y, 76) for y in range(4, 24)).rstrip()


def test_escape_closes_a_requester_at_once(build):
    with Terminal(demo(build, "request")) as t:
        t.wait_for("Hallo Welt")
        start = time.monotonic()
        t.key("Escape")
        t.wait_for("ERGEBNIS:0", timeout=2)
        elapsed = time.monotonic() - start
        assert elapsed < 0.5, f"Escape took {elapsed:.2f}s"


def test_every_byte_shows_its_glyph(build):
    glyphs = cp437_glyphs()
    with Terminal(demo(build, "glyphs")) as t:
        t.wait_for("\u263a")
        rows = [t.row(y) for y in range(2, 10)]
        for c in range(256):
            got = rows[c // 32][c % 32]
            # tmux shows the no-break space of 0xFF as a plain one.
            want = " " if c in (0, 0xFF) else glyphs[c]
            assert got == want, f"byte {c:#04x}: {got!r} instead of {want!r}"
        assert rows[0][32:].strip() == "", "a glyph took more than one column"


# The colour samples of the glyphs scene, in their order on row 12.
SAMPLES = [0x07, 0x14, 0x1E, 0x06, 0x4F, 0x70, 0x8A, 0x09, 0x0C]

# Per terminal, what each sample shows as (foreground, background, bold,
# blink, reverse): DOS order (1 blue, 4 red) becomes ANSI order (1 red,
# 4 blue); bright colours are colours 8-15 or, with 8 colours, bold; without
# colours a background shows as reverse video.
COLOURS = {
    "tmux-256color": [(7, 0, 0, 0, 0), (1, 4, 0, 0, 0), (11, 4, 0, 0, 0), (3, 0, 0, 0, 0),
                      (15, 1, 0, 0, 0), (0, 7, 0, 0, 0), (10, 0, 0, 1, 0), (12, 0, 0, 0, 0),
                      (9, 0, 0, 0, 0)],
    "xterm": [(7, 0, 0, 0, 0), (1, 4, 0, 0, 0), (3, 4, 1, 0, 0), (3, 0, 0, 0, 0),
              (7, 1, 1, 0, 0), (0, 7, 0, 0, 0), (2, 0, 1, 1, 0), (4, 0, 1, 0, 0),
              (1, 0, 1, 0, 0)],
    "vt100": [(None, None, 0, 0, 0), (None, None, 0, 0, 1), (None, None, 1, 0, 1),
              (None, None, 0, 0, 0), (None, None, 1, 0, 1), (None, None, 0, 0, 1),
              (None, None, 1, 1, 0), (None, None, 1, 0, 0), (None, None, 1, 0, 0)],
}


def test_colours_on_terminals_with_16_8_and_no_colours(build):
    for term, expected in COLOURS.items():
        with Terminal(demo(build, "glyphs"), term=term) as t:
            t.wait_for("\u263a")
            row = t.cells()[11]
            for i, (attr, want) in enumerate(zip(SAMPLES, expected)):
                cell = row[3 * i]
                got = (cell.fg, cell.bg, int(cell.bold), int(cell.blink), int(cell.reverse))
                assert cell.ch == "A" and got == want, f"{term}, attribute {attr:#04x}: {cell}"


def test_terminal_is_restored_on_every_way_out(build):
    # How the program is ended, and the exit status the shell then sees.
    ways = [("signal", signal.SIGTERM, 143), ("signal", signal.SIGHUP, 129),
            ("signal", signal.SIGINT, 130), ("signal", signal.SIGSEGV, 139),
            ("key", "A", 134), ("key", "X", 3), ("key", "Q", 0)]
    for kind, how, status in ways:
        with Terminal(f"stty -g > before; {demo(build, 'keys')}; echo EXIT:$?; stty -g > after;"
                      " echo ZURUECK; sleep 30", env=crash_defaults()) as t:
            t.wait_for("BEREIT")
            assert t.alternate_screen() and not t.cursor()[2]
            if kind == "signal":
                (pid,) = t.pids()
                os.kill(pid, how)
            else:
                t.send(how)
            t.wait_for("ZURUECK")
            label = f"{kind} {how}"
            assert f"EXIT:{status}" in t.screen(), label + "\n" + t.screen()
            assert "BEREIT" not in t.screen(), label
            assert not t.alternate_screen(), label
            assert t.cursor()[2], label + ": cursor hidden"
            with open(os.path.join(t.tmp, "before")) as b, open(os.path.join(t.tmp, "after")) as a:
                assert b.read() == a.read(), label + ": terminal mode not restored"


def test_a_program_whose_terminal_goes_away_ends(build):
    # With the hangup signal ignored (nohup), the lost terminal must still
    # end the program rather than leave it spinning on failed reads.
    t = Terminal("trap '' HUP; " + demo(build, "keys"))
    try:
        t.wait_for("BEREIT")
        (pid,) = t.pids()
    finally:
        t.close()
    deadline = time.monotonic() + 3
    while os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline:
        time.sleep(0.05)
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        state = "gone"
    if state not in ("gone", "Z"):
        os.kill(pid, signal.SIGKILL)
        raise AssertionError(f"program still running (state {state}) after its terminal went away")


def test_ctrl_c_in_a_child_command_spares_the_program(build):
    with Terminal(demo(build, "keys")) as t:
        t.wait_for("BEREIT")
        t.send("K")
        t.wait_for("KIND-LAEUFT")
        assert not t.alternate_screen() and "BEREIT" not in t.screen()
        t.key("C-c")
        t.wait_for("KIND:130")
        t.wait_for("BEREIT")
        assert t.text(1, 1, 8) == "╔═══════" and t.text(73, 25, 8) == "═══════╝"
        t.send("Q")
        assert t.wait_exit() == 0


def test_a_small_terminal_shows_a_notice_until_it_is_large_enough(build):
    with Terminal(demo(build, "keys")) as t:
        t.wait_for("BEREIT")
        t.send("1")
        t.resize(70, 20)
        t.wait_for("Bitte das Terminal auf mindestens 80 x 25 Zeichen vergrößern.")
        assert "BEREIT" not in t.screen()
        t.send("2")  # typed blind: dropped
        t.wait_quiet()
        t.resize(100, 30)
        t.wait_for("BEREIT")
        assert "vergrößern" not in t.screen()
        assert t.text(1, 1, 8) == "╔═══════" and t.text(73, 25, 8) == "═══════╝"
        assert t.text(81, 1, 20) == " " * 20
        t.send("3")
        t.wait_for(lambda t: "49 51" in log(t))
        assert "50" not in log(t)


def test_a_terminal_without_full_screen_gives_a_german_message(build):
    refused = "conio_demo: Dieses Terminal kann keinen Vollbild-Text darstellen"
    cases = [("dumb", "", refused + " (TERM=dumb)."),
             (None, "", refused + " (TERM ist nicht gesetzt)."),
             ("no-such-terminal", "", refused + " (TERM=no-such-terminal)."),
             ("tmux-256color", "echo | ", "conio_demo: Ein- oder Ausgabe ist kein Terminal.")]
    for term, prefix, message in cases:
        with Terminal(prefix + demo(build, "keys"), term=term, stderr=True) as t:
            status = t.wait_exit()
            assert status == 2, f"{term}: exit {status}"
            assert t.stderr().startswith(message + "\n"), t.stderr()
            assert t.screen().strip() == "", t.screen()
            assert not t.alternate_screen()


def test_a_typed_key_costs_few_bytes_of_output(build):
    with Terminal(demo(build, "typing")) as t:
        t.wait_for("Anschläge:    0")
        out = os.path.join(t.tmp, "out")
        t.pipe_output(out)
        sizes = []
        for n, ch in enumerate("abcdefgh", 1):
            before = os.path.getsize(out) if os.path.exists(out) else 0
            t.send(ch)
            t.wait_for(f"Anschläge: {n:4d}")
            time.sleep(0.05)
            sizes.append(os.path.getsize(out) - before)
        assert max(sizes) < 52, sizes
        t.key("Escape")
        assert t.wait_exit() == 0


if __name__ == "__main__":
    main(globals())
