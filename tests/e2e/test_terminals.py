"""The smoke path in other terminals than tmux's own: TERM=linux and
TERM=vt100 inside tmux, and GNU screen (driven through tmux); and the keys
as those terminals' own descriptions say they send them, also right
behind an Escape."""

import os
import shlex
import subprocess
import time

import test_console
from faults import Workdir, between_stty, stty_kept
from harness import ESCAPE_PAUSE, Terminal, main, program
from smoke import smoke_path

# Terminfo's key capabilities and the DOS code each must arrive as.
KEY_CAPS = [(f"kf{n}", f"0,{58 + n}") for n in range(1, 11)] + [
    ("khome", "0,71"), ("kcuu1", "0,72"), ("kpp", "0,73"), ("kcub1", "0,75"), ("kcuf1", "0,77"),
    ("kend", "0,79"), ("kcud1", "0,80"), ("knp", "0,81"), ("kich1", "0,82"), ("kdch1", "0,83"),
    ("kbs", "8")]


def check_smoke(build, term, wrap=None):
    with Workdir() as wd:
        path = program(build, "velmor")
        command = wrap(path) if wrap else [path]
        # GNU screen keeps its sockets in a folder of this test's own.
        screens = os.path.join(wd.path, "screens")
        os.mkdir(screens, 0o700)
        with between_stty(command[0], wd, *command[1:], term=term, env={"SCREENDIR": screens}) as t:
            smoke_path(t)
            assert t.wait_exit() == 0
            assert stty_kept(t)
            return t


def test_linux_console(build):
    check_smoke(build, "linux")


def test_vt100(build):
    check_smoke(build, "vt100")


def test_gnu_screen(build):
    check_smoke(build, "tmux-256color", lambda path: ["screen", "-q", "-c", "/dev/null", path])


def own_keys(term):
    """(bytes, code) for every key capability the terminal's description
    defines."""
    keys = []
    for cap, code in KEY_CAPS:
        seq = subprocess.run(["tput", "-T", term, cap], capture_output=True).stdout
        if seq:
            keys.append((seq, code))
    return keys


def test_keys_as_each_terminal_sends_them(build):
    for term in ("linux", "vt100", "screen"):
        keys = own_keys(term)
        assert len(keys) >= 8, (term, keys)
        command = shlex.quote(program(build, "conio_demo")) + " keys"
        with Terminal(command, term=term) as t:
            t.wait_for("BEREIT")
            for seq, _code in keys:
                t.send_hex(*(f"{b:02x}" for b in seq))
            t.send(".")
            expected = " ".join(code for _seq, code in keys) + " 46"
            t.wait_for(lambda t: expected in test_console.log(t), timeout=5)


# The terminal descriptions the tests run under.
TERMS = ("tmux-256color", "xterm-256color", "xterm", "screen", "linux", "vt100")


def test_escape_and_the_next_key_in_one_read(build):
    # A slow link delivers Escape and the key typed after it in one read:
    # Escape and then that key. Escape and a character is Alt with it.
    for term in TERMS:
        keys = [(seq, code) for seq, code in own_keys(term) if seq[0] == 0x1b]
        assert len(keys) >= 8, (term, keys)
        tail = [(b"\x1bx", "0,45"), (b"\x1b1", "0,120"), (b"\x1b\x7f", "0,14"), (b"\x1b\x1b", "27 27")]
        command = shlex.quote(program(build, "conio_demo")) + " keys"
        with Terminal(command, term=term) as t:
            t.wait_for("BEREIT")
            for seq, _code in keys:
                t.send_hex("1b", *(f"{b:02x}" for b in seq))
            for seq, _code in tail:
                t.send_hex(*(f"{b:02x}" for b in seq))
            # Past the escape wait, or the full stop would be Alt with it.
            time.sleep(ESCAPE_PAUSE)
            t.send(".")
            expected = " ".join([f"27 {code}" for _seq, code in keys] + [code for _seq, code in tail]) + " 46"
            t.wait_for(lambda t: expected in test_console.log(t), timeout=5)


if __name__ == "__main__":
    main(globals())
