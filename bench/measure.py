"""Measures Velmor and GNU Typist on the same drill line and writes the
comparison (bench/RESULTS.md). Started by bench/run.sh."""

import argparse
import concurrent.futures
import sys
import tempfile
import traceback

import drivers
import report
from session import Timeout, now

REPETITIONS = 9      # 9 x 64 characters: more than 500 keys
KEY_QUIET = 0.03     # silence that ends the reply to one key
STARTUPS = 25        # start-up samples per program, the two taken in turn
IDLE_SECONDS = 10
TICKER_SECONDS = 60
TICKER_SPEEDS = (60, 220, 300)


def describe(label, e):
    """A failed measurement as one line for the report."""
    traceback.print_exc()
    return "%s: %s" % (label, str(e).splitlines()[0] if str(e) else type(e).__name__)


def measure_startup(drv):
    """Spawn to the last byte of the first complete screen, in ns."""
    s = drv.start()
    try:
        return s.wait_for(drv.first_screen, timeout=10, what="first screen") - s.t_spawn
    finally:
        s.close()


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
        self.r["escape_ns"] = [t for _ in range(5) for t in self.drv.escape_round(self.s)]

    def begin_typing(self):
        self.drv.start_exercise(self.s)
        self.r["latency_ns"], self.r["bytes"] = [], []
        self.cpu = self.s.cpu_ns()

    def key(self, ch, rep):
        latency, size = self.s.send(ch, quiet=KEY_QUIET)
        if latency is None:
            raise Timeout("no echo for %r in line %d" % (ch, rep + 1))
        self.r["latency_ns"].append(latency)
        self.r["bytes"].append(size)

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


def measure_startups(programs):
    """Start-up samples of each program, taken in turn so that a busy
    machine slows them alike. A failed start ends that program's samples."""
    for _ in range(STARTUPS):
        for drv, r in programs:
            if "error" in r:
                continue
            try:
                r.setdefault("startup_ns", []).append(measure_startup(drv))
            except Exception as e:  # the report shows what broke
                r["error"] = describe("start-up", e)


def ticker_shift(prev, cur, limit=6):
    """How many columns the row moved left from prev to cur; 0 for no
    change, None for a change that is no shift."""
    if prev == cur:
        return 0
    for k in range(1, limit + 1):
        if prev[k:] == cur[:len(cur) - k]:
            return k
    return None


def measure_ticker(binary, speed):
    """Runs the running text for TICKER_SECONDS and records every step."""
    with tempfile.TemporaryDirectory(prefix="velmor-ticker-") as work:
        drv = drivers.Velmor(binary, work, speed)
        s = drv.start()
        steps, odd = [], [0]
        try:
            s.wait_for(drv.first_screen, timeout=10, what="first screen")
            drv.to_main(s)
            s.settle(0.3)
            prev = [drv.ticker_text(s)]

            def on_chunk(t):
                cur = drv.ticker_text(s)
                k = ticker_shift(prev[0], cur)
                if k is None:
                    odd[0] += 1
                elif k:
                    steps.append((t, k))
                prev[0] = cur

            s.on_chunk = on_chunk
            t0 = now()
            drv.start_ticker(s)
            cpu = s.cpu_ns()
            s.pump(TICKER_SECONDS - (now() - t0) / 1e9)
            cpu = s.cpu_ns() - cpu
            s.on_chunk = None
            s.send(drivers.ESC, quiet=0.3)
        finally:
            s.close()
    return {"speed": speed, "t0": t0, "steps": steps, "odd": odd[0], "cpu_ns": cpu}


def ticker_rate(run, start, end):
    """Characters presented per minute between start and end seconds."""
    space = 1 if run["speed"] > 200 else 0
    inside = [(t, k) for t, k in run["steps"] if start * 1e9 <= t - run["t0"] <= end * 1e9]
    if len(inside) < 3:
        return None
    columns = sum(k for _, k in inside[1:])
    return columns / (space + 1) / ((inside[-1][0] - inside[0][0]) / 1e9) * 60


def summarise_ticker(run):
    space = 1 if run["speed"] > 200 else 0
    nominal_step = 60000 // run["speed"] // (space + 1)
    first = ticker_rate(run, 0, 4)
    early_step = None if first is None else 60000 / first / (space + 1)
    return {
        "speed": run["speed"],
        "steps": len(run["steps"]),
        "odd": run["odd"],
        "nominal_step_ms": nominal_step,
        "early_step_ms": early_step,
        "rate_15_60": ticker_rate(run, 15, TICKER_SECONDS),
        "rate_40_60": ticker_rate(run, 40, TICKER_SECONDS),
        "keys_per_char": drivers.Velmor.ticker_keystrokes_per_char(),
        "cpu_ns": run["cpu_ns"],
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
    args = ap.parse_args()

    results = {"repetitions": REPETITIONS, "startups": STARTUPS}
    with tempfile.TemporaryDirectory(prefix="bench-gtypist-") as peer_work, \
            tempfile.TemporaryDirectory(prefix="bench-velmor-") as velmor_work:
        peer = Run(drivers.Gtypist(peer_work))
        velmor = Run(drivers.Velmor(args.velmor, velmor_work))
        print("idle, Escape, typing ...", file=sys.stderr)
        measure_sessions([peer, velmor])
        print("start-up, %d times each ..." % STARTUPS, file=sys.stderr)
        measure_startups([(peer.drv, peer.r), (velmor.drv, velmor.r)])
        results["peer"], results["velmor"] = peer.r, velmor.r
    print("Velmor running text, %d s ..." % TICKER_SECONDS, file=sys.stderr)
    with concurrent.futures.ThreadPoolExecutor(len(TICKER_SPEEDS)) as pool:
        runs = [pool.submit(guarded, "running text %d" % v, measure_ticker, args.velmor, v)
                for v in TICKER_SPEEDS]
        results["ticker"] = [r if "error" in r else summarise_ticker(r)
                             for r in (f.result() for f in runs)]

    text = report.render(results)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
