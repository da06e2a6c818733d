/*
 * Checks how a configuration file is split into tokens, applied to the settings and menu marks,
 * and saved again. The fixture works in a temporary directory with freshly built menus; Read
 * writes the given bytes to test.cfg and passes them to ReadConfig, after which the tests look at
 * the global settings, the checked entries and the message on the screen. Saving is tested both as
 * a new file, compared byte for byte, and as a careful rewrite of an existing one, for which
 * NoteStartConfig must be called after the first reading and before any change. Further tests
 * cover limited files, links, overlong names and the ways to switch monochrome. Settings, menus
 * and the working directory are shared by the whole process, so they are set up and put back
 * around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "cells.h"
#include "colours.h"
#include "commands.h"
#include "config.h"
#include "configmenu.h"
#include "console.h"
#include "druckert.h"
#include "filereq.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "menue.h"
#include "program.h"
#include "request.h"
#include "results.h"
#include "settings.h"
#include "support.h"
#include "testbackend.h"
#include "texts.h"
#include "velmor20.h"

namespace {

// s = 0 asks for the item itself, s from 1 on for its sub-items.
bool Checked(int m, int i, int s) { return MenuFlags(HauptMenue, m, i, s) & MI_CHECKED; }

// The checked sub-items of item i of menu 3, counted from 1.
std::vector<int> CheckedSubs(int i, int n) {
    // Returning the whole list lets a test demand that one entry is checked and the others are
    // not.
    std::vector<int> v;
    for (int s = 1; s <= n; ++s)
        if (Checked(3, i, s)) v.push_back(s);
    return v;
}

class ConfigTest : public testing::Test {
protected:
    void SetUp() override {
        TestReset();
        ResetVelmorState();
        // This flag stays set through the tests, which is why FL_CFGMENU turns up in the expected
        // Flags.
        TheSettings.Flags |= FL_CFGMENU;
        SetUpMenu();
        SetUpConfigMenu();
        ASSERT_TRUE(getcwd(cwd_, sizeof cwd_));
        // The tests use bare names such as velmor.cfg; from here on those land in the temporary
        // directory.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override {
        // Leave the directory before dir is destroyed and later tests run, as the working
        // directory belongs to the process.
        EXPECT_EQ(chdir(cwd_), 0);
        ResetVelmorState();
    }

    // Reads a configuration file of the given bytes.
    int Read(const std::string &bytes) {
        // Each call replaces test.cfg, but the settings of earlier calls remain, so a test can
        // read several files in sequence.
        WriteBytes("test.cfg", bytes);
        return ReadConfig("test.cfg");
    }

    TempDir dir;
    char cwd_[4096];
};

// readtoken returns the character that ended the token, or EOF. Blank lines and comment lines are
// skipped, even indented ones, but a # inside a word belongs to it, as in drei#x. CR LF is
// reported as a line feed.
TEST_F(ConfigTest, TokensCommentsAndTheLengthLimit) {
    WriteBytes("t", "  eins\tzwei\r\n# ein Kommentar\n   #noch einer\n\ndrei#x abcdefg");
    FILE *fp = fopen("t", "rb");
    char buf[256];
    struct Expect {
        const char *token;
        int end;
    };
    const Expect expect[] = {{"eins", '\t'}, {"zwei", '\n'}, {"drei#x", ' '}, {"abc", 'd'}, {"efg", EOF}, {"", EOF}};
    for (const Expect &e : expect) {
        // A size of 4 leaves room for three characters and the terminating null: abcdefg gives
        // abc, the d is consumed and returned as the end, and the next call begins at e.
        int end = readtoken(fp, buf, e.token[0] == 'a' ? 4 : 256);
        EXPECT_STREQ(buf, e.token);
        EXPECT_EQ(end, e.end) << e.token;
    }
    fclose(fp);
}

// Just the exact words an and alles switch on; other words, other capitals or a missing value
// switch off. The value may stand on a later line, with comments in between.
TEST_F(ConfigTest, SwitchValues) {
    const std::pair<const char *, bool> cases[] = {
        {"an", true},         {"alles", true},  {"aus", false},          {"AN", false},
        {"Alles", false},     {"ja", false},    {"an#x", false},         {"an # danach\n", true},
        {"\n# nur Text\nan", true},             {"", false},  // the file ends after the key
    };
    for (auto [value, on] : cases)
        for (bool before : {false, true}) {
            // Both starting states are tried, so a value that left the flag alone would fail in
            // one of them.
            TheSettings.Flags = before ? TheSettings.Flags | FL_MONO : TheSettings.Flags & ~FL_MONO;
            ASSERT_EQ(Read(std::string("monochrom ") + value), 1);
            EXPECT_EQ((TheSettings.Flags & FL_MONO) != 0, on) << value;
        }
}

TEST_F(ConfigTest, EverySwitchKeyReachesItsSetting) {
    ASSERT_EQ(Read("speichernabfrage an dateianhaengen an dateiname an zweitexte an\n"
                   "zeilenlineal aus dateierweitert an crtaste an\n"
                   "abschreiben an blockschreiben an korrektur an zehnminuten an\n"),
              1);
    // Compared as a whole, so a key that set a wrong bit would show; the ruler is missing because
    // zeilenlineal is off.
    EXPECT_EQ(TheSettings.Flags, FL_NOASK | FL_APPEND | FL_ASKNAME | FL_TWOTEXTS | FL_CFGMENU);
    // The bit works the other way round: dateierweitert an clears 0x20, aus sets it.
    EXPECT_EQ(TheSettings.FileReqFlags & 0x20, 0);
    EXPECT_EQ(CheckedSubs(10, 2), std::vector<int>{2});
    // Items 1 to 4 of menu 3 are abschreiben, blockschreiben, korrektur and zehnminuten, in that
    // order.
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Checked(3, i, 0)) << i;
    // The configuration menu follows the variables.
    for (int i = 2; i <= 5; ++i) EXPECT_TRUE(Checked(4, i, 0)) << i;
    // Item 6 is monochrom, which the file doesn't mention, and item 8 is the ruler, which it turns
    // off.
    EXPECT_FALSE(Checked(4, 6, 0));
    EXPECT_TRUE(Checked(4, 7, 0));
    EXPECT_FALSE(Checked(4, 8, 0));

    // nein is no known word and therefore means off. blockschreiben isn't named here, so its mark
    // must survive from the first file.
    ASSERT_EQ(Read("dateierweitert aus crtaste aus abschreiben aus zehnminuten nein\n"), 1);
    EXPECT_EQ(TheSettings.FileReqFlags & 0x20, 0x20);
    EXPECT_EQ(CheckedSubs(10, 2), std::vector<int>{1});
    EXPECT_FALSE(Checked(3, 1, 0));
    EXPECT_FALSE(Checked(3, 4, 0));
    EXPECT_TRUE(Checked(3, 2, 0));
}

// fehler and wiederholungen are held within 0 to 5 and check entry value + 1. anschlaege is held
// within 60 to 300 in steps of 20, rounded down for the mark: 130 gives (130 - 60) / 20 = 3, so
// entry 4, while the setting itself keeps 130. Text without leading digits counts as 0, and 3x as
// 3.
TEST_F(ConfigTest, NumbersAreClampedAndCheckExactlyOneEntry) {
    struct Case {
        const char *key, *value;
        int item, subs, want, checked;
    };
    const Case cases[] = {
        {"fehler", "9", 6, 6, 5, 6},        {"fehler", "-3", 6, 6, 0, 1},
        {"fehler", "zwei", 6, 6, 0, 1},     {"fehler", "3x", 6, 6, 3, 4},
        {"wiederholungen", "4", 7, 6, 4, 5}, {"wiederholungen", "99999999999", 7, 6, 5, 6},
        {"anschlaege", "30", 8, 13, 60, 1}, {"anschlaege", "1000", 8, 13, 300, 13},
        {"anschlaege", "130", 8, 13, 130, 4}, {"anschlaege", "70", 8, 13, 70, 1},
        {"anschlaege", "299", 8, 13, 299, 12}, {"fehler", "", 6, 6, 0, 1},
    };
    for (const Case &c : cases) {
        // Start from another checked entry to see it go.
        MenuSetFlag(HauptMenue, 3, c.item, 2, MI_CHECKED);
        // No row expects entry 2 or 3, so a mark left over from here would make the list differ.
        MenuSetFlag(HauptMenue, 3, c.item, 3, MI_CHECKED);
        ASSERT_EQ(Read(std::string(c.key) + " " + c.value), 1);
        // Items 6, 7 and 8 of menu 3 belong to these three settings.
        int value = c.item == 6 ? TheSettings.MaxFehler : c.item == 7 ? TheSettings.RptZeilen : TheSettings.AnschlaegeLauf;
        EXPECT_EQ(value, c.want) << c.key << " " << c.value;
        EXPECT_EQ(CheckedSubs(c.item, c.subs), std::vector<int>{c.checked}) << c.key << " " << c.value;
    }
}

// an checks entry 2 and alles entry 3; anything else, even ein or AN, falls back to entry 1.
TEST_F(ConfigTest, KeyboardPictureWords) {
    const std::pair<const char *, int> cases[] = {{"an", 2}, {"alles", 3}, {"aus", 1}, {"ein", 1}, {"AN", 1}};
    for (auto [word, sub] : cases) {
        // Start from entry 2, so that words meaning off have something to change.
        ChooseKeyboard(KEYBOARD_ON);
        ASSERT_EQ(Read(std::string("tastatur ") + word), 1);
        EXPECT_EQ(CheckedSubs(11, 3), std::vector<int>{sub}) << word;
    }
}

TEST_F(ConfigTest, NamesPathsAndOverlongTokens) {
    strcpy(TheSettings.SaveFile, "vorher.txt");
    // When a key is given twice the later one wins. An unknown word takes no value with it: the
    // 255 k fill the key buffer, the X is swallowed as their end, and monochrom is read as the
    // next key. A switch value holds 19 characters, so the ! is lost in the same way and dateiname
    // becomes a key again.
    ASSERT_EQ(Read("vmtverzeichnis C:\\VM\nspeichername daten\\erg.txt\ndrucker out.prn\n"
                   "speichername spaeter.txt\n" +
                   std::string(255, 'k') + "Xmonochrom an\n" +  // the 256th character goes
                   "zweitexte " + std::string(19, 'a') + "!dateiname an\n" + "tippfehler an\n"),
              1);
    // Backslashes are turned, but unlike with -s on the command line no separator is added.
    EXPECT_STREQ(TheSettings.VMTDir, "C:/VM");
    EXPECT_STREQ(TheSettings.SaveFile, "spaeter.txt");
    EXPECT_STREQ(PrinterName, "out.prn");
    EXPECT_TRUE(TheSettings.Flags & FL_MONO);
    // A value of 19 a is not an, so zweitexte is off.
    EXPECT_FALSE(TheSettings.Flags & FL_TWOTEXTS);
    EXPECT_TRUE(TheSettings.Flags & FL_ASKNAME);

    // A name key at the very end of the file names nothing.
    ASSERT_EQ(Read("speichername"), 1);
    EXPECT_STREQ(TheSettings.SaveFile, "spaeter.txt");
    // The comment is skipped in search of the name; reaching the end without one keeps the old
    // name.
    ASSERT_EQ(Read("drucker\n# nichts mehr\n"), 1);
    EXPECT_STREQ(PrinterName, "out.prn");
}

// Decided per file: UTF-8 as an editor writes it, or code page 437.
TEST_F(ConfigTest, FilesInUtf8OrCodePage437) {
    // The UTF-8 bytes C3 9C become 9A in code page 437. The euro sign has no place there and is
    // dropped, leaving just 84 of the printer name. The literals are split because a hex escape
    // would otherwise take the b of bungen as a further digit.
    ASSERT_EQ(Read("speichername /x/\xC3\x9C" "bungen/ergebnis.txt\ndrucker \xE2\x82\xAC\xC3\xA4\n"), 1);
    EXPECT_STREQ(TheSettings.SaveFile, "/x/\x9A" "bungen/ergebnis.txt");
    EXPECT_STREQ(PrinterName, "\x84");
    // A lone 9A is not valid UTF-8, so this file is taken as code page 437 and its bytes stay as
    // they are.
    ASSERT_EQ(Read("speichername /x/\x9A" "bungen/ergebnis.txt\n"), 1);
    EXPECT_STREQ(TheSettings.SaveFile, "/x/\x9A" "bungen/ergebnis.txt");
}

TEST_F(ConfigTest, FilesThatChangeNothing) {
    int flags = TheSettings.Flags;
    EXPECT_EQ(ReadConfig("missing.cfg"), 0);
    // A directory can't be read as a file and gives 0 like a missing one, while an empty file or
    // one of comments counts as read.
    EXPECT_EQ(ReadConfig(dir.path().c_str()), 0);
    EXPECT_EQ(Read(""), 1);
    EXPECT_EQ(Read("# nur\n# Kommentare\n"), 1);
    EXPECT_EQ(TheSettings.Flags, flags);
    EXPECT_STREQ(TheSettings.SaveFile, "save_vmt.txt");
    EXPECT_EQ(CheckedSubs(6, 6), std::vector<int>{1});
    // No message box asked for a key that the test had not queued.
    EXPECT_FALSE(TestScriptExhausted());
}

TEST_F(ConfigTest, PrinterDriverIsLoadedAtOnce) {
    WriteBytes("dj.vmp", "\\eE\n\n");
    ASSERT_EQ(Read("druckertreiber dj.vmp"), 1);
    ASSERT_NE(PrinterHead.Text, nullptr);
    // \e stands for a single byte, so with the E the head is two bytes long.
    EXPECT_EQ(PrinterHead.Length, 2);
    EXPECT_STREQ(PrinterDriverName, "dj.vmp");

    // For the message about the missing driver, which waits for a key.
    TestKey(13);
    ASSERT_EQ(Read("druckertreiber fehlt.vmp monochrom an"), 1);
    EXPECT_TRUE(ScreenShows("  fehlt.vmp nicht laden!  "));
    EXPECT_TRUE(ScreenShows(" Problem "));
    EXPECT_TRUE(TheSettings.Flags & FL_MONO);  // reading went on

    // The name a saved file carries when no driver was chosen is not news.
    TestReset();
    ASSERT_EQ(Read("druckertreiber dj500.vmt"), 1);
    EXPECT_FALSE(TestScriptExhausted());
    // The name is taken over although no such file exists here.
    EXPECT_STREQ(PrinterDriverName, "dj500.vmt");
}

TEST_F(ConfigTest, RelativeDriverIsFoundBesideTheConfigurationFile) {
    mkdir("vm", 0777);
    WriteBytes("vm/UTF8.VMP", "\\eE\n\n");
    WriteBytes("vm/velmor.cfg", "druckertreiber UTF8.VMP\n");
    ASSERT_EQ(ReadConfig("vm/velmor.cfg"), 1);
    EXPECT_FALSE(TestScriptExhausted());
    EXPECT_EQ(PrinterHead.Length, 2);
    // The stored name carries the directory of the configuration file, so it can be opened from
    // the working directory later.
    EXPECT_STREQ(PrinterDriverName, "vm/UTF8.VMP");
}

const char *const DefaultFile =
    "# Velmor-Konfiguration\r\n"
    "# gespeichert von Eva M\x81ller\r\n"
    "# am Montag, dem 28. Dezember 2026 um 10:00:07 Uhr\r\n"
    "speichernabfrage aus\r\n"
    "dateianhaengen aus\r\n"
    "dateiname aus\r\n"
    "speichername save_vmt.txt\r\n"
    "zweitexte aus\r\n"
    "monochrom aus\r\n"
    "dateierweitert aus\r\n"
    "zeilenlineal an\r\n"
    "vmtverzeichnis .\\\r\n"
    "crtaste aus\r\n"
    "abschreiben aus\r\n"
    "blockschreiben aus\r\n"
    "korrektur aus\r\n"
    "zehnminuten aus\r\n"
    "druckertreiber dj500.vmt\r\n"
    "drucker LPT1\r\n"
    "fehler 0\r\n"
    "wiederholungen 0\r\n"
    "anschlaege 60\r\n"
    "tastatur aus\r\n";

TEST_F(ConfigTest, SavedFileByteForByte) {
    strcpy(TheSession.UserName, "Eva M\x81ller");
    // The test clock starts at 10:00:00, so seven seconds more give the 10:00:07 of the header.
    TestAdvance(7000);
    SaveConfig("velmor.cfg");
    EXPECT_EQ(ReadBytes("velmor.cfg"), DefaultFile);
    // Saving also fills in the default name in memory, not just in the file.
    EXPECT_STREQ(PrinterDriverName, "dj500.vmt");

    // Empty names are written with their defaults and keep them.
    TheSettings.SaveFile[0] = PrinterName[0] = 0;
    SaveConfig("neu.cfg");
    std::string file = ReadBytes("neu.cfg");
    EXPECT_NE(file.find("\r\nspeichername velmor.out\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\ndrucker LPT1\r\n"), std::string::npos);
    EXPECT_STREQ(PrinterName, "LPT1");
    EXPECT_STREQ(TheSettings.SaveFile, "velmor.out");
}

// Sets values away from their defaults, saves, wipes the state, reads the file and saves again. A
// setting that is written but not read back, or the reverse, shows in the checks or in the
// comparison of both files.
TEST_F(ConfigTest, SavedSettingsComeBackWhenRead) {
    WriteBytes("laser.vmp", "\\e&l0O\n\\f\n");
    TheSettings.Flags = FL_NOASK | FL_APPEND | FL_TWOTEXTS | FL_MONO | FL_CFGMENU;
    TheSettings.FileReqFlags = 0x04;
    SetFlagsConfigMenu();
    strcpy(TheSettings.SaveFile, "erg/ebnis.txt");
    strcpy(TheSettings.VMTDir, "texte/");
    strcpy(PrinterDriverName, "laser.vmp");
    strcpy(PrinterName, "druck.prn");
    SetSwitch(Switch::CopyOnly, true);
    SetSwitch(Switch::Correction, true);
    ChooseMaxErrors(3);
    ChooseRepeats(5);
    ChooseSpeed(220);
    SetReturnEndsLine(true);
    ChooseKeyboard(KEYBOARD_ON);
    SaveConfig("velmor.cfg");
    std::string first = ReadBytes("velmor.cfg");
    EXPECT_EQ(TheSettings.MaxFehler, 3);
    EXPECT_EQ(TheSettings.RptZeilen, 5);
    EXPECT_EQ(TheSettings.AnschlaegeLauf, 220);

    // From here on the values can come from nowhere but the file. The menus are built anew as
    // well, since reading sets their marks.
    ResetVelmorState();
    TheSettings.Flags |= FL_CFGMENU;
    SetUpMenu();
    SetUpConfigMenu();
    ASSERT_EQ(ReadConfig("velmor.cfg"), 1);
    EXPECT_EQ(TheSettings.Flags, FL_NOASK | FL_APPEND | FL_TWOTEXTS | FL_MONO | FL_CFGMENU);
    EXPECT_EQ(TheSettings.FileReqFlags, 0x04);
    EXPECT_STREQ(TheSettings.SaveFile, "erg/ebnis.txt");
    EXPECT_STREQ(TheSettings.VMTDir, "texte/");
    EXPECT_STREQ(PrinterDriverName, "laser.vmp");
    // \e counts as one byte, followed by &l0O, which makes five.
    EXPECT_EQ(PrinterHead.Length, 5);
    EXPECT_STREQ(PrinterName, "druck.prn");
    EXPECT_EQ(TheSettings.MaxFehler, 3);
    EXPECT_EQ(TheSettings.RptZeilen, 5);
    EXPECT_EQ(TheSettings.AnschlaegeLauf, 220);
    EXPECT_TRUE(Checked(3, 1, 0));
    EXPECT_FALSE(Checked(3, 2, 0));
    EXPECT_TRUE(Checked(3, 3, 0));
    EXPECT_FALSE(Checked(3, 4, 0));
    EXPECT_EQ(CheckedSubs(6, 6), std::vector<int>{4});
    EXPECT_EQ(CheckedSubs(7, 6), std::vector<int>{6});
    // (220 - 60) / 20 = 8, so entry 9.
    EXPECT_EQ(CheckedSubs(8, 13), std::vector<int>{9});
    EXPECT_EQ(CheckedSubs(10, 2), std::vector<int>{2});
    EXPECT_EQ(CheckedSubs(11, 3), std::vector<int>{2});
    SaveConfig("neu.cfg");
    // The header holds the time to the second, so the files agree only as long as the test clock
    // stands still in between.
    EXPECT_EQ(ReadBytes("neu.cfg"), first);

    // The empty exercise directory is written as the current one.
    TheSettings.VMTDir[0] = 0;
    SaveConfig("velmor.cfg");
    ASSERT_EQ(ReadConfig("velmor.cfg"), 1);
    EXPECT_STREQ(TheSettings.VMTDir, "./");
}

TEST_F(ConfigTest, SaveFailuresAreReported) {
    WriteBytes("file", "kept");
    // The first two names can't be opened, because the parent is a file or is absent. /dev/full
    // opens but refuses the data, so errors while writing must be noticed too.
    for (const char *name : {"file/velmor.cfg", "missing/velmor.cfg", "/dev/full"}) {
        SaveConfig(name);
        EXPECT_TRUE(ScreenShows("  Konnte Konfigurationsdatei  ")) << name;
        EXPECT_TRUE(ScreenShows(std::string("  ") + name + "  ")) << name;
        EXPECT_TRUE(ScreenShows("  nicht speichern!  ")) << name;
    }
    WriteBytes("velmor.cfg", "monochrom an\n");
    chmod("velmor.cfg", 0444);
    TestReset();
    SaveConfig("velmor.cfg");
    // For root the mode bits don't hold and the file stays writable, so the check applies only
    // where the protection takes effect.
    if (access("velmor.cfg", W_OK) != 0) {
        // A write-protected file stays as it is.
        EXPECT_TRUE(ScreenShows("  nicht speichern!  "));
        EXPECT_EQ(ReadBytes("velmor.cfg"), "monochrom an\n");
    }
}

TEST_F(ConfigTest, MenuEntriesApplyTheSwitchMarksFirst) {
    // Leaves items 2, 4, 6 and 7 checked: no asking before saving, asking for the name, monochrome
    // and the extended file selection.
    for (int i : {2, 4, 6}) MenuSetFlag(HauptMenue, 4, i, 0, MI_CHECKED);
    for (int i : {7, 8}) MenuClearFlag(HauptMenue, 4, i, 0, MI_CHECKED);
    MenuSetFlag(HauptMenue, 4, 7, 0, MI_CHECKED);
    // Carries the marks over into the variables; setting a mark alone changes no setting.
    RunCommand(Cmd::ConfigMarks);
    EXPECT_EQ(TheSettings.Flags, FL_NOASK | FL_ASKNAME | FL_MONO | FL_CFGMENU);
    EXPECT_EQ(TheSettings.FileReqFlags & 0x20, 0);
    EXPECT_EQ(MENU_INACTIVE_COLOR, 7);
    EXPECT_EQ(MENU_ACTIVE_BACK, 7);

    // The local file goes to the working directory, the global one to VMTDir.
    RunCommand(Cmd::SaveConfigLocal);
    EXPECT_NE(ReadBytes("velmor.cfg").find("\r\nmonochrom an\r\n"), std::string::npos);
    std::filesystem::create_directory("global");
    strcpy(TheSettings.VMTDir, "global/");
    RunCommand(Cmd::SaveConfigGlobal);
    EXPECT_NE(ReadBytes("global/velmor.cfg").find("\r\nvmtverzeichnis global/\r\n"), std::string::npos);

    // The mark is now off while the variable and the saved file still say on, so the check below
    // shows that loading restores it.
    MenuClearFlag(HauptMenue, 4, 6, 0, MI_CHECKED);
    RunCommand(Cmd::LoadConfig);  // reading sets the marks back from the file
    EXPECT_TRUE(TheSettings.Flags & FL_MONO);
    EXPECT_TRUE(Checked(4, 6, 0));

    std::filesystem::remove("velmor.cfg");
    // global/velmor.cfg still exists, but loading means the local file and does not fall back to
    // it.
    RunCommand(Cmd::LoadConfig);
    EXPECT_TRUE(ScreenShows("  velmor.cfg nicht lesen!  "));
}

TEST_F(ConfigTest, PrintDestinationAndExerciseDirectory) {
    // Four backspaces remove the preset LPT1 before the new name is typed.
    TestKeys({8, 8, 8, 8});
    TestType("druck.prn");
    TestKey(13);
    RunCommand(Cmd::PrintDestination);
    EXPECT_STREQ(PrinterName, "druck.prn");
    EXPECT_TRUE(ScreenShows("  bzw. in welche Datei gedruckt werden  "));

    strcpy(TheSettings.VMTDir, "texte");
    // Escape gives up the selection, which must leave the directory as it was, without a separator
    // added.
    TestKey(27);
    RunCommand(Cmd::ExerciseDir);
    EXPECT_TRUE(ScreenShows(" Verzeichnisauswahl abgebrochen! "));
    EXPECT_STREQ(TheSettings.VMTDir, "texte");
    kbhit();
    EXPECT_FALSE(TestCursorVisible());

    std::filesystem::create_directory("texte");
    // A 0 announces an extended key, whose scan code follows as a second value.
    TestKeys({0, SC_DEL, 0, SC_PGDN});
    TestType("x");
    TestKey(13);
    RunCommand(Cmd::ExerciseDir);
    // An accepted directory ends in a separator, so file names can be appended directly.
    EXPECT_STREQ(TheSettings.VMTDir, "texte/");
}

} // namespace

// A file that is there is written back in UTF-8 with LF: its comments,
// unknown lines and untouched keys stay, only what changed since the start
// is rewritten (its other words and comment kept) or appended; what the
// command line chose for the run (-r) does not become the file's.
struct WriteBackCase {
    const char *name;
    std::string before;      // the file as the run begins
    bool fullRequester;      // -r on the command line
    const char *change;      // a configuration read during the run
    std::string after;
};

// Googletest finds this by the type's namespace and prints the case name in messages; without it
// the parameter would be dumped as raw bytes.
void PrintTo(const WriteBackCase &c, std::ostream *os) { *os << c.name; }

class WriteBackTest : public ConfigTest, public testing::WithParamInterface<WriteBackCase> {};

TEST_P(WriteBackTest, OnlyChangedKeysAreRewritten) {
    const WriteBackCase &c = GetParam();
    strcpy(TheSession.UserName, "Eva M\x81ller");
    // Before the state is noted, so that the option counts as part of the start and not as a
    // change made during the run.
    if (c.fullRequester) TheSettings.FileReqFlags &= ~FR_RESTRICTED;
    WriteBytes("velmor.cfg", c.before);
    ASSERT_EQ(ReadConfig("velmor.cfg"), 1);
    // The point of comparison for the save: what differs from here on counts as changed.
    NoteStartConfig();
    if (*c.change) {
        // The change is read from test.cfg, so velmor.cfg is still as the run found it when it is
        // saved.
        ASSERT_EQ(Read(c.change), 1);
    }
    SaveConfig("velmor.cfg");
    EXPECT_EQ(ReadBytes("velmor.cfg"), c.after);
    EXPECT_FALSE(ScreenShows("nicht speichern"));
}

// The first case turns 81 into C3 BC and drops the CRs and the closing 1A, while the comment
// behind fehler stays. In the second the user and date lines under the program's heading are
// renewed, the other comment is kept, and both korrektur lines change with their spacing intact.
// In the third the last line lacks its line feed and gets one before tastatur is added.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteBackTest,
    testing::Values(
        WriteBackCase{"CodePage437WithCrLf",
                      "# F\x81r die 7b\r\nfarbe blau\r\nfehler 2 # zwei\r\nspeichername ergebnisse.txt\r\n\x1A", false,
                      "fehler 4", "# F\xC3\xBCr die 7b\nfarbe blau\nfehler 4 # zwei\nspeichername ergebnisse.txt\n"},
        WriteBackCase{"Utf8WithTheProgramsHeader",
                      "# Velmor-Konfiguration\n# gespeichert von Ben\n# am Freitag\n# 5 \xE2\x82\xAC\nkorrektur aus\n"
                      "  korrektur  aus\n",
                      false, "korrektur an",
                      "# Velmor-Konfiguration\n# gespeichert von Eva M\xC3\xBCller\n"
                      "# am Montag, dem 28. Dezember 2026 um 10:00:00 Uhr\n# 5 \xE2\x82\xAC\nkorrektur an\n"
                      "  korrektur  an\n"},
        WriteBackCase{"AChangedKeyTheFileLacksIsAppended", "# nur ein Kommentar\nfehler 1", false, "tastatur an",
                      "# nur ein Kommentar\nfehler 1\ntastatur an\n"},
        WriteBackCase{"TheCommandLineStaysOutOfTheFile", "dateianhaengen an\r\n", true, "",
                      "dateianhaengen an\n"}),
    CaseName());

// An empty file has nothing to keep: it is written as a new one.
TEST_F(ConfigTest, AnEmptyFileIsWrittenAsNew) {
    WriteBytes("velmor.cfg", "");
    NoteStartConfig();
    SaveConfig("velmor.cfg");
    const std::string file = ReadBytes("velmor.cfg");
    // CR LF again, as for a file that was not there, rather than the LF of a rewritten one.
    EXPECT_EQ(file.rfind("# Velmor-Konfiguration\r\n# gespeichert von ", 0), 0u) << file;
    EXPECT_NE(file.find("\r\ntastatur aus\r\n"), std::string::npos) << file;
}

// A save that fails names the file a link leads to and the reason; a
// link that may have been planted is refused.
TEST_F(ConfigTest, AFailedSaveNamesTheRealFileAndWhy) {
    dir.Dir("etc");
    // 1048576 characters plus the "# " and the line feed, so three bytes over 1 MB.
    const std::string big = "# " + std::string(1 << 20, 'x') + "\n";
    WriteBytes(dir / "etc/velmor.cfg", big);
    ASSERT_EQ(symlink((dir / "etc/velmor.cfg").c_str(), "velmor.cfg"), 0);
    SaveConfig("velmor.cfg");
    EXPECT_TRUE(ScreenShows("  " + dir / "etc/velmor.cfg" + "  "));
    EXPECT_TRUE(ScreenShows("  Grund: die Datei ist gr\x94\xE1" "er als 1 MB.  "));
    // Neither the target nor the link may be changed by the refused save.
    EXPECT_EQ(ReadBytes(dir / "etc/velmor.cfg"), big);
    EXPECT_TRUE(std::filesystem::is_symlink("velmor.cfg"));

    // In a directory others may write to, the link may have been planted:
    // it is neither followed nor replaced.
    WriteBytes(dir / "etc/velmor.cfg", "monochrom an\n");
    // Everyone may now write to the directory that holds the link; the small target written above
    // rules out size as the reason.
    chmod(dir.path().c_str(), 02777);
    TestReset();
    SaveConfig("velmor.cfg");
    EXPECT_TRUE(ScreenShows("  Grund: dort ist ein symbolischer Verweis.  "));
    EXPECT_EQ(ReadBytes(dir / "etc/velmor.cfg"), "monochrom an\n");
    EXPECT_TRUE(std::filesystem::is_symlink("velmor.cfg"));
}

TEST_F(ConfigTest, ANameWithABlankIsNotWrittenAsFurtherKeys) {
    // Blanks separate tokens, so this name would be read back as the printer lp followed by
    // dateierweitert an, switching a setting nobody chose.
    strcpy(PrinterName, "lp dateierweitert an");
    SaveConfig("velmor.cfg");
    EXPECT_TRUE(ScreenShows("  lp dateierweitert an  "));
    EXPECT_TRUE(ScreenShows("  enth\x84lt ein Leer- oder Steuerzeichen.  "));
    // The whole save is given up, not just the one line.
    EXPECT_FALSE(std::filesystem::exists("velmor.cfg"));
}

// With ConfigLimited set, keys for saving, paths, printing, file selection and history are passed
// over, while those for the exercise, the keyboard picture and the screen still work. Both kinds
// are mixed in one file to show that an ignored key doesn't stop the reading.
TEST_F(ConfigTest, ALimitedFileChangesOnlyExerciseAndScreenSettings) {
    strcpy(TheSettings.SaveFile, "klasse.txt");
    TheSession.ConfigLimited = 1;
    ASSERT_EQ(Read("speichernabfrage an dateianhaengen an dateiname an speichername x.txt zweitexte an "
                   "dateierweitert an vmtverzeichnis / druckertreiber x.vmp drucker x.prn "
                   "monochrom an zeilenlineal an korrektur an fehler 3 tastatur an verlauf aus"),
              1);
    EXPECT_EQ(TheSettings.Flags, FL_CFGMENU | FL_MONO | FL_RULER);
    EXPECT_EQ(TheSettings.HistoryOn, 1);  // the class's history is the teacher's
    EXPECT_EQ(TheSettings.FileReqFlags & 0x20, 0x20);
    EXPECT_STREQ(TheSettings.SaveFile, "klasse.txt");
    EXPECT_STREQ(TheSettings.VMTDir, "");
    EXPECT_STREQ(PrinterDriverName, "");
    EXPECT_STREQ(PrinterName, "LPT1");
    EXPECT_TRUE(Checked(3, 3, 0));
    EXPECT_EQ(TheSettings.MaxFehler, 3);
    EXPECT_EQ(CheckedSubs(11, 3), std::vector<int>{2});
}

// A limit needs all three: 0x20 set in FileReqFlags, FL_CFGMENU clear, and a global file other
// than the local velmor.cfg. ./velmor.cfg is the same file under another spelling and so isn't
// limited; a missing global file doesn't lift the limit.
TEST_F(ConfigTest, TheLocalFileIsLimitedOnlyWhenRestrictedAndNotTheGlobalOne) {
    std::filesystem::create_directory("vm");
    WriteBytes("vm/velmor.cfg", "");
    WriteBytes("velmor.cfg", "");
    struct Case {
        int fileReqFlags;
        const char *global;
        int limited;
    } cases[] = {{0x24, "vm/velmor.cfg", 1}, {0x04, "vm/velmor.cfg", 0}, {0x24, "velmor.cfg", 0},
                 {0x24, "./velmor.cfg", 0},  {0x24, "missing/velmor.cfg", 1}};
    for (const Case &c : cases) {
        TheSettings.FileReqFlags = c.fileReqFlags;
        TheSettings.Flags = 0;
        LimitLocalConfig(c.global);
        EXPECT_EQ(TheSession.ConfigLimited, c.limited) << c.global << " " << c.fileReqFlags;
        // With the configuration menu enabled the same call has to reset the value to 0, not just
        // leave it unset.
        TheSettings.Flags = FL_CFGMENU;
        LimitLocalConfig(c.global);
        EXPECT_EQ(TheSession.ConfigLimited, 0) << c.global << " " << c.fileReqFlags;
    }
}

TEST_F(ConfigTest, ConfigurationFilesAreKnownByNameLinkAndIdentity) {
    std::filesystem::create_directory("vm");
    strcpy(TheSettings.VMTDir, "vm/");
    WriteBytes("vm/velmor.cfg", "");
    WriteBytes("save_vmt.txt", "");
    ASSERT_EQ(symlink("vm/velmor.cfg", "link.txt"), 0);
    // The target doesn't exist, so it can't be compared as a file; the last part of its path,
    // whatever its capitals, has to give it away.
    ASSERT_EQ(symlink("vm/VELMOR.CFG.new/../Velmor.Cfg", "dangling.txt"), 0);
    ASSERT_EQ(symlink("save_vmt.txt", "harmless.txt"), 0);
    // A hard link has neither the name nor a path to follow; it is known by being the same file as
    // the one in VMTDir.
    ASSERT_EQ(link("vm/velmor.cfg", "hard.txt"), 0);
    const std::pair<const char *, bool> cases[] = {
        {"velmor.cfg", true},       {"VELMOR.CFG", true},    {"sub/Velmor.cfg", true}, {"link.txt", true},
        {"dangling.txt", true},     {"hard.txt", true},      {"save_vmt.txt", false},  {"harmless.txt", false},
        {"velmor.cfg.txt", false}, {"missing.txt", false},
    };
    // The name alone decides for velmor.cfg and sub/Velmor.cfg, which don't exist here.
    for (const auto &[name, config] : cases) EXPECT_EQ(IsConfigFile(name), config) << name;
}

// A name too long for its buffer is refused whole with a message; its tail
// does not become a key. The global file of a long exercise directory is
// saved under its full name, not a cut one.
TEST_F(ConfigTest, LongNamesAreNeverCut) {
    strcpy(TheSettings.SaveFile, "klasse.txt");
    // 255 a and the b make 256 characters, one too many. Unlike an overlong key, the whole word up
    // to the blank is discarded, so monochrom is not seen as a key and the ruler line is still
    // read.
    ASSERT_EQ(Read("speichername " + std::string(255, 'a') + "bmonochrom an\nzeilenlineal an\n"), 1);
    EXPECT_STREQ(TheSettings.SaveFile, "klasse.txt");
    EXPECT_EQ(TheSettings.Flags & FL_MONO, 0);
    EXPECT_NE(TheSettings.Flags & FL_RULER, 0);
    EXPECT_TRUE(ScreenShows(" Problem "));
    EXPECT_TRUE(ScreenShows("  Der Pfad ist l\x84nger als 255 Zeichen:  "));

    std::string top = std::filesystem::path(dir.path()).string();
    // The directory comes to 249 characters whatever the temporary path's length. With the
    // separator VMTDir holds 250, and adding velmor.cfg gives 260, more than a 255-character name
    // buffer could take.
    std::string vm = top + "/" + std::string(248 - top.size(), 'v');
    std::filesystem::create_directory(vm);
    strcpy(TheSettings.VMTDir, (vm + "/").c_str());
    RunCommand(Cmd::SaveConfigGlobal);
    EXPECT_TRUE(std::filesystem::exists(vm + "/velmor.cfg"));
    // Exactly one entry: no second file under a shortened name and no leftover from the writing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(vm), {}), 1);
}

namespace {

// Every colour the monochrome switch decides.
struct MonoColours {
    bool flag;
    int hiFile, hiBack, inputBg, errorColour, errorBack, active, activeBack, inactive;
    // The defaulted operator compares the flag and all the colours, so a field added above is
    // included by itself.
    bool operator==(const MonoColours &) const = default;
};

MonoColours Colours() {
    // The values must follow the order of the fields, since they are assigned by position.
    return {(TheSettings.Flags & FL_MONO) != 0, FR_HI_FILE,        FR_HI_BACK,       Scheme().InputBG,   Scheme().FehlerCol,
            Scheme().ErrorBG,       MENU_ACTIVE_COLOR, MENU_ACTIVE_BACK, MENU_INACTIVE_COLOR};
}

void SwitchByCommandLine(bool on) {
    // -m can only switch on, so there is nothing to do for off.
    if (!on) return;
    char name[] = "velmor", m[] = "-m";
    char *argv[] = {name, m};
    // A failed ASSERT leaves just this function; the test that called it goes on.
    ASSERT_EQ(ReadArgs(2, argv), -1);
}

void SwitchByMenu(bool on) {
    // The mark is only the wish; the command below applies it to the flag and the colours.
    SetConfigCheck(ConfigSwitch::Mono, on);
    RunCommand(Cmd::ConfigMarks);
}

void SwitchByFile(bool on) {
    WriteBytes("mono.cfg", on ? "monochrom an\n" : "monochrom aus\n");
    ASSERT_EQ(ReadConfig("mono.cfg"), 1);
}

// The command line, the configuration menu and a configuration file read
// after the menus took their colours switch monochrome the same way, on
// and off again.
TEST_F(ConfigTest, MonochromeIsSwitchedOneWay) {
    DoColorMono();  // as at start-up, once the menus exist
    const MonoColours colour = Colours();
    SwitchByCommandLine(true);
    const MonoColours mono = Colours();
    // If both sets were equal, the comparisons below would pass without any switching.
    ASSERT_NE(mono, colour);
    const struct {
        const char *name;
        void (*on)(bool);
    } ways[] = {{"menu", SwitchByMenu}, {"file", SwitchByFile}};
    for (const auto &w : ways) {
        // Each round begins in monochrome, so switching off has something to undo and doesn't
        // depend on the previous way.
        SwitchByCommandLine(true);
        w.on(false);
        EXPECT_TRUE(Colours() == colour) << w.name << " off";
        w.on(true);
        EXPECT_TRUE(Colours() == mono) << w.name << " on";
    }
}

} // namespace
