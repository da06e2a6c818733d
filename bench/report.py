"""Turns the measurements into bench/RESULTS.md: the table of both programs,
the ratios, the goals and the machine."""

import datetime
import os
import platform
import statistics
import subprocess

import drivers

IDLE_CPU_LIMIT_NS = 1_000_000   # below the scheduler's accounting noise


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


def figures(r):
    """The table's figures of one program, or None when its run failed."""
    if r is None or "error" in r:
        return None
    lat, size = r["latency_ns"], r["bytes"]
    return {
        "bytes_mean": statistics.mean(size),
        "bytes_max": max(size),
        "lat_median_us": statistics.median(lat) / 1e3,
        "lat_p99_us": percentile(lat, 99) / 1e3,
        "esc_median_ms": statistics.median(r["escape_ns"]) / 1e6,
        "esc_max_ms": max(r["escape_ns"]) / 1e6,
        "esc_exercise_ms": None if r["escape_exercise_ns"] is None else r["escape_exercise_ns"] / 1e6,
        "startup_ms": statistics.median(r["startup_ns"]) / 1e6,
        "startup_min_ms": min(r["startup_ns"]) / 1e6,
        "rss_mb": None if r["peak_rss_kib"] is None else r["peak_rss_kib"] / 1024,
        "wait4_mb": r["wait4_maxrss_kib"] / 1024,
        "idle_cpu_ms": r["idle_cpu_ns"] / 1e6,
        "idle_bytes": r["idle_bytes"],
        "typing_cpu_us": r["typing_cpu_ns"] / len(lat) / 1e3,
        "keys": len(lat),
    }


def cell(value, fmt):
    return "—" if value is None else fmt % value


def ratio(a, b):
    if a is None or b is None or b == 0:
        return "—"
    return "%.2f" % (a / b)


def verdict(ok):
    return "—" if ok is None else ("yes" if ok else "**no**")


def main_table(v, p, ticker_cpu):
    g = lambda f, k: None if f is None else f[k]
    rows = [
        # label, key, format, goal text, goal test (velmor, peer)
        ("output bytes per typed character, mean", "bytes_mean", "%.1f",
         "≤ 0.75 × peer", lambda a, b: a <= 0.75 * b),
        ("output bytes per typed character, max", "bytes_max", "%d", "", None),
        ("echo latency, median (µs)", "lat_median_us", "%.0f", "≤ peer", lambda a, b: a <= b),
        ("echo latency, 99th percentile (µs)", "lat_p99_us", "%.0f", "", None),
        ("Escape to first output, median (ms)", "esc_median_ms", "%.1f", "", None),
        ("Escape to first output, max (ms)", "esc_max_ms", "%.1f", "≤ 30 ms", lambda a, b: a <= 30),
        ("Escape ending the typing exercise (ms)", "esc_exercise_ms", "%.1f", "", None),
        ("start-up to first complete screen, median (ms)", "startup_ms", "%.1f", "≤ peer",
         lambda a, b: a <= b),
        ("start-up to first complete screen, fastest (ms)", "startup_min_ms", "%.1f", "", None),
        ("peak resident memory (MB)", "rss_mb", "%.2f", "≤ 1.25 × peer", lambda a, b: a <= 1.25 * b),
        ("ru_maxrss from wait4 (MB; includes the forking interpreter)", "wait4_mb", "%.2f", "", None),
        ("CPU while idle 10 s at the main screen (ms)", "idle_cpu_ms", "%.2f", "none (< 1 ms)",
         lambda a, b: a * 1e6 < IDLE_CPU_LIMIT_NS),
        ("output bytes while idle 10 s", "idle_bytes", "%d", "", None),
        ("CPU per typed character (µs)", "typing_cpu_us", "%.0f", "", None),
    ]
    out = ["| measure | Velmor | GNU Typist | Velmor / peer | goal | met |",
           "|---|---:|---:|---:|---|---|"]
    for label, key, fmt, goal, test in rows:
        a, b = g(v, key), g(p, key)
        needs_peer = test is not None and goal.endswith("peer")
        ok = None
        if test is not None and a is not None and (b is not None or not needs_peer):
            ok = test(a, b)
        out.append("| %s | %s | %s | %s | %s | %s |" % (
            label, cell(a, fmt), cell(b, fmt), ratio(a, b), goal, verdict(ok) if goal else ""))
    out.append("| CPU during 60 s of running text at 300 A/min (ms) | %s | — | — | | |"
               % cell(ticker_cpu, "%.0f"))
    return out


def ticker_table(runs):
    out = ["| set speed (A/min) | characters/min 15–60 s | deviation | characters/min 40–60 s "
           "| keystrokes/min 15–60 s | deviation | first step (ms, nominal) | ticker steps seen "
           "| CPU 60 s (ms) | within 1 % |",
           "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"]
    for t in runs:
        if "error" in t:
            out.append("| | %s | | | | | | | | |" % t["error"])
            continue
        rate = t["rate_15_60"]
        keys = None if rate is None else rate * t["keys_per_char"]
        dev = None if rate is None else (rate / t["speed"] - 1) * 100
        key_dev = None if keys is None else (keys / t["speed"] - 1) * 100
        out.append("| %d | %s | %s | %s | %s | %s | %s (%d) | %d (%d other) | %.0f | %s |" % (
            t["speed"], cell(rate, "%.2f"), cell(dev, "%+.2f %%"),
            cell(t["rate_40_60"], "%.2f"), cell(keys, "%.2f"), cell(key_dev, "%+.2f %%"),
            cell(t["early_step_ms"], "%.1f"),
            t["nominal_step_ms"], t["steps"], t["odd"], t["cpu_ns"] / 1e6,
            verdict(None if dev is None else abs(dev) <= 1)))
    return out


def ratio_text(runs):
    ratio = next((t["keys_per_char"] for t in runs if "keys_per_char" in t), None)
    return "—" if ratio is None else "%.3f" % ratio


def render(results):
    v, p = figures(results.get("velmor")), figures(results.get("peer"))
    ticker = results.get("ticker", [])
    cpu300 = next((t["cpu_ns"] / 1e6 for t in ticker if t.get("speed") == 300), None)
    date = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    lines = [
        "# Benchmark: Velmor and GNU Typist",
        "",
        "Written by `bench/run.sh`; do not edit by hand.",
        "",
        "- Date: %s; Velmor at commit %s" % (date, command_output(["git", "rev-parse", "--short", "HEAD"]) or "?"),
        "- Machine: %s processors, %s; %s %s" % (os.cpu_count(), cpu_model(), platform.system(),
                                                   platform.release()),
        "- Peer: %s (`gtypist -f 0`: its own cursor, not flashing)" % (
            command_output(["gtypist", "--version"]).splitlines() or ["gtypist"])[0],
        "- Both in a pseudo-terminal of 80 × 25, TERM=xterm-256color, LANG=C.UTF-8, "
        "copying the drill line below %d times (%s keys measured, line ends not counted)" % (
            results["repetitions"], (v or p or {}).get("keys", "?")),
        "",
        "    " + drivers.LINE,
        "",
    ]
    for key, name in (("velmor", "Velmor"), ("peer", "GNU Typist")):
        r = results.get(key)
        if r is not None and "error" in r:
            lines += ["**%s could not be measured:** %s" % (name, r["error"]), ""]
    lines += main_table(v, p, cpu300)
    lines += [
        "",
        "## Running text (Velmor)",
        "",
        "Characters presented per minute, counted from the ticker row's shifts "
        "in the terminal output; the ticker calibrates itself after 5 s and then "
        "at growing intervals. Its calibration counts keystrokes with the Shift "
        "presses, so keystrokes per minute are given too: the characters' rate "
        "times the text's keystrokes per character (%s). The goal column judges "
        "the characters' rate." % ratio_text(ticker),
        "",
    ]
    lines += ticker_table(ticker)
    lines += [
        "",
        "## How it is measured",
        "",
        "- Bytes per character: everything the program writes between the key "
        "and 30 ms of silence.",
        "- Echo latency: from writing the key to the pseudo-terminal to the first "
        "byte of the reply.",
        "- Escape: Velmor at the main screen (opens and closes the menu bar), "
        "GNU Typist in the drill (restarts it); 10 presses each.",
        "- Start-up: from fork to the last byte of the first complete screen "
        "(Velmor: the name box; GNU Typist: the drill), median of %d starts of each, the two programs in turn." % results["startups"],
        "- Peak resident memory: the typing session's VmHWM from /proc, read just "
        "before the program is ended. The ru_maxrss that os.wait4 returns is "
        "shown too but is not the program's: the kernel carries the high-water "
        "mark of the forking Python process across exec.",
        "- CPU: the program's scheduler run time (/proc/<pid>/task/*/schedstat).",
        "",
    ]
    return "\n".join(lines)
