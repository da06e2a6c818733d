/*
 * Checks how results are saved and printed, down to single bytes. The fixture fills TheResults
 * with a known typing result, sets the test clock and points the save file into a temporary
 * directory. A test then changes flags, queues keys, calls SaveText or PrintText and looks at the
 * written bytes, the screen and TheSession.Saved. Keys must be queued before the call, because the
 * questions are answered from that queue. Derived fixtures add a limit on file size and a script
 * that takes the place of lp.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

#include "cells.h"
#include "commands.h"
#include "druckert.h"
#include "evaluation.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "menue.h"
#include "platform.h"
#include "program.h"
#include "results.h"
#include "settings.h"
#include "support.h"
#include "testbackend.h"
#include "velmor20.h"

namespace {

// Text with every line feed as the DOS text stream writes it.
std::string Dos(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Puts typed lines, given oldest first, into a record.
void Type(Bewertung &b, std::initializer_list<const char *> lines) {
    for (const char *s : lines) {
        char *text = new char[strlen(s) + 1];
        strcpy(text, s);
        b.FirstLine = new Zeile{b.FirstLine, text};
    }
}

class ResultsTest : public testing::Test {
protected:
    void SetUp() override {
        TestReset();
        ResetVelmorState();
        SetUpMenu();
        ActivateCommand(Cmd::SaveResult);
        ActivateCommand(Cmd::PrintResult);
        // Code 14 prints as backspace and underscore, code 15 as nothing (length 0). The marked x
        // in the second typed line therefore comes out as x with an underscore struck over it,
        // "Hax\b_lo Welt" in TypingBlock.
        const unsigned char mark[] = {8, '_'};
        SetPrinterChar(14, mark, 2);
        SetPrinterChar(15, mark, 0);
        strlcopy(TheSettings.SaveFile, (dir / "save_vmt.txt").c_str(), sizeof TheSettings.SaveFile);
        TheSettings.Flags |= FL_NOASK;
        TheSession.Saved = 0;
        // The clock counts in milliseconds. 3723 s are 1 h 2 min 3 s, so the test clock begins at
        // 10:00:00.
        TestAdvance((3600 + 2 * 60 + 3) * 1000);  // 11:02:03 on Monday, 28 December 2026
        // A typing result with one wrong letter.
        TheResults.AktBew = {.Anschlaege = 123, .Fehler = 1, .Sekunden = 61, .APMin = 120, .Ab = 1, .Korr = 1,
                             .FehlerMax = 2, .RptZeilen = 3, .Tastenfeld = 1};
        strcpy(TheResults.AktBew.Text, "LEKTION1.VMT");
        Type(TheResults.AktBew, {"Das ist ein Test", "Ha\x0fx\x0elo Welt"});
    }
    void TearDown() override { ResetVelmorState(); }

    std::string Saved_() { return ReadBytes(TheSettings.SaveFile); }

    TempDir dir;
};

// The block expected for the record of SetUp, before Dos adds the carriage returns. Ab and Korr
// are 1 and read "ja", Block is 0 and reads "nein". ZE=Leertaste shows the opposite of its field:
// ZEnde is 0 and the row reads "ja".
const char *const TypingBlock =
    "Aktueller Text: (26531)       28.12.2026  11:02:03\n"
    "  Anschl\x84ge:   123     Markierungen:     1     Sekunden:    61\n"
    "  A pro min:   120     Text:   LEKTION1.VMT\n"
    "Einstellungen:\n"
    "  Abschreiben:     ja  Blockschreiben: nein\n"
    "  mit Korrektur:   ja  ZE=Leertaste:     ja\n"
    "  max. Fehler:      2  Zeilenwiederh.:    3\n"
    "  Tastenfeld:    Ein\n"
    "\n"
    "  1 Das ist ein Test\n"
    "  2 Hax\b_lo Welt\n";

TEST_F(ResultsTest, TypingResultWithOneErrorAndTheLearnersName) {
    TheSession.AppendNameMode = 1;
    strcpy(TheSession.UserName, "Eva M\x81ller");
    SaveText();
    EXPECT_EQ(Saved_(), Dos(std::string("\nName: Eva M\x81ller\n") + TypingBlock));
    EXPECT_EQ(TheSession.Saved, 1);
    // The literal is split because a hex escape swallows all hex digits after it, and the b of
    // "bung" is one.
    EXPECT_TRUE(ScreenShows(" \x9A" "bung ist abgespeichert. "));
}

// A result file whose name the code page cannot spell, as the requester
// gives it, is written under its bytes on disk.
TEST_F(ResultsTest, ResultFileWhoseNameTheCodePageCannotSpell) {
    // Each of the two bytes the code page cannot spell stands behind a \x7F here. On disk those
    // marks must be gone and the bytes C5 82 remain.
    strlcopy(TheSettings.SaveFile, (dir / "\x7F\xC5\x7F\x82" "ERG.txt").c_str(), sizeof TheSettings.SaveFile);
    SaveText();
    EXPECT_EQ(ReadBytes(dir / "\xC5\x82" "ERG.txt"), Dos(TypingBlock));
}

TEST_F(ResultsTest, RunningTextResultWithTheTenMinuteLine) {
    KillLines(&TheResults.AktBew);
    // AnschlLauf is not zero, which replaces the copying rows of the settings by the ticker row,
    // and Min10 adds the row after them. 300 keystrokes in 600 s are the 30 per minute.
    TheResults.AktBew = {.Anschlaege = 300, .Sekunden = 600, .AnschlLauf = 120, .APMin = 30, .ZEnde = 1, .Tastenfeld = 2,
                         .Min10 = 1};
    strcpy(TheResults.AktBew.Text, "LAUF.VMT");
    Type(TheResults.AktBew, {"Im Lauf"});
    SaveText();
    EXPECT_EQ(Saved_(), Dos("Aktueller Text: (7777)       28.12.2026  11:02:03\n"
                            "  Anschl\x84ge:   300     Markierungen:     0     Sekunden:   600\n"
                            "  A pro min:    30     Text:   LAUF.VMT\n"
                            "Einstellungen:\n"
                            "  Laufschrift mit 120 Anschl\x84gen pro min.\n"
                            "  Tastenfeld:    Alles\n"
                            "  10-Minuten-Abschrift\n"
                            "\n"
                            "  1 Im Lauf\n"));
}

TEST_F(ResultsTest, PreviousResultWithItsReturnKeySetting) {
    TheSettings.Flags |= FL_TWOTEXTS;
    // Only one exercise evaluated: the previous record is the empty one.
    SaveText();
    // An empty record still gets a whole block: zeros, "(kein Text)" for the empty name and "nein"
    // for the switches, but "ja" for ZE=Leertaste because ZEnde is 0.
    EXPECT_EQ(Saved_(), Dos(std::string(TypingBlock) +
                            "Letzter Text: (23100)\n"
                            "  Anschl\x84ge:     0     Markierungen:     0     Sekunden:     0\n"
                            "  A pro min:     0     Text:   (kein Text)\n"
                            "Einstellungen:\n"
                            "  Abschreiben:   nein  Blockschreiben: nein\n"
                            "  mit Korrektur: nein  ZE=Leertaste:     ja\n"
                            "  max. Fehler:      0  Zeilenwiederh.:    0\n"
                            "  Tastenfeld:    Aus\n"
                            "\n"));

    TheResults.LastBew = TheResults.AktBew;
    // The struct copy above left both records pointing to one list of lines. Clearing this pointer
    // makes LastBew the one owner, so the lines are not released twice.
    TheResults.AktBew.FirstLine = nullptr;
    TheResults.LastBew.ZEnde = 1;
    TheResults.LastBew.Block = 1;
    TheResults.AktBew.ZEnde = 1;
    SaveText();
    std::string file = Saved_();
    EXPECT_EQ(file.find("Aktueller Text"), 0u);
    EXPECT_NE(file.find("\r\nLetzter Text: (9756)\r\n"), std::string::npos);
    // The return key as line end reads "nein" in both blocks.
    size_t first = file.find("  mit Korrektur:   ja  ZE=Leertaste:   nein\r\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(file.find("  mit Korrektur:   ja  ZE=Leertaste:   nein\r\n", first + 1), std::string::npos);
    // The previous record's lines are numbered from 1 again.
    EXPECT_NE(file.find("\r\n\r\n  1 Das ist ein Test\r\n  2 Hax\b_lo Welt\r\n", file.find("Letzter")),
              std::string::npos);
}

TEST_F(ResultsTest, AppendKeepsEarlierResultsReplaceDoesNot) {
    SaveText();
    std::string once = Saved_();
    SaveText();
    // The clock is not advanced between the saves, so the time in the heading stays the same and
    // whole files can be compared.
    EXPECT_EQ(Saved_(), once);
    TheSettings.Flags |= FL_APPEND;
    SaveText();
    EXPECT_EQ(Saved_(), once + once);
    // Nothing is left behind beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(ResultsTest, KeyboardPictureValues) {
    const std::pair<int, const char *> cases[] = {{0, "Aus"}, {1, "Ein"}, {2, "Alles"}, {7, "Alles"}};
    for (auto [value, word] : cases) {
        TheResults.AktBew.Tastenfeld = static_cast<unsigned char>(value);
        SaveText();
        EXPECT_NE(Saved_().find(std::string("\r\n  Tastenfeld:    ") + word + "\r\n\r\n"), std::string::npos)
            << value;
    }
}

TEST_F(ResultsTest, LineNumbersWidenPastNineHundredNinetyNine) {
    KillLines(&TheResults.AktBew);
    // The number has a field of three columns: 1 gets two blanks in front, 999 fills it, and 1000
    // pushes its text one column to the right instead of being cut. The last line is 4 + 1 + 1 + 2
    // = 8 bytes long, which is what the final check cuts off.
    for (int i = 0; i < 1000; ++i) Type(TheResults.AktBew, {"x"});
    SaveText();
    std::string file = Saved_();
    EXPECT_NE(file.find("\r\n  1 x\r\n  2 x\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\n999 x\r\n1000 x\r\n"), std::string::npos);
    EXPECT_EQ(file.substr(file.size() - 8), "1000 x\r\n");
}

TEST_F(ResultsTest, QuestionNamesTheFileAndTheWayOfSaving) {
    TheSettings.Flags &= ~FL_NOASK;
    for (bool append : {false, true}) {
        TheSettings.Flags = append ? TheSettings.Flags | FL_APPEND : TheSettings.Flags & ~FL_APPEND;
        TestKey(27);
        SaveText();
        EXPECT_TRUE(ScreenShows(append ? "  Soll ich die \x9A" "bung an die Datei  "
                                       : "  Soll ich die \x9A" "bung in die Datei  "));
        EXPECT_TRUE(ScreenShows(append ? "  anh\x84ngen?" : "  speichern?"));
        EXPECT_TRUE(ScreenShows(std::string("  ") + TheSettings.SaveFile + "  "));
        EXPECT_FALSE(std::filesystem::exists(TheSettings.SaveFile));
        EXPECT_EQ(TheSession.Saved, 0);
    }
    // FL_APPEND is still set from the second turn of the loop, so this save appends to a file that
    // does not exist yet and has to create it.
    TestKeys({13, 13});
    SaveText();
    EXPECT_TRUE(ScreenShows(" \x9A" "bung ist abgespeichert. "));
    EXPECT_EQ(TheSession.Saved, 1);
}

TEST_F(ResultsTest, NothingToSaveOrPrintBeforeTheFirstEvaluation) {
    // SetUp activated both commands and filled the record, so the refusal must come from the
    // inactive menu entries and not from an empty result.
    MenuSetFlag(HauptMenue, 1, 2, 0, MI_INACTIVE);
    MenuSetFlag(HauptMenue, 1, 3, 0, MI_INACTIVE);
    SaveText();
    EXPECT_TRUE(ScreenShows(" das Ergebnis abspeichern"));
    PrintText();
    EXPECT_TRUE(ScreenShows(" das Ergebnis ausdrucken"));
    EXPECT_FALSE(std::filesystem::exists(TheSettings.SaveFile));
}

TEST_F(ResultsTest, AskedFileNameStartsInTheDirectoryOfTheLastOne) {
    TheSettings.Flags |= FL_ASKNAME;
    TheSettings.Flags &= ~FL_NOASK;
    TestKey(27);
    SaveText();
    EXPECT_TRUE(ScreenShows(" \x9A" "bung wurde nicht abgespeichert! "));
    EXPECT_EQ(TheSettings.SaveFile, dir / "save_vmt.txt");

    // Del edits the rows, PgDn goes to the name row.
    TestKeys({0, SC_DEL, 0, SC_PGDN});
    TestType("neu.txt");
    // Return takes the name, Escape refuses the question after it. The new name stays in SaveFile
    // although nothing was saved.
    TestKeys({13, 27});
    SaveText();
    EXPECT_EQ(TheSettings.SaveFile, dir / "neu.txt");

    strcpy(TheSettings.SaveFile, "save_vmt.txt");
    TestKeys({0, SC_DEL, 0, SC_PGDN});
    TestType("ich.txt");
    TestKeys({13, 27});
    SaveText();
    EXPECT_STREQ(TheSettings.SaveFile, "ich.txt");
    EXPECT_FALSE(std::filesystem::exists("ich.txt"));
}

// Saving where the file cannot be written shows why and saves nothing.
TEST_F(ResultsTest, UnwritablePlacesAreReported) {
    WriteBytes(dir / "file", "kept");
    std::filesystem::create_directory(dir / "ro");
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    struct Case {
        std::string name;
        const char *message;
    };
    // /dev/full can be opened but fails on writing with no space left, hence the message for a
    // full disk. The next two fail on the path: "file" is no directory, and "missing" does not
    // exist.
    std::vector<Case> cases = {
        {"/dev/full", " Diskette ist voll! "},
        {dir / "file/x", "  Ich kann die \x9A" "bung nicht nach  "},
        {dir / "missing/x", "  Ich kann die \x9A" "bung nicht nach  "},
    };
    // Renaming a new file over an old one asks for rights on the directory, not on the file.
    // Without this case a read-only file in a writable directory could be replaced unnoticed.
    WriteBytes(dir / "protected.txt", "kept");
    std::filesystem::permissions(dir / "protected.txt", std::filesystem::perms::owner_read);
    // Root writes wherever it likes; the checks need an ordinary user.
    if (access((dir / "ro").c_str(), W_OK) != 0) {
        cases.push_back({dir / "ro/x", "  Ich kann die \x9A" "bung nicht nach  "});
        cases.push_back({dir / "protected.txt", "  Ich kann die \x9A" "bung nicht nach  "});
    }
    for (bool append : {false, true})
        for (const Case &c : cases) {
            TheSettings.Flags = append ? TheSettings.Flags | FL_APPEND : TheSettings.Flags & ~FL_APPEND;
            strlcopy(TheSettings.SaveFile, c.name.c_str(), sizeof TheSettings.SaveFile);
            SaveText();
            EXPECT_TRUE(ScreenShows(c.message)) << c.name;
            EXPECT_FALSE(ScreenShows("abgespeichert")) << c.name;
            EXPECT_EQ(TheSession.Saved, 0) << c.name;
        }
    EXPECT_EQ(ReadBytes(dir / "file"), "kept");
    EXPECT_EQ(ReadBytes(dir / "protected.txt"), "kept");
}

// A disk that fills up while the result is written leaves the earlier
// file as it was, whether the result replaces it or is appended.
struct FullDiskCase {
    const char *name;
    bool append;
};

// gtest finds this by the namespace of its argument, so it has to stand beside FullDiskCase.
// Without it a failing case is printed as raw bytes.
void PrintTo(const FullDiskCase &c, std::ostream *os) { *os << c.name; }

class FullDiskTest : public ResultsTest, public testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDiskTest, KeepsTheEarlierFile) {
    const bool append = GetParam().append;
    KillLines(&TheResults.AktBew);
    // A line has 57 characters, or 63 bytes with its number and line end, so 200 lines need about
    // 12,600 bytes. That is well past the limit of 4096 set below, while the earlier file of 600
    // bytes fits under it.
    for (int i = 0; i < 200; ++i) Type(TheResults.AktBew, {"eine lange Zeile, die den Platz auf der Platte aufbraucht"});
    std::string old(600, 'o');
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is ignored
    // the write fails with an error instead, and SaveText can report it.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    TheSettings.Flags = append ? TheSettings.Flags | FL_APPEND : TheSettings.Flags & ~FL_APPEND;
    WriteBytes(TheSettings.SaveFile, old);
    rlimit small = saved;
    // Just the soft limit goes down. The hard one stays, so an ordinary user may raise the soft
    // one again afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    SaveText();
    // Limit and signal apply to the whole process, so they are put back before the expectations,
    // whose output may go to a file too.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(ScreenShows(" Diskette ist voll! ")) << append;
    EXPECT_EQ(TheSession.Saved, 0);
    EXPECT_EQ(ReadBytes(TheSettings.SaveFile), old) << append;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDiskTest,
                         testing::Values(FullDiskCase{"Replacing", false}, FullDiskCase{"Appending", true}),
                         CaseName());

TEST_F(ResultsTest, ReplacingKeepsThePermissionsOfTheFile) {
    WriteBytes(TheSettings.SaveFile, "old");
    // Mode 0640 differs from 0600 and from the 0644 a new file commonly gets, so a replacement
    // that does not carry the old mode over is noticed.
    std::filesystem::permissions(TheSettings.SaveFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_read);
    SaveText();
    EXPECT_EQ(std::filesystem::status(TheSettings.SaveFile).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

// Puts a script named lp into the temporary directory and that directory in front of PATH, so that
// printing to the spooler runs the script. The job arrives in "spooled", and the exit status comes
// from VELMOR_LP_EXIT, 0 if that is unset.
class PrintTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        std::string lp = dir / "lp";
        WriteBytes(lp, "#!/bin/sh\ncat > \"$VELMOR_LP_OUT\"\nexit ${VELMOR_LP_EXIT:-0}\n");
        std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
        path_ = getenv("PATH");
        setenv("PATH", (dir.path() + ":" + path_).c_str(), 1);
        setenv("VELMOR_LP_OUT", (dir / "spooled").c_str(), 1);
        // TearDown restores PATH but leaves this variable alone, so a status set by an earlier
        // test in the same process is dropped here.
        unsetenv("VELMOR_LP_EXIT");
    }
    void TearDown() override {
        setenv("PATH", path_.c_str(), 1);
        ResultsTest::TearDown();
    }
    // Prints, answering the question with OK.
    void PrintNow() {
        TestKey(13);
        PrintText();
    }
    std::string path_;
};

TEST_F(PrintTest, DefaultPrinterGoesToTheSpoolerLikeTheFile) {
    SaveText();
    std::string file = Saved_();
    TheSettings.Flags |= FL_TWOTEXTS;  // printing never includes the previous result
    // The save set this to 1. From 0 the last check can show that printing does not count as
    // saving.
    TheSession.Saved = 0;
    PrintNow();
    EXPECT_EQ(ReadBytes(dir / "spooled"), file);
    EXPECT_TRUE(ScreenShows(" \x9A" "bung ist zum Drucken \x81" "bergeben. "));
    EXPECT_EQ(TheSession.Saved, 0);
}

// The spooler's outcomes that a printer does not have get words of their
// own; a refused job keeps the printer's.
TEST_F(PrintTest, SpoolerOutcomesAreToldInTheirOwnWords) {
    struct Case {
        const char *lp;  // the stand-in spooler's script, or null for none
        const char *shown;
    };
    // The scripts read their whole input first, so the job can be sent before the outcome comes.
    // Two of them end with status 1, so the text on stderr is what tells a missing default
    // destination from a refused job.
    const Case cases[] = {
        {"cat >/dev/null\necho 'lp: Error - No default destination.' >&2\nexit 1\n",
         " Es ist kein Drucker eingerichtet! "},
        {"cat >/dev/null\nexec sleep 600\n", " Druckdienst antwortet nicht! "},
        {"cat >/dev/null\necho 'lp: Error - Unable to send data.' >&2\nexit 1\n", " Drucker antwortet nicht! "},
        {nullptr, "  Ich finde kein Druckprogramm (lp)!  "},
    };
    int wait = SPOOLER_WAIT;
    SPOOLER_WAIT = 200;
    for (const Case &c : cases) {
        std::filesystem::remove(dir / "lp");
        if (c.lp) {
            WriteBytes(dir / "lp", std::string("#!/bin/sh\n") + c.lp);
            std::filesystem::permissions(dir / "lp", std::filesystem::perms::owner_all);
        }
        // Without a script PATH is the temporary directory alone, so an lp installed on the
        // machine is not found. With one, the old directories follow, because the script needs cat
        // and sleep.
        setenv("PATH", c.lp ? (dir.path() + ":" + path_).c_str() : dir.path().c_str(), 1);
        PrintNow();
        EXPECT_TRUE(ScreenShows(c.shown)) << c.shown;
        EXPECT_FALSE(ScreenShows("ausgedruckt")) << c.shown;
        EXPECT_FALSE(ScreenShows("bergeben")) << c.shown;
    }
    // The case without a script ran last, so its message is still on the screen.
    EXPECT_TRUE(ScreenShows("  Bitte das Paket cups-client installieren."));
    SPOOLER_WAIT = wait;
}

TEST_F(PrintTest, PrinterFileGetsHeadTranslationAndFoot) {
    // The file gives a head (ESC E), a foot (form feed), two umlaut translations and a double
    // underscore for wrong letters. That replaces the single underscore of SetUp, so the x is
    // followed by "\b_\b_".
    WriteBytes(dir / "umlaut.vmp", "\\eE\n\\f\n\\x84 ae\n\\x9A Ue\n\\s \\b_\\b_\n");
    ASSERT_EQ(ReadPrinter((dir / "umlaut.vmp").c_str()), 1);
    KillLines(&TheResults.AktBew);
    Type(TheResults.AktBew, {"\x9A" "bung \x0fx\x0e"});
    strlcopy(PrinterName, (dir / "out.prn").c_str(), sizeof PrinterName);
    // The old content must go: if the printout were appended, the first two bytes would be "ol"
    // and not ESC E.
    WriteBytes(PrinterName, "old printout");
    PrintNow();
    std::string out = ReadBytes(PrinterName);
    EXPECT_EQ(out.substr(0, 2), "\x1b" "E");
    EXPECT_NE(out.find("\r\n  Anschlaege:   123 "), std::string::npos);
    EXPECT_NE(out.find("\r\n  1 Uebung x\b_\b_\r\n\f"), std::string::npos);
    EXPECT_EQ(out.back(), '\f');
}

TEST_F(PrintTest, FailuresOfThePrinterAreReported) {
    setenv("VELMOR_LP_EXIT", "1", 1);
    PrintNow();
    EXPECT_TRUE(ScreenShows(" Drucker antwortet nicht! "));
    EXPECT_FALSE(ScreenShows("ausgedruckt"));

    strlcopy(PrinterName, (dir / "missing/out.prn").c_str(), sizeof PrinterName);
    PrintNow();
    EXPECT_TRUE(ScreenShows("  Ich kann die \x9A" "bung nicht nach  "));

    // On saving, this device gives the message for a full disk. For a printer the failed write is
    // told as a printer that does not answer.
    strcpy(PrinterName, "/dev/full");
    PrintNow();
    EXPECT_TRUE(ScreenShows(" Drucker antwortet nicht! "));

    TestKey(27);
    PrintText();
    EXPECT_TRUE(ScreenShows(" Bitte Drucker einschalten! "));
}

} // namespace

// Twenty learners append large results to one file at the same moment and
// one of them hits a file-size limit: every result reported as saved is in
// the file whole, one after the other, and nothing else is.
TEST_F(ResultsTest, ConcurrentAppendsKeepEveryReportedRecordWhole) {
    constexpr int N = 20, FAILING = 7;
    KillLines(&TheResults.AktBew);
    // With number and line end a line takes 71 bytes, so a record has over 10,000 and parts of two
    // records could mix if the appends were not kept apart.
    for (int i = 0; i < 150; ++i) Type(TheResults.AktBew, {"eine lange Zeile, die den Puffer des Datenstroms weit uebersteigt"});
    TheSettings.Flags |= FL_APPEND;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> pids;
    for (int i = 0; i < N; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            // read reports the end of the pipe once no writing end is open. A child that kept its
            // copy would hold up the others and itself, even after the parent has closed its own.
            close(go[1]);
            snprintf(TheSession.UserName, sizeof TheSession.UserName, "Lerner %02d", i);
            signal(SIGXFSZ, SIG_IGN);
            if (i == FAILING) {
                rlimit small{1, 1};
                setrlimit(RLIMIT_FSIZE, &small);
            }
            char c;
            if (read(go[0], &c, 1) != 0) _exit(3);
            SaveText();
            // _exit leaves out destructors and exit handlers, which belong to the parent; cleaning
            // up the fixture here would touch the directory the other learners still use. Status 0
            // means saved, 1 not saved, 3 a failed start.
            _exit(TheSession.Saved == 1 ? 0 : 1);
        }
        pids.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    std::vector<int> saved;
    for (int i = 0; i < N; ++i) {
        int status;
        ASSERT_EQ(waitpid(pids[i], &status, 0), pids[i]);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) saved.push_back(i);
    }
    EXPECT_EQ(saved.size(), static_cast<size_t>(N - 1));
    // Each record as one learner alone writes it.
    std::string data = ReadBytes(TheSettings.SaveFile), rest = data;
    std::filesystem::remove(TheSettings.SaveFile);
    for (int i : saved) {
        snprintf(TheSession.UserName, sizeof TheSession.UserName, "Lerner %02d", i);
        SaveText();
        std::string record = ReadBytes(TheSettings.SaveFile);
        std::filesystem::remove(TheSettings.SaveFile);
        size_t at = rest.find(record);
        ASSERT_NE(at, std::string::npos) << TheSession.UserName;
        // One copy is taken out for each learner, so equal records are counted too: with 18 in the
        // file and 19 reported, the last search fails. What is left at the end would be a torn or
        // unreported record.
        rest.erase(at, record.size());
    }
    EXPECT_EQ(rest, "") << data.size();
}

// A save killed between creating its temporary file and the rename leaves
// the file behind; the next save of that file removes it, but nothing
// that is not such a leftover: a fresh or locked one (a save still
// running), another file's, another name, a directory.
TEST_F(ResultsTest, StaleTemporaryFilesOfTheSavedFileAreRemoved) {
    const char *stale = "save_vmt.txt.Ab3dE9";
    // A leftover has the name of the saved file, a dot and six characters. These entries each miss
    // a condition: Fresh1 is too new, Lock42 is locked, other.txt is another file, Ab3d has four
    // characters, Ab3dE9x has seven, and the last has a tilde for the dot.
    struct Keep {
        const char *name;
        bool old;
    } keep[] = {{"save_vmt.txt.Fresh1", false}, {"save_vmt.txt.Lock42", true}, {"other.txt.Ab3dE9", true},
                {"save_vmt.txt.Ab3d", true},    {"save_vmt.txt.Ab3dE9x", true}, {"save_vmt.txt~Ab3dE9", true}};
    auto make = [&](const char *name, bool old) {
        WriteBytes(dir / name, "temp");
        if (old) {
            timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            utimensat(AT_FDCWD, (dir / name).c_str(), times, 0);
        }
    };
    make(stale, true);
    for (const Keep &k : keep) make(k.name, k.old);
    std::filesystem::create_directory(dir / "save_vmt.txt.Dir123");
    int held = open((dir / "save_vmt.txt.Lock42").c_str(), O_RDONLY);
    // A flock belongs to the open file and not to the process, so SaveText meets it in this same
    // process when it opens the file itself. Closing held would give up the lock, so that waits
    // until after the save.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    SaveText();
    close(held);
    EXPECT_EQ(TheSession.Saved, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / stale));
    for (const Keep &k : keep) EXPECT_TRUE(std::filesystem::exists(dir / k.name)) << k.name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "save_vmt.txt.Dir123"));
}
