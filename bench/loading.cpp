// Times the trainer's own reading in process: exercise texts of 10^4 to
// 2 * 10^6 lines (ASCII and UTF-8) and directory listings of up to 100 000
// entries. Each figure is measured in a fresh child process, so that its
// peak memory is its own. Prints a Markdown section.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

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

long PeakKiB() {
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

struct Figure {
    double median, fastest, slowest;  // ms
    double peakMB;                    // peak resident memory the first run added
};

// Runs fn RUNS times in a child; the child reports its times and peak.
template <class Fn> Figure Measure(Fn fn) {
    fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0) exit(1);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long before = PeakKiB();
        double t[RUNS + 1];
        for (int i = 0; i < RUNS; ++i) {
            auto start = Clock::now();
            fn();
            t[i] = Ms(Clock::now() - start);
            if (i == 0) t[RUNS] = static_cast<double>(PeakKiB() - before) / 1024.0;
        }
        if (write(fds[1], t, sizeof t) != static_cast<ssize_t>(sizeof t)) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double t[RUNS + 1] = {};
    if (read(fds[0], t, sizeof t) != static_cast<ssize_t>(sizeof t)) exit(1);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    double peak = t[RUNS];
    std::sort(t, t + RUNS);
    return {t[RUNS / 2], t[0], t[RUNS - 1], peak};
}

void WriteText(const fs::path &file, long lines, bool utf8) {
    std::ofstream out(file, std::ios::binary);
    char buf[96];
    for (long i = 0; i < lines; ++i) {
        int n = snprintf(buf, sizeof buf, utf8 ? "Zeile %07ld F\xC3\xBC\xC3\x9F" "e\n" : "Zeile %07ld Fuchs\n", i);
        out.write(buf, n);
    }
}

void Loading(const fs::path &dir) {
    printf("## Loading exercise texts\n\n");
    printf("`ReadTextFile` in process, %d runs each in a child of its own; the peak is the resident memory the first "
           "load added. Lines of 20 bytes (ASCII) and 21 bytes (UTF-8, with ü and ß).\n\n", RUNS);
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

void Listing(const fs::path &dir) {
    printf("## Listing a directory\n\n");
    printf("`GetDir` with the pattern `*.VMT` over a directory of n files made in random order, %d runs each; the "
           "time per entry stays nearly flat where sorted insertion grew with n.\n\n", RUNS);
    printf("| entries | median (ms) | fastest | slowest | per entry (µs) |\n|---:|---:|---:|---:|---:|\n");
    std::mt19937 random(7);
    long made = 0;
    for (long n : {10000L, 40000L, 100000L}) {
        std::vector<long> ids;
        for (long i = made; i < n; ++i) ids.push_back(i);
        std::shuffle(ids.begin(), ids.end(), random);
        for (long i : ids) {
            char name[32];
            snprintf(name, sizeof name, "T%07ld.VMT", i * 7919 % 1000003);
            std::ofstream(dir / name);
        }
        made = n;
        Figure f = Measure([&] {
            std::string name = dir.string();
            DirEntry *list = GetDir(name.data(), "*.VMT", 1);
            long count = 0;
            for (DirEntry *e = list; e; e = e->Next) ++count;
            FreeDir(list);
            if (count != n) exit(3);
        });
        printf("| %ld | %.1f | %.1f | %.1f | %.2f |\n", n, f.median, f.fastest, f.slowest, f.median * 1000 / n);
        fflush(stdout);
    }
    printf("\n");
}

} // namespace

// Both sections, or the one named: "texts" or "list".
int main(int argc, char **argv) {
    std::string only = argc > 1 ? argv[1] : "";
    char tmpl[] = "/tmp/velmor-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    fs::path dir = tmpl;
    fs::create_directory(dir / "texts");
    fs::create_directory(dir / "list");
    ResetVelmorState();
    SetUpMenu();
    if (only != "list") Loading(dir / "texts");
    if (only != "texts") Listing(dir / "list");
    fs::remove_all(dir);
    return 0;
}
