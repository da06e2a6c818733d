// Checks every text, driver and configuration file the distribution ships:
// they must load with the trainer's own readers, fit the text window, and
// the lessons must never ask for a key before they have drilled it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config.h"
#include "cp437.h"
#include "druckert.h"
#include "headings.h"
#include "keyboard.h"
#include "mainmenu.h"
#include "results.h"
#include "settings.h"
#include "testbackend.h"
#include "texts.h"
#include "velmor20.h"

namespace fs = std::filesystem;

namespace {

const fs::path VM = fs::path(VELMOR_SOURCE_DIR) / "dist" / "VM";

// The longest line that leaves room for the line-end key in the window.
constexpr size_t MAXLINE = 70;

// What a German keyboard types: per key of the picture (its label) the
// characters without and with Shift and with AltGr, code page 437. The
// accent key right of ß gives é and, with Shift, à. Backspace («) types
// nothing.
struct Key {
    char label;
    const char *plain, *shift, *altgr;
};
const Key Layout[] = {
    {'1', "1", "!", ""},       {'2', "2", "\"", ""},       {'3', "3", "\x15", ""},
    {'4', "4", "$", ""},       {'5', "5", "%", ""},        {'6', "6", "&", ""},
    {'7', "7", "/", "{"},      {'8', "8", "(", "["},       {'9', "9", ")", "]"},
    {'0', "0", "=", "}"},      {'\xE1', "\xE1", "?", "\\"}, {'\'', "\x82", "\x85", ""},
    {'Q', "q", "Q", "@"},      {'W', "w", "W", ""},        {'E', "e", "E", ""},
    {'R', "r", "R", ""},       {'T', "t", "T", ""},        {'Z', "z", "Z", ""},
    {'U', "u", "U", ""},       {'I', "i", "I", ""},        {'O', "o", "O", ""},
    {'P', "p", "P", ""},       {'\x9A', "\x81", "\x9A", ""}, {'+', "+", "*", "~"},
    {'A', "a", "A", ""},       {'S', "s", "S", ""},        {'D', "d", "D", ""},
    {'F', "f", "F", ""},       {'G', "g", "G", ""},        {'H', "h", "H", ""},
    {'J', "j", "J", ""},       {'K', "k", "K", ""},        {'L', "l", "L", ""},
    {'\x99', "\x94", "\x99", ""}, {'\x8E', "\x84", "\x8E", ""}, {'#', "#", "'", ""},
    {'<', "<", ">", "|"},      {'Y', "y", "Y", ""},        {'X', "x", "X", ""},
    {'C', "c", "C", ""},       {'V', "v", "V", ""},        {'B', "b", "B", ""},
    {'N', "n", "N", ""},       {'M', "m", "M", ""},        {',', ",", ";", ""},
    {'.', ".", ":", ""},       {'-', "-", "_", ""},
};

// The home key of each finger group, left little finger to right little.
const char Home[] = "asdfjkl\x94";

const char *const FingerName[8] = {"left little", "left ring", "left middle", "left index",
                                   "right index", "right middle", "right ring", "right little"};

// The finger that types c as the program's keyboard picture colours its key;
// a key it leaves white belongs to the little finger of its side, which is
// the finger of the nearest coloured key in its row. -1 when no key types c.
int FingerOf(unsigned char c) {
    for (const Key &k : Layout) {
        if (!strchr(k.plain, c) && !strchr(k.shift, c) && !strchr(k.altgr, c)) continue;
        KeyInfo key{};
        if (!PictureKey(k.label, key)) return -1;
        if (key.finger >= 0) return key.finger;
        int best = -1, distance = 1000;
        for (int l = 1; l < 256; l++) {
            KeyInfo other{};
            if (PictureKey(char(l), other) && other.y == key.y && other.finger >= 0 &&
                std::abs(other.x - key.x) < distance) {
                distance = std::abs(other.x - key.x);
                best = other.finger;
            }
        }
        return best;
    }
    return -1;
}

std::string Utf8(unsigned char c) { return Cp437ToUtf8(std::string(1, char(c))); }

std::vector<std::string> Words(const std::string &line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string ReadAll(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> TextFiles(const fs::path &dir) {
    std::vector<fs::path> files;
    for (const auto &e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".VMT") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Loads a shipped text with the trainer's reader; the lines as strings.
std::vector<std::string> Load(const fs::path &p) {
    ReadTextFile(p.parent_path().c_str(), p.filename().c_str());
    std::vector<std::string> lines;
    for (int i = 0; i < TheText.Zeilen; i++) lines.push_back(TheText.TextZeile[i] ? TheText.TextZeile[i] : "");
    return lines;
}

class CourseTest : public testing::Test {
protected:
    void SetUp() override {
        TestReset();
        ResetVelmorState();
        SetUpMenu();
    }
    void TearDown() override { ResetVelmorState(); }
};

TEST_F(CourseTest, EveryTextLoadsWithDrillAndTextLinesThatFitTheWindow) {
    const auto files = TextFiles(VM);
    ASSERT_FALSE(files.empty());
    for (const auto &f : files) {
        SCOPED_TRACE(f.string());
        const std::string raw = ReadAll(f);
        // Every character must have a code page 437 code, or the reader
        // would drop it without a word.
        for (size_t pos = 0; pos < raw.size();) {
            const long u = DecodeUtf8(raw, pos);
            ASSERT_GE(u, 0) << "no valid UTF-8 before byte " << pos;
            ASSERT_TRUE(u == '\n' || (u >= 32 && UnicodeToCp437(char32_t(u)) >= 0))
                << "character U+" << std::hex << u;
        }
        const auto lines = Load(f);
        EXPECT_EQ(TheText.AktText, f.filename().string());
        ASSERT_GE(TheText.ErsteText, 0) << "no empty line before the text lines";
        EXPECT_LT(TheText.ErsteText, TheText.Zeilen) << "no text line";
        for (const auto &l : lines) {
            EXPECT_LE(l.size(), MAXLINE) << Cp437ToUtf8(l);
            EXPECT_TRUE(l.empty() || l.back() != ' ') << "trailing blank: " << Cp437ToUtf8(l);
        }
    }
}

// The help is read in the trainer's 80 columns and the guide in a
// terminal of that width or on paper; a longer line wraps mid-word.
TEST_F(CourseTest, HelpAndGuideLinesFitEightyColumns) {
    const fs::path DIST = VM.parent_path();
    for (const fs::path &p : {DIST / "VM" / "velmor.hlp", DIST / "LEHRER" / "ANLEITUNG.TXT"}) {
        std::istringstream in(ReadAll(p));
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            number++;
            const auto width = std::count_if(line.begin(), line.end(),
                                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
            EXPECT_LE(width, 80) << p.filename() << " line " << number << ": " << line;
        }
    }
}

TEST_F(CourseTest, KeyboardPictureGivesEveryTypedCharacterAFinger) {
    for (int g = 0; g < 8; g++) EXPECT_EQ(FingerOf((unsigned char)Home[g]), g) << Utf8(Home[g]);
    const struct {
        unsigned char c;
        int finger;
    } cases[] = {{'<', 0}, {'>', 0}, {'|', 0}, {'2', 0}, {'3', 1}, {'6', 3}, {'7', 4},
                 {'9', 5}, {'0', 6}, {0xE1, 7}, {'+', 7}, {'~', 7}, {0x82, 7}, {'@', 0}};
    for (const auto &c : cases) EXPECT_EQ(FingerOf(c.c), c.finger) << Utf8(c.c);
    EXPECT_EQ(FingerOf(0xAE), -1) << "Backspace types no character";
}

// The home key of the finger that types c, 0 when no key types it.
unsigned char HomeOf(unsigned char c) {
    const int finger = FingerOf(c);
    return finger >= 0 ? (unsigned char)Home[finger] : 0;
}

bool IsHome(unsigned char c) { return c && strchr(Home, char(c)); }

bool IsGroup(const std::string &w) { return w.size() >= 3 && w.find_first_not_of(w[0]) == std::string::npos; }

// The pairs (home key, key) a drill line shows: a group after a group
// ("fff rrr") and a three-letter alternation, read both ways ("frf").
std::vector<std::pair<unsigned char, unsigned char>> Pairs(const std::string &line) {
    std::vector<std::pair<unsigned char, unsigned char>> pairs;
    const auto words = Words(line);
    for (size_t i = 0; i < words.size(); i++) {
        const std::string &w = words[i];
        if (i + 1 < words.size() && IsGroup(w) && IsGroup(words[i + 1]) && w[0] != words[i + 1][0])
            pairs.emplace_back(w[0], words[i + 1][0]);
        if (w.size() == 3 && w[0] == w[2] && w[0] != w[1]) {
            pairs.emplace_back(w[0], w[1]);
            pairs.emplace_back(w[1], w[0]);
        }
    }
    return pairs;
}

// A lesson of the course as the trainer loads it: its lines, where the text
// lines begin, its heading on one line, and the characters its drill lines
// use for the first time in the course.
struct Lesson {
    std::string name;
    std::vector<std::string> lines;
    int first = 0;
    std::string heading;
    std::set<unsigned char> fresh;
};

std::vector<Lesson> Course() {
    std::vector<Lesson> course;
    std::set<unsigned char> taught = {' '};
    for (const auto &f : TextFiles(VM / "LEKTION")) {
        Lesson l;
        l.name = f.filename().string();
        l.lines = Load(f);
        l.first = TheText.ErsteText;
        for (int k = -HEADING_LINES; k < 0; k++)
            if (HeadingLine(k)) l.heading += std::string(HeadingLine(k)) + " ";
        for (int i = 0; i < l.first && i < int(l.lines.size()); i++)
            for (unsigned char c : l.lines[size_t(i)])
                if (!taught.count(c)) l.fresh.insert(c);
        taught.insert(l.fresh.begin(), l.fresh.end());
        course.push_back(l);
    }
    return course;
}

// The key of the picture that types c, or null.
const Key *KeyOf(unsigned char c, const char *Key::*column) {
    for (const Key &k : Layout)
        if (strchr(k.*column, c)) return &k;
    return nullptr;
}

// The capital of a lower-case letter, 0 for any other character (ß has none).
unsigned char CapitalOf(unsigned char c) {
    const Key *k = c ? KeyOf(c, &Key::plain) : nullptr;
    if (!k || !*k->shift) return 0;
    const unsigned char upper = (unsigned char)k->shift[0];
    return upper != c && (unsigned char)Cp437Lower(char(upper)) == c ? upper : 0;
}

// Every lesson introduces its new keys in its drill lines, a home key in a
// group of its own ("aaa"), every other key paired with the home key of the
// finger the keyboard picture gives it; its text lines use only keys
// drilled by then, and every line only characters a German keyboard types.
TEST_F(CourseTest, LessonsDrillEveryKeyWithItsFingerBeforeTheirTextsUseIt) {
    const auto course = Course();
    ASSERT_FALSE(course.empty());
    std::set<unsigned char> taught = {' '};
    for (const Lesson &lesson : course) {
        SCOPED_TRACE(lesson.name);
        const auto &lines = lesson.lines;
        ASSERT_GE(lesson.first, 1) << "a lesson begins with drill lines";
        for (const auto &l : lines)
            for (unsigned char c : l)
                EXPECT_TRUE(c == ' ' || HomeOf(c)) << "no key types '" << Utf8(c) << "': " << Cp437ToUtf8(l);
        const std::set<unsigned char> &fresh = lesson.fresh;
        std::set<unsigned char> paired;
        for (int i = 0; i < lesson.first; i++)
            for (const auto &w : Words(lines[i]))
                if (IsGroup(w) && IsHome(w[0])) paired.insert(w[0]);
        for (int i = 0; i < lesson.first; i++)
            for (auto [home, key] : Pairs(lines[i])) {
                if (!fresh.count(key) || !IsHome(home) || IsHome(key)) continue;
                EXPECT_EQ(home, HomeOf(key)) << "'" << Utf8(key) << "' drilled from '" << Utf8(home)
                                             << "', the picture gives it the "
                                             << (HomeOf(key) ? FingerName[FingerOf(key)] : "no")
                                             << " finger: " << Cp437ToUtf8(lines[i]);
                if (home == HomeOf(key)) paired.insert(key);
            }
        for (unsigned char c : fresh)
            EXPECT_TRUE(c == ' ' || paired.count(c)) << "'" << Utf8(c) << "' is new but never drilled from its home key";
        taught.insert(fresh.begin(), fresh.end());
        for (size_t i = size_t(lesson.first); i < lines.size(); i++)
            for (unsigned char c : lines[i])
                EXPECT_TRUE(taught.count(c)) << "'" << Utf8(c) << "' not drilled yet: " << Cp437ToUtf8(lines[i]);
    }
    for (const Key &k : Layout)
        for (const char *signs : {k.plain, k.shift, k.altgr})
            for (const char *c = signs; *c; c++)
                EXPECT_TRUE(taught.count((unsigned char)*c)) << "never drilled: " << Utf8(*c);
}

// A lesson fills a school lesson: 20 to 25 minutes at the pupil's pace.
TEST_F(CourseTest, EveryLessonHasTheLengthOfASchoolLesson) {
    for (const Lesson &lesson : Course()) {
        size_t characters = 0;
        for (const auto &l : lesson.lines) characters += l.size();
        EXPECT_GE(characters, 1500u) << lesson.name;
        EXPECT_LE(characters, 2000u) << lesson.name;
    }
}

// From lesson 5 on a pupil types proper sentences: capitals and the full
// stop are taught by then, each later letter comes with its capital, and
// no sentence of a text begins with a small letter.
TEST_F(CourseTest, CapitalsAndTheFullStopComeEarlyAndTextsAreSentencesFromThenOn) {
    const auto course = Course();
    ASSERT_GE(course.size(), 5u);
    std::set<unsigned char> taught;
    for (size_t n = 0; n < course.size(); n++) {
        const Lesson &lesson = course[n];
        SCOPED_TRACE(lesson.name);
        taught.insert(lesson.fresh.begin(), lesson.fresh.end());
        if (n == 4) {
            EXPECT_TRUE(taught.count('.')) << "the full stop";
            EXPECT_TRUE(taught.count(',')) << "the comma";
            for (unsigned char c : taught)
                if (CapitalOf(c)) {
                    EXPECT_TRUE(taught.count(CapitalOf(c))) << "no capital of " << Utf8(c);
                }
        }
        if (n < 4) continue;
        for (unsigned char c : lesson.fresh)
            if (CapitalOf(c)) {
                EXPECT_TRUE(lesson.fresh.count(CapitalOf(c))) << "no capital of " << Utf8(c);
            }
        std::string text;
        for (size_t i = size_t(lesson.first); i < lesson.lines.size(); i++) text += lesson.lines[i] + " ";
        EXPECT_NE(text.find_first_of(".!?"), std::string::npos) << "no sentence";
        const size_t start = text.find_first_not_of(' ');
        ASSERT_NE(start, std::string::npos);
        EXPECT_FALSE(CapitalOf((unsigned char)text[start])) << "the text begins with a small letter";
        for (size_t end = text.find_first_of(".!?"); end != std::string::npos; end = text.find_first_of(".!?", end + 1)) {
            const size_t next = text.find_first_not_of(' ', end + 1);
            if (next == std::string::npos || next == end + 1) continue;
            EXPECT_FALSE(CapitalOf((unsigned char)text[next]))
                << "a sentence begins with a small letter: " << Cp437ToUtf8(text.substr(end > 30 ? end - 30 : 0, 50));
        }
    }
}

// Whether the heading names the Shift key of that side ("linke", "linken"
// or "linker Umschalttaste").
bool NamesShift(const std::string &heading, const std::string &side) {
    const std::string shift = " Umschalttaste";
    for (size_t at = heading.find(shift); at != std::string::npos; at = heading.find(shift, at + 1)) {
        const size_t word = heading.rfind(' ', at - 1);
        const std::string before = heading.substr(word == std::string::npos ? 0 : word + 1, at - (word + 1));
        if (before == side || before == side + "n" || before == side + "r") return true;
    }
    return false;
}

// The heading is all a pupil needs: how to start and end, the goal, which
// rises through the course, and for a sign typed with Shift or AltGr the
// key to hold, Shift on the other hand.
TEST_F(CourseTest, HeadingsTellHowToTypeAndTheGoal) {
    int goal = 0, firstGoal = 0;
    for (const Lesson &lesson : Course()) {
        SCOPED_TRACE(lesson.name + ": " + Cp437ToUtf8(lesson.heading));
        EXPECT_NE(lesson.heading.find("F5"), std::string::npos);
        EXPECT_NE(lesson.heading.find("Esc"), std::string::npos);
        const size_t at = lesson.heading.find("Ziel: ");
        ASSERT_NE(at, std::string::npos);
        int speed = 0, errors = 0;
        ASSERT_EQ(sscanf(lesson.heading.c_str() + at, "Ziel: %d A/min, h\x94" "chstens %d %% Fehler", &speed, &errors), 2);
        EXPECT_GE(speed, goal) << "the goal falls";
        EXPECT_GT(errors, 0);
        goal = speed;
        if (!firstGoal) firstGoal = speed;
        for (unsigned char c : lesson.fresh) {
            if (KeyOf(c, &Key::shift) && !KeyOf(c, &Key::plain)) {
                EXPECT_TRUE(NamesShift(lesson.heading, FingerOf(c) >= 4 ? "linke" : "rechte"))
                    << "'" << Utf8(c) << "' without the Shift key of the other hand";
            }
            if (KeyOf(c, &Key::altgr)) {
                EXPECT_NE(lesson.heading.find("AltGr"), std::string::npos) << Utf8(c);
            }
        }
    }
    EXPECT_GT(goal, firstGoal) << "the goal never rises";
}

// "Wiederholung" reviews what has been taught: it comes after the last new
// key, AltGr included, and brings none of its own.
TEST_F(CourseTest, ReviewLessonsComeAfterEveryKeyIsTaught) {
    std::set<unsigned char> taught = {' '};
    int reviews = 0;
    for (const Lesson &lesson : Course()) {
        taught.insert(lesson.fresh.begin(), lesson.fresh.end());
        if (lesson.heading.find("Wiederholung") == std::string::npos) continue;
        ++reviews;
        EXPECT_TRUE(lesson.fresh.empty()) << lesson.name << " brings new keys";
        for (const Key &k : Layout)
            for (const char *signs : {k.plain, k.shift, k.altgr})
                for (const char *c = signs; *c; c++)
                    EXPECT_TRUE(taught.count((unsigned char)*c)) << lesson.name << " before " << Utf8(*c);
    }
    EXPECT_GT(reviews, 0);
}

std::string PrintThrough(const unsigned char *s) {
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    Print(fp, s);
    fclose(fp);
    std::string out(buf, len);
    free(buf);
    return out;
}

std::string Entry(int c) {
    const auto &e = PrinterChar[c];
    return e.Text ? std::string(reinterpret_cast<char *>(e.Text), size_t(e.Length)) : "(none)";
}

TEST_F(CourseTest, PrinterDriversTranslateUmlautsAndUnderlineErrors) {
    // A typed line: Ü, b, an x marked as an error, ß.
    const auto line = reinterpret_cast<const unsigned char *>("\x9A" "b\x0Fx\x0E\xE1");
    const struct {
        const char *file;
        std::string printed;
    } cases[] = {
        {"ASCII.VMP", "Ueb \bx\b_ss"},
        {"CP437.VMP", "\x9A" "b \bx\b_\xE1"},
        {"LATIN1.VMP", "\xDC" "b \bx\b_\xDF"},
        {"UTF8.VMP", "\xC3\x9C" "b \bx\b_\xC3\x9F"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // From an empty table, as the menu loads a driver.
        FreePrinter();
        ASSERT_EQ(ReadPrinter((VM / c.file).c_str()), 1);
        EXPECT_NE(PrinterChar[14].Text, nullptr);
        EXPECT_NE(PrinterChar[15].Text, nullptr) << "the error-start mark would reach the printer";
        EXPECT_EQ(PrintThrough(line), c.printed);
    }
}

TEST_F(CourseTest, ByteDriversMapEveryUpperCodeToTheirCharacterSet) {
    struct Check {
        const char *file;
        // The replacement of byte b, or "" when any replacement will do.
        std::string (*expect)(int b);
        bool asciiOnly;
    };
    const Check checks[] = {
        {"ASCII.VMP", [](int) { return std::string(); }, true},
        {"LATIN1.VMP",
         [](int b) {
             const char32_t u = Cp437ToUnicode((unsigned char)b);
             return u < 256 ? std::string(1, char(u)) : std::string();
         },
         false},
        {"UTF8.VMP",
         [](int b) {
             std::string s;
             AppendUtf8(s, Cp437ToUnicode((unsigned char)b));
             return s;
         },
         false},
    };
    for (const auto &c : checks) {
        SCOPED_TRACE(c.file);
        FreePrinter();
        ASSERT_EQ(ReadPrinter((VM / c.file).c_str()), 1);
        for (int b = 128; b < 256; b++) {
            ASSERT_NE(PrinterChar[b].Text, nullptr) << "byte " << b;
            const std::string got = Entry(b);
            const std::string want = c.expect(b);
            if (!want.empty()) {
                EXPECT_EQ(got, want) << "byte " << b;
            }
            if (c.asciiOnly) {
                for (unsigned char x : got) EXPECT_LT(x, 128) << "byte " << b;
            }
        }
        EXPECT_NE(Entry(21), "(none)") << "the section sign";
    }
}

TEST_F(CourseTest, GlobalConfigurationUsesKnownKeysAndValues) {
    enum Kind { Switch, Number, Name, Keyboard };
    const std::map<std::string, Kind> keys = {
        {"speichernabfrage", Switch}, {"dateianhaengen", Switch}, {"dateiname", Switch},
        {"speichername", Name},       {"zweitexte", Switch},      {"monochrom", Switch},
        {"dateierweitert", Switch},   {"zeilenlineal", Switch},   {"vmtverzeichnis", Name},
        {"crtaste", Switch},          {"abschreiben", Switch},    {"blockschreiben", Switch},
        {"korrektur", Switch},        {"zehnminuten", Switch},    {"druckertreiber", Name},
        {"drucker", Name},            {"fehler", Number},         {"wiederholungen", Number},
        {"anschlaege", Number},       {"tastatur", Keyboard},
    };
    const std::string raw = ReadAll(VM / "velmor.cfg");
    // As an administrator's editor shows it: UTF-8, line feeds alone.
    EXPECT_EQ(raw.find('\r'), std::string::npos) << "a carriage return";
    EXPECT_TRUE(IsUtf8Text(raw));
    EXPECT_NE(raw.find("\xC3\x9C" "bungsverzeichnis"), std::string::npos);
    std::istringstream in(raw);
    std::string line;
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, value, rest;
        if (!(words >> key) || key[0] == '#') continue;
        SCOPED_TRACE(line);
        ASSERT_TRUE(keys.count(key)) << "unknown key";
        ASSERT_TRUE(words >> value) << "no value";
        EXPECT_FALSE(words >> rest) << "more than one value";
        EXPECT_TRUE(seen.insert(key).second) << "key given twice";
        switch (keys.at(key)) {
        case Switch: EXPECT_TRUE(value == "an" || value == "aus"); break;
        case Keyboard: EXPECT_TRUE(value == "an" || value == "aus" || value == "alles"); break;
        case Number: EXPECT_EQ(value.find_first_not_of("0123456789"), std::string::npos); break;
        case Name: break;
        }
        if (key == "druckertreiber") {
            EXPECT_TRUE(fs::is_regular_file(VM / value));
        }
        if (key == "vmtverzeichnis") {
            EXPECT_EQ(value, "./");
        }
    }
    EXPECT_TRUE(seen.count("druckertreiber"));
}

// The start script reads the shipped file after the command line: it must
// not take back what a switch asked for.
TEST_F(CourseTest, GlobalConfigurationLeavesTheSwitchesInForce) {
    const int switches = FL_NOASK | FL_MONO | FL_APPEND | FL_ASKNAME | FL_TWOTEXTS;
    for (int flags : {switches, FL_RULER}) {
        SCOPED_TRACE(flags);
        TheSettings.Flags = flags;
        TheSettings.FileReqFlags = flags == FL_RULER ? 0x24 : 0x04;
        strcpy(TheSettings.SaveFile, "klasse.txt");
        strcpy(PrinterName, "druck.prn");
        const fs::path before = fs::current_path();
        fs::current_path(VM);
        EXPECT_EQ(ReadConfig("velmor.cfg"), 1);
        fs::current_path(before);
        EXPECT_EQ(TheSettings.Flags, flags | FL_APPEND);
        EXPECT_EQ(TheSettings.FileReqFlags, flags == FL_RULER ? 0x24 : 0x04);
        EXPECT_STREQ(TheSettings.SaveFile, "klasse.txt");
        EXPECT_STREQ(PrinterName, "druck.prn");
    }
}

TEST_F(CourseTest, GlobalConfigurationLoadsItsDriverWhenStartedInItsDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(VM);
    EXPECT_EQ(ReadConfig("velmor.cfg"), 1);
    fs::current_path(before);
    EXPECT_FALSE(TestScriptExhausted()) << "a requester complained";
    EXPECT_EQ(Entry(0x84), "\xC3\xA4");  // the UTF-8 driver's ä
}

}  // namespace
