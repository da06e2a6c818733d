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

constexpr int RECORDS = 100000, LEARNERS = 40, RUNS = 7;

double MedianMs(const std::function<void()> &fn) {
    std::vector<double> ms;
    for (int k = 0; k < RUNS; ++k) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[RUNS / 2];
}

// A record as a real exercise of about 400 keystrokes leaves it.
std::string Line(int k) {
    HistoryRecord r;
    r.name = "Sch\xC3\xBCler " + std::to_string(k % LEARNERS) + " 7b";
    r.zeit = "2026-12-24T10:00:00+01:00";
    r.text = "LEKT" + std::to_string(k % 30) + ".VMT";
    r.anschlaege = 300 + k % 200;
    r.fehler = k % 17;
    r.sekunden = 180;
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
        std::ofstream out(dir + "/" + HISTORY_NAME, std::ios::binary);
        out << HistoryHeader() << "\n";
        for (int k = 0; k < RECORDS; ++k) out << Line(k);
    }
    TestReset();
    ResetVelmorState();
    SetUpMenu();
    SetUpProgressMenu();
    strlcopy(TheSettings.SaveFile, (dir + "/res.txt").c_str(), sizeof TheSettings.SaveFile);
    strlcopy(TheSession.UserName, "Sch\x81ler 7 7b", sizeof TheSession.UserName);
    strlcopy(TheSettings.VMTDir, texts.c_str(), sizeof TheSettings.VMTDir);

    auto view = [](void (*fn)()) {
        return [fn] {
            TestKey(13);
            TestKey(13);
            fn();
        };
    };
    double verlauf = MedianMs(view(ShowVerlauf));
    double tasten = MedianMs(view(ShowTastenstatistik));
    double uebung = MedianMs(view(MakeWeakKeyExercise));
    HistoryRecord r;
    ParseRecord(Line(7).substr(0, Line(7).size() - 1), r);
    double append = MedianMs([&] {
        int error;
        AppendRecord(dir + "/" + HISTORY_NAME, r, error);
    });
    auto size = std::filesystem::file_size(dir + "/" + HISTORY_NAME);
    printf("| figure | median of %d runs |\n| --- | --- |\n", RUNS);
    printf("| history file | %d records of %d learners, %.1f MB |\n", RECORDS, LEARNERS, size / 1e6);
    printf("| Verlauf opened | %.1f ms |\n", verlauf);
    printf("| Tastenstatistik opened | %.1f ms |\n", tasten);
    printf("| weak-key exercise made%s | %.1f ms |\n", texts.empty() ? "" : " (words of the bundled texts)", uebung);
    printf("| one record appended | %.3f ms |\n", append);
    std::filesystem::remove_all(dir);
    return 0;
}
