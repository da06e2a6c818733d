"""F1 help in restricted mode shows the help and nothing else: the pager's
commands for a shell, an editor, a pipe or another file do nothing, and a
pager, hook or editor named in the environment is not used. A signal that
ends velmor while the help is open ends the help too."""

import os
import shutil
import signal

from faults import Workdir, kill, stty_kept, to_main_screen, velmor
from harness import main
from session import leave

HELP = "Velmor - Hilfe zum Tastschreibtrainer"
DIST = os.path.join(os.path.dirname(__file__), "..", "..", "dist", "VM")


def helpdir():
    """A working directory with the help viewer, its help file and scripts
    that leave a mark when anything runs them."""
    wd = Workdir()
    for name in ("lumidoc", "velmor.hlp"):
        shutil.copy(os.path.join(DIST, name), wd.file(name))
    marker = wd.file("ran")
    wd.write("mark", f"#!/bin/sh\necho \"$0 $*\" >> {marker}\n".encode())
    os.chmod(wd.file("mark"), 0o755)
    mark = wd.file("mark")
    env = {"PATH": wd.path + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
           "PAGER": mark, "EDITOR": mark, "VISUAL": mark, "SHELL": mark,
           "LESSOPEN": "|" + mark + " %s", "LESSCLOSE": mark + " %s %s",
           "LESSEDIT": mark + " %f", "LESS": "", "TERM": "tmux-256color"}
    return wd, env, marker


def sessions_less(t):
    """Process ids of pagers still running in the pane's session."""
    sid = int(t.info("#{pane_pid}"))
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        if name in ("less", "more") and int(stat.rsplit(")", 1)[1].split()[3]) == sid:
            found.append(int(entry))
    return found


def test_the_help_has_no_way_out_in_restricted_mode(build):
    wd, env, marker = helpdir()
    with wd, velmor(build, wd, env=env) as t:
        to_main_screen(t)
        t.key("F1")
        t.wait_for(HELP)
        for keys in ("!touch " + wd.file("shell"), "|a" + "touch " + wd.file("pipe"),
                     ":e /etc/hostname", "s" + wd.file("log")):
            t.send(keys)
            t.key("Enter")
            t.wait_quiet()
        t.send("v")
        t.wait_quiet()
        screen = t.screen()
        # A refused command leaves a message that takes the next key.
        for _ in range(4):
            t.send("q")
            t.wait_quiet()
        t.wait_for("(Menü mit ESC)")
        assert not os.path.exists(marker), open(marker).read()
        for name in ("shell", "pipe", "log"):
            assert not os.path.exists(wd.file(name)), name
        with open("/etc/hostname") as f:
            host = f.read().strip()
        assert not host or host not in screen, screen
        leave(t)


def test_the_full_requester_keeps_the_named_pager(build):
    wd, env, marker = helpdir()
    with wd, velmor(build, wd, "-r", env=env) as t:
        to_main_screen(t)
        t.key("F1")
        t.wait_for(lambda t: os.path.exists(marker))
        with open(marker) as f:
            assert f.read().startswith(wd.file("mark") + " velmor.hlp")


def test_a_signal_ends_the_help_with_velmor(build):
    wd, env, _marker = helpdir()
    env.pop("PAGER")
    with wd, velmor(build, wd, env=env) as t:
        to_main_screen(t)
        t.key("F1")
        t.wait_for(HELP)
        assert sessions_less(t)
        kill(t, signal.SIGTERM)
        assert t.wait_exit() == 128 + signal.SIGTERM
        assert not sessions_less(t)
        assert stty_kept(t)
        assert not t.alternate_screen()


if __name__ == "__main__":
    main(globals())
