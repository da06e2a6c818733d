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
WINDOW = 30                     # seconds of a window a ticker rate is judged over (measure.py)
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
    peaks = [k for k in st.get("startup_peak_kib", []) if k]
    if peaks:
        out["startup_rss_mb"] = Figure([statistics.median(peaks) / 1024])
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
    em_, ex_ = med(v, "esc_median_ms"), med(v, "esc_max_ms")
    rows.append(("Escape to first output (the 20 ms that tell it from Alt keys included)",
                 "%s ms median, %s ms max" % (cell(em_, "%.1f"), cell(ex_, "%.1f")), "≤ 22 ms",
                 None if ex_ is None else ex_ <= 22))
    for label, key in (("start-up", "startup_rss_mb"), ("the typing exercise", "rss_mb")):
        m, pm = med(v, key), med(p, key)
        rows.append(("peak resident memory, %s" % label, "%s MB; %s × `gtypist -t` (%s MB)" % (
            cell(m, "%.2f"), cell(None if None in (m, pm) else m / pm, "%.2f"), cell(pm, "%.2f")),
            "≤ 1.1 ×", None if None in (m, pm) else m <= 1.1 * pm))
    if echoes:
        em, ex = statistics.median(echoes) / 1e6, max(echoes) / 1e6
        rows.append(("echo in the running text, all speeds (%d keys)" % len(echoes),
                     "%.2f ms median, %.2f ms max" % (em, ex), "≤ 5 ms median, ≤ 20 ms max",
                     em <= 5 and ex <= 20))
    else:
        rows.append(("echo in the running text", "—", "≤ 5 ms median, ≤ 20 ms max", None))
    windows = {t["speed"]: t["worst_window"] for t in ticker if "error" not in t}
    measured = [w for w in windows.values() if w is not None]
    rows.append(("running text rate, worst %d-s window" % WINDOW,
                 ", ".join("%d: %s" % (sp, cell(windows[sp], "%+.2f %%")) for sp in sorted(windows)) or "—",
                 "within ± 1 % at every speed", None if not measured else
                 len(measured) == len(windows) and all(abs(w) <= 1 for w in measured)))
    ins, pins = med(v, "instructions"), med(p, "instructions")
    rows.append(("CPU instructions per typed key", "%s; %s × `gtypist -t` (%s)" % (
        cell(ins, "%.0f"), cell(None if None in (ins, pins) else ins / pins, "%.2f"), cell(pins, "%.0f")),
        "≤ 0.7 ×", None if None in (ins, pins) else ins <= 0.7 * pins))
    if isinstance(school, list) and school:
        rates = [(r["rate"] / r["speed"] - 1) * 100
                 for r in school if r["rate"] is not None]
        cpu = [r["cpu_share"] * 100 for r in school]
        pss = [r["pss_kib"] / 1024 for r in school]
        wins = [r["worst_window"] for r in school if r["worst_window"] is not None]
        ech = [e for r in school for e in r["echo_ns"]]
        missing = sum(r["missing"] for r in school)
        rows.append(("school server: %d sessions at %d A/min, typed into" % (len(school), results["school_speed"]),
                     "CPU %.2f %% of a core per session (max %.2f %%), PSS %.2f MB each; worst window %s; "
                     "echo p99 / max %s ms (%d keys, %d without echo)"
                     % (statistics.median(cpu), max(cpu), statistics.median(pss),
                        cell(max(wins, key=abs) if wins else None, "%+.2f %%"),
                        "—" if not ech else "%.1f / %.1f" % (percentile(ech, 99) / 1e6, max(ech) / 1e6),
                        len(ech), missing),
                     "every %d-s window within ± 1 %%, every echo ≤ 20 ms" % WINDOW,
                     len(wins) == len(school) and all(abs(x) <= 1 for x in wins) and bool(ech)
                     and max(ech) <= 20e6 and missing == 0))
    else:
        rows.append(("school server", school.get("error", "—") if isinstance(school, dict) else "—",
                     "every %d-s window within ± 1 %%, every echo ≤ 20 ms" % WINDOW, None))
    million = (results.get("loading") or {}).get("million", {})
    if "ASCII" in million and "UTF-8" in million:
        (at, am), (ut, um) = million["ASCII"], million["UTF-8"]
        rows.append(("loading 10⁶ lines (ASCII / UTF-8)", "%.1f / %.1f ms, %.1f / %.1f MB" % (at, ut, am, um),
                     "≤ 50 ms / ≤ 120 ms, ≤ 30 MB", at <= 50 and ut <= 120 and max(am, um) <= 30))
    else:
        rows.append(("loading 10⁶ lines", "—", "≤ 50 ms / ≤ 120 ms, ≤ 30 MB", None))
    loading = results.get("loading") or {}
    listing = loading.get("listing_ms")
    rows.append(("listing a directory of 100 000 entries", cell(listing, "%.1f ms"), "≤ 100 ms",
                 None if listing is None else listing <= 100))
    keys = loading.get("key_ms") or {}
    few, many = keys.get(10), keys.get(100000)
    rows.append(("a key in the file requester, 10 / 100 000 entries",
                 "%s / %s ms" % (cell(few, "%.4f"), cell(many, "%.4f")), "the same, ≤ 1 ms",
                 None if None in (few, many) else many <= 1 and many <= few + 0.01))
    rows += side_goals(results)
    return rows


def side_goals(results):
    """The goals of the benchmarks run beside this one: the views on a
    class history, the key hint and the class report."""
    rows = []
    progress = results.get("progress") or {}
    views = progress.get("views_mb") or {}
    rows.append(("the views on 100 000 records of 40 learners (Verlauf / Tastenstatistik / "
                 "weak-key exercise / one append): peak",
                 " / ".join("%.1f" % views[k] for k in views) + " MB" if views else progress.get("error", "—"),
                 "≤ 10 MB each", None if not views else all(m <= 10 for m in views.values())))
    hb, budget = progress.get("hint_bytes"), progress.get("hint_budget")
    rows.append(("terminal bytes the key hint adds per typed key", cell(hb, "%.1f"),
                 "≤ two changed cells of the plain exercise (%s)" % cell(budget, "%.1f"),
                 None if None in (hb, budget) else hb <= budget))
    bericht = results.get("bericht") or {}
    runs = bericht.get("runs") or {}
    rows.append(("class report, 40 learners × 200 exercises: slowest run",
                 " / ".join("%s %.0f ms" % (k, r["slowest_ms"]) for k, r in runs.items()) or
                 bericht.get("error", "—"), "< 1000 ms",
                 None if not runs else all(r["slowest_ms"] < 1000 for r in runs.values())))
    goal = next(iter(runs.values()))["goal_mb"] if runs else None
    rows.append(("class report: peak memory beyond a report on an empty class",
                 " / ".join("%s %.2f MB" % (k, r["beyond_mb"]) for k, r in runs.items()) or "—",
                 "≤ 1.5 × the largest single file (%s MB)" % cell(goal, "%.2f"),
                 None if not runs else all(r["beyond_mb"] <= r["goal_mb"] for r in runs.values())))
    return rows


def goal_table(rows):
    out = ["| goal | reached | target | met |", "|---|---|---|---|"]
    out += ["| %s | %s | %s | %s |" % (a, b_, c, verdict(d)) for a, b_, c, d in rows]
    return out


def reasons():
    """Why a goal is not met, as the developers found it: bench/reasons.md,
    a heading with the start of the goal's name, then the explanation."""
    here = os.path.dirname(os.path.abspath(__file__))
    found, key = {}, None
    with open(os.path.join(here, "reasons.md"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                key = line[3:].strip()
                found[key] = []
            elif key is not None:
                found[key].append(line.rstrip("\n"))
    return {k: " ".join(x.strip() for x in v if x.strip()) for k, v in found.items()}


def unmet(rows):
    known = reasons()
    out = []
    for label, _, _, ok in rows:
        if ok is False:
            why = next((t for k, t in known.items() if label.startswith(k)), "not explained yet.")
            out.append("- **%s**: %s" % (label, why))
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
        ("peak resident memory at start-up (MB)", "startup_rss_mb", "%.2f"),
        ("peak resident memory after the typing exercise (MB)", "rss_mb", "%.2f"),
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
           "| steps (other changes) | CPU (ms) | worst 30-s window | keys without echo | within 1 % |",
           "|---:|---:|---:|---:|---:|---:|---|---|---:|---:|---:|---:|---|"]
    for t in runs:
        if "error" in t:
            out.append("| | | %s | | | | | | | | | | |" % t["error"])
            continue
        keys = t["rate"]
        dev = None if keys is None else (keys / t["speed"] - 1) * 100
        sp = t["step_spread"]
        ech = t["echo_ns"]
        win = t["worst_window"]
        out.append("| %d | %.0f | %s | %s | %s | %s | %s (%d) | %s | %d (%d) | %.0f | %s | %d | %s |" % (
            t["speed"], t["start"], cell(keys, "%.2f"), cell(dev, "%+.2f %%"), cell(t["rate_first_half"], "%.2f"),
            cell(t["rate_second_half"], "%.2f"),
            "—" if sp is None else "%.0f / %.0f / %.0f" % sp, t["nominal_step_ms"],
            "—" if not ech else "%.2f / %.2f" % (statistics.median(ech) / 1e6, max(ech) / 1e6),
            t["steps"], t["odd"], t["cpu_ns"] / 1e6, cell(win, "%+.2f %%"), t["missing"],
            verdict(None if win is None else abs(win) <= 1)))
    return out


def school_table(school):
    if not isinstance(school, list):
        return [school.get("error", "not measured") if isinstance(school, dict) else "not measured"]
    devs = [None if r["rate"] is None else (r["rate"] / r["speed"] - 1) * 100 for r in school]
    good = [d for d in devs if d is not None]
    cpu = [r["cpu_share"] * 100 for r in school]
    rss = [r["rss_kib"] / 1024 for r in school if r["rss_kib"]]
    peak = [r["peak_kib"] / 1024 for r in school if r["peak_kib"]]
    pss = [r["pss_kib"] / 1024 for r in school]
    uss = [r["uss_kib"] / 1024 for r in school]
    wins = [r["worst_window"] for r in school if r["worst_window"] is not None]
    ech = [e / 1e6 for r in school for e in r["echo_ns"]]
    return [
        "| figure | median | min | max |", "|---|---:|---:|---:|",
        "| rate deviation (keystrokes, %%) | %+.2f | %+.2f | %+.2f |" % (
            statistics.median(good), min(good), max(good)) if good else "| rate | — | — | — |",
        "| CPU per session (%% of a core) | %.3f | %.3f | %.3f |" % (statistics.median(cpu), min(cpu), max(cpu)),
        "| resident memory per session (MB) | %.2f | %.2f | %.2f |" % (
            statistics.median(rss), min(rss), max(rss)) if rss else "| memory | — | — | — |",
        "| peak resident memory per session (MB) | %.2f | %.2f | %.2f |" % (
            statistics.median(peak), min(peak), max(peak)) if peak else "| peak | — | — | — |",
        "| proportional memory (PSS) per session (MB) | %.2f | %.2f | %.2f |" % (
            statistics.median(pss), min(pss), max(pss)),
        "| unique memory (USS) per session (MB) | %.2f | %.2f | %.2f |" % (
            statistics.median(uss), min(uss), max(uss)),
        "| worst 30-s window (%%) | %+.2f | %+.2f | %+.2f |" % (
            statistics.median(wins), min(wins), max(wins)) if wins else "| worst window | — | — | — |",
        "",
        "A letter is typed into every session every 0.15–0.25 s (300 A/min): %d keys echoed, median %s ms, "
        "p99 %s ms, max %s ms; %d without an echo within a second." % (
            len(ech), cell(statistics.median(ech) if ech else None, "%.2f"),
            cell(percentile(ech, 99) if ech else None, "%.2f"), cell(max(ech) if ech else None, "%.2f"),
            sum(r["missing"] for r in school)),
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
        "- Every program measured pinned to cores %s (taskset); load average of the machine %s at the start, "
        "%s at the end (other work was running on the other cores)" % (
            results.get("cores", "?"), " ".join("%.1f" % x for x in results.get("load_start", ())),
            " ".join("%.1f" % x for x in results.get("load_end", ()))),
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
    rows = goals(results, v, p)
    lines += ["## Goals", ""] + goal_table(rows)
    missed = unmet(rows)
    if missed:
        lines += ["", "## Goals not met, and why", ""] + missed
    lines += ["", "## The programs", ""] + program_table(results, figs)
    lines += [
        "",
        "## Running text (Velmor), %d s at each speed, all speeds at once" % results["ticker_seconds"],
        "",
        "Keystrokes per minute, since the set speed counts keystrokes (Anschläge): the "
        "keystrokes of the characters that left the window (Shift presses included), read "
        "from the ticker row's shifts in the terminal output, from the time given (5 s after "
        "the text has entered the window, at least 15 s) to the end; the halves split that "
        "time. A letter of the drill line is typed every 0.5–0.9 s for the whole run; its echo "
        "is the time from writing it to the output that shows it (one that has not come "
        "within a second counts as without echo, and typing goes on). The worst window: "
        "every 30 s from step to step, from 5 s after F6 or from the first character that "
        "left the window if that is later (at 60 A/min the text takes 48 s to cross it).",
        "",
    ]
    lines += ticker_table(results.get("ticker", []))
    lines += ["", "## School server: %d running texts at once at %d A/min, %d s" % (
        results["school_sessions"], results["school_speed"], results["school_seconds"]), ""]
    lines += school_table(results.get("school"))
    lines += ["", "## Loading texts, listing directories, keys in the file requester", ""]
    loading = results.get("loading") or {}
    if "error" in loading:
        lines.append(loading["error"])
    else:
        lines.append("From the loading benchmark, `bench/loading.sh` (bench/LOADING.md), run as part of this one:")
        lines += loading.get("lines", [])
    for key, title, source in (("progress", "Views on a class history and the key hint", "bench/progress.sh"),
                               ("bericht", "The class report", "bench/bericht.py")):
        part = results.get(key) or {}
        lines += ["", "## " + title, ""]
        lines += [part["error"]] if "error" in part else (
            ["From %s, run as part of this one:" % source] + [
                ("#" + l if l.startswith("## ") else l) for l in part.get("lines", [])])
    lines += [
        "",
        "## How it is measured",
        "",
        "- Bytes per character: everything the program writes between the key "
        "and 30 ms of silence.",
        "- Floor: the fewest bytes for the cells the key changed on xterm-256color: each "
        "changed cell written, the shortest cursor move the terminal has (absolute, relative, "
        "carriage return, backspace, and its cursor save and restore: saved where the update "
        "starts, restoring also the attributes then, or where the cursor passes its final "
        "place), only the attributes that changed as one sequence, colour state kept between "
        "updates. "
        "The repaint's floor: a clear in the commonest background, then every other cell the "
        "same way.",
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
        "- Peak resident memory: VmHWM from /proc, read just before the program is ended: "
        "after the first screen of each start-up, and after the typing exercise.",
        "- CPU: the program's scheduler run time (/proc/<pid>/task/*/schedstat).",
        "- School server: the sessions are started one after another, each rate is measured "
        "from 15 s after its start; CPU over the common window, memory (VmRSS, PSS and USS "
        "from /proc/<pid>/smaps_rollup) at its end. The terminals are read, and each chunk "
        "timed, by a process of the benchmark's own that does nothing else; the one that "
        "keeps the 40 screen models would time a reply only when it gets to it.",
        "",
    ]
    return "\n".join(lines)
