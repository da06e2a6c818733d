"""Measures Velmor and GNU Typist on the same drill line and writes the
comparison (bench/RESULTS.md). Started by bench/run.sh."""

import argparse
import concurrent.futures
import glob
import os
import random
import re
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import traceback

import drivers
import floor
import report
from session import Timeout, now

SESSION_RUNS = 3     # typing sessions per program, for a median and a spread
REPETITIONS = 3      # lines per session: 3 x 64 characters
KEY_QUIET = 0.03     # silence that ends the reply to one key
STARTUPS = 15        # start-up samples per program, the programs taken in turn
IDLE_SECONDS = 10
TICKER_SECONDS = 120
TICKER_SPEEDS = (60, 120, 200, 240, 300)
TICKER_KEY_GAP = (0.5, 0.9)   # seconds between keys typed into the running text
ECHO_WAIT = 1.0      # an echo that has not come by then is counted as missing
WINDOW = 30          # seconds of a window over which a ticker rate is judged
WINDOW_FROM = 5      # the first seconds of a ticker, not judged
SCHOOL_SESSIONS = 40
SCHOOL_SPEED = 300
SCHOOL_SECONDS = 75
SCHOOL_KEY_GAP = (0.15, 0.25)  # seconds between keys typed into each session: 300 A/min
TRACED_KEYS = 32     # keys typed under strace and under callgrind


def describe(label, e):
    """A failed measurement as one line for the report."""
    traceback.print_exc()
    return "%s: %s" % (label, str(e).splitlines()[0] if str(e) else type(e).__name__)


def measure_startup(drv):
    """Spawn to the last byte of the first complete screen, in ns, and the
    peak resident memory then, in KiB."""
    s = drv.start()
    try:
        took = s.wait_for(drv.first_screen, timeout=10, what="first screen") - s.t_spawn
        s.settle(0.1)
    finally:
        peak, _ = s.close()
    return took, peak


class Run:
    """One program under measurement: its driver, its session and what has
    been measured. A failure ends that program's run, not the other's."""

    def __init__(self, drv):
        self.drv, self.s, self.r = drv, None, {}

    @property
    def alive(self):
        return "error" not in self.r

    def attempt(self, label, fn, *args):
        if not self.alive:
            return
        try:
            fn(*args)
        except Exception as e:  # the report shows what broke
            self.r["error"] = describe(label, e)

    def open(self):
        self.s = self.drv.start()
        self.s.wait_for(self.drv.first_screen, timeout=10, what="first screen")
        self.drv.to_main(self.s)
        self.s.settle(0.5)

    def escape(self):
        self.r["escape_ns"] = [t for _ in range(self.drv.ESCAPE_ROUNDS) for t in self.drv.escape_round(self.s)]

    def begin_typing(self):
        self.drv.start_exercise(self.s)
        self.r["latency_ns"], self.r["bytes"], self.r["floor"] = [], [], []
        self.pen = {"pen": ("default", "default", False, False, False)}
        self.cpu = self.s.cpu_ns()

    def key(self, ch, rep):
        before, cur = self.s.cells(), self.s.cursor()
        latency, size = self.s.send(ch, quiet=KEY_QUIET)
        if latency is None:
            raise Timeout("no echo for %r in line %d" % (ch, rep + 1))
        self.r["latency_ns"].append(latency)
        self.r["bytes"].append(size)
        self.r["floor"].append(floor.update(before, self.s.cells(), cur, self.s.cursor(), self.pen))

    def repaint(self):
        """A full repaint of the exercise screen, forced by a change of size
        and back: its bytes and their floor."""
        self.s.resize(81)
        self.s.settle(0.2)
        start = self.s.total
        self.s.resize(80)
        self.s.settle(0.2)
        self.r["repaint"] = (self.s.total - start, floor.repaint(self.s.cells(), self.s.cursor()))

    def end_line(self, rep):
        if self.drv.typed(self.s) != drivers.LINE:
            raise Timeout("typed line %d shows %r" % (rep + 1, self.drv.typed(self.s)))
        self.drv.end_line(self.s)

    def end_typing(self):
        self.r["typing_cpu_ns"] = self.s.cpu_ns() - self.cpu
        self.r["escape_exercise_ns"] = self.drv.leave_exercise(self.s)

    def close(self):
        if self.s is not None:
            self.r["peak_rss_kib"], self.r["wait4_maxrss_kib"] = self.s.close()


def measure_idle(runs):
    """CPU and output of all programs, left alone together at their main screens."""
    live = [u for u in runs if u.alive]
    before = [(u.s.cpu_ns(), u.s.total) for u in live]
    end = now() + IDLE_SECONDS * 10**9
    while now() < end:
        for u in live:
            u.s.read_once(0.005)
    for u, (cpu, out) in zip(live, before):
        u.r["idle_cpu_ns"], u.r["idle_bytes"] = u.s.cpu_ns() - cpu, u.s.total - out


def measure_sessions(runs):
    """Idle, Escape and typing; the programs take every key in turn, so
    that a busy machine delays them alike."""
    try:
        for u in runs:
            u.attempt("start", u.open)
        measure_idle(runs)
        for u in runs:
            u.attempt("Escape", u.escape)
            u.attempt("typing", u.begin_typing)
            if u.drv.ticker:
                u.attempt("repaint", u.repaint)
        for rep in range(REPETITIONS):
            for ch in drivers.LINE:
                for u in runs:
                    u.attempt("typing", u.key, ch, rep)
            for u in runs:
                u.attempt("line end", u.end_line, rep)
        for u in runs:
            u.attempt("typing", u.end_typing)
    finally:
        for u in runs:
            u.close()


def measure_typing(make_drivers):
    """SESSION_RUNS sessions of every program; each run's figures by
    program name."""
    runs = []
    for k in range(SESSION_RUNS):
        print("session %d of %d: idle, Escape, typing ..." % (k + 1, SESSION_RUNS), file=sys.stderr)
        with tempfile.TemporaryDirectory(prefix="bench-") as work:
            drvs = make_drivers(work)
            us = [Run(d) for d in drvs]
            measure_sessions(us)
            runs.append({d.name: u.r for d, u in zip(drvs, us)})
    return runs


def type_keys(drv, s, count):
    for ch in drivers.LINE[:count]:
        s.send(ch, quiet=0.3)


def measure_writes(drv):
    """write() calls per typed key, counted by strace."""
    log = os.path.join(drv.workdir, "strace.log")
    s = drv.start(["strace", "-f", "-qq", "-e", "trace=write", "-e", "signal=none", "-o", log])
    try:
        s.wait_for(drv.first_screen, timeout=20, what="first screen")
        drv.to_main(s)
        drv.start_exercise(s)
        s.settle(0.5)
        before = count_writes(log)
        type_keys(drv, s, TRACED_KEYS)
        s.settle(0.5)
        return (count_writes(log) - before) / TRACED_KEYS
    finally:
        s.close()


def count_writes(log):
    with open(log) as f:
        return sum(1 for line in f if re.search(r"\bwrite\((1|2), ", line))


def measure_instructions(drv):
    """Instructions per typed key, counted by callgrind between a zeroing of
    its counters before the keys and a dump after them."""
    out = os.path.join(drv.workdir, "cg.out")
    s = drv.start(["valgrind", "-q", "--tool=callgrind", "--callgrind-out-file=" + out])
    try:
        s.wait_for(drv.first_screen, timeout=60, quiet=1.0, what="first screen")
        drv.to_main(s)
        drv.start_exercise(s)
        s.settle(1.0)
        subprocess.run(["callgrind_control", "-z", str(s.pid)], capture_output=True, check=True)
        type_keys(drv, s, TRACED_KEYS)
        s.settle(1.0)
        subprocess.run(["callgrind_control", "-d", str(s.pid)], capture_output=True, check=True)
        dumps = sorted(glob.glob(out + ".*"))
        with open(dumps[-1]) as f:
            total = next(int(line.split()[1]) for line in f if line.startswith(("totals:", "summary:")))
        return total / TRACED_KEYS
    finally:
        s.close()


def measure_startups(programs):
    """Start-up samples of each program, taken in turn so that a busy
    machine slows them alike. A failed start ends that program's samples."""
    for _ in range(STARTUPS):
        for drv, r in programs:
            if "error" in r:
                continue
            try:
                took, peak = measure_startup(drv)
                r.setdefault("startup_ns", []).append(took)
                r.setdefault("startup_peak_kib", []).append(peak)
            except Exception as e:  # the report shows what broke
                r["error"] = describe("start-up", e)


def ticker_shift(prev, cur, limit=24):
    """How many columns the row moved left from prev to cur; 0 for no
    change, None for a change that is no shift."""
    if prev == cur:
        return 0
    for k in range(1, limit + 1):
        if prev[k:] == cur[:len(cur) - k]:
            return k
    return None


def measure_ticker(binary, speed):
    """Runs the running text for TICKER_SECONDS, records every step and
    types a key now and then, timing its echo."""
    seconds = TICKER_SECONDS
    with tempfile.TemporaryDirectory(prefix="velmor-ticker-") as work:
        drv = drivers.Velmor(binary, work, speed)
        s = drv.start()
        steps, odd, echoes, pending, missing = [], [0], [], [], [0]
        try:
            s.wait_for(drv.first_screen, timeout=10, what="first screen")
            drv.to_main(s)
            s.settle(0.3)
            prev = [drv.ticker_text(s)]
            leaving = Leaving(1 if speed > 200 else 0)

            def on_chunk(t):
                cur = drv.ticker_text(s)
                k = ticker_shift(prev[0], cur)
                if k is None:
                    odd[0] += 1
                elif k:
                    steps.append((t, k, leaving.keys(prev[0], k), leaving.exact))
                prev[0] = cur
                if pending and s.row(drv.TYPED_ROW) != pending[0][1]:
                    echoes.append(t - pending.pop()[0])

            s.on_chunk = on_chunk
            t0 = now()
            drv.start_ticker(s)
            cpu = s.cpu_ns()
            rng = random.Random(speed)
            end = t0 + seconds * 10**9
            while now() < end:
                s.pump(min(rng.uniform(*TICKER_KEY_GAP), (end - now()) / 1e9))
                if pending and now() - pending[0][0] > ECHO_WAIT * 1e9:
                    pending.pop()
                    missing[0] += 1
                if now() < end and not pending:
                    pending.append((now(), s.row(drv.TYPED_ROW)))
                    os.write(s.fd, typing_letter(rng).encode())
            cpu = s.cpu_ns() - cpu
            s.on_chunk = None
            s.send(drivers.ESC, quiet=0.3)
        finally:
            s.close()
    return {"speed": speed, "t0": t0, "steps": steps, "odd": odd[0], "cpu_ns": cpu, "echo_ns": echoes,
            "missing": missing[0], "seconds": seconds}


def typing_letter(rng):
    """A letter of the drill line, so that every key echoes a character of
    its own and the typed row fills, wraps and starts again."""
    return rng.choice([c for c in drivers.LINE if c.isascii() and c.isalpha()])


def measure_school(binary):
    """SCHOOL_SESSIONS running texts at once: every session's rate, its
    CPU share and its memory."""
    with tempfile.TemporaryDirectory(prefix="velmor-school-") as work:
        drvs = []
        for k in range(SCHOOL_SESSIONS):
            d = os.path.join(work, str(k))
            os.mkdir(d)
            drvs.append(drivers.Velmor(binary, d, SCHOOL_SPEED))
        ss = []
        try:
            ss = [d.start() for d in drvs]
            for d, s in zip(drvs, ss):
                s.wait_for(d.first_screen, timeout=30, quiet=0.02, what="first screen")
                s.send("Benchmark Klasse 9a\r", quiet=0.02)
            for d, s in zip(drvs, ss):
                s.wait_for(lambda s: s.has("hle eine Datei!"), timeout=30, quiet=0.02, what="file requester")
                s.send("bench\r", quiet=0.02)
            for d, s in zip(drvs, ss):
                s.wait_for(d.main_screen, timeout=30, quiet=0.02, what="main screen")
            records = []
            for d, s in zip(drvs, ss):
                rec = {"speed": SCHOOL_SPEED, "steps": [], "odd": 0, "prev": d.ticker_text(s),
                       "leaving": Leaving(1), "echo_ns": [], "pending": [], "missing": 0}

                def on_chunk(t, d=d, s=s, rec=rec):
                    cur = d.ticker_text(s)
                    k = ticker_shift(rec["prev"], cur)
                    if k is None:
                        rec["odd"] += 1
                    elif k:
                        rec["steps"].append((t, k, rec["leaving"].keys(rec["prev"], k), rec["leaving"].exact))
                    rec["prev"] = cur
                    if rec["pending"] and s.row(d.TYPED_ROW) != rec["pending"][0][1]:
                        rec["echo_ns"].append(t - rec["pending"].pop()[0])

                s.on_chunk = on_chunk
                rec["t0"] = now()
                s.send(drivers.F6, quiet=0.0)
                records.append(rec)
            cpu0 = [s.cpu_ns() for s in ss]
            start = now()
            end = records[-1]["t0"] + SCHOOL_SECONDS * 10**9
            by_fd = {s.fd: s for s in ss}
            rng = random.Random(SCHOOL_SPEED)
            next_key = [start + rng.uniform(*SCHOOL_KEY_GAP) * 1e9 for _ in ss]
            stamper = Stamper(list(by_fd), end)
            try:
                school_loop(ss, records, by_fd, stamper, next_key, end, rng)
            finally:
                stamper.close()
            elapsed = now() - start
            for rec, s, c in zip(records, ss, cpu0):
                rec["cpu_share"] = (s.cpu_ns() - c) / elapsed
                rec["rss_kib"] = s.rss_kib()
                rec["peak_kib"] = s.peak_rss_kib()
                rec["pss_kib"], rec["uss_kib"] = s.smaps_kib()
                rec["rate"] = ticker_rate(rec, intro_seconds(SCHOOL_SPEED) + 1, SCHOOL_SECONDS)
                rec["worst_window"] = worst_window(rec, SCHOOL_SPEED, SCHOOL_SECONDS)
            return [{k: v for k, v in r.items() if k not in ("steps", "prev", "leaving", "pending")}
                    for r in records]
        finally:
            for s in ss:
                s.close()


class Stamper:
    """Reads the terminals of many sessions in a process of its own that
    does nothing else, and hands each chunk on with the time it was read.
    The measuring process feeds every chunk of 40 sessions to its screen
    models, which takes it long enough that a reply it read itself would
    count its own wait as the program's (up to 29 ms)."""

    HEAD = struct.Struct("=iqI")  # descriptor, time read, length

    def __init__(self, fds, end):
        r, w = os.pipe()
        self.pid = os.fork()
        if self.pid == 0:
            os.close(r)
            try:
                self.read_all(fds, w, end)
            finally:
                os._exit(0)
        os.close(w)
        self.r, self.buf = r, b""

    def read_all(self, fds, w, end):
        while now() < end:
            ready, _, _ = select.select(fds, [], [], 0.01)
            for fd in ready:
                try:
                    data = os.read(fd, 65536)
                except OSError:
                    data = b""
                t = now()
                if data:
                    os.write(w, self.HEAD.pack(fd, t, len(data)) + data)

    def chunks(self, timeout):
        """What has been read meanwhile, as (descriptor, time, bytes),
        waiting at most timeout seconds for it."""
        if select.select([self.r], [], [], timeout)[0]:
            self.buf += os.read(self.r, 1 << 20)
        out, at = [], 0
        while len(self.buf) - at >= self.HEAD.size:
            fd, t, n = self.HEAD.unpack_from(self.buf, at)
            if len(self.buf) - at - self.HEAD.size < n:
                break
            at += self.HEAD.size
            out.append((fd, t, self.buf[at:at + n]))
            at += n
        self.buf = self.buf[at:]
        return out

    def close(self):
        """Ends the reader; what it read and has not handed on is lost."""
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.r)


def school_loop(ss, records, by_fd, stamper, next_key, end, rng):
    """Types into every session in turn until end, taking what the reader
    hands on; a chunk counts as settled when it is the last of its
    session's that has come."""
    while now() < end:
        chunks = stamper.chunks(0.01)
        last = {fd: k for k, (fd, _, _) in enumerate(chunks)}
        for k, (fd, t, data) in enumerate(chunks):
            by_fd[fd].take(data, t, last[fd] == k)
        t = now()
        for k, (s, rec) in enumerate(zip(ss, records)):
            if rec["pending"] and t - rec["pending"][0][0] > ECHO_WAIT * 1e9:
                rec["pending"].pop()
                rec["missing"] += 1
            if t >= next_key[k] and not rec["pending"]:
                rec["pending"].append((now(), s.row(drivers.Velmor.TYPED_ROW)))
                os.write(s.fd, typing_letter(rng).encode())
                next_key[k] = t + rng.uniform(*SCHOOL_KEY_GAP) * 1e9


class Leaving:
    """The keystrokes of the characters that leave the ticker window. With
    padding every (space + 1)-th column holds a character; which ones is
    known once the first character leaves. A step is exact when the last
    character that left in it is no blank: the keystrokes of everything
    that has left by then are the step delays since the start, as a
    character stays as many delays as it takes keystrokes. At a line end
    a blank leaves with the character before it, ahead of its time."""

    def __init__(self, space):
        self.space, self.cols, self.phase = space, 0, None
        self.counter = drivers.Keystrokes()
        self.exact = False

    def keys(self, row, k):
        total, last = 0, None
        for ch in row[:k]:
            if self.phase is None and ch != " ":
                self.phase = self.cols % (self.space + 1)
            if self.phase is not None and self.cols % (self.space + 1) == self.phase:
                total += self.counter.feed(ch)
                last = ch
            self.cols += 1
        self.exact = last is not None and last != " "
        return total


def intro_seconds(speed):
    """The time the text takes to enter the window: 48 steps at the
    nominal delay, during which only blanks leave it."""
    space = 1 if speed > 200 else 0
    return 48 * 60 / speed / (space + 1)


def ticker_rate(run, start, end):
    """Keystrokes presented per minute between start and end seconds,
    counted from the characters that left the window."""
    inside = [e for e in run["steps"] if start * 1e9 <= e[0] - run["t0"] <= end * 1e9]
    if len(inside) < 3:
        return None
    keys = sum(e[2] for e in inside[1:])
    return keys / ((inside[-1][0] - inside[0][0]) / 1e9) * 60


def worst_window(run, speed, seconds):
    """The largest deviation (%) of the rate over any WINDOW seconds from
    WINDOW_FROM on, from one exact step (see Leaving) to the first exact
    step WINDOW s later: the keystrokes of the characters that left in
    between against the time. The rate is read from the characters
    leaving, so windows begin with the first of them at the earliest.
    None when no window fits."""
    steps = [e for e in run["steps"] if e[0] - run["t0"] <= seconds * 1e9]
    before = [0]
    for e in steps:
        before.append(before[-1] + e[2])
    exact = [i for i, e in enumerate(steps) if e[3]]
    worst, m = None, 0
    for n, i in enumerate(exact):
        if steps[i][0] - run["t0"] < WINDOW_FROM * 1e9:
            continue
        m = max(m, n)
        while m < len(exact) and steps[exact[m]][0] < steps[i][0] + WINDOW * 1e9:
            m += 1
        if m == len(exact):
            break
        j = exact[m]
        keys = before[j + 1] - before[i + 1]
        dev = (keys * 60e9 / (steps[j][0] - steps[i][0]) / speed - 1) * 100
        if worst is None or abs(dev) > abs(worst):
            worst = dev
    return worst


def step_spread(run, start, end):
    """Shortest and longest interval between steps from start to end s,
    in ms: a ticker that hunts shows it here."""
    ts = [e[0] for e in run["steps"] if start * 1e9 <= e[0] - run["t0"] <= end * 1e9]
    gaps = [(b - a) / 1e6 for a, b in zip(ts, ts[1:])]
    return (min(gaps), statistics.median(gaps), max(gaps)) if gaps else None


def summarise_ticker(run):
    space = 1 if run["speed"] > 200 else 0
    nominal_step = 60000 // run["speed"] // (space + 1)
    seconds = run["seconds"]
    start = intro_seconds(run["speed"]) + 1
    return {
        "speed": run["speed"],
        "steps": len(run["steps"]),
        "odd": run["odd"],
        "nominal_step_ms": nominal_step,
        "start": start,
        "rate": ticker_rate(run, start, seconds),
        "rate_first_half": ticker_rate(run, start, (start + seconds) / 2),
        "rate_second_half": ticker_rate(run, (start + seconds) / 2, seconds),
        "step_spread": step_spread(run, seconds / 2, seconds),
        "worst_window": worst_window(run, run["speed"], seconds),
        "missing": run["missing"],
        "cpu_ns": run["cpu_ns"],
        "echo_ns": run["echo_ns"],
        "seconds": seconds,
    }


def guarded(label, fn, *args):
    """Runs one measurement; a failure becomes a note instead of a crash."""
    try:
        return fn(*args)
    except Exception as e:  # the report shows what broke
        return {"error": describe(label, e)}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--velmor", required=True, help="the release build of velmor")
    ap.add_argument("--out", required=True, help="the Markdown file to write")
    ap.add_argument("--quick", action="store_true", help="a short trial of every measurement")
    ap.add_argument("--cores", default="2,3", help="the cores both programs run on (taskset)")
    args = ap.parse_args()
    drivers.PIN[:] = ["taskset", "-c", args.cores]
    if args.quick:
        global SESSION_RUNS, STARTUPS, TICKER_SECONDS, SCHOOL_SESSIONS, SCHOOL_SECONDS, IDLE_SECONDS
        SESSION_RUNS, STARTUPS, TICKER_SECONDS, SCHOOL_SESSIONS, SCHOOL_SECONDS, IDLE_SECONDS = 1, 2, 25, 4, 25, 1

    results = {"repetitions": REPETITIONS, "session_runs": SESSION_RUNS, "startups": STARTUPS,
               "ticker_seconds": TICKER_SECONDS, "school_sessions": SCHOOL_SESSIONS,
               "school_speed": SCHOOL_SPEED, "school_seconds": SCHOOL_SECONDS, "traced_keys": TRACED_KEYS,
               "tree": report.tree_state(), "cores": args.cores, "load_start": os.getloadavg()}

    def make_drivers(work):
        os.makedirs(os.path.join(work, "t"))
        os.makedirs(os.path.join(work, "f"))
        os.makedirs(os.path.join(work, "v"))
        return [drivers.Gtypist(os.path.join(work, "t"), ("-t",)),
                drivers.Gtypist(os.path.join(work, "f"), ("-f", "0")),
                drivers.Velmor(args.velmor, os.path.join(work, "v"))]

    results["runs"] = measure_typing(make_drivers)
    results["names"] = list(results["runs"][0])
    print("start-up, %d times each ..." % STARTUPS, file=sys.stderr)
    with tempfile.TemporaryDirectory(prefix="bench-start-") as work:
        progs = [(d, {}) for d in make_drivers(work)]
        measure_startups(progs)
        results["startup"] = {d.name: r for d, r in progs}
    print("write() calls and instructions per key ...", file=sys.stderr)
    results["writes"], results["instructions"] = {}, {}
    with tempfile.TemporaryDirectory(prefix="bench-trace-") as work:
        for d in make_drivers(work):
            results["writes"][d.name] = guarded("strace " + d.name, measure_writes, d)
            results["instructions"][d.name] = guarded("callgrind " + d.name, measure_instructions, d)
    print("Velmor running text, %d s at %d speeds at once ..." % (TICKER_SECONDS, len(TICKER_SPEEDS)),
          file=sys.stderr)
    with concurrent.futures.ThreadPoolExecutor(len(TICKER_SPEEDS)) as pool:
        runs = [pool.submit(guarded, "running text %d" % v, measure_ticker, args.velmor, v)
                for v in TICKER_SPEEDS]
        results["ticker"] = [r if "error" in r else summarise_ticker(r)
                             for r in (f.result() for f in runs)]
    print("%d running texts at once ..." % SCHOOL_SESSIONS, file=sys.stderr)
    results["school"] = guarded("school server", measure_school, args.velmor)
    print("loading texts (bench/loading.sh) ...", file=sys.stderr)
    results["loading"] = guarded("loading", loading_figures)
    print("progress views and key hint (bench/progress.sh) ...", file=sys.stderr)
    results["progress"] = guarded("progress", progress_figures)
    print("class report (bench/bericht.py) ...", file=sys.stderr)
    results["bericht"] = guarded("class report", bericht_figures)

    results["load_end"] = os.getloadavg()
    text = report.render(results)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    print(text)


def loading_figures():
    """The text loader's own benchmark (bench/loading.sh writes
    bench/LOADING.md): its table of loading times, and the rows of 10^6
    lines for the goal."""
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run([os.path.join(here, "loading.sh")], check=True, capture_output=True,
                   env=dict(os.environ, BENCH_CORES=drivers.PIN[-1] if drivers.PIN else "2,3"))
    with open(os.path.join(here, "LOADING.md"), encoding="utf-8") as f:
        text = f.read().split("\n")
    sections = {}
    for title in ("## Loading exercise texts", "## Listing a directory", "## Keys in the file requester"):
        start = text.index(title)
        end = next((i for i in range(start + 1, len(text)) if text[i].startswith("## ")), len(text))
        sections[title] = [[c.strip() for c in row.strip("|").split("|")] for row in text[start + 1:end]
                           if row.startswith("| ") and row[2:3].isdigit()]
    million = {r[1]: (float(r[3]), float(r[6])) for r in sections["## Loading exercise texts"] if r[0] == "1000000"}
    listing = next((float(r[1]) for r in sections["## Listing a directory"] if r[0] == "100000"), None)
    keys = {int(r[0]): float(r[1]) for r in sections["## Keys in the file requester"]}
    return {"lines": text[text.index("## Loading exercise texts") + 1:], "million": million,
            "listing_ms": listing, "key_ms": keys}


def markdown_rows(text, title=None):
    """The body rows of the Markdown tables in text (below the heading
    title when given), as lists of their cells."""
    lines = text.split("\n")
    if title is not None:
        start = lines.index(title)
        end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("## ")), len(lines))
        lines = lines[start + 1:end]
    return [[c.strip() for c in row.strip().strip("|").split("|")] for row in lines
            if row.startswith("| ") and not re.match(r"\|\s*-", row)]


def body(text):
    """A benchmark's Markdown without its title and the line that names
    its writer, for quoting in this one."""
    lines = text.rstrip("\n").split("\n")
    return [l for l in lines[1:] if not l.startswith("Written by")]


def bench_output(script, name):
    """Runs one of the other benchmarks pinned to the same cores and gives
    the Markdown file it writes."""
    here = os.path.dirname(os.path.abspath(__file__))
    cores = drivers.PIN[-1] if drivers.PIN else "2,3"
    argv = [os.path.join(here, script)] if script.endswith(".sh") else ["/usr/bin/python3", os.path.join(here, script)]
    subprocess.run(argv, check=True, capture_output=True, cwd=os.path.dirname(here),
                   env=dict(os.environ, BENCH_CORES=cores))
    with open(os.path.join(here, name), encoding="utf-8") as f:
        return f.read()


def progress_figures():
    """The views' peaks on a class history and the key hint's bytes
    (bench/progress.sh writes bench/PROGRESS.md)."""
    text = bench_output("progress.sh", "PROGRESS.md")
    views = {r[0]: float(r[2]) for r in markdown_rows(text, "## Opening the views on a class history")[1:]}
    hint = re.search(r"Budget: two changed cells, ([0-9.]+) bytes .* the hint costs ([0-9.]+)", text)
    return {"views_mb": views, "hint_budget": float(hint.group(1)), "hint_bytes": float(hint.group(2)),
            "lines": body(text)}


def bericht_figures():
    """The class report's time and peak beyond an empty class's, with the
    goal of 1.5 times the largest file (bench/bericht.py writes
    bench/BERICHT.md)."""
    text = bench_output("bericht.py", "BERICHT.md")
    runs = {}
    for r in markdown_rows(text)[1:]:
        runs[r[0]] = {"median_ms": float(r[1]), "slowest_ms": float(r[2]),
                      "beyond_mb": float(r[6].split()[0]), "goal_mb": float(r[7].split()[-2])}
    return {"runs": runs, "lines": body(text)}


if __name__ == "__main__":
    main()
