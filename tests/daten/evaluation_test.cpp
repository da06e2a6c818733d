/*
 * Drives the evaluation of an exercise on a scripted clock, keyboard and screen: the time it took,
 * the typed lines kept and shown, and the record built at the end. The tests set the shared
 * attempt, text and settings state directly instead of typing, then call one routine and read back
 * the globals or the screen cells. Keys that a routine waits for have to be queued before it is
 * called. The fixture resets the shared state around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "attempt.h"
#include "colours.h"
#include "counters.h"
#include "evaluation.h"
#include "exercise_fixture.h"
#include "mainmenu.h"
#include "menue.h"
#include "settings.h"
#include "texts.h"

namespace {

using EvaluationTest = ExerciseTest;

// Milliseconds of the virtual clock at a UTC date and time.
long long VirtualMs(int year, int month, int day, int h, int m, int s) {
    // Zeroed first so that no field is left undefined. timegm() reads the fields as UTC whatever
    // TZ is set to, so the time zone cases below do not shift the start.
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return (static_cast<long long>(timegm(&t)) - TestEpoch) * 1000;
}

TEST_F(EvaluationTest, SecondsCountTheTrueInterval) {
    struct Case {
        const char *tz;
        long long startMs;
        long long lengthMs;
        int seconds;
    };
    // A part of a second is dropped (999 ms gives 0), and 40000 s is more than a signed 16-bit
    // number holds. The December cases cross midnight and the year's end. In the last two the
    // local clock jumps from 01:59:59 to 03:00:00, or from 02:59:59 back to 02:00:00, within the
    // 20 seconds.
    const Case cases[] = {
        {"UTC0", 0, 20000, 20},
        {"UTC0", 0, 999, 0},
        {"UTC0", VirtualMs(2026, 12, 22, 23, 59, 50), 20000, 20},
        {"UTC0", VirtualMs(2026, 12, 31, 23, 59, 50), 20000, 20},
        {"UTC0", 0, 40000000, 40000},
        // Central European time: summer time begins at 01:00 UTC.
        {"CET-1CEST,M3.5.0,M10.5.0/3", VirtualMs(2027, 3, 28, 0, 59, 50), 20000, 20},
        {"CET-1CEST,M3.5.0,M10.5.0/3", VirtualMs(2027, 10, 31, 0, 59, 50), 20000, 20},
    };
    for (const Case &k : cases) {
        setenv("TZ", k.tz, 1);
        tzset();
        TestReset();
        TestAdvance(k.startMs);
        struct tm start = Zeit();
        TestAdvance(k.lengthMs);
        EXPECT_EQ(Seconds(start), k.seconds) << k.tz << " " << k.startMs;
    }
    // TZ belongs to the whole process, so it is put back for the tests that follow;
    // ZeitIsTheLocalTime expects local time to equal UTC.
    setenv("TZ", "UTC0", 1);
    tzset();
}

TEST_F(EvaluationTest, ZeitIsTheLocalTime) {
    TestAdvance(VirtualMs(2027, 1, 5, 13, 4, 5));
    struct tm t = Zeit();
    EXPECT_EQ(t.tm_year, 127);
    EXPECT_EQ(t.tm_mon, 0);
    EXPECT_EQ(t.tm_mday, 5);
    EXPECT_EQ(t.tm_hour, 13);
    EXPECT_EQ(t.tm_min, 4);
    EXPECT_EQ(t.tm_sec, 5);
    EXPECT_EQ(t.tm_wday, 2);
    EXPECT_EQ(t.tm_yday, 4);
}

// The array is changed after the call, so a list that kept only the pointer would show "Eins".
// Lines() turns the newest-first list round, hence the oldest line comes first here.
TEST_F(EvaluationTest, AppendLineStoresCopiesNewestFirst) {
    SetText({"a", "b"});
    char s[] = "eins";
    AppendLine(s);
    s[0] = 'E';
    AppendLine("zwei\x0Fx\x0E");
    kbhit();
    EXPECT_EQ(Lines(TheAttempt.EinZeilen), (std::vector<std::string>{"eins", "zwei\x0Fx\x0E"}));
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + 3, 20), "    ") << "only free writing shows the lines";
}

TEST_F(EvaluationTest, FreeWritingShowsTheLastSevenLines) {
    SetText({""});
    gotoxy(SHOWATX, SHOWATY - 1);
    cputs("above");
    for (char c = '1'; c <= '8'; ++c) AppendLine((std::string("line ") + c).c_str());
    kbhit();
    for (int row = SHOWATY; row <= SHOWATY + 6; ++row) {
        std::string want = std::string("line ") + static_cast<char>('2' + row - SHOWATY);
        want.resize(SHOWLEN, ' ');
        EXPECT_EQ(TestText(SHOWATX, SHOWATX + SHOWLEN - 1, row), want);
        EXPECT_EQ(TestAttr(SHOWATX, row), Scheme().TextFG | Scheme().TextBG << 4);
    }
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + 4, SHOWATY - 1), "above");
}

TEST_F(EvaluationTest, ShowLastLinesFillsRowsFromTheBottom) {
    AppendLine("alt");
    AppendLine("neu");
    EXPECT_EQ(ShowLastLines(TheAttempt.EinZeilen), 2);
    kbhit();
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + 2, 20), "neu");
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + 2, 19), "alt");
    EXPECT_EQ(TestText(SHOWATX, SHOWATX + 2, 18), "   ");
}

TEST_F(EvaluationTest, KillLinesReleasesARecordsLines) {
    AppendLine("x");
    // The record takes over the list, and the attempt's pointer is cleared so that the lines have
    // a single owner when they are released.
    TheResults.AktBew.FirstLine = TheAttempt.EinZeilen;
    TheAttempt.EinZeilen = nullptr;
    KillLines(&TheResults.AktBew);
    EXPECT_EQ(TheResults.AktBew.FirstLine, nullptr);
}

TEST_F(EvaluationTest, RunningTextResultCarriesItsSpeed) {
    strcpy(TheText.AktText, "L.VMT");
    TheAttempt.StartZeit = Zeit();
    TestAdvance(30000);
    TheAttempt.Anschlaege = 50;
    TheAttempt.SummeFehler = 3;
    TheSettings.AnschlaegeLauf = 140;
    // Queued beforehand to confirm the box that Auswertung() opens. The measured speed is 50
    // strokes * 60 / 30 s = 100 and stays apart from the set speed of 140.
    TestKey(13);
    Auswertung(1);
    EXPECT_EQ(TheResults.AktBew.AnschlLauf, 140);
    EXPECT_EQ(TheResults.AktBew.Anschlaege, 50);
    EXPECT_EQ(TheResults.AktBew.Fehler, 3);
    EXPECT_EQ(TheResults.AktBew.Sekunden, 30);
    EXPECT_EQ(TheResults.AktBew.APMin, 100);
    EXPECT_TRUE(ScreenShows("  3 Fehler in 30 Sekunden  "));
    EXPECT_EQ(TheResults.StopZeit.tm_sec, 30);
}

// Too short an attempt returns before the box, so no key is queued. The typed lines stay with the
// attempt and the menu entry stays inactive.
TEST_F(EvaluationTest, NineKeystrokesGiveNoResult) {
    TheAttempt.StartZeit = Zeit();
    TheAttempt.Anschlaege = 9;
    AppendLine("x");
    Auswertung(0);
    EXPECT_EQ(TestPresents(), 0) << "no box";
    EXPECT_EQ(TheResults.AktBew.Anschlaege, 0);
    EXPECT_NE(TheAttempt.EinZeilen, nullptr);
    EXPECT_NE(MenuFlags(HauptMenue, 1, 2, 0) & MI_INACTIVE, 0);
}

} // namespace
