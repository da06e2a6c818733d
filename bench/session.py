"""A program running in a pseudo-terminal, with a screen model of what it drew.

Every byte the program writes is counted and time-stamped as it is read, and
fed to a pyte screen so that the measurements can wait for what a user would
see. Only the standard library and pyte are used.
"""

import copy
import fcntl
import os
import pty
import select
import signal
import struct
import termios
import time

import pyte

COLS, ROWS = 80, 25


def now():
    """Monotonic time in nanoseconds."""
    return time.perf_counter_ns()


class Screen(pyte.Screen):
    """A pyte screen that also knows the repeat sequence (CSI n b), which
    ncurses uses for runs of one character on xterm-256color, and keeps
    the saved cursor as xterm does."""

    last_char = " "

    def draw(self, data):
        if data:
            self.last_char = data[-1]
        super().draw(data)

    def repeat_last(self, count=1, *args, **kwargs):
        super().draw(self.last_char * max(count, 1))

    def save_cursor(self):
        # xterm has one saved cursor, not a stack.
        self.savepoints.clear()
        super().save_cursor()

    def restore_cursor(self):
        # xterm keeps the saved cursor, so that it can be restored again;
        # pyte forgot it and sent a second restore home.
        keep = list(self.savepoints)
        super().restore_cursor()
        self.savepoints[:] = keep
        # pyte hands out the saved cursor itself; moving it moved the save.
        self.cursor = copy.copy(self.cursor)

    def set_margins(self, *args, **kwargs):
        # CSI ? ... r restores xterm's private modes, not the margins.
        if not kwargs.get("private"):
            super().set_margins(*args)


class Stream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat_last")


class Timeout(Exception):
    pass


class Session:
    """One run of a program at 80 x 25 in a pseudo-terminal."""

    def __init__(self, argv, cwd, env_extra=None):
        self.screen = Screen(COLS, ROWS)
        self.stream = Stream(self.screen)
        self.total = 0          # bytes read from the terminal so far
        self.last_chunk = None  # time stamp of the latest chunk
        self.on_chunk = None    # called with the time stamp after each settled read
        env = {k: v for k, v in os.environ.items()
               if k not in ("LINES", "COLUMNS", "LC_ALL", "LC_CTYPE", "ESCDELAY")}
        env.update(TERM="xterm-256color", LANG="C.UTF-8")
        env.update(env_extra or {})
        self.t_spawn = now()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
                os.chdir(cwd)
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.rusage = None

    # Reading

    def read_once(self, timeout):
        """Reads what is there within timeout seconds; False when nothing came."""
        r, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not r:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            raise Timeout("the program closed its terminal")
        self.take(data, now(), not select.select([self.fd], [], [], 0)[0])
        return True

    def take(self, data, t, settled=True):
        """Takes bytes the program wrote, read at time t; settled when no
        more were waiting behind them."""
        self.total += len(data)
        self.last_chunk = t
        self.stream.feed(data)
        if self.on_chunk is not None and settled:
            self.on_chunk(t)

    def pump(self, seconds):
        """Reads everything the program writes during the next seconds."""
        end = now() + int(seconds * 1e9)
        while True:
            left = (end - now()) / 1e9
            if left <= 0:
                return
            self.read_once(left)

    def settle(self, quiet):
        """Reads until the program has been silent for quiet seconds."""
        while self.read_once(quiet):
            pass

    def wait_for(self, predicate, timeout=5.0, quiet=0.2, what="screen"):
        """Reads until predicate(self) holds and the output has gone quiet.
        Returns the time stamp of the last chunk of that output."""
        end = now() + int(timeout * 1e9)
        while True:
            if predicate(self):
                self.settle(quiet)
                if predicate(self):
                    return self.last_chunk
            left = (end - now()) / 1e9
            if left <= 0:
                raise Timeout("no %s within %.1f s; screen was:\n%s" % (what, timeout, self.dump()))
            self.read_once(min(left, quiet))

    # Writing

    def send(self, data, quiet=0.03):
        """Writes data, then reads until quiet. Returns (ns to the first
        output byte or None, bytes written by the program in reply)."""
        if isinstance(data, str):
            data = data.encode()
        start = self.total
        t0 = now()
        os.write(self.fd, data)
        latency = None
        if self.read_once(2.0):
            latency = self.last_chunk - t0
            self.settle(quiet)
        return latency, self.total - start

    # Screen

    def row(self, y):
        """Row y (1-based) as text."""
        return self.screen.display[y - 1]

    def cells(self):
        """A copy of the screen's cells, rows of pyte Chars."""
        return [[self.screen.buffer[y][x] for x in range(COLS)] for y in range(ROWS)]

    def cursor(self):
        return (self.screen.cursor.y, self.screen.cursor.x)

    def resize(self, cols, rows=ROWS):
        """Gives the terminal another size; the kernel tells the program."""
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def rss_kib(self):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return None

    def smaps_kib(self):
        """Proportional and unique resident memory (PSS, USS) in KiB: what
        the program costs beside others of its kind, which share its code."""
        pss = uss = 0
        with open("/proc/%d/smaps_rollup" % self.pid) as f:
            for line in f:
                if line.startswith("Pss:"):
                    pss = int(line.split()[1])
                elif line.startswith(("Private_Clean:", "Private_Dirty:")):
                    uss += int(line.split()[1])
        return pss, uss

    def has(self, text):
        return any(text in line for line in self.screen.display)

    def dump(self):
        return "\n".join(self.screen.display)

    # Process

    def cpu_ns(self):
        """CPU time used so far by all threads of the program."""
        total = 0
        for task in os.listdir("/proc/%d/task" % self.pid):
            with open("/proc/%d/task/%s/schedstat" % (self.pid, task)) as f:
                total += int(f.read().split()[0])
        return total

    def peak_rss_kib(self):
        """The program's peak resident memory so far (VmHWM). The ru_maxrss
        that wait4 reports cannot serve: the child was forked from this
        interpreter, and the kernel keeps the larger high-water mark of the
        interpreter's image across exec."""
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return None

    def close(self):
        """Ends the program; returns its peak resident memory in KiB and the
        ru_maxrss that wait4 reported."""
        peak = None
        if self.rusage is None:
            try:
                peak = self.peak_rss_kib()
            except OSError:
                pass
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.kill(self.pid, sig)
                except ProcessLookupError:
                    pass
                end = time.monotonic() + 2
                while time.monotonic() < end:
                    try:
                        self.read_once(0.05)
                    except Timeout:
                        pass
                    pid, _, usage = os.wait4(self.pid, os.WNOHANG)
                    if pid:
                        self.rusage = usage
                        break
                if self.rusage is not None:
                    break
            os.close(self.fd)
        return peak, self.rusage.ru_maxrss
