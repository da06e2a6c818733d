/*
 * Feeds tab-separated text to ParseHistoryFile in memory and looks at the records kept, the count
 * of skipped lines and where skipping began. Header and Record build the input, so a test changes
 * just the fields it is about.
 */
#include <gtest/gtest.h>

#include "history.h"

namespace {

const std::string Header =
    "format\tname\tzeit\ttext\tform\tfehlergrenze\twiederholungen\tnurabschreiben\tblock\tkorrektur\tzehnminuten\t"
    "tempo\tanschlaege\tfehler\tsekunden\tanschlaege_min\tfehler_prozent\tnetto_min\tzeichen\n";

// An entry of zeichen is a hexadecimal character code, then soll, then falsch: e4:4:1 reads back
// as ä with 4 and 1. The figures in between are fixed, so 412, 7 and 180 return as anschlaege,
// fehler and sekunden.
std::string Record(const std::string &name = "Anna Müller", const std::string &zeit = "2026-12-24T21:45:03+01:00",
                   const std::string &zeichen = "20:60:1 61:40:2 64:38:0 e4:4:1", const std::string &format = "1") {
    return format + "\t" + name + "\t" + zeit +
           "\tLEKT01.VMT\tabschreiben\t3\t2\t0\t0\t0\t0\t0\t412\t7\t180\t137.3\t1.7\t" + "125.7\t" + zeichen + "\n";
}

TEST(HistoryTest, ReadsTheRecordsOfTheFile) {
    HistoryFile h = ParseHistoryFile(Header + Record() + Record("Ben", "2026-01-02T08:00:00Z", ""), "v.tsv");
    EXPECT_EQ(h.skipped, 0);
    ASSERT_EQ(h.records.size(), 2u);
    const HistoryRecord &r = h.records[0];
    EXPECT_EQ(r.name, "Anna Müller");
    EXPECT_EQ(h.file, "v.tsv");
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(StampOf(r), MakeStamp(2026, 12, 24, 21, 45, 3));
    EXPECT_EQ(r.text, "LEKT01.VMT");
    EXPECT_FALSE(r.lauftext);
    EXPECT_EQ(r.anschlaege, 412);
    EXPECT_EQ(r.fehler, 7);
    EXPECT_EQ(r.sekunden, 180);
    ASSERT_EQ(r.zeichen.size(), 4u);
    EXPECT_EQ(r.zeichen[3].ch, U'ä');
    EXPECT_EQ(r.zeichen[3].soll, 4);
    EXPECT_EQ(r.zeichen[3].falsch, 1);
    EXPECT_TRUE(h.records[1].zeichen.empty());
}

TEST(HistoryTest, SkipsAndCountsLinesOfAnotherFormatOrBroken) {
    std::string bad[] = {
        Record("Anna", "2026-12-24T21:45:03+01:00", "61:40:2", "2"), // a later format
        "1\tAnna\tzu kurz\n",
        Record("Anna", "2026-02-30T10:00:00+01:00"), // no such day
        Record("Anna", "2026-12-24 21:45:03"),       // no offset
        Record("Anna", "2026-12-24T21:45:03+01:00", "61:x:2"),
        Record("An\xE4na"), // not UTF-8
    };
    std::string text = Header + Record();
    for (const std::string &b : bad) text += b;
    HistoryFile h = ParseHistoryFile(text + Header + Record(""), "v.tsv");
    ASSERT_EQ(h.records.size(), 2u);
    EXPECT_EQ(LearnerOf(h.records[1]), "(ohne Namen)");
    EXPECT_EQ(h.skipped, 6);
    EXPECT_EQ(h.firstSkipped, 3);
}

TEST(HistoryTest, AByteOrderMarkAndCrLfFromASpreadsheetAreTaken) {
    std::string text = "\xEF\xBB\xBF" + Header + Record();
    // The carriage return goes before the final line feed, where it would cling to the last entry,
    // e4:4:1, if the parser did not take it off.
    text.insert(text.size() - 1, "\r");
    EXPECT_TRUE(LooksLikeHistory(text));
    HistoryFile h = ParseHistoryFile(text, "v.tsv");
    EXPECT_EQ(h.skipped, 0);
    ASSERT_EQ(h.records.size(), 1u);
    EXPECT_EQ(h.records[0].zeichen.back().falsch, 1);
    EXPECT_FALSE(LooksLikeHistory("Name;Übungen\n"));
}

} // namespace
