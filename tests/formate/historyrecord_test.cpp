/*
 * Checks the text form of practice records in both directions: a record becomes one tab-separated
 * line, and that line must parse back to the same values. Damaged lines are refused as a whole.
 * The history tests then join such lines into a complete text and read it in one go or piece by
 * piece, filtered by name. The last group covers records with a login, which carry another format
 * number and two more columns. The tests start from the records in sample.h and alter single
 * fields.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <tuple>

#include "figures.h"
#include "formate/sample.h"
#include "historyrecord.h"

namespace {

TEST(HistoryRecordTest, RecordIsOneTabSeparatedLineWithDerivedFigures) {
    // The figures after the seconds are derived from 412 keystrokes, 7 errors and 180 seconds: 412
    // * 60 / 180 = 137.3 a minute, 700 / 412 = 1.7 percent errors, and (412 - 35) * 60 / 180 =
    // 125.7 net. Each character entry is the code point in hex, then the three numbers of its
    // CharCount, so e4 is the a umlaut.
    EXPECT_EQ(FormatRecord(SampleRecord()),
              "3\tAnna M\xC3\xBCller 7b\t2026-12-24T21:45:03+01:00\tLEKT01.VMT\tabschreiben\t3\t2\t0\t0\t0\t0\t0\t412\t7\t180"
              "\t137.3\t1.7\t125.7\t20:60:1:21000 61:40:2:9600 64:38:0:8000 e4:4:1:3100");
    EXPECT_EQ(HistoryHeader(),
              "format\tname\tzeit\ttext\tform\tfehlergrenze\twiederholungen\tnurabschreiben\tblock\tkorrektur"
              "\tzehnminuten\ttempo\tanschlaege\tfehler\tsekunden\tanschlaege_min\tfehler_prozent\tnetto_min\tzeichen");
}

TEST(HistoryRecordTest, FiguresHaveAPointWhateverTheLocaleSays) {
    // A copy is needed because the next setlocale call may overwrite the string returned here. The
    // German locale writes a decimal comma, which must not reach the file.
    std::string old = setlocale(LC_NUMERIC, nullptr);
    if (!setlocale(LC_NUMERIC, "de_DE.iso88591")) GTEST_SKIP() << "de_DE.iso88591 is not installed";
    std::string line = FormatRecord(SampleRecord());
    // The locale belongs to the whole process, so it is put back before the check.
    setlocale(LC_NUMERIC, old.c_str());
    EXPECT_NE(line.find("\t137.3\t1.7\t125.7\t"), std::string::npos) << line;
}

TEST(HistoryRecordTest, FiguresOfAnEmptyExerciseAreZero) {
    EXPECT_EQ(PerMinute(10, 0), 0.0);
    EXPECT_EQ(ErrorPercent(0, 0), 0.0);
    EXPECT_EQ(NetPerMinute(10, 5, 60), 0.0);  // the errors cost more than was typed
}

TEST(HistoryRecordTest, ParsesWhatItWrites) {
    HistoryRecord r = SampleRecord();
    r.lauftext = true;
    r.tempo = 120;
    r.korrektur = true;
    HistoryRecord back;
    // The fields changed above are ones SampleRecord leaves at their defaults, so a reader that
    // skipped them would be noticed.
    ASSERT_TRUE(ParseRecord(FormatRecord(r), back));
    EXPECT_EQ(back.name, r.name);
    EXPECT_EQ(back.zeit, r.zeit);
    EXPECT_TRUE(back.lauftext);
    EXPECT_TRUE(back.korrektur);
    EXPECT_EQ(back.tempo, 120);
    EXPECT_EQ(back.anschlaege, 412);
    ASSERT_EQ(back.zeichen.size(), 4u);
    const CharCount &ae = back.zeichen[3];
    EXPECT_EQ(std::tie(ae.ch, ae.soll, ae.falsch), std::make_tuple(U'\u00e4', 4, 1));
}

TEST(HistoryRecordTest, TabsInANameNeverSplitTheRecord) {
    HistoryRecord r = SampleRecord();
    // The tab and the line feed each come back as one space. Written raw, the tab would add a
    // column and the line feed would end the record early.
    r.name = "Anna\tM\n";
    HistoryRecord back;
    ASSERT_TRUE(ParseRecord(FormatRecord(r), back));
    EXPECT_EQ(back.name, "Anna M ");
}

TEST(HistoryRecordTest, DamagedAndForeignLinesAreRefused) {
    // Most cases below change one thing in this line, which would parse if left alone. Replacing
    // the first character works because the format number has one digit, and the last space is the
    // one before the final character entry.
    const std::string good = FormatRecord(SampleRecord());
    const std::string cases[] = {
        "",
        HistoryHeader(),
        good.substr(0, good.size() / 2),                 // cut off
        "5" + good.substr(1),                            // a later format
        "1" + good.substr(1),                            // times in the untimed format
        good + "\textra",                                // a field too many
        "1\t\t2026\tX\tabschreiben\t3\t2\t0\t0\t0\t0\t0\t1\t1\t1\t1\t1\t1\t",  // no name
        std::string(good).replace(good.find("abschreiben"), 11, "tippen"),
        std::string(good).replace(good.find("\t412\t"), 5, "\tvier\t"),
        std::string(good).replace(good.find("\t0\t0\t0\t0\t0\t"), 3, "\t7\t"),
        good.substr(0, good.rfind(' ')) + " e4:4:1",     // a character entry cut
        good.substr(0, good.rfind(' ')) + " e4:4:1:-5",  // a time below zero
        "\x01\x02 garbage",
    };
    HistoryRecord r;
    for (const std::string &line : cases) EXPECT_FALSE(ParseRecord(line, r)) << line;
}

TEST(HistoryRecordTest, TimesNeedADateThatExistsAndAnOffset) {
    const struct {
        const char *zeit;
        bool ok;
    } cases[] = {
        {"2026-12-24T21:45:03+01:00", true}, {"2026-01-02T08:00:00Z", true},
        {"2024-02-29T08:00:00-05:30", true}, {"2026-02-29T08:00:00+01:00", false},
        {"2026-12-24 21:45:03+01:00", false}, {"2026-12-24T21:45:03", false},
        {"2026-12-24T24:00:00+01:00", false}, {"2026-12-24T21:45:03+1:00", false},
        {"20x6-12-24T21:45:03+01:00", false}, {"2026-12-24T21:45:03+01:00 ", false},
    };
    for (const auto &c : cases) {
        LocalTime t;
        EXPECT_EQ(ParseTime(c.zeit, t), c.ok) << c.zeit;
        HistoryRecord r = SampleRecord();
        r.zeit = c.zeit;
        HistoryRecord back;
        // FormatRecord writes the time as it stands, so the reader has to refuse a bad one, and by
        // the same rules as ParseTime. 2024 is a leap year and 2026 is not, hence the two dates of
        // 29 February.
        EXPECT_EQ(ParseRecord(FormatRecord(r), back), c.ok) << c.zeit;
    }
    LocalTime t;
    ASSERT_TRUE(ParseTime("2026-12-24T21:45:03+01:00", t));
    // Packing the parts into one number checks three at once: 2026 * 10000 + 12 * 100 + 24 =
    // 20261224. The hour stays 21, so the offset is not applied to it.
    EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day, 20261224);
    EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 214503);
}

TEST(HistoryRecordTest, AHistoryIsReadForOneLearnerOrForAll) {
    HistoryRecord ben = SampleRecord(), unnamed = SampleRecord();
    ben.name = "Ben";
    unnamed.name = "";
    const std::string text = "\xEF\xBB\xBF" + HistoryHeader() + "\r\n" + FormatRecord(SampleRecord()) + "\r\n" +
                             "kaputt\n" + FormatRecord(ben) + "\n\n" + FormatRecord(unnamed) + "\n" +
                             HistoryHeader() + "\n" + FormatRecord(ben);
    EXPECT_TRUE(LooksLikeHistory(text));
    // An empty name asks for all records, the unnamed one included.
    HistoryLines all = ParseHistory(text, "");
    ASSERT_EQ(all.records.size(), 4u);
    EXPECT_EQ(all.records[0].line, 2);
    EXPECT_EQ(all.records[2].name, "");
    EXPECT_EQ(all.records[3].line, 8);
    EXPECT_EQ(all.skipped, 1);
    EXPECT_EQ(all.firstSkipped, 3);
    HistoryLines only = ParseHistory(text, "Ben");
    ASSERT_EQ(only.records.size(), 2u);
    EXPECT_EQ(only.records[1].line, 8);
    // A name has to match in full; its beginning is not enough.
    EXPECT_EQ(ParseHistory(text, "Be").records.size(), 0u);
}

// Read in pieces, split anywhere (inside the byte order mark, a CR LF or a
// record), the history gives what it gives read whole.
TEST(HistoryRecordTest, AHistoryReadInPiecesGivesWhatItGivesWhole) {
    HistoryRecord ben = SampleRecord();
    ben.name = "Ben";
    const std::string text = "\xEF\xBB\xBF" + HistoryHeader() + "\r\n" + FormatRecord(SampleRecord()) + "\r\n" +
                             "kaputt\n" + FormatRecord(ben) + "\n\n" + FormatRecord(ben);
    for (const char *name : {"", "Ben"}) {
        const HistoryLines whole = ParseHistory(text, name);
        // Pieces of one byte split every sequence longer than a byte, the larger sizes cut at
        // shifting places.
        for (size_t piece : {1ul, 2ul, 7ul, 64ul}) {
            HistoryReader reader(name);
            for (size_t at = 0; at < text.size(); at += piece) reader.Feed(std::string_view(text).substr(at, piece));
            // The last record has no line end, so only Finish can tell that it is complete.
            HistoryLines got = reader.Finish();
            ASSERT_EQ(got.records.size(), whole.records.size()) << name << " in pieces of " << piece;
            for (size_t k = 0; k < got.records.size(); ++k) {
                EXPECT_EQ(got.records[k].line, whole.records[k].line) << name << " in pieces of " << piece;
                EXPECT_EQ(FormatRecord(got.records[k]), FormatRecord(whole.records[k]));
            }
            EXPECT_EQ(got.skipped, whole.skipped) << name << " in pieces of " << piece;
            EXPECT_EQ(got.firstSkipped, whole.firstSkipped) << name << " in pieces of " << piece;
        }
    }
}

TEST(SignedHistoryTest, ARecordWithALoginIsVersionTwoWithTwoMoreColumns) {
    HistoryRecord r = SignedRecord("lgross");
    std::string line = FormatRecord(r);
    // SignedText is everything before the signature's column, the login included, so a changed
    // login also changes the text that is signed.
    EXPECT_EQ(line, SignedText(r) + "\t" + r.signatur);
    EXPECT_TRUE(line.starts_with("4\tAnna"));
    EXPECT_TRUE(SignedText(r).ends_with(" e4:4:1:3100\tlgross"));
    EXPECT_EQ(HistoryHeader(true), HistoryHeader() + "\tlogin\tsignatur");
    // Without a login the record stays the original one.
    r.login.clear();
    // The signature is still set here, yet it is not written: the login alone decides between the
    // formats.
    EXPECT_EQ(FormatRecord(r), SignedText(r));
    EXPECT_TRUE(FormatRecord(r).starts_with("3\t"));
}

TEST(SignedHistoryTest, ParsesBothVersionsAndRefusesAVersionTwoLineWithoutItsColumns) {
    HistoryRecord back;
    ASSERT_TRUE(ParseRecord(FormatRecord(SignedRecord("lgross")), back));
    EXPECT_EQ(back.login, "lgross");
    EXPECT_EQ(back.signatur, std::string(64, 'a'));
    HistoryRecord plain = SignedRecord("");
    // The same object is parsed into again, so the login left from the signed record has to be
    // emptied.
    ASSERT_TRUE(ParseRecord(FormatRecord(plain), back));
    EXPECT_EQ(back.login, "");
    // Format 3 has 19 columns and format 4 has 21, and neither number may appear with the other's
    // count. The last case keeps all 21 columns but empties the login, which is refused too.
    const std::string cases[] = {
        "1" + FormatRecord(SignedRecord("lgross")).substr(1),          // version 1 with 21 columns
        SignedText(SignedRecord("lgross")),                             // the signature's column missing
        "2" + FormatRecord(plain).substr(1),                      // version 2 with 19 columns
        "4" + FormatRecord(plain).substr(1),                      // version 4 with 19 columns
        "3" + FormatRecord(SignedRecord("lgross")).substr(1),     // version 3 with 21 columns
        FormatRecord(SignedRecord("lgross")).replace(FormatRecord(SignedRecord("lgross")).find("\tlgross"), 7, "\t"),
    };
    for (const std::string &line : cases) EXPECT_FALSE(ParseRecord(line, back)) << line;
}

} // namespace
