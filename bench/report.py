"""Turns the measurements into bench/RESULTS.md: the goals, the table of
the programs with the median and spread of every figure, the running
text, the school server and the machine."""

import datetime
import os
import platform
import statistics
import subprocess

import drivers

IDLE_CPU_LIMIT_NS = 1_000_000   # below the scheduler's accounting noise
VELMOR, PEER, PEER_OWN = "Velmor", "gtypist -t", "gtypist -f 0"


def percentile(values, p):
    """Nearest-rank percentile."""
    ordered = sorted(values)
    rank = -(-len(ordered) * p // 100)
    return ordered[max(0, min(len(ordered), rank) - 1)]


def cpu_model():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return platform.processor() or "unknown"


def command_output(argv):
    try:
        return subprocess.run(argv, capture_output=True, text=True, check=False).stdout.strip()
    except OSError:
        return ""


def run_figures(r):
    """The figures of one program in one session, or None when it failed."""
    if r is None or "error" in r:
        return None
    lat, size = r["latency_ns"], r["bytes"]
    f = {
        "bytes_mean": statistics.mean(size),
        "bytes_max": max(size),
        "lat_median_us": statistics.median(lat) / 1e3,
        "lat_p99_us": percentile(lat, 99) / 1e3,
        "esc_median_ms": statistics.median(r["escape_ns"]) / 1e6,
        "esc_max_ms": max(r["escape_ns"]) / 1e6,
        "esc_presses": len(r["escape_ns"]),
        "rss_mb": None if r["peak_rss_kib"] is None else r["peak_rss_kib"] / 1024,
        "idle_cpu_ms": r["idle_cpu_ns"] / 1e6,
        "idle_bytes": r["idle_bytes"],
        "typing_cpu_us": r["typing_cpu_ns"] / len(lat) / 1e3,
        "keys": len(lat),
    }
    if r.get("floor"):
        f["floor_mean"] = statistics.mean(r["floor"])
    if r.get("escape_exercise_ns") is not None:
        f["esc_exercise_ms"] = r["escape_exercise_ns"] / 1e6
    if "repaint" in r:
        f["repaint_bytes"], f["repaint_floor"] = r["repaint"]
        f["repaint_ratio"] = r["repaint"][0] / r["repaint"][1]
    return f


class Figure:
    """One figure over the sessions: median and spread."""

    def __init__(self, values):
        self.values = [v for v in values if v is not None]
        self.median = statistics.median(self.values) if self.values else None

    def show(self, fmt):
        if self.median is None:
            return "—"
        if len(self.values) < 2 or min(self.values) == max(self.values):
            return fmt % self.median
        return "%s (%s–%s)" % (fmt % self.median, fmt % min(self.values), fmt % max(self.values))


def program_figures(results, name):
    runs = [run_figures(r.get(name)) for r in results["runs"]]
    runs = [f for f in runs if f is not None]
    keys = set().union(*(f.keys() for f in runs)) if runs else set()
    out = {k: Figure([f.get(k) for f in runs]) for k in keys}
    st = results.get("startup", {}).get(name, {})
    if st.get("startup_ns"):
        out["startup_ms"] = Figure([statistics.median(st["startup_ns"]) / 1e6])
        out["startup_spread"] = (min(st["startup_ns"]) / 1e6, max(st["startup_ns"]) / 1e6)
    for key in ("writes", "instructions"):
        v = results.get(key, {}).get(name)
        out[key] = Figure([v if isinstance(v, (int, float)) else None])
    return out


def med(figs, key):
    f = figs.get(key)
    return None if f is None else f.median


def verdict(ok):
    return "—" if ok is None else ("yes" if ok else "**no**")


def cell(value, fmt):
    return "—" if value is None else fmt % value


def errors(results):
    out = []
    for r in results["runs"]:
        for name, v in r.items():
            if "error" in v:
                out.append("**%s could not be measured in a session:** %s" % (name, v["error"]))
    for key in ("writes", "instructions"):
        for name, v in results.get(key, {}).items():
            if isinstance(v, dict):
                out.append("**%s, %s:** %s" % (name, key, v["error"]))
    for name, v in results.get("startup", {}).items():
        if "error" in v:
            out.append("**%s, start-up:** %s" % (name, v["error"]))
    return out


def ticker_summary(ticker):
    """Echo figures over every speed and the worst rate deviation."""
    echoes = [e for t in ticker if "error" not in t for e in t["echo_ns"]]
    devs = {}
    for t in ticker:
        if "error" in t or t["rate"] is None:
            continue
        devs[t["speed"]] = (t["rate"] / t["speed"] - 1) * 100
    return echoes, devs


def goals(results, v, p):
    ticker = results.get("ticker", [])
    echoes, devs = ticker_summary(ticker)
    school = results.get("school")
    rows = []

    b, fl, pb = med(v, "bytes_mean"), med(v, "floor_mean"), med(p, "bytes_mean")
    ok = None if None in (b, fl, pb) else (b <= 30 and b <= 0.62 * pb and b <= 1.2 * fl)
    rows.append(("terminal bytes per typed key", "%s; %s × `gtypist -t`, %s × the floor (%s)" % (
        cell(b, "%.1f"), cell(None if None in (b, pb) else b / pb, "%.2f"),
        cell(None if None in (b, fl) else b / fl, "%.2f"), cell(fl, "%.1f")),
        "≤ 30, ≤ 0.62 × `gtypist -t`, ≤ 1.2 × floor", ok))
    rr = med(v, "repaint_ratio")
    rows.append(("full repaint of the exercise screen", "%s bytes, %s × its floor (%s)" % (
        cell(med(v, "repaint_bytes"), "%.0f"), cell(rr, "%.2f"), cell(med(v, "repaint_floor"), "%.0f")),
        "≤ 1.1 × floor", None if rr is None else rr <= 1.1))
    w = med(v, "writes")
    rows.append(("`write()` calls per update (typed key)", "%s (`gtypist -t`: %s)" % (
        cell(w, "%.2f"), cell(med(p, "writes"), "%.2f")), "1", None if w is None else w <= 1.0))
    lm, l99, plm, pl99 = med(v, "lat_median_us"), med(v, "lat_p99_us"), med(p, "lat_median_us"), med(p, "lat_p99_us")
    ok = None if None in (lm, l99, plm, pl99) else (lm <= plm and l99 <= pl99)
    rows.append(("echo latency, median and p99", "%s / %s µs; %s / %s × `gtypist -t`" % (
        cell(lm, "%.0f"), cell(l99, "%.0f"), cell(None if None in (lm, plm) else lm / plm, "%.2f"),
        cell(None if None in (l99, pl99) else l99 / pl99, "%.2f")), "≤ 1.0 × both", ok))
    if echoes:
        em, ex = statistics.median(echoes) / 1e6, max(echoes) / 1e6
        rows.append(("echo in the running text, all speeds (%d keys)" % len(echoes),
                     "%.2f ms median, %.2f ms max" % (em, ex), "≤ 5 ms median, ≤ 20 ms max",
                     em <= 5 and ex <= 20))
    else:
        rows.append(("echo in the running text", "—", "≤ 5 ms median, ≤ 20 ms max", None))
    goal_speeds = [s for s in (60, 120, 200, 300) if s in devs]
    rows.append(("running text rate over %d s" % results["ticker_seconds"],
                 ", ".join("%d: %+.2f %%" % (s, devs[s]) for s in sorted(devs)) or "—",
                 "within ± 1 % at 60 / 120 / 200 / 300, no hunting",
                 None if not goal_speeds else all(abs(devs[s]) <= 1 for s in goal_speeds)))
    ins, pins = med(v, "instructions"), med(p, "instructions")
    rows.append(("CPU instructions per typed key", "%s; %s × `gtypist -t` (%s)" % (
        cell(ins, "%.0f"), cell(None if None in (ins, pins) else ins / pins, "%.2f"), cell(pins, "%.0f")),
        "≤ 0.7 ×", None if None in (ins, pins) else ins <= 0.7 * pins))
    if isinstance(school, list) and school:
        rates = [(r["rate"] / r["speed"] - 1) * 100
                 for r in school if r["rate"] is not None]
        cpu = [r["cpu_share"] * 100 for r in school]
        rss = [r["rss_kib"] / 1024 for r in school if r["rss_kib"]]
        rows.append(("school server: %d sessions at %d A/min" % (len(school), results["school_speed"]),
                     "CPU %.2f %% of a core per session (max %.2f %%), %.2f MB resident each; rates %+.2f … %+.2f %%"
                     % (statistics.median(cpu), max(cpu), statistics.median(rss), min(rates), max(rates)),
                     "CPU and memory reported; every rate within ± 1 %",
                     len(rates) == len(school) and all(abs(x) <= 1 for x in rates)))
    else:
        rows.append(("school server", school.get("error", "—") if isinstance(school, dict) else "—",
                     "CPU and memory reported; every rate within ± 1 %", None))
    million = (results.get("loading") or {}).get("million", {})
    if "ASCII" in million and "UTF-8" in million:
        (at, am), (ut, um) = million["ASCII"], million["UTF-8"]
        rows.append(("loading 10⁶ lines (ASCII / UTF-8)", "%.1f / %.1f ms, %.1f / %.1f MB" % (at, ut, am, um),
                     "≤ 50 ms / ≤ 120 ms, ≤ 30 MB", at <= 50 and ut <= 120 and max(am, um) <= 30))
    else:
        rows.append(("loading 10⁶ lines", "—", "≤ 50 ms / ≤ 120 ms, ≤ 30 MB", None))
    out = ["| goal | reached | target | met |", "|---|---|---|---|"]
    out += ["| %s | %s | %s | %s |" % (a, b_, c, verdict(d)) for a, b_, c, d in rows]
    return out


def program_table(results, figs):
    names = results["names"]
    rows = [
        ("output bytes per typed character, mean", "bytes_mean", "%.1f"),
        ("output bytes per typed character, max", "bytes_max", "%.0f"),
        ("floor of those bytes (the cells changed), mean", "floor_mean", "%.1f"),
        ("full repaint of the exercise screen (bytes)", "repaint_bytes", "%.0f"),
        ("its floor (bytes)", "repaint_floor", "%.0f"),
        ("`write()` calls per typed key", "writes", "%.2f"),
        ("instructions per typed key", "instructions", "%.0f"),
        ("echo latency, median (µs)", "lat_median_us", "%.0f"),
        ("echo latency, 99th percentile (µs)", "lat_p99_us", "%.0f"),
        ("Escape to first output, median (ms)", "esc_median_ms", "%.1f"),
        ("Escape to first output, max (ms)", "esc_max_ms", "%.1f"),
        ("Escape presses per session", "esc_presses", "%.0f"),
        ("Escape ending the typing exercise (ms)", "esc_exercise_ms", "%.1f"),
        ("start-up to first complete screen, median (ms)", "startup_ms", "%.1f"),
        ("peak resident memory (MB)", "rss_mb", "%.2f"),
        ("CPU while idle 10 s at the main screen (ms)", "idle_cpu_ms", "%.2f"),
        ("output bytes while idle 10 s", "idle_bytes", "%.0f"),
        ("CPU per typed character (µs)", "typing_cpu_us", "%.0f"),
    ]
    out = ["| measure | %s |" % " | ".join(names), "|---|" + "---:|" * len(names)]
    for label, key, fmt in rows:
        out.append("| %s | %s |" % (label, " | ".join(
            figs[n][key].show(fmt) if key in figs[n] else "—" for n in names)))
    spreads = [figs[n].get("startup_spread") for n in names]
    out.append("| start-up, fastest – slowest (ms) | %s |" % " | ".join(
        "—" if s is None else "%.1f – %.1f" % s for s in spreads))
    return out


def ticker_table(runs):
    out = ["| set speed (A/min) | from (s) | keystrokes/min to the end | deviation | first half | second half "
           "| step ms: shortest / median / longest, second half (nominal) | echo median / max (ms) "
           "| steps (other changes) | CPU (ms) | within 1 % |",
           "|---:|---:|---:|---:|---:|---:|---|---|---:|---:|---|"]
    for t in runs:
        if "error" in t:
            out.append("| | | %s | | | | | | | | |" % t["error"])
            continue
        keys = t["rate"]
        dev = None if keys is None else (keys / t["speed"] - 1) * 100
        sp = t["step_spread"]
        ech = t["echo_ns"]
        out.append("| %d | %.0f | %s | %s | %s | %s | %s (%d) | %s | %d (%d) | %.0f | %s |" % (
            t["speed"], t["start"], cell(keys, "%.2f"), cell(dev, "%+.2f %%"), cell(t["rate_first_half"], "%.2f"),
            cell(t["rate_second_half"], "%.2f"),
            "—" if sp is None else "%.0f / %.0f / %.0f" % sp, t["nominal_step_ms"],
            "—" if not ech else "%.2f / %.2f" % (statistics.median(ech) / 1e6, max(ech) / 1e6),
            t["steps"], t["odd"], t["cpu_ns"] / 1e6, verdict(None if dev is None else abs(dev) <= 1)))
    return out


def school_table(school):
    if not isinstance(school, list):
        return [school.get("error", "not measured") if isinstance(school, dict) else "not measured"]
    devs = [None if r["rate"] is None else (r["rate"] / r["speed"] - 1) * 100 for r in school]
    good = [d for d in devs if d is not None]
    cpu = [r["cpu_share"] * 100 for r in school]
    rss = [r["rss_kib"] / 1024 for r in school if r["rss_kib"]]
    peak = [r["peak_kib"] / 1024 for r in school if r["peak_kib"]]
    return [
        "| figure | median | min | max |", "|---|---:|---:|---:|",
        "| rate deviation (keystrokes, %%) | %+.2f | %+.2f | %+.2f |" % (
            statistics.median(good), min(good), max(good)) if good else "| rate | — | — | — |",
        "| CPU per session (%% of a core) | %.3f | %.3f | %.3f |" % (statistics.median(cpu), min(cpu), max(cpu)),
        "| resident memory per session (MB) | %.2f | %.2f | %.2f |" % (
            statistics.median(rss), min(rss), max(rss)) if rss else "| memory | — | — | — |",
        "| peak resident memory per session (MB) | %.2f | %.2f | %.2f |" % (
            statistics.median(peak), min(peak), max(peak)) if peak else "| peak | — | — | — |",
        "",
        "Sessions whose rate could not be measured: %d of %d; ticker row changes that were "
        "no shift (a read that caught a row half drawn): %d in all." % (
            len(devs) - len(good), len(devs), sum(r["odd"] for r in school)),
    ]


def tree_state():
    rev = command_output(["git", "rev-parse", "--short", "HEAD"]) or "?"
    dirty = command_output(["git", "status", "--porcelain", "--untracked-files=no"])
    return rev + (" **with uncommitted changes: these figures are not of that commit**" if dirty else "")


def render(results):
    names = results["names"]
    figs = {n: program_figures(results, n) for n in names}
    v, p = figs.get(VELMOR, {}), figs.get(PEER, {})
    date = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    keys = med(v, "keys") or med(p, "keys") or "?"
    lines = [
        "# Benchmark: Velmor and GNU Typist",
        "",
        "Written by `bench/run.sh`; do not edit by hand.",
        "",
        "- Date: %s; Velmor at commit %s" % (date, results["tree"]),
        "- Machine: %s processors, %s; %s %s" % (os.cpu_count(), cpu_model(), platform.system(),
                                                   platform.release()),
        "- Peer: %s in both its cursor modes: `gtypist -t` (the terminal's cursor, as Velmor "
        "uses it; the goals are judged against this one) and `gtypist -f 0` (its own cursor, "
        "not flashing, which redraws a cursor cell on every key)" % (
            command_output(["gtypist", "--version"]).splitlines() or ["gtypist"])[0],
        "- All in a pseudo-terminal of 80 × 25, TERM=xterm-256color, LANG=C.UTF-8, "
        "copying the drill line below %d times per session (%s keys, line ends not counted), "
        "%d sessions of each program; a figure is the median of the sessions with their "
        "range in brackets" % (results["repetitions"], keys if isinstance(keys, str) else "%.0f" % keys,
                               results["session_runs"]),
        "",
        "    " + drivers.LINE,
        "",
    ]
    lines += errors(results)
    lines += ["## Goals", ""] + goals(results, v, p)
    lines += ["", "## The programs", ""] + program_table(results, figs)
    lines += [
        "",
        "## Running text (Velmor), %d s at each speed, all speeds at once" % results["ticker_seconds"],
        "",
        "Keystrokes per minute, since the set speed counts keystrokes (Anschläge): the "
        "keystrokes of the characters that left the window (Shift presses included), read "
        "from the ticker row's shifts in the terminal output, from the time given (5 s after "
        "the text has entered the window, at least 15 s) to the end; the halves split that "
        "time. A key is typed every 0.5–0.9 s; its echo is the time from writing it to the "
        "output that shows it.",
        "",
    ]
    lines += ticker_table(results.get("ticker", []))
    lines += ["", "## School server: %d running texts at once at %d A/min, %d s" % (
        results["school_sessions"], results["school_speed"], results["school_seconds"]), ""]
    lines += school_table(results.get("school"))
    lines += ["", "## Loading texts", ""]
    loading = results.get("loading") or {}
    if "error" in loading:
        lines.append(loading["error"])
    else:
        lines.append("From the text loader's own benchmark, `bench/loading.sh` (all of it in "
                     "bench/LOADING.md), run as part of this one:")
        lines += loading.get("lines", [])
    lines += [
        "",
        "## How it is measured",
        "",
        "- Bytes per character: everything the program writes between the key "
        "and 30 ms of silence.",
        "- Floor: the fewest bytes for the cells the key changed on xterm-256color: each "
        "changed cell written, the shorter of an absolute and a relative cursor move, only "
        "the attributes that changed as one sequence, colour state kept between updates; "
        "the terminal's cursor save and restore not counted on (Velmor uses it, so it can "
        "come in below). The repaint's floor: a clear in the commonest background, then "
        "every other cell the same way.",
        "- Full repaint: the exercise screen redrawn after the terminal is made one column "
        "wider and back; the bytes after the second change.",
        "- `write()` calls: strace on %d typed keys; instructions: callgrind, its counters "
        "zeroed before and dumped after %d typed keys." % (results["traced_keys"], results["traced_keys"]),
        "- Echo latency: from writing the key to the pseudo-terminal to the first "
        "byte of the reply.",
        "- Escape: Velmor at the main screen (opens and closes the menu bar, 5 rounds), "
        "GNU Typist in the drill (restarts it, 10 rounds); 10 presses each.",
        "- Start-up: from fork to the last byte of the first complete screen "
        "(Velmor: the name box; GNU Typist: the drill), median of %d starts of each, the "
        "programs in turn." % results["startups"],
        "- Peak resident memory: VmHWM from /proc, read just before the program is ended.",
        "- CPU: the program's scheduler run time (/proc/<pid>/task/*/schedstat).",
        "- School server: the sessions are started one after another, each rate is measured "
        "from 15 s after its start; CPU over the common window, memory (VmRSS) at its end.",
        "",
    ]
    return "\n".join(lines)
