"""End-to-end test harness: runs a program in its own tmux server and
drives it like a user at an 80 x 25 UTF-8 terminal.

Typical use:

    from harness import Terminal, main, program

    def test_quits(build):
        with Terminal(program(build, "velmor")) as t:
            t.wait_for("Name")
            t.send("Müller")
            t.key("Enter")
            t.key("F8")
            assert t.wait_exit() == 0

    if __name__ == "__main__":
        main(globals())

Each test file test_*.py ends with main(globals()): it takes --build DIR,
runs every function named test_* with the build directory, prints one line
per test and exits non-zero if any failed. `-k WORD` runs only the tests
whose name contains WORD. A test that cannot run here calls skip(reason);
a file with a skipped test and no failed one exits with SKIPPED, which
ctest reports as skipped, not passed.
"""

import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

WIDTH, HEIGHT = 80, 25
DEFAULT_TERM = "tmux-256color"
TARGET = "=t:"
ESCAPE_PAUSE = 0.05
# The exit status of a test file that skipped a test and failed none
# (ctest's SKIP_RETURN_CODE).
SKIPPED = 77


class HarnessError(AssertionError):
    """A wait that timed out or a tmux command that failed."""


class Skipped(Exception):
    """A test that cannot run on this machine, and why."""


def skip(reason):
    """Ends the running test as skipped."""
    raise Skipped(reason)


def program(build, *parts):
    """The path of a built program below the build directory, found by its
    file name wherever the build put it, e.g. program(build, "velmor")."""
    name = parts[-1]
    build = os.path.abspath(build)
    direct = os.path.join(build, *parts)
    if os.path.isfile(direct):
        return direct
    for root, _dirs, files in os.walk(build):
        if name in files and os.access(os.path.join(root, name), os.X_OK):
            return os.path.join(root, name)
    raise HarnessError(f"program {name!r} not found below {build}")



def distribution(build, dest):
    """A fresh copy at dest of the distribution tree as the build ships it:
    the files the manifest lists, with their modes, and nothing a user may
    have left in the build's own tree. Returns dest."""
    with open(os.path.join(build, "dist-manifest.txt"), encoding="utf-8") as f:
        for line in f.read().splitlines():
            rel, source = line.split("\t")
            target = os.path.join(dest, rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(source, target)
    return dest

class Terminal:
    """A program running in a fresh detached tmux server of its own.

    command: a shell command line (quote paths with shlex.quote, or pass a
      list of arguments); cwd: its working directory (default: the fresh
      scratch directory self.tmp, removed at the end); env: variables added
      to (or, with value None, removed from) a clean environment with
      LANG/LC_ALL=C.UTF-8; term: the TERM the program sees (None: unset);
      stderr: collect standard error in a file instead of the screen.
    The server is killed by close(), at the end of a with block, or when
    start fails.
    """

    def __init__(self, command, cwd=None, env=None, term=DEFAULT_TERM,
                 width=WIDTH, height=HEIGHT, stderr=False):
        if not isinstance(command, str):
            command = shlex.join(command)
        self.tmp = tempfile.mkdtemp(prefix="velmor-e2e-")
        self.socket = "velmor-" + os.path.basename(self.tmp)
        self.exit_file = os.path.join(self.tmp, "exit")
        self.stderr_file = os.path.join(self.tmp, "stderr") if stderr else None
        self.env = self._environment(env)
        if term is None:
            command = "unset TERM; " + command
        if self.stderr_file:
            command = f"{{ {command}\n}} 2>{shlex.quote(self.stderr_file)}"
        # The shell outlives a Ctrl-C that the program survives, so that it
        # can still write the exit code; the program gets the default action.
        script = f"trap : INT QUIT\n{command}\necho $? > {shlex.quote(self.exit_file)}"
        try:
            self._tmux(
                "set-option", "-g", "remain-on-exit", "on", ";",
                "set-option", "-g", "remain-on-exit-format", "", ";",
                "set-option", "-g", "default-terminal", term or DEFAULT_TERM, ";",
                "set-option", "-g", "escape-time", "0", ";",
                "set-option", "-g", "status", "off", ";",
                "new-session", "-d", "-s", "t", "-x", str(width), "-y", str(height),
                "-c", cwd or self.tmp, "--", "/bin/sh", "-c", script)
        except BaseException:
            self.close()
            raise

    @staticmethod
    def _environment(extra):
        env = {k: v for k, v in os.environ.items()
               if k in ("PATH", "HOME", "USER", "LOGNAME", "TMPDIR", "ASAN_OPTIONS",
                        "UBSAN_OPTIONS", "LSAN_OPTIONS")}
        env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for k, v in (extra or {}).items():
            if v is None:
                env.pop(k, None)
            else:
                env[k] = v
        return env

    def _tmux(self, *args, check=True):
        r = subprocess.run(["tmux", "-u", "-f", "/dev/null", "-L", self.socket, *args],
                           env=self.env, capture_output=True, text=True, timeout=10)
        if check and r.returncode != 0:
            raise HarnessError(f"tmux {' '.join(args)} failed: {r.stderr.strip()}")
        return r.stdout

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        """Kills the tmux server and everything in it; removes the files."""
        subprocess.run(["tmux", "-f", "/dev/null", "-L", self.socket, "kill-server"],
                       capture_output=True, timeout=10)
        shutil.rmtree(self.tmp, ignore_errors=True)

    # Input.

    def send(self, text):
        """Types text literally (UTF-8, umlauts included)."""
        self._tmux("send-keys", "-t", TARGET, "-l", "--", text)

    def key(self, *names):
        """Presses named keys, in tmux's names: Enter, Escape, Tab, BSpace,
        Space, F1 ... F10, Up, Down, Left, Right, Home, End, PPage (PgUp),
        NPage (PgDn), IC (Ins), DC (Del), C-Left, C-Right, C-PPage, C-NPage,
        C-c, M-x ...; "PgUp", "PgDn", "C-PgUp", "C-PgDn" are understood too."""
        alias = {"PgUp": "PPage", "PgDn": "NPage", "C-PgUp": "C-PPage", "C-PgDn": "C-NPage",
                 "Ins": "IC", "Del": "DC", "Backspace": "BSpace"}
        # Escape and the next key within the escape wait are Alt and that
        # key; a hand is never that fast, so the harness waits after Escape.
        group = []
        for n in names:
            group.append(alias.get(n, n))
            if n == "Escape":
                self._tmux("send-keys", "-t", TARGET, "--", *group)
                group = []
                time.sleep(ESCAPE_PAUSE)
        if group:
            self._tmux("send-keys", "-t", TARGET, "--", *group)

    def send_hex(self, *codes):
        """Sends raw bytes given as two hex digits each, e.g. "ff", as a
        terminal would pass them on (also bytes that are no UTF-8)."""
        self._tmux("send-keys", "-t", TARGET, "-H", "--", *codes)

    def resize(self, width, height):
        """Changes the terminal's size, as a user dragging the window."""
        self._tmux("resize-window", "-t", TARGET, "-x", str(width), "-y", str(height))

    # Output.

    def lines(self):
        """The screen as a list of rows (Unicode text, trailing blanks kept
        off by tmux)."""
        out = self._tmux("capture-pane", "-p", "-N", "-t", TARGET)
        rows = out.split("\n")
        return [r.rstrip() for r in rows[:self.height()]]

    def screen(self):
        """The screen as one string, rows joined by newlines."""
        return "\n".join(self.lines())

    def row(self, y):
        """Row y (1-based), padded with blanks to the terminal's width."""
        return self.lines()[y - 1].ljust(self.width())

    def text(self, x, y, length):
        """length characters from column x, row y (both 1-based)."""
        return self.row(y)[x - 1:x - 1 + length]

    def cells(self):
        """The screen with colours: rows of Cell(ch, fg, bg, bold, blink,
        reverse); fg/bg are colour numbers 0-255 or None for the default."""
        out = self._tmux("capture-pane", "-p", "-e", "-N", "-t", TARGET)
        return parse_sgr_screen(out.split("\n")[:self.height()])

    def cell(self, x, y):
        """The Cell at column x, row y (1-based)."""
        row = self.cells()[y - 1]
        return row[x - 1] if x - 1 < len(row) else Cell(" ")

    def info(self, fmt):
        """A tmux format about the pane, e.g. "#{cursor_x}"."""
        return self._tmux("display-message", "-p", "-t", TARGET, fmt).rstrip("\n")

    def width(self):
        return int(self.info("#{pane_width}"))

    def height(self):
        return int(self.info("#{pane_height}"))

    def cursor(self):
        """(x, y, visible) of the terminal's cursor, 1-based."""
        x, y, flag = self.info("#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(x) + 1, int(y) + 1, flag == "1"

    def alternate_screen(self):
        """True while the program has switched to the alternate screen."""
        return self.info("#{alternate_on}") == "1"

    def pids(self):
        """Process ids of the programs the pane's shell started (normally
        one: the program under test)."""
        shell = int(self.info("#{pane_pid}"))
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            if int(stat.rsplit(")", 1)[1].split()[1]) == shell:
                found.append(int(entry))
        return found

    def pipe_output(self, path):
        """From now on, appends everything the program writes to the
        terminal to the file path (for counting output bytes)."""
        self._tmux("pipe-pane", "-O", "-t", TARGET, "cat >> " + shlex.quote(path))

    # Waiting.

    def wait_for(self, what, timeout=5.0, gone=False):
        """Waits until the screen contains the text `what` (or, when `what`
        is a function, until what(terminal) is true); with gone=True until
        the text is no longer there. Returns the screen text. On timeout
        fails with the screen in the message."""
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen()
            ok = what(self) if callable(what) else (what in screen) != gone
            if ok:
                return screen
            if time.monotonic() > deadline:
                label = getattr(what, "__name__", repr(what))
                raise HarnessError(
                    f"waited {timeout}s for {'absence of ' if gone else ''}{label}; screen:\n"
                    + framed(screen))
            time.sleep(0.02)

    def wait_quiet(self, quiet=0.2, timeout=5.0):
        """Waits until the screen has not changed for `quiet` seconds (for
        checking that something does not appear); returns the screen."""
        deadline = time.monotonic() + timeout
        last, since = self.screen(), time.monotonic()
        while time.monotonic() - since < quiet:
            if time.monotonic() > deadline:
                raise HarnessError(f"screen still changing after {timeout}s:\n" + framed(last))
            time.sleep(0.02)
            now = self.screen()
            if now != last:
                last, since = now, time.monotonic()
        return last

    def exited(self):
        """The exit code once the program has ended (128 + n after signal
        n), else None."""
        try:
            with open(self.exit_file) as f:
                text = f.read().strip()
        except FileNotFoundError:
            return None
        return int(text) if text else None

    def wait_exit(self, timeout=5.0):
        """Waits for the program to end and returns its exit code."""
        deadline = time.monotonic() + timeout
        while (code := self.exited()) is None:
            if time.monotonic() > deadline:
                raise HarnessError(f"program still running after {timeout}s; screen:\n"
                                   + framed(self.screen()))
            time.sleep(0.02)
        return code

    def stderr(self):
        """What the program wrote to standard error (with stderr=True)."""
        try:
            with open(self.stderr_file, encoding="utf-8", errors="replace") as f:
                return f.read()
        except (TypeError, FileNotFoundError):
            return ""


class Cell:
    """One screen cell as tmux shows it."""

    __slots__ = ("ch", "fg", "bg", "bold", "blink", "reverse")

    def __init__(self, ch, fg=None, bg=None, bold=False, blink=False, reverse=False):
        self.ch, self.fg, self.bg = ch, fg, bg
        self.bold, self.blink, self.reverse = bold, blink, reverse

    def __repr__(self):
        flags = "".join(f for f, on in (("B", self.bold), ("K", self.blink), ("R", self.reverse)) if on)
        return f"Cell({self.ch!r}, fg={self.fg}, bg={self.bg}{', ' + flags if flags else ''})"


SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_sgr_screen(rows):
    """Splits the rows of `capture-pane -e` output into rows of Cells; the
    colours set in one row carry over into the next, as tmux writes them."""
    state = Cell(" ")
    screen = []
    for line in rows:
        cells = []
        pos = 0
        for m in SGR.finditer(line):
            cells.extend(_styled(line[pos:m.start()], state))
            state = _apply_sgr(state, m.group(1))
            pos = m.end()
        cells.extend(_styled(line[pos:], state))
        screen.append(cells)
    return screen


def _styled(text, s):
    return [Cell(ch, s.fg, s.bg, s.bold, s.blink, s.reverse) for ch in text]


# SGR codes that switch one attribute on or off.
_SGR_FLAGS = {1: ("bold", True), 22: ("bold", False), 5: ("blink", True), 25: ("blink", False),
              7: ("reverse", True), 27: ("reverse", False)}


def _apply_sgr(s, params):
    s = Cell(" ", s.fg, s.bg, s.bold, s.blink, s.reverse)
    codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            s = Cell(" ")
        elif c in _SGR_FLAGS:
            setattr(s, *_SGR_FLAGS[c])
        elif 30 <= c <= 37 or 90 <= c <= 97:
            s.fg = c % 10 + (8 if c >= 90 else 0)
        elif 40 <= c <= 47 or 100 <= c <= 107:
            s.bg = c % 10 + (8 if c >= 100 else 0)
        elif c in (39, 49):
            setattr(s, "fg" if c == 39 else "bg", None)
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            setattr(s, "fg" if c == 38 else "bg", codes[i + 2])
            i += 2
        i += 1
    return s


def framed(screen):
    """The screen text with a ruler, for failure messages."""
    rows = screen.split("\n")
    return "\n".join(f"{n + 1:2d}|{r}" for n, r in enumerate(rows))


def main(namespace):
    """Runs the test_* functions of a test file; see the module's notes."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the build directory")
    parser.add_argument("-k", default="", help="run only tests whose name contains this")
    args = parser.parse_args()
    if shutil.which("tmux") is None:
        print("tmux is not installed", file=sys.stderr)
        sys.exit(2)
    build = os.path.abspath(args.build)
    tests = [(n, f) for n, f in namespace.items()
             if n.startswith("test_") and callable(f) and args.k in n]
    failed = skipped = 0
    for name, fn in tests:
        start = time.monotonic()
        try:
            fn(build)
        except Skipped as why:
            skipped += 1
            print(f"skip {name}: {why}")
        except Exception:  # every failure is reported, then the next test runs
            failed += 1
            print(f"FAIL {name} ({time.monotonic() - start:.1f}s)")
            traceback.print_exc(file=sys.stdout)
        else:
            print(f"ok   {name} ({time.monotonic() - start:.1f}s)")
        sys.stdout.flush()
    print(f"{len(tests) - failed - skipped} passed, {failed} failed, {skipped} skipped")
    sys.exit(1 if failed or not tests else SKIPPED if skipped else 0)
