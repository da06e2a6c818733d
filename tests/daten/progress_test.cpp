#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "config.h"
#include "cp437name.h"
#include "evaluation.h"
#include "exercise_fixture.h"
#include "headings.h"
#include "history.h"
#include "mainscreen.h"
#include "platform.h"
#include "progress.h"
#include "progressviews.h"
#include "results.h"
#include "runningtext.h"
#include "settings.h"
#include "support.h"
#include "texts.h"
#include "typing.h"
#include "velmor20.h"

namespace {

class ProgressTest : public ExerciseTest {
protected:
    void SetUp() override {
        ExerciseTest::SetUp();
        SetUpProgressMenu();
        strlcopy(TheSettings.SaveFile, (dir / "res.txt").c_str(), sizeof TheSettings.SaveFile);
        strcpy(TheSession.UserName, "Erika M\x81ller");
        strcpy(TheText.AktText, "ABC.VMT");
    }

    // Types keys, then Escape, and confirms the evaluation box.
    static void Copy(const std::string &keys) {
        // The whole script has to be queued first, because StartText reads it to the end before it
        // returns.
        TestType(keys);
        TestKey(27);
        TestKey(13);
        StartText(0);
    }

    // A record of this learner with neither figures nor characters.
    static HistoryRecord ErikasRecord() {
        HistoryRecord r;
        r.name = "Erika M\xC3\xBCller";
        r.zeit = "2026-12-28T10:00:00+00:00";
        return r;
    }

    std::vector<std::string> HistoryLines() const {
        std::istringstream in(ReadBytes(dir / HISTORY_NAME));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    TempDir dir;
};

TEST_F(ProgressTest, AnEvaluatedExerciseAppendsItsRecord) {
    SetText({"ab cd ef", "gh"});
    SetSwitch(Switch::CopyOnly, true);  // copy only: the error does not restart the line
    Copy("ab cx ef gh ");
    std::vector<std::string> lines = HistoryLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], HistoryHeader());
    // 12 keystrokes, one error (x for d) in no time at all; every expected
    // character counted, the line-end blanks with them.
    EXPECT_EQ(lines[1], "3\tErika M\xC3\xBCller\t2026-12-28T10:00:00+00:00\tABC.VMT\tabschreiben\t0\t0\t1\t0\t0\t0\t0"
                        "\t12\t1\t0\t0.0\t8.3\t0.0\t20:4:0:0 61:1:0:0 62:1:0:0 63:1:0:0 64:1:1:0 65:1:0:0 66:1:0:0 67:1:0:0"
                        " 68:1:0:0");
}

// 12 keystrokes in 7 seconds are 102.9 A/min: the evaluation box shows
// 102, and so do the history's table, its best values and its chart.
TEST_F(ProgressTest, TheHistoryShowsTheEvaluationsAPerMin) {
    SetText({"ab cd ef", "gh"});
    for (int k = 0; k < 12; ++k) TestKey("ab cd ef gh "[k], 1000 + 500 * k);
    TestKey(27, 7000);
    TestKey(13);
    StartText(0);
    ASSERT_EQ(TheResults.AktBew.APMin, 102);
    TestKey(13);
    ShowVerlauf();
    EXPECT_TRUE(ScreenShows("ABC.VMT             102    102       0       0,0")) << TestRow(4);
    EXPECT_TRUE(ScreenShows("Bestwerte: ABC.VMT 102 A/min")) << TestRow(10);
    EXPECT_TRUE(ScreenShows("  102")) << TestRow(13);
}

// Each character carries the time since the keystroke before; a long
// pause counts as the cap only.
TEST_F(ProgressTest, TheRecordTimesEveryCharacter) {
    SetText({"ab cd ef", "gh"});
    for (int k = 0; k < 12; ++k) TestKey("ab cd ef gh "[k], 1000 + 500 * k + (k >= 4 ? 10000 : 0));
    TestKey(27, 20000);
    TestKey(13);
    StartText(0);
    HistoryRecord r;
    ASSERT_TRUE(ParseRecord(HistoryLines().at(1), r));
    EXPECT_TRUE(r.timed);
    std::map<char32_t, int> ms;
    for (const CharCount &c : r.zeichen) ms[c.ch] = c.ms;
    EXPECT_EQ(ms[U'b'], 500);
    EXPECT_EQ(ms[U'd'], 3000);
    EXPECT_EQ(ms[U' '], 2000);
}

TEST_F(ProgressTest, TheRecordNamesTheTextAsTheDiskSpellsIt) {
    strlcopy(TheText.AktTextName, FromOsName("\xE2\x82\xAC" "URO.VMT").c_str(), sizeof TheText.AktTextName);
    strlcopy(TheText.AktText, ShownName(TheText.AktTextName).c_str(), sizeof TheText.AktText);
    SetText({"ab cd ef", "gh"});
    Copy("ab cd ef gh ");
    HistoryRecord r;
    ASSERT_TRUE(ParseRecord(HistoryLines().at(1), r));
    EXPECT_EQ(r.text, "\xE2\x82\xAC" "URO.VMT");
}

TEST_F(ProgressTest, TheWeakKeyExerciseBecomesTheTextAndGoesWithIt) {
    HistoryRecord r = ErikasRecord();
    r.anschlaege = 40;
    r.zeichen = {{U'a', 20, 0}, {U'e', 20, 4}};
    int error;
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, r, error));
    std::filesystem::create_directory(dir / "texte");
    WriteBytes(dir / "texte/T.VMT", "eee ddd\n\nDer See ist leer.\n");
    WriteBytes(dir / "texte/gross.txt", "Seele\n");
    strlcopy(TheSettings.VMTDir, dir.path().c_str(), sizeof TheSettings.VMTDir);
    // Made twice: the second replaces the first, and both are released.
    for (int k = 0; k < 2; ++k) {
        TestKey(13);
        MakeWeakKeyExercise();
    }
    EXPECT_STREQ(TheText.AktText, "Schwache Tasten");
    ASSERT_GE(TheText.ErsteText, 1);
    ASSERT_EQ(TheText.Zeilen, TheText.ErsteText + 1);
    EXPECT_STREQ(TheText.TextZeile[0], "ded ded ded ded ede ede ede ede deed");
    EXPECT_STREQ(TheText.TextZeile[TheText.ErsteText], "See leer. Der");
}

// A pupil who has come to lesson 3 of the shipped course drills only keys
// of lessons 1 to 3, though z and G were missed too.
TEST_F(ProgressTest, TheWeakKeyExerciseKeepsToTheKeysTaught) {
    HistoryRecord r = ErikasRecord();
    r.text = "LEKT03.VMT";
    r.anschlaege = 400;
    r.zeichen = {{U'e', 50, 9}, {U'r', 40, 6}, {U'z', 30, 9}, {U'G', 20, 8}, {U'a', 60, 1}};
    int error;
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, r, error));
    strlcopy(TheSettings.VMTDir, (std::string(VELMOR_SOURCE_DIR) + "/dist/VM/").c_str(), sizeof TheSettings.VMTDir);
    TestKey(13);
    MakeWeakKeyExercise();
    ASSERT_STREQ(TheText.AktText, "Schwache Tasten");
    ASSERT_GE(TheText.ErsteText, 1);
    const std::string lessonsOneToThree = "asdfjkl\x94" "eiru ";
    std::set<std::string> words;
    for (int k = 0; k < TheText.Zeilen; ++k) {
        std::string line = TheText.TextZeile[k];
        EXPECT_EQ(line.find_first_not_of(lessonsOneToThree), std::string::npos) << line;
        if (k < TheText.ErsteText) continue;
        for (size_t at = 0, end; at < line.size(); at = end + 1) {
            end = std::min(line.find(' ', at), line.size());
            EXPECT_TRUE(words.insert(line.substr(at, end - at)).second) << line.substr(at, end - at);
        }
    }
    // The syllables of e with the consonants taught, n not among them.
    EXPECT_EQ(std::string(TheText.TextZeile[1]).substr(0, 18), "er re es se ed de ");
    ASSERT_NE(HeadingLine(-3), nullptr);
    EXPECT_STREQ(HeadingLine(-3), "Schwache Tasten: e r a");
    EXPECT_STREQ(HeadingLine(-2), "Links: e Mittelfinger, r Zeigefinger, a kleiner Finger");
}

// Keys that the statistics list but the exercise leaves out: the box says
// why nothing is drilled rather than that there were no errors.
TEST_F(ProgressTest, TheWeakKeyExerciseSaysWhyItDrillsNothing) {
    struct Case {
        const char *name, *text;
        std::vector<CharCount> zeichen;
        const char *shown;
    } cases[] = {
        {"OnlyTheBlank", "", {{U'a', 20, 0}, {U' ', 20, 5}}, "Fehler gab es nur bei der Leertaste."},
        {"OnlyAKeyNotYetTaught", "LEKT02.VMT", {{U'e', 20, 0}, {U'z', 20, 5}},
         "Fehler gab es nur bei Tasten, die der Kurs"},
        {"NoErrorAtAll", "", {{U'a', 20, 0}}, "Im Verlauf steht noch keine Taste mit Fehlern."},
    };
    strlcopy(TheSettings.VMTDir, (std::string(VELMOR_SOURCE_DIR) + "/dist/VM/").c_str(), sizeof TheSettings.VMTDir);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / HISTORY_NAME);
        HistoryRecord r = ErikasRecord();
        r.text = c.text;
        r.anschlaege = 40;
        r.zeichen = c.zeichen;
        int error;
        ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, r, error));
        TestKey(13);
        MakeWeakKeyExercise();
        EXPECT_TRUE(ScreenShows(c.shown));
        EXPECT_STRNE(TheText.AktText, "Schwache Tasten");
    }
}

// Best values that go on to the second row end the first with a comma.
TEST_F(ProgressTest, TheBestValuesGoOnWithAComma) {
    for (int k = 1; k <= 12; ++k) {
        HistoryRecord r = ErikasRecord();
        r.text = "LEKTION" + std::to_string(10 + k) + ".VMT";
        r.anschlaege = 100 + k;
        r.sekunden = 60;
        int error;
        ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, r, error));
    }
    TestKey(13);
    ShowVerlauf();
    std::string first = TestRow(10);
    first.erase(first.find_last_not_of(" \xBA\xB3") + 1);
    EXPECT_EQ(first.back(), ',') << TestRow(10);
    EXPECT_TRUE(ScreenShows(" A/min")) << TestRow(11);
}

TEST_F(ProgressTest, RarelyTypedMistakesAreNamedAsSuch) {
    HistoryRecord r = ErikasRecord();
    r.anschlaege = 20;
    r.zeichen = {{U'a', 10, 0}, {U'd', 3, 1}};
    int error;
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, r, error));
    TestKey(13);
    ShowTastenstatistik();
    EXPECT_TRUE(ScreenShows("noch wenig getippt"));
    EXPECT_TRUE(ScreenShows("d            33,3 %   (1 Fehler bei 3 Zeichen)"));
    EXPECT_TRUE(ScreenShows("Grundlage: Ihre letzte \x9A" "bung"));
}

// Tab turns the key statistics to the speed of each key and back.
TEST_F(ProgressTest, TheKeyStatisticsShowSpeedOnTab) {
    HistoryRecord r = ErikasRecord();
    r.anschlaege = 40;
    r.zeichen = {{U'a', 20, 0, 4000}, {U'd', 20, 2, 12000}};
    int error;
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, r, error));
    TestKey(9);
    TestKey(13);
    ShowTastenstatistik();
    EXPECT_TRUE(ScreenShows("Tastenstatistik (Tempo): Erika M\x81ller"));
    EXPECT_TRUE(ScreenShows("Prozent des Durchschnitts aller Tasten: 150 A/min"));
    EXPECT_TRUE(ScreenShows("d            10,0 %   (2 Fehler bei 20 Zeichen)    100 A/min"));
    EXPECT_TRUE(ScreenShows(" Tab: Fehler zeigen   Weiter mit einer anderen Taste "));
}

TEST_F(ProgressTest, TheRunningTextIsRecordedAsSuch) {
    SetText({"ab", "cd"});
    ChooseSpeed(120);
    for (int k = 0; k < 12; ++k) TestKey("ab cd ab cd "[k], 2000 + 100 * k);
    TestKey(27, 4000);
    TestKey(13);
    StartLaufschrift();
    std::vector<std::string> lines = HistoryLines();
    ASSERT_EQ(lines.size(), 2u);
    HistoryRecord r;
    ASSERT_TRUE(ParseRecord(lines[1], r));
    EXPECT_TRUE(r.lauftext);
    EXPECT_EQ(r.tempo, 120);
    EXPECT_EQ(r.anschlaege, 12);
    EXPECT_FALSE(r.zeichen.empty());
}

TEST_F(ProgressTest, NoHistoryWhenSwitchedOffOrWithoutEvaluation) {
    SetText({"ab cd ef", "gh"});
    Copy("ab");  // too few keystrokes for a result
    TheSettings.HistoryOn = 0;
    Copy("ab cd ef gh ");
    EXPECT_FALSE(std::filesystem::exists(dir / HISTORY_NAME));
}

// The evaluation box says at once why the history was not written; the
// first view of the history says it once more, and no more after that.
TEST_F(ProgressTest, AnUnwritableHistoryKeepsTheResultAndIsToldAtOnce) {
    strlcopy(TheSettings.SaveFile, (dir / "missing/res.txt").c_str(), sizeof TheSettings.SaveFile);
    SetText({"ab cd ef", "gh"});
    Copy("ab cd ef gh ");
    EXPECT_EQ(TheResults.AktBew.Anschlaege, 12);
    EXPECT_EQ(TheSession.Saved, 0);
    EXPECT_TRUE(ScreenShows(" Auswertung "));
    EXPECT_TRUE(ScreenShows("  Verlauf velmor-verlauf.tsv nicht  "));
    EXPECT_TRUE(ScreenShows("  geschrieben: nicht vorhanden.  "));
    TestKey(13);
    TestKey(13);
    ShowVerlauf();
    EXPECT_FALSE(TestScriptExhausted());
    TestKey(13);
    ShowVerlauf();
    EXPECT_FALSE(TestScriptExhausted());
}

TEST_F(ProgressTest, ConfigurationKeepsTheNewSettingsOnlyWhenChanged) {
    std::string def = (dir / "def.cfg"), set = (dir / "set.cfg");
    SaveConfig(def.c_str());
    EXPECT_EQ(ReadBytes(def).find("verlauf"), std::string::npos);
    EXPECT_EQ(ReadBytes(def).find("tastenhilfe"), std::string::npos);
    WriteBytes(set, "verlauf aus\r\ntastenhilfe an\r\n");
    ASSERT_EQ(ReadConfig(set.c_str()), 1);
    EXPECT_EQ(TheSettings.HistoryOn, 0);
    EXPECT_TRUE(KeyHintOn());
    std::filesystem::remove(def);
    SaveConfig(def.c_str());
    std::string saved = ReadBytes(def);
    EXPECT_NE(saved.find("verlauf aus\r\n"), std::string::npos);
    EXPECT_NE(saved.find("tastenhilfe an\r\n"), std::string::npos);
    TheSettings.HistoryOn = 1;
    SetKeyHint(false);
    ASSERT_EQ(ReadConfig(def.c_str()), 1);
    EXPECT_EQ(TheSettings.HistoryOn, 0);
    EXPECT_TRUE(KeyHintOn());
}

} // namespace
