// Times the trainer's own reading in process: exercise texts of 10^4 to
// 2 * 10^6 lines (ASCII and UTF-8), directory listings of up to 100 000
// entries and keys in the file requester over such a listing. Each figure
// is measured in a fresh child process, so that its peak memory is its
// own. Prints Markdown sections.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cells.h"
#include "filereq.h"
#include "fresh.h"
#include "mainmenu.h"
#include "puredir.h"
#include "testbackend.h"
#include "texts.h"
#include "velmor20.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int RUNS = 5;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figure {
    double median, fastest, slowest;  // ms
    double peakMB;                    // the median of the processes' peak resident memory
};

// Runs value RUNS times, each in a fresh child, so that nothing is warm
// from a run before and each peak is a whole process's.
template <class Fn> Figure Collect(Fn value) {
    double t[RUNS], peak[RUNS];
    for (int i = 0; i < RUNS; ++i) std::tie(t[i], peak[i]) = InFreshChild(value);
    std::sort(t, t + RUNS);
    std::sort(peak, peak + RUNS);
    return {t[RUNS / 2], t[0], t[RUNS - 1], peak[RUNS / 2]};
}

// The time fn takes, RUNS times in fresh children.
template <class Fn> Figure Measure(Fn fn) {
    return Collect([&] {
        auto start = Clock::now();
        fn();
        return Ms(Clock::now() - start);
    });
}

void WriteText(const fs::path &file, long lines, bool utf8) {
    std::ofstream out(file, std::ios::binary);
    char buf[96];
    for (long i = 0; i < lines; ++i) {
        // The literal is split before the "e" because a hex escape takes every hex digit that
        // follows, and \x9Fe would be one character too large for a char. The fixed width of seven
        // digits keeps all lines equally long.
        int n = snprintf(buf, sizeof buf, utf8 ? "Zeile %07ld F\xC3\xBC\xC3\x9F" "e\n" : "Zeile %07ld Fuchs\n", i);
        out.write(buf, n);
    }
}

void Loading(const fs::path &dir) {
    printf("## Loading exercise texts\n\n");
    printf("`ReadTextFile` in process, %d runs each in a fresh child process; the peak is the child's own peak "
           "resident memory (median; the child is a fork of the benchmark, which held %.1f MB then). Lines of 20 bytes "
           "(ASCII) and 21 bytes (UTF-8, with ü and ß).\n\n", RUNS, static_cast<double>(PeakKiB()) / 1024.0);
    printf("| lines | text | file (MB) | median (ms) | fastest | slowest | peak (MB) |\n|---:|---|---:|---:|---:|---:|---:|\n");
    for (long lines : {10000L, 100000L, 1000000L, 2000000L}) {
        for (bool utf8 : {false, true}) {
            fs::path file = dir / "T.VMT";
            WriteText(file, lines, utf8);
            Figure f = Measure([&] {
                TestReset();
                ReadTextFile(dir.c_str(), "T.VMT");
                if (TheText.Zeilen != lines) exit(2);
            });
            printf("| %ld | %s | %.1f | %.1f | %.1f | %.1f | %.1f |\n", lines, utf8 ? "UTF-8" : "ASCII",
                   static_cast<double>(fs::file_size(file)) / (1 << 20), f.median, f.fastest, f.slowest, f.peakMB);
            fflush(stdout);
        }
    }
    printf("\n");
}

// Makes the files T0000000.VMT ... of a listing up to n, in random order.
void MakeFiles(const fs::path &dir, long from, long n, std::mt19937 &random) {
    std::vector<long> ids;
    for (long i = from; i < n; ++i) ids.push_back(i);
    std::shuffle(ids.begin(), ids.end(), random);
    for (long i : ids) {
        char name[32];
        snprintf(name, sizeof name, "T%07ld.VMT", i * 7919 % 1000003);
        std::ofstream(dir / name);
    }
}

void Listing(const fs::path &dir) {
    printf("## Listing a directory\n\n");
    printf("`GetDir` with the pattern `*.VMT` over a directory of n files made in random order, %d runs each in a "
           "fresh child process; the peak is the child's own.\n\n", RUNS);
    printf("| entries | median (ms) | fastest | slowest | per entry (µs) | peak (MB) |\n"
           "|---:|---:|---:|---:|---:|---:|\n");
    std::mt19937 random(7);
    long made = 0;
    for (long n : {10000L, 40000L, 100000L}) {
        MakeFiles(dir, made, n, random);
        made = n;
        Figure f = Measure([&] {
            std::string name = dir.string();
            DirEntry *list = GetDir(name.data(), "*.VMT", 1);
            long count = 0;
            for (DirEntry *e = list; e; e = e->Next) ++count;
            FreeDir(list);
            if (count != n) exit(3);
        });
        printf("| %ld | %.1f | %.1f | %.1f | %.2f | %.1f |\n", n, f.median, f.fastest, f.slowest, f.median * 1000 / n,
               f.peakMB);
        fflush(stdout);
    }
    printf("\n");
}

// One file requester over dir with keys before its Escape; the time it
// takes, listing and drawing included.
double Requester(const fs::path &dir, const std::vector<int> &keys) {
    TestReset();
    for (int k : keys) TestKey(k);
    TestKey(27);
    char path[256], name[FR_NAMELEN], wc[15] = "*.VMT";
    snprintf(path, sizeof path, "%s", dir.c_str());
    auto start = Clock::now();
    FileReq(" Text laden ", path, name, wc, FR_RESTRICTED | FR_SIZE | FR_FILESONLY);
    return Ms(Clock::now() - start);
}

void Keys(const fs::path &dir) {
    // Enough keys that the listing, in both boxes, is lost in their sum.
    constexpr int KEYS = 20000;
    printf("## Keys in the file requester\n\n");
    printf("`FileReq` over n files with %d keys (End, Home, Down, PgUp, Up, PgDn and a letter in turn) against "
           "the same box with none; the difference per key, listing excepted, drawing included. Median of %d.\n\n",
           KEYS, RUNS);
    printf("| entries | per key (ms) | fastest | slowest |\n|---:|---:|---:|---:|\n");
    std::mt19937 random(11);
    long made = 0;
    const int cycle[] = {ExtKey(SC_END), ExtKey(SC_HOME), ExtKey(SC_DOWN), ExtKey(SC_END), ExtKey(SC_PGUP),
                         ExtKey(SC_UP), ExtKey(SC_PGDN), 't'};
    std::vector<int> keys;
    for (int i = 0; i < KEYS; ++i) keys.push_back(cycle[i % 8]);
    for (long n : {10L, 100000L}) {
        MakeFiles(dir, made, n, random);
        made = n;
        Figure f = Collect([&] {
            double none = Requester(dir, {});
            return (Requester(dir, keys) - none) / KEYS;
        });
        printf("| %ld | %.4f | %.4f | %.4f |\n", n, f.median, f.fastest, f.slowest);
        fflush(stdout);
    }
    printf("\n");
}

} // namespace

// Every section, or the one named: "texts", "list" or "keys".
int main(int argc, char **argv) {
    std::string only = argc > 1 ? argv[1] : "";
    char tmpl[] = "/tmp/velmor-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    fs::path dir = tmpl;
    fs::create_directory(dir / "texts");
    fs::create_directory(dir / "list");
    fs::create_directory(dir / "keys");
    ResetVelmorState();
    SetUpMenu();
    if (only.empty() || only == "texts") Loading(dir / "texts");
    if (only.empty() || only == "list") Listing(dir / "list");
    if (only.empty() || only == "keys") Keys(dir / "keys");
    fs::remove_all(dir);
    return 0;
}
