// Times the progress views on a class history of 100 000 records (40
// learners), and a single append to it, on the scripted backend, so that
// only the program's own work is measured.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "fresh.h"
#include "history.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "platform.h"
#include "progress.h"
#include "progressviews.h"
#include "results.h"
#include "settings.h"
#include "testbackend.h"
#include "texts.h"
#include "velmor20.h"

namespace {

// RUNS is odd, so that the sorted figures have a middle one, at index 7 / 2 = 3. Each learner gets
// 100000 / 40 = 2500 records.
constexpr int RECORDS = 100000, LEARNERS = 40, RUNS = 7;

struct Figure {
    double ms, peakMB;  // medians over the runs
};

// fn RUNS times, each in a fresh process: its time and the process's peak.
Figure Median(const std::function<void()> &fn) {
    std::vector<double> ms, mb;
    for (int k = 0; k < RUNS; ++k) {
        // fn runs in the child, so what it changes in memory is gone with the child and every run
        // starts from the parent's state. Only the time and the peak come back.
        auto [t, peak] = InFreshChild([&] {
            auto t0 = std::chrono::steady_clock::now();
            fn();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        });
        ms.push_back(t);
        mb.push_back(peak);
    }
    // Times and peaks are sorted apart, so the two medians may come from different runs.
    std::sort(ms.begin(), ms.end());
    std::sort(mb.begin(), mb.end());
    return {ms[RUNS / 2], mb[RUNS / 2]};
}

// A record as a real exercise of about 400 keystrokes leaves it.
std::string Line(int k) {
    HistoryRecord r;
    // Names go round with the record's number: records 7, 47, 87 and so on share one name.
    r.name = "Sch\xC3\xBCler " + std::to_string(k % LEARNERS) + " 7b";
    r.zeit = "2026-12-24T10:00:00+01:00";
    r.text = "LEKT" + std::to_string(k % 30) + ".VMT";
    r.anschlaege = 300 + k % 200;
    r.fehler = k % 17;
    r.sekunden = 180;
    // Both figures vary with the character: for 'a' (97) in record 7 they are 10 + 97 % 7 = 16 and
    // (97 + 7) % 3 = 2.
    for (char32_t c : std::u32string(U" abcdefghijklmnopqrstuvwxyz\u00e4\u00f6\u00fc\u00df.,"))
        r.zeichen.push_back({c, 10 + static_cast<int>(c % 7), static_cast<int>((c + k) % 3)});
    return FormatRecord(r) + "\n";
}

} // namespace

int main(int argc, char **argv) {
    std::string texts = argc > 1 ? argv[1] : "";
    char templ[] = "/tmp/velmor-history-bench-XXXXXX";
    if (!mkdtemp(templ)) return 1;
    std::string dir = templ;
    {
        // The block closes the stream, so that the records are written out before a child reads
        // the file.
        std::ofstream out(dir + "/" + HISTORY_NAME, std::ios::binary);
        out << HistoryHeader() << "\n";
        for (int k = 0; k < RECORDS; ++k) out << Line(k);
    }
    TestReset();
    ResetVelmorState();
    SetUpMenu();
    SetUpProgressMenu();
    strlcopy(TheSettings.SaveFile, (dir + "/res.txt").c_str(), sizeof TheSettings.SaveFile);
    // The byte 81 is the ü of code page 437; the file holds the same name in UTF-8.
    strlcopy(TheSession.UserName, "Sch\x81ler 7 7b", sizeof TheSession.UserName);
    strlcopy(TheSettings.VMTDir, texts.c_str(), sizeof TheSettings.VMTDir);

    // The two Enter keys are queued when the returned function runs, thus in the child, so that
    // each run has its own pair.
    auto view = [](void (*fn)()) {
        return [fn] {
            TestKey(13);
            TestKey(13);
            fn();
        };
    };
    double before = static_cast<double>(PeakKiB()) / 1024.0;
    Figure verlauf = Median(view(ShowVerlauf));
    Figure tasten = Median(view(ShowTastenstatistik));
    Figure uebung = Median(view(MakeWeakKeyExercise));
    HistoryRecord r;
    // Line ends in a line feed, which is cut off here. Parsing once in the parent keeps it out of
    // the timing.
    ParseRecord(Line(7).substr(0, Line(7).size() - 1), r);
    // This comes after the views, since what a child writes to the file outlasts the child.
    Figure append = Median([&] {
        int error;
        AppendRecord(dir + "/" + HISTORY_NAME, r, error);
    });
    auto size = std::filesystem::file_size(dir + "/" + HISTORY_NAME);
    printf("History file: %d records of %d learners, %.1f MB. Each run in a fresh process, a fork of the "
           "benchmark (which held %.1f MB then); the peak is that process's peak resident memory.\n\n", RECORDS, LEARNERS, size / 1e6, before);
    printf("| figure | median of %d runs | peak resident memory (MB) | goal: memory | met |\n| --- | --- | --- | --- | --- |\n",
           RUNS);
    // The goal is tested on the unrounded peak: 10.04 prints as 10.0 and still counts as not met.
    auto row = [&](const char *label, const Figure &f, const char *fmt) {
        printf("| %s | ", label);
        printf(fmt, f.ms);
        printf(" ms | %.1f | \u2264 10 MB | %s |\n", f.peakMB, f.peakMB <= 10 ? "yes" : "**no**");
    };
    row("Verlauf opened", verlauf, "%.1f");
    row("Tastenstatistik opened", tasten, "%.1f");
    row(texts.empty() ? "weak-key exercise made" : "weak-key exercise made (words of the bundled texts)", uebung,
        "%.1f");
    row("one record appended", append, "%.3f");
    std::filesystem::remove_all(dir);
    return 0;
}
