"""A real xterm on a private X display, for the end-to-end tests that need
an emulator other than tmux: Xvfb picks a free display number itself and
listens on no TCP port; keys go in through xdotool (the X test extension,
as from a keyboard); the screen comes back through xterm's own
print-screen, which writes the text of the screen to a file.

    with Display() as d, XTerm(d, command, cwd=...) as t:
        t.wait_for("Name")
        t.send("Müller")
        t.key("Enter")

Keys are named as in harness.Terminal.key (Enter, Escape, F5, Right ...),
or given as X key symbols (ISO_Level3_Shift+q, dead_circumflex).
"""

import os
import select
import shlex
import shutil
import subprocess
import tempfile
import time

from harness import HarnessError, Terminal

# The harness's key names that X calls otherwise.
X_KEYS = {"Enter": "Return", "BSpace": "BackSpace", "Backspace": "BackSpace", "PgUp": "Prior",
          "PgDn": "Next", "PPage": "Prior", "NPage": "Next", "IC": "Insert", "DC": "Delete",
          "Space": "space", "M-x": "alt+x"}

# The key that makes xterm print its screen; no program sees it.
PRINT_KEY = "ctrl+shift+F12"


class Display:
    """Xvfb on a display number of its own."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-noreset", "-screen", "0", "1280x1024x24"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        try:
            while not number.endswith(b"\n"):
                if not select.select([read], [], [], 10)[0]:
                    raise HarnessError("Xvfb did not start")
                chunk = os.read(read, 16)
                if not chunk:
                    raise HarnessError("Xvfb ended at start")
                number += chunk
        except BaseException:
            self.close()
            raise
        finally:
            os.close(read)
        self.name = ":" + number.decode().strip()

    def run(self, *args):
        """Runs an X client on this display; returns its standard output."""
        r = subprocess.run(args, env=dict(os.environ, DISPLAY=self.name), capture_output=True,
                           text=True, timeout=10)
        if r.returncode != 0:
            raise HarnessError(f"{' '.join(args)} failed: {r.stderr.strip()}")
        return r.stdout

    def layout(self, name):
        """Sets the keyboard layout, an XKB name such as "de"."""
        self.run("setxkbmap", name)

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class XTerm:
    """command (a shell command line) in an xterm of cols x rows on the
    display; resources: further X resources for the xterm, as strings
    "name: value". env as for harness.Terminal (LANG/LC_ALL=C.UTF-8)."""

    def __init__(self, display, command, cwd=None, env=None, cols=80, rows=25, resources=()):
        self.display = display
        self.tmp = tempfile.mkdtemp(prefix="velmor-xterm-")
        self.exit_file = os.path.join(self.tmp, "exit")
        # The printout appears under its name only once it is complete.
        self.dump = os.path.join(self.tmp, "screen")
        printing = shlex.quote(self.dump + ".part")
        script = f"{command}\necho $? > {shlex.quote(self.exit_file)}\nsleep 600"
        args = ["xterm", "-geometry", f"{cols}x{rows}", "-xrm", "XTerm*printAttributes: 0",
                "-xrm", f"XTerm*printerCommand: cat > {printing} && mv {printing} {shlex.quote(self.dump)}",
                "-xrm", f"XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print()"]
        for r in resources:
            args += ["-xrm", "XTerm*" + r]
        environment = {k: v for k, v in os.environ.items()
                       if k in ("PATH", "HOME", "USER", "LOGNAME", "TMPDIR", "ASAN_OPTIONS",
                                "UBSAN_OPTIONS", "LSAN_OPTIONS")}
        environment.update(LANG="C.UTF-8", LC_ALL="C.UTF-8", DISPLAY=display.name)
        environment.update(env or {})
        self.process = subprocess.Popen(args + ["-e", "/bin/sh", "-c", script], cwd=cwd or self.tmp,
                                        env=environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        try:
            self.window = self._find_window()
            display.run("xdotool", "windowfocus", "--sync", self.window)
        except BaseException:
            self.close()
            raise

    def _find_window(self):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                found = self.display.run("xdotool", "search", "--onlyvisible", "--pid",
                                         str(self.process.pid)).split()
            except HarnessError:
                found = []
            if found:
                return found[0]
            time.sleep(0.05)
        raise HarnessError("the xterm window did not appear")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # Input.

    def send(self, text):
        """Types text as from the keyboard (umlauts included)."""
        self.display.run("xdotool", "type", "--delay", "5", "--", text)

    def key(self, *names):
        """Presses keys in turn; a pause follows an Escape, which would
        otherwise make Alt of the next key."""
        for name in names:
            self.display.run("xdotool", "key", "--", X_KEYS.get(name, name))
            if name == "Escape":
                time.sleep(0.05)

    # Output.

    def lines(self):
        """The screen as xterm prints it: a list of rows."""
        if os.path.exists(self.dump):
            os.remove(self.dump)
        self.display.run("xdotool", "key", PRINT_KEY)
        deadline = time.monotonic() + 5
        while not os.path.exists(self.dump):
            if time.monotonic() > deadline:
                raise HarnessError("xterm printed no screen")
            time.sleep(0.02)
        with open(self.dump, encoding="utf-8", errors="replace") as f:
            return [r.rstrip() for r in f.read().split("\n")]

    def screen(self):
        return "\n".join(self.lines())

    # Waiting, as in a tmux terminal.
    wait_for = Terminal.wait_for
    exited = Terminal.exited
    wait_exit = Terminal.wait_exit
