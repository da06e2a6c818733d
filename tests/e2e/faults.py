"""What the fault tests share: a working directory with a small exercise
text, velmor started in it with the terminal's mode recorded before and
after, and the way from the start to the main screen."""

import os
import shlex
import shutil
import signal
import subprocess

from harness import Terminal, program
from session import Folder, enter

TEXT = "Alpha eins, zwei.\r\nBeta drei vier.\r\n"


def Workdir(files=None):
    """A temporary folder holding ALPHA.VMT and files, removed at the end."""
    return Folder({"ALPHA.VMT": TEXT.encode("cp437"), **(files or {})}, prefix="velmor-fault-")


def velmor(build, wd, *args, **kw):
    """velmor with args in wd, between two `stty -g` of its terminal; the
    pane's exit status is velmor's."""
    return between_stty(program(build, "velmor"), wd, *args, **kw)


def between_stty(path, wd, *args, **kw):
    """The program at path with args in wd, between two `stty -g` of its
    terminal; the pane's exit status is the program's."""
    before, after = wd.file("stty.before"), wd.file("stty.after")
    cmd = shlex.join([path, *args])
    script = (f"stty -g > {shlex.quote(before)}; {cmd}; rc=$?; "
              f"stty -g > {shlex.quote(after)}; (exit $rc)")
    t = Terminal(script, cwd=wd.path, **kw)
    t.wd = wd
    return t


def stty_kept(t):
    """True when the terminal's mode after velmor equals the mode before."""
    with open(t.wd.file("stty.before")) as b, open(t.wd.file("stty.after")) as a:
        return b.read() == a.read()


def to_main_screen(t, letter="A", timeout=5.0, name="Erika Muster 7b"):
    """Name, first text (chosen by its first letter), main screen; timeout
    for each step."""
    return enter(t, name=name, choose=(letter.lower(), "Enter"), timeout=timeout)


def type_first_line(t):
    """From the main screen: the first line typed, the exercise ended and its
    evaluation closed."""
    t.key("F5")
    t.wait_for("Anschläge")
    t.send("Alpha eins, zwei.")
    t.wait_for("Anschläge:   18")
    t.key("Escape")
    t.wait_for(" Auswertung ")
    t.key("Enter")
    t.wait_for("(Menü mit ESC)")


def velmor_pid(t, name="velmor"):
    """The process id of velmor (or the program called name) in the pane."""
    for pid in t.pids():
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() == name:
                    return pid
        except OSError:
            continue
    raise AssertionError(f"{name} is not running")


def kill(t, sig, name="velmor"):
    os.kill(velmor_pid(t, name), sig)


SIGNALS = (signal.SIGHUP, signal.SIGINT, signal.SIGTERM)


def crash_defaults():
    """The environment in which a sanitized build leaves the crash signals
    to their default action (core dump, exit status 128 + n), which the
    tests of the terminal's hand-back see; other builds ignore it."""
    options = ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0"
    return {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + options}


def sanitized(build):
    """True for a build with AddressSanitizer, whose quarantine of freed
    memory makes the peak memory of a run say nothing about the program."""
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            return "VELMOR_SANITIZE:BOOL=ON" in f.read()
    except OSError:
        return False


def peak_kib(t, build):
    """The peak memory of velmor in KiB; 0 where it means nothing."""
    if sanitized(build):
        return 0
    with open(f"/proc/{velmor_pid(t)}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise AssertionError("no VmHWM")


def unprivileged():
    """A command prefix that runs a program as nobody, or None."""
    if os.geteuid() != 0:
        return []
    setpriv = shutil.which("setpriv")
    if setpriv and subprocess.run([setpriv, "--reuid=65534", "--regid=65534", "--clear-groups",
                                   "true"]).returncode == 0:
        return [setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"]
    return None
