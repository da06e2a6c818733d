/*
 * Checks how stored exercises turn into practice. The records of a fixture are summed by KeyRates
 * into one entry per character, from which the weakest keys are ranked by errors alone or by
 * errors and speed. The drill tests then turn weak keys and a word list into lines: key patterns
 * first, and from index ersteText on lines of real words. The keyboard table in between ties a
 * character to its cap, modifier and finger. Everything runs in memory on fixed data, so the
 * expected orders can be traced by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "drill.h"
#include "germankeys.h"
#include "keystats.h"

namespace {

// The record stays untimed unless the caller sets timed afterwards. Each CharCount holds the
// character, its strokes, its misses and, where given, the time spent on it in milliseconds.
HistoryRecord Rec(const std::string &text, int strokes, int seconds, std::vector<CharCount> chars) {
    HistoryRecord r;
    r.name = "Anna";
    r.text = text;
    r.anschlaege = strokes;
    r.sekunden = seconds;
    r.zeichen = std::move(chars);
    return r;
}

// Three exercises: e is missed 6 times in 40, r 2 in 40, x once in 2 (too
// rarely typed to judge), the blank 3 in 30; n never.
const std::vector<HistoryRecord> Fixture = {
    Rec("A.VMT", 100, 60, {{U' ', 10, 1}, {U'e', 20, 5}, {U'n', 30, 0}}),
    Rec("B.VMT", 300, 60, {{U' ', 20, 2}, {U'e', 20, 1}, {U'r', 40, 2}}),
    Rec("A.VMT", 150, 60, {{U'x', 2, 1}}),
};

// The result is in character order, not by rate: blank, e, n, r, x. A limit of 0 takes all
// exercises. With 2 the first record drops out, and e falls from 20 + 20 = 40 strokes to the 20 of
// B.VMT.
TEST(KeyStatsTest, RatesSumTheCountsOfTheLastExercises) {
    std::vector<KeyRate> all = KeyRates(Fixture, 0);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].ch, U' ');
    EXPECT_EQ(all[0].soll, 30);
    EXPECT_DOUBLE_EQ(all[0].rate, 0.1);
    EXPECT_EQ(all[1].ch, U'e');
    EXPECT_EQ(all[1].falsch, 6);
    EXPECT_DOUBLE_EQ(all[1].rate, 0.15);
    std::vector<KeyRate> last = KeyRates(Fixture, 2);
    EXPECT_EQ(last[1].ch, U'e');
    EXPECT_EQ(last[1].soll, 20);
}

// The numbers are the most keys wanted and the fewest strokes that count; the flag leaves out the
// blank. With at least 5 strokes, x (1 of 2) drops out, and n goes for having no miss, which
// leaves e 0.15, blank 0.1, r 0.05. Lowering the minimum to 1 brings x to the front with 0.5.
TEST(KeyStatsTest, WeakestKeysNeedEnoughStrokesAndAMistake) {
    std::vector<KeyRate> rates = KeyRates(Fixture, 0);
    std::vector<KeyRate> weak = WeakestKeys(rates, 5, 5, false);
    ASSERT_EQ(weak.size(), 3u);
    EXPECT_EQ(weak[0].ch, U'e');
    EXPECT_EQ(weak[1].ch, U' ');
    EXPECT_EQ(weak[2].ch, U'r');
    std::vector<KeyRate> drill = WeakestKeys(rates, 1, 5, true);
    ASSERT_EQ(drill.size(), 1u);
    EXPECT_EQ(drill[0].ch, U'e');
    EXPECT_EQ(WeakestKeys(rates, 5, 1, true).front().ch, U'x');
}

// Timed exercises: s is missed most, d is the slowest, f is second in
// both; a is fast and never missed. The untimed record adds strokes to a
// but no time.
std::vector<HistoryRecord> TimedFixture() {
    std::vector<HistoryRecord> recs = {
        Rec("A.VMT", 400, 120, {{U'a', 100, 0, 20000}, {U's', 100, 10, 20000}, {U'd', 100, 0, 60000},
                                {U'f', 100, 5, 40000}}),
        Rec("B.VMT", 50, 60, {{U'a', 50, 0}}),
    };
    recs[0].timed = true;
    return recs;
}

// For a, the 100 timed strokes in 20000 ms give 5 a second, so 300 a minute. The 50 untimed
// strokes count in soll but not in timedSoll; dividing all 150 by that time would claim 450. A key
// without times has speed 0, meaning unknown rather than slow.
TEST(KeyStatsTest, SpeedPerKeyComesFromTimedRecordsOnly) {
    std::vector<KeyRate> rates = KeyRates(TimedFixture(), 0);
    ASSERT_EQ(rates.size(), 4u);
    EXPECT_EQ(rates[0].ch, U'a');
    EXPECT_EQ(rates[0].soll, 150);
    EXPECT_EQ(rates[0].timedSoll, 100);
    EXPECT_DOUBLE_EQ(KeySpeed(rates[0]), 300);
    EXPECT_DOUBLE_EQ(KeySpeed(KeyRates(Fixture, 0)[0]), 0);
}

// Per stroke s takes 200 ms with 10 % missed, f 400 ms with 5 %, d 600 ms and a 200 ms, both
// without a miss. So f, second in both, comes before d, the slowest. With times even the faultless
// a is listed, whereas in the untimed fixture n is not, and x again has too few strokes.
TEST(KeyStatsTest, WeakKeysAreRankedByErrorsAndSpeedTogether) {
    const struct {
        std::vector<HistoryRecord> records;
        bool skipBlank;
        std::u32string weakest;
    } cases[] = {
        {TimedFixture(), false, U"sfda"},
        {Fixture, false, U"e r"},  // without times, by errors alone
        {Fixture, true, U"er"},
    };
    for (const auto &c : cases) {
        std::u32string got;
        for (const KeyRate &r : WeakestKeysBySpeedAndErrors(KeyRates(c.records, 0), 5, 5, c.skipBlank))
            got += r.ch;
        EXPECT_TRUE(got == c.weakest) << got.size();
    }
}

// A.VMT was done twice, at 100 and 150 strokes a minute, and keeps the better. It still stands
// before the faster B.VMT, so the list is not sorted by speed.
TEST(KeyStatsTest, BestSpeedPerText) {
    std::vector<TextBest> best = BestPerText(Fixture);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0].text, "A.VMT");
    EXPECT_DOUBLE_EQ(best[0].perMinute, 150);
    EXPECT_DOUBLE_EQ(best[1].perMinute, 300);
}

// Fingers run from 0, the left little finger, to 7, the right one; the index fingers are 3 and 4.
// The label is what stands on the cap, so a letter gives its capital and a sign gives the
// unshifted character: & is found on 6.
TEST(GermanKeysTest, CharactersFindTheirCapModifierAndFinger) {
    const struct {
        unsigned char c;
        char label;
        Modifier mod;
        int finger;
    } cases[] = {
        {'a', 'A', Modifier::None, 0},      {'E', 'E', Modifier::Shift, 2},   {'6', '6', Modifier::None, 3},
        {'&', '6', Modifier::Shift, 3},     {'7', '7', Modifier::None, 4},    {'(', '8', Modifier::Shift, 4},
        {'=', '0', Modifier::Shift, 6},     {0xE1, '\xE1', Modifier::None, 7}, {'?', '\xE1', Modifier::Shift, 7},
        {0x94, '\x99', Modifier::None, 7},  {0x9A, '\x9A', Modifier::Shift, 7}, {'\'', '#', Modifier::Shift, 7},
        {'@', 'Q', Modifier::AltGr, 0},     {'\\', '\xE1', Modifier::AltGr, 7}, {'|', '<', Modifier::AltGr, 0},
        {'+', '+', Modifier::None, 7},      {';', ',', Modifier::Shift, 5},   {21, '3', Modifier::Shift, 1},
    };
    for (const auto &c : cases) {
        KeyOf k = KeyForChar(c.c);
        EXPECT_EQ(k.label, c.label) << c.c;
        EXPECT_EQ(k.modifier, c.mod) << c.c;
        EXPECT_EQ(FingerOfLabel(k.label), c.finger) << c.c;
    }
    // Label 0 means no cap was found. The blank is among these, so callers have to treat it
    // separately.
    for (int c : {0x20, 0xAE, 0x9B}) EXPECT_EQ(KeyForChar(static_cast<unsigned char>(c)).label, 0) << c;
}

// Every character of s is one of allowed or a blank.
bool OnlyOf(const std::string &s, const std::string &allowed) {
    // An empty string passes as well, since it holds no forbidden character.
    return s.find_first_not_of(allowed + " ") == std::string::npos;
}

// Each key is drilled with its home key, so e starts as ded. Among the words, rennt, and sehr
// contain three weak keys each, Der, Fels and Ufer two, and equals keep their order in the list.
// Hund has none, the second Der is a repeat, and the word with 0x9B cannot be typed.
TEST(DrillTest, DrillLinesHoldOnlyTheKeysAndTheirHomeKeys) {
    std::vector<unsigned char> keys = {'e', 'r', ',', 'E', 's'};
    std::vector<std::string> words = {"Der", "Fels", "rennt,", "Hund", "sehr", "Der", "\x9B" "uro", "Ufer"};
    Drill d = MakeDrill(keys, words);
    ASSERT_GT(d.ersteText, 0);
    const std::string allowed = "erE,s" "dfka";  // e E: d; r: f; ,: k; s: a
    for (int k = 0; k < d.ersteText; ++k) {
        EXPECT_TRUE(OnlyOf(d.lines[k], allowed)) << d.lines[k];
        EXPECT_LE(d.lines[k].size(), DRILL_LINE_MAX);
    }
    EXPECT_EQ(d.lines[0].substr(0, 8), "ded ded ");
    std::vector<std::string> text(d.lines.begin() + d.ersteText, d.lines.end());
    ASSERT_EQ(text.size(), 1u);
    // Words rich in weak keys first, each once, none without a weak key.
    EXPECT_EQ(text[0], "rennt, sehr Der Fels Ufer");
}

TEST(DrillTest, TextLinesStayWithinTheLimit) {
    std::vector<std::string> words;
    // The two changing letters make all 100 words different, so dropping repeats cannot shorten
    // the list below several lines.
    for (int k = 0; k < 100; ++k) words.push_back("Wort" + std::string{char('a' + k % 26), char('a' + k / 26)} + "e");
    words.push_back(std::string(80, 'e'));
    Drill d = MakeDrill({'e'}, words);
    ASSERT_GE(d.ersteText, 0);
    for (const std::string &l : d.lines) EXPECT_LE(l.size(), DRILL_LINE_MAX) << l;
    for (int k = d.ersteText; k < static_cast<int>(d.lines.size()); ++k)
        EXPECT_EQ(d.lines[k].find(std::string(80, 'e')), std::string::npos);
    // Without words there is no text part, and ersteText is -1. It has to be checked before it
    // serves as an index into lines.
    EXPECT_EQ(MakeDrill({'e'}, {}).ersteText, -1);
}

TEST(DrillTest, TextLinesTakeWordsNotNumbersAddressesOrDrillGroups) {
    std::vector<std::string> words = {"14:30:15", "0171", "a1a", "@@@", "lena@beispiel.de", "C:\\Texte",
                                      "E-Mail", "Haus,", "-a", "a-", "ja", "e"};
    // All the rejected words contain at least one of these keys, so it is their form that keeps
    // them out: digits, signs, a path, a hyphen at the edge or a single letter.
    Drill d = MakeDrill({'a', 'e', '@', '1', ':'}, words);
    ASSERT_GE(d.ersteText, 0);
    std::vector<std::string> text(d.lines.begin() + d.ersteText, d.lines.end());
    EXPECT_EQ(text, (std::vector<std::string>{"E-Mail Haus, ja"}));
}

TEST(DrillTest, TheCourseDrillTakesTaughtWordsInTheirCaseShortAndFrequentFirst) {
    const std::string letters = "adeilnrstuDS";
    // Taught characters are told apart by case: of the capitals, D and S alone are known here, so
    // Seide may appear but Lied may not.
    const std::set<unsigned char> taught(letters.begin(), letters.end());
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> text;  // the text lines for the key e
    } cases[] = {
        // Signs around a word go, a hyphen or a digit inside leaves it out.
        {{"\"Seide,", "(lese)", "Tee-Ei", "e1ne"}, {"lese Seide"}},
        // The case the texts write most; an untaught capital leaves the noun out.
        {{"Der", "der", "der", "See", "Lied", "lied"}, {"der See"}},
        // One of each family, its most frequent form.
        {{"rede", "reden", "Reden", "reden", "redet"}, {"reden redet"}},
        // Short before long, the frequent before the rare among them.
        {{"lesen", "eine", "sie", "die", "die", "leiser"}, {"die sie eine lesen leiser"}},
    };
    for (const auto &c : cases) {
        Drill d = MakeCourseDrill({'e'}, c.words, taught);
        ASSERT_GE(d.ersteText, 0);
        EXPECT_EQ(std::vector<std::string>(d.lines.begin() + d.ersteText, d.lines.end()), c.text) << c.words[0];
    }
}

// A consonant is paired with the taught vowels in both directions, a vowel with consonants, and
// the row is then repeated. A capital can only begin a syllable, hence Se but no eS. The empty
// word list shows that these lines need no words.
TEST(DrillTest, TheCourseDrillsSyllablesWithTheTaughtLetters) {
    const std::string letters = "adeiklnrsS";
    const std::set<unsigned char> taught(letters.begin(), letters.end());
    const struct {
        unsigned char key;
        const char *syllables;
    } cases[] = {
        {'r', "re er ra ar ri ir re er ra ar ri ir"},
        {'e', "en ne er re es se ed de el le en ne er re es se ed de el le"},
        {'S', "Se Sa Si Se Sa Si"},
    };
    for (const auto &c : cases) {
        Drill d = MakeCourseDrill({c.key}, {}, taught);
        ASSERT_GE(d.lines.size(), 2u);
        EXPECT_EQ(d.lines[1], c.syllables);
    }
}

// Runs of blanks give no empty words, and punctuation stays attached to its word.
TEST(DrillTest, WordsAKeyboardCannotTypeAreLeftOut) {
    EXPECT_EQ(TypeableWords("Der  \x9B" "uro kostet  Geld."),
              (std::vector<std::string>{"Der", "kostet", "Geld."}));
}

} // namespace
