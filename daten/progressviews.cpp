// The views of the menu " Fortschritt ": the history table with its
// charts, the key statistics on the keyboard picture and the exercise for
// the weakest keys.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "colours.h"
#include "console.h"
#include "course.h"
#include "cp437.h"
#include "cp437name.h"
#include "drill.h"
#include "figures.h"
#include "germankeys.h"
#include "headings.h"
#include "history.h"
#include "historylog.h"
#include "keyboard.h"
#include "keyhint.h"
#include "keystats.h"
#include "klasse.h"
#include "mainscreen.h"
#include "platform.h"
#include "puredir.h"
#include "request.h"
#include "settings.h"
#include "texts.h"
#include "velmor20.h"

namespace {

// How many exercises the charts, the table and the statistics look back.
constexpr size_t CHART_LEN = 30;
constexpr size_t TABLE_LEN = 6;
constexpr size_t STATS_LEN = 20;
// A character typed fewer times says nothing about the key.
constexpr int MIN_STROKES = 5;

// The weakest characters by errors and speed: among those typed often
// enough to judge, or, while there are none yet, among all.
std::vector<KeyRate> Weakest(const std::vector<KeyRate> &rates, bool skipBlank, bool &few) {
    std::vector<KeyRate> weak = WeakestKeysBySpeedAndErrors(rates, 5, MIN_STROKES, skipBlank);
    few = weak.empty();
    return few ? WeakestKeysBySpeedAndErrors(rates, 5, 1, skipBlank) : weak;
}

// "1 Übung", "2 Übungen".
std::string Exercises(size_t n) { return std::to_string(n) + (n == 1 ? " \x9A" "bung" : " \x9A" "bungen"); }

} // namespace

History LearnersHistory() {
    TellHistoryProblem();
    // In the class store the login is the learner, whatever name is typed.
    if (StoreOn()) return ReadHistory(HistoryPath(), "", Klasse.login);
    return ReadHistory(HistoryPath(), Cp437ToUtf8(TheSession.UserName));
}

std::string Learner() {
    return StoreOn() ? std::string(TheSession.UserName) + " (" + FromOsName(Klasse.login.c_str()) + ")" : TheSession.UserName;
}

// Says so and returns false when the learner has no exercise in the
// history or it cannot be read.
bool HasRecords(const History &h) {
    if (!h.records.empty()) return true;
    if (h.error) {
        TellHistoryUnreadable(h.error);
        return false;
    }
    if (!TheSettings.HistoryOn) Request("", "\n  Der Verlauf ist ausgeschaltet.  \n\n", " OK ");
    else Request("", "\n  Im Verlauf steht noch keine \x9A" "bung von Ihnen.  \n\n", " OK ");
    return false;
}

std::string Comma(double v) {
    char buf[32];
    snprintf(buf, sizeof buf, "%.1f", static_cast<double>(Nearest(v * 10)) / 10);
    for (char *p = buf; *p; ++p)
        if (*p == '.') *p = ',';
    return buf;
}

namespace {

// "2026-12-24T21:45:03+01:00" as "24.12.2026 21:45".
std::string ShortDate(const std::string &iso) {
    if (iso.size() < 16) return iso;
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4) + " " + iso.substr(11, 5);
}

std::string Cut(std::string s, size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

} // namespace

void OpenView(const std::string &title) {
    Colors(Scheme().ViewFrame, Scheme().ViewBG);
    Border(title.c_str(), 1, 2, 80, 23);
    textcolor(Scheme().ViewFG);
    for (int y = 3; y <= 23; ++y) {
        gotoxy(2, y);
        cprintf("%78s", "");
    }
}

namespace {

// Shows the hint centred on row y in the colours set, then waits for a key.
void WaitKey(int y) {
    const char *hint = " Weiter mit einer beliebigen Taste ";
    gotoxy(41 - static_cast<int>(strlen(hint)) / 2, y);
    cputs(hint);
    if (getch() == 0) getch();
}

void Text(int x, int y, const std::string &s) {
    gotoxy(x, y);
    cputs(s.c_str());
}

// A bar chart of values, one column each, eight rows of half blocks high,
// with its scale on the left.
void Chart(int x, int y, const char *title, const std::vector<double> &values, int colour, bool percent) {
    textcolor(Scheme().ViewFG);
    Text(x, y, title);
    double top = 1;
    for (double v : values) top = std::max(top, v);
    std::string high = percent ? Comma(top) : std::to_string(Nearest(top));
    Text(x, y + 1, Cut(high, 5));
    Text(x + 4, y + 8, "0");
    textcolor(colour);
    for (size_t c = 0; c < values.size(); ++c) {
        int level = static_cast<int>(Nearest(values[c] / top * 16));
        for (int r = 0; r < 8; ++r) {
            gotoxy(x + 6 + static_cast<int>(c), y + 8 - r);
            putch(level >= 2 * (r + 1) ? 0xDB : level == 2 * r + 1 ? 0xDC : ' ');
        }
    }
    textcolor(Scheme().ViewFG);
    gotoxy(x + 5, y + 9);
    putch(0xC0);
    for (size_t c = 0; c < CHART_LEN; ++c) putch(0xC4);
}

void Table(const std::vector<HistoryRecord> &recs) {
    Text(3, 3, "Datum             Text              A/min  netto  Fehler  Fehler-%");
    size_t first = recs.size() > TABLE_LEN ? recs.size() - TABLE_LEN : 0;
    char line[100];
    for (size_t k = first, y = 4; k < recs.size(); ++k, ++y) {
        const HistoryRecord &r = recs[k];
        snprintf(line, sizeof line, "%-16s  %-16s  %5d  %5d  %6d  %8s", ShortDate(r.zeit).c_str(),
                 Cut(Utf8ToCp437(r.text), 16).c_str(), WholePerMinute(r.anschlaege, r.sekunden),
                 WholePerMinute(NetStrokes(r.anschlaege, r.fehler), r.sekunden), r.fehler,
                 Comma(ErrorPercent(r.fehler, r.anschlaege)).c_str());
        Text(3, static_cast<int>(y), line);
    }
}

// The best speed per text, the fastest first, on two rows; what does not
// fit is summed up.
void Bests(const std::vector<HistoryRecord> &recs) {
    std::vector<TextBest> best = BestPerText(recs);
    std::stable_sort(best.begin(), best.end(),
                     [](const TextBest &a, const TextBest &b) { return a.perMinute > b.perMinute; });
    std::string rows[2] = {"Bestwerte:", ""};
    size_t shown = 0;
    for (int row = 0; row < 2 && shown < best.size(); ++row)
        for (; shown < best.size(); ++shown) {
            std::string item = Cut(Utf8ToCp437(best[shown].text), 30);
            item.append(" ").append(std::to_string(best[shown].perMinute)).append(" A/min");
            std::string &line = rows[row];
            size_t sep = line.empty() ? 0 : line == "Bestwerte:" ? 1 : 2;
            // The first row keeps room for the comma that leads on to the
            // second, the last for the count of the rest.
            size_t limit = row == 0 ? 75 : shown + 1 < best.size() ? 60 : 76;
            if (line.size() + sep + item.size() > limit) break;
            line.append(sep == 2 ? ", " : sep == 1 ? " " : "").append(item);
        }
    if (!rows[1].empty()) rows[0] += ",";
    if (shown < best.size()) rows[1] += " und " + std::to_string(best.size() - shown) + " weitere";
    Text(3, 10, rows[0]);
    Text(3, 11, rows[1]);
}

std::string KeyName(char32_t ch) {
    if (ch == U' ') return "Leertaste";
    int c = UnicodeToCp437(ch);
    return c > 32 ? std::string(1, static_cast<char>(c)) : "?";
}

// The step of the heat map that an error rate falls in.
int RateStep(double rate) {
    if (rate <= 0.02) return 0;
    if (rate <= 0.05) return 1;
    if (rate <= 0.10) return 2;
    return 3;
}

void RateColours(double rate) { Colors(Scheme().RateFG[RateStep(rate)], Scheme().RateBG[RateStep(rate)]); }

// Without colours the step shows as a shade on both sides of the label.
unsigned char RateShade(double rate) {
    static const unsigned char shades[] = {' ', 0xB0, 0xB1, 0xB2};
    return shades[RateStep(rate)];
}

// Paints a cap as the heat map shows its rate.
void PaintRate(char label, double rate) {
    if (!Scheme().RateShades) {
        PaintKey(label, Scheme().RateFG[RateStep(rate)], Scheme().RateBG[RateStep(rate)], true);
        return;
    }
    int x, y;
    if (!KeyCapAt(label, x, y)) return;
    unsigned char shade = RateShade(rate);
    RateColours(rate);
    gotoxy(x, y);
    cprintf("%c%c%c%c%c", shade, shade, label, shade, shade);
}

// The four steps of the heat map, as error rates that PaintRate takes.
constexpr double StepRates[4] = {0.0, 0.03, 0.07, 0.2};

void Legend(int y, const char *title, const char *const (&labels)[4]) {
    Colors(Scheme().StatsFG, Scheme().StatsBG);
    Text(3, y, title);
    bool shades = Scheme().RateShades;
    int x = 16;
    for (int k = 0; k < 4; ++k) {
        RateColours(StepRates[k]);
        gotoxy(x, y);
        if (shades) putch(RateShade(StepRates[k]));
        cputs(labels[k]);
        x += static_cast<int>(strlen(labels[k])) + (shades ? 2 : 1);
    }
    Colors(Scheme().PictureFG, Scheme().PictureBG);
    Text(x, y, " nicht getippt ");
}

// The step of a key's speed against the learner's average over all keys:
// from 90 %, from 75 %, from 60 % and below.
int SpeedStep(double speed, double average) {
    double share = speed / average;
    return share >= 0.9 ? 0 : share >= 0.75 ? 1 : share >= 0.6 ? 2 : 3;
}

// The caps of the key statistics summed over the characters they type.
struct CapFigures {
    long soll = 0, falsch = 0, timedSoll = 0, ms = 0;
};

// Every exercise text of the exercise directory and the directories
// right below it, as lines of code page 437.
void TextsBelow(const std::string &dir, int depth, std::vector<std::string> &words, size_t &bytes) {
    constexpr size_t FILE_MAX = 1 << 20, ALL_MAX = 8 << 20;
    ffblk blk;
    for (int r = findfirst(JoinPath(dir, "*").c_str(), &blk, FA_DIREC); r == 0; r = findnext(&blk)) {
        std::string name = blk.ff_name;
        if (name == "." || name == "..") continue;
        if (blk.ff_attrib & FA_DIREC) {
            if (depth > 0) TextsBelow(JoinPath(dir, name), depth - 1, words, bytes);
            continue;
        }
        std::string data;
        if (!wcnequal(ShownName(name).c_str(), sizeof blk.ff_name, "*.VMT") ||
            blk.ff_fsize > static_cast<long>(FILE_MAX) || bytes > ALL_MAX || !ReadSmallText(JoinPath(dir, name).c_str(), FILE_MAX, data))
            continue;
        bytes += data.size();
        // Drill lines come before the first empty line, if there is one.
        size_t blank = data.find("\n\n");
        size_t start = !data.empty() && data[0] == '\n' ? 1 : blank == std::string::npos ? 0 : blank + 2;
        for (size_t end; start < data.size(); start = end + 1) {
            end = data.find('\n', start);
            if (end == std::string::npos) end = data.size();
            for (std::string &w : TypeableWords(data.substr(start, end - start))) words.push_back(std::move(w));
        }
    }
}

} // namespace

void ShowVerlauf() {
    History h = LearnersHistory();
    if (!HasRecords(h)) return;
    const std::vector<HistoryRecord> &recs = h.records;
    OpenView(" Verlauf: " + Cut(Learner(), 50) + " ");
    Table(recs);
    Bests(recs);
    std::vector<double> speed, errors;
    for (size_t k = recs.size() > CHART_LEN ? recs.size() - CHART_LEN : 0; k < recs.size(); ++k) {
        speed.push_back(WholePerMinute(recs[k].anschlaege, recs[k].sekunden));
        errors.push_back(ErrorPercent(recs[k].fehler, recs[k].anschlaege));
    }
    Chart(3, 12, "Anschl\x84ge pro Minute", speed, Scheme().SpeedBars, false);
    Chart(42, 12, "Fehler in Prozent", errors, Scheme().ErrorBars, true);
    std::string count = Exercises(recs.size()) + " im Verlauf, " +
                        (speed.size() == 1 ? std::string("der Balken zeigt sie")
                                           : "die Balken zeigen die letzten " + std::to_string(speed.size()) +
                                                 " (neueste rechts)");
    Text(3, 22, Cut(count, 76));
    std::string notes;
    if (!TheSettings.HistoryOn) notes = "Der Verlauf ist ausgeschaltet: neue \x9A" "bungen kommen nicht hinzu.";
    if (h.skipped) {
        if (!notes.empty()) notes += " ";
        notes += std::to_string(h.skipped) + (h.skipped == 1 ? " besch\x84" "digte Zeile" : " besch\x84" "digte Zeilen") +
                 " \x81" "bergangen";
    }
    Text(3, 23, Cut(notes, 76));
    Colors(Scheme().ViewFrame, Scheme().ViewBG);
    WaitKey(24);
}

namespace {

// One page of the key statistics: the heat map of error rates, or of
// speeds where bySpeed is set; the list of the weakest keys is the same.
void KeyStatsPage(const History &h, const std::vector<KeyRate> &rates, bool bySpeed) {
    std::map<char, CapFigures> caps;
    long timedSoll = 0, ms = 0;
    for (const KeyRate &r : rates) {
        timedSoll += r.timedSoll;
        ms += r.ms;
        int c = UnicodeToCp437(r.ch);
        char label = c > 0 ? KeyForChar(static_cast<unsigned char>(c)).label : 0;
        if (!label) continue;
        CapFigures &cap = caps[label];
        cap.soll += r.soll;
        cap.falsch += r.falsch;
        cap.timedSoll += r.timedSoll;
        cap.ms += r.ms;
    }
    double average = ms > 0 ? static_cast<double>(timedSoll) * 60000.0 / static_cast<double>(ms) : 0.0;
    Colors(Scheme().StatsFG, Scheme().StatsBG);
    for (int y = 2; y <= 24; ++y) {
        gotoxy(1, y);
        cprintf("%80s", "");
    }
    Text(3, 2, Cut((bySpeed ? "Tastenstatistik (Tempo): " : "Tastenstatistik: ") + Learner(), 76));
    DrawPicture();
    for (const auto &[label, cap] : caps) {
        if (!bySpeed) PaintRate(label, static_cast<double>(cap.falsch) / static_cast<double>(cap.soll));
        else if (cap.ms > 0)
            PaintRate(label, StepRates[SpeedStep(static_cast<double>(cap.timedSoll) * 60000.0 /
                                                     static_cast<double>(cap.ms), average)]);
    }
    if (!bySpeed) {
        Legend(13, "Fehlerquote:", {" bis 2 % ", " bis 5 % ", " bis 10 % ", " \x81" "ber 10 % "});
    } else if (average > 0) {
        Legend(13, "Tempo:", {" ab 90 % ", " ab 75 % ", " ab 60 % ", " unter 60 % "});
        Colors(Scheme().StatsFG, Scheme().StatsBG);
        Text(3, 14, "Prozent des Durchschnitts aller Tasten: " + std::to_string(Nearest(average)) + " A/min");
    } else {
        Colors(Scheme().StatsFG, Scheme().StatsBG);
        Text(3, 13, "Das Tempo je Taste messen erst Ihre n\x84" "chsten \x9A" "bungen.");
    }
    Colors(Scheme().StatsFG, Scheme().StatsBG);
    bool few = false;
    std::vector<KeyRate> weak = Weakest(rates, false, few);
    if (weak.empty()) {
        Text(3, 15, "Keine Taste mit Fehlern - sehr gut!");
    } else {
        Text(3, 15, few ? "Die schw\x84" "chsten Tasten (noch wenig getippt, die Quoten schwanken):"
                        : "Die schw\x84" "chsten Tasten:");
        char line[100], count[48];
        for (size_t k = 0; k < weak.size(); ++k) {
            snprintf(count, sizeof count, "(%ld Fehler bei %ld Zeichen)", weak[k].falsch, weak[k].soll);
            double speed = KeySpeed(weak[k]);
            std::string perMinute = speed > 0 ? std::to_string(Nearest(speed)) + " A/min" : "";
            snprintf(line, sizeof line, "%-10s %6s %%   %-28s %s", KeyName(weak[k].ch).c_str(),
                     Comma(weak[k].rate * 100).c_str(), count, perMinute.c_str());
            Text(5, 16 + static_cast<int>(k), line);
        }
    }
    size_t n = std::min(h.records.size(), STATS_LEN);
    Text(3, 22, n == 1 ? std::string("Grundlage: Ihre letzte \x9A" "bung")
                       : "Grundlage: Ihre letzten " + Exercises(n));
    const char *hint = bySpeed ? " Tab: Fehler zeigen   Weiter mit einer anderen Taste "
                               : " Tab: Tempo zeigen   Weiter mit einer anderen Taste ";
    Text(41 - static_cast<int>(strlen(hint)) / 2, 24, hint);
}

} // namespace

void ShowTastenstatistik() {
    History h = LearnersHistory();
    if (!HasRecords(h)) return;
    std::vector<KeyRate> rates = KeyRates(h.records, STATS_LEN);
    // Tab turns the page between errors and speed; any other key leaves.
    for (bool bySpeed = false;; bySpeed = !bySpeed) {
        KeyStatsPage(h, rates, bySpeed);
        int c = getch();
        if (c == 0) getch();
        if (c != 9) return;
    }
}

void MakeWeakKeyExercise() {
    History h = LearnersHistory();
    if (!HasRecords(h)) return;
    // A learner in the course drills only what the lessons practised so
    // far have taught; anyone else every key.
    std::string lessons = JoinPath(TheSettings.VMTDir, COURSE_DIR);
    std::vector<CourseLesson> course = ReadCourse(lessons);
    int place = FurthestLesson(course, h.records);
    std::set<unsigned char> taught = TaughtChars(lessons, course, place);
    std::vector<unsigned char> keys;
    std::string names;
    bool few = false, untaught = false;
    std::vector<KeyRate> rates = KeyRates(h.records, STATS_LEN);
    for (const KeyRate &r : Weakest(rates, true, few)) {
        int c = UnicodeToCp437(r.ch);
        if (c <= 32 || !KeyForChar(static_cast<unsigned char>(c)).label) continue;
        if (place >= 0 && !taught.count(static_cast<unsigned char>(c))) {
            untaught = true;
            continue;
        }
        keys.push_back(static_cast<unsigned char>(c));
        names.append(" ").push_back(static_cast<char>(c));
    }
    if (keys.empty()) {
        // Tastenstatistik lists the keys left out here, so the box says
        // why none of them is drilled.
        std::vector<KeyRate> listed = Weakest(rates, false, few);
        bool blank = std::any_of(listed.begin(), listed.end(), [](const KeyRate &r) { return r.ch == U' '; });
        Request("",
                untaught ? "\n  Keine schwachen Tasten zum \x9A" "ben gefunden:  \n  Fehler gab es nur bei Tasten, "
                           "die der Kurs  \n  noch nicht ge\x81" "bt hat.  \n\n"
                : blank ? "\n  Fehler gab es nur bei der Leertaste.  \n  Sie wird in jeder \x9A" "bung mitge\x81" "bt.  \n\n"
                        : "\n  Keine schwachen Tasten gefunden:  \n  Im Verlauf steht noch keine Taste mit Fehlern.  \n\n",
                " OK ");
        return;
    }
    std::vector<std::string> words;
    size_t bytes = 0;
    TextsBelow(TheSettings.VMTDir, 1, words, bytes);
    Drill d = place >= 0 ? MakeCourseDrill(keys, words, taught) : MakeDrill(keys, words);
    UseTextLines(d.lines, d.ersteText, "Schwache Tasten");
    SetHeading({"Schwache Tasten:" + names, FingersLine(keys, SHOWLEN),
                "F5: \x9A" "bung starten, Esc: beenden. Ziel: ruhig und fehlerfrei tippen"});
    std::string text = "\n  Die \x9A" "bung f\x81r die Tasten" + names +
                       "  \n  ist geladen: F5 zum Abschreiben,  \n  F6 als Laufschrift.  \n\n";
    Request("", text.c_str(), " OK ");
}
