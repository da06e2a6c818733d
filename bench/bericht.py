#!/usr/bin/env python3
"""Times velmor-bericht on a class directory of 40 learners with 200
exercises each: one result file per learner with 200 appended blocks in
code page 437, and a history of the same 8 000 exercises. Writes the
figures to bench/BERICHT.md; the goals are a report in under a second
and memory for what it reads at once, not for all it reads: the peak
beyond that of a report on an empty class at most 1.5 times the largest
single file.

Usage: bench/bericht.py [--program build/release/bericht/velmor-bericht]"""

import argparse
import os
import platform
import random
import statistics
import subprocess
import tempfile
import time

LEARNERS, EXERCISES, RUNS = 40, 200, 7
CORES = os.environ.get("BENCH_CORES", "2,3")


def run_report(argv):
    """Runs the report pinned to CORES under GNU time, which forks it from
    a small process of its own, so that the peak it reports is the
    report's: wall time in s and peak resident memory in KiB."""
    start = time.perf_counter()
    r = subprocess.run(["taskset", "-c", CORES, "/usr/bin/time", "-f", "%M", *argv], capture_output=True)
    took = time.perf_counter() - start
    assert r.returncode == 0, r.stderr.decode()
    return took, int(r.stderr.decode().split()[-1])
FIRST = ["Anna", "Ben", "Can", "Dörte", "Emil", "Fatma", "Gül", "Hannes", "Ida", "Jörg"]
LAST = ["Müller", "Özdemir", "Schäfer", "Weiß"]
HEADER = ("format name zeit text form fehlergrenze wiederholungen nurabschreiben block korrektur "
          "zehnminuten tempo anschlaege fehler sekunden anschlaege_min fehler_prozent netto_min zeichen")


def check_number(a, f, s, min10, korr, fmax, ab, block):
    """The trainer's check number (formate/checknumber.h), so that the
    generated blocks pass; the report's exit code 0 confirms they do."""
    total = (31 * a + 1009 * f + 7 * s + 4001 * min10 + 2003 * korr + 257 * fmax + 8009 * ab + 16001 * block)
    v = (total & 0xFFFFFFFF ^ 0x5A3C) & 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


def block(name, day, minute, text, a, f, s):
    return (f"\nName: {name}\n"
            f"Aktueller Text: ({check_number(a, f, s, 0, 0, 2, 0, 0)})       {day:02d}.11.2026  9:{minute:02d}:00\n"
            f"  Anschläge: {a:5d}     Markierungen: {f:5d}     Sekunden: {s:5d}\n"
            f"  A pro min: {a * 60 // s:5d}     Text:   {text}\n"
            "Einstellungen:\n"
            "  Abschreiben:   nein  Blockschreiben: nein\n"
            "  mit Korrektur: nein  ZE=Leertaste:     ja\n"
            "  max. Fehler:      2  Zeilenwiederh.:    1\n"
            "  Tastenfeld:    Aus\n\n"
            + "".join(f"{n:3d} Franz jagt im komplett verwahrlosten Taxi quer durch Bayern\n" for n in range(1, 9)))


def make_class(d):
    rng = random.Random(7)
    history = [HEADER.replace(" ", "\t")]
    for i in range(LEARNERS):
        name = f"{FIRST[i % 10]} {LAST[i // 10]}"
        blocks = []
        for k in range(EXERCISES):
            text = f"LEKT{k % 26 + 1:02d}.VMT"
            a, f, s = rng.randint(200, 900), rng.randint(0, 40), rng.randint(60, 300)
            day, minute = k // 10 + 1, k % 60
            blocks.append(block(name, day, minute, text, a, f, s))
            chars = " ".join(f"{c:x}:{rng.randint(5, 60)}:{rng.randint(0, 4)}"
                             for c in sorted({0x20, 0x61, 0x65, 0x6e, 0xe4, 0xf6, 0xfc, rng.randint(0x61, 0x7a)}))
            history.append("\t".join(map(str, [
                1, name, f"2026-11-{day:02d}T08:{minute:02d}:00+01:00", text, "abschreiben", 2, 1, 0, 0, 0, 0, 0,
                a, f, s, f"{a * 60 / s:.1f}", f"{100 * f / a:.1f}", f"{max(0, a - 5 * f) * 60 / s:.1f}", chars])))
        with open(os.path.join(d, f"schueler{i:02d}.txt"), "w", encoding="cp437", newline="\r\n") as out:
            out.write("".join(blocks))
    with open(os.path.join(d, "velmor-verlauf.tsv"), "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(history) + "\n")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--program", default="build/release/bericht/velmor-bericht")
    p.add_argument("--out", default="bench/BERICHT.md")
    args = p.parse_args()
    with tempfile.TemporaryDirectory(prefix="velmor-bench-") as d:
        make_class(d)
        size = sum(os.path.getsize(os.path.join(d, f)) for f in os.listdir(d))
        cases = {"overview": [], "overview + CSV + HTML": ["--csv", os.path.join(d, "k.csv"),
                                                             "--html", os.path.join(d, "k.html")]}
        largest = max(os.path.getsize(os.path.join(d, f)) for f in os.listdir(d))
        load_start = os.getloadavg()
        with tempfile.TemporaryDirectory(prefix="velmor-bench-empty-") as empty:
            base = statistics.median(run_report([args.program, empty])[1] for _ in range(RUNS))
        rows = []
        for label, extra in cases.items():
            runs = [run_report([args.program, *extra, d]) for _ in range(RUNS)]
            times = [t for t, _ in runs]
            rows.append((label, statistics.median(times), max(times), statistics.median(k for _, k in runs)))
        html = os.path.getsize(os.path.join(d, "k.html"))
        load_end = os.getloadavg()
    with open(args.out, "w") as out:
        out.write("# Benchmark: the class report\n\nWritten by `bench/bericht.py`; do not edit by hand.\n\n")
        out.write(f"- Date: {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}; "
                  f"{os.cpu_count()} processors; {platform.system()} {platform.release()}\n")
        out.write(f"- Class: {LEARNERS} learners × {EXERCISES} exercises: {LEARNERS} result files and a history "
                  f"of {LEARNERS * EXERCISES} records, {size / 2**20:.1f} MB in all; the page is {html / 2**20:.1f} MB\n")
        out.write(f"- {RUNS} runs each, wall time of the whole program, pinned to cores {CORES}; load average "
                  f"{' '.join('%.1f' % x for x in load_start)} at the start, "
                  f"{' '.join('%.1f' % x for x in load_end)} at the end\n")
        out.write(f"- Memory in MB of 2^20 bytes: the peak resident memory of the report (GNU time), median; the largest single file "
                  f"is {largest / 2**20:.2f} MB, a report on an empty class peaks at {base / 1024:.2f} MB\n\n")
        out.write("| run | median (ms) | slowest (ms) | goal | met | peak (MB) | beyond the empty class "
                  "| goal | met |\n|---|---:|---:|---|---|---:|---:|---|---|\n")
        for label, med, worst, peak in rows:
            beyond = (peak - base) * 1024  # bytes
            out.write(f"| {label} | {med * 1000:.0f} | {worst * 1000:.0f} | < 1000 ms | "
                      f"{'yes' if worst < 1 else '**no**'} | {peak / 1024:.2f} | {beyond / 2**20:.2f} MB | "
                      f"≤ {1.5 * largest / 2**20:.2f} MB | {'yes' if beyond <= 1.5 * largest else '**no**'} |\n")
    print(open(args.out).read())


if __name__ == "__main__":
    main()
