"""The smoke path in other terminals than tmux's own: TERM=linux and
TERM=vt100 inside tmux, and GNU screen (driven through tmux); and the keys
as those terminals' own descriptions say they send them."""

import os
import shlex
import subprocess

import test_console
from faults import Workdir, between_stty, stty_kept
from harness import Terminal, main, program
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


if __name__ == "__main__":
    main(globals())
