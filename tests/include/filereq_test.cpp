/*
 * Drives the file requester with scripted keys and checks the screen, the returned name and the
 * path it leaves behind. A test fills a temporary directory, queues the keys and calls FileReq,
 * which works through them until a name is chosen or Esc closes the box. Path, name and pattern
 * live in the fixture and are changed by the call, so a later run in the same test starts where
 * the earlier one ended. The restricted tests add links that lead out of the start directory and
 * check that neither the list nor a typed name gets past it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "console.h"
#include "filereq.h"
#include "platform.h"
#include "puredir.h"
#include "request.h"
#include "support.h"
#include "testbackend.h"

namespace {

const int UP = ExtKey(SC_UP), DOWN = ExtKey(SC_DOWN), HOME = ExtKey(SC_HOME), END = ExtKey(SC_END);
const int PGUP = ExtKey(SC_PGUP), PGDN = ExtKey(SC_PGDN), CTRL_PGUP = ExtKey(SC_CTRL_PGUP);
const int INS = ExtKey(SC_INS), DEL = ExtKey(SC_DEL);

constexpr int FILESONLY = 0x40, RESTRICTED = 0x20;

// One key script for the list and the name it must end on.
struct MoveCase {
    const char *name;
    std::vector<int> keys;
    const char *chosen;
};

class FileReqTest : public testing::Test {
protected:
    // Path and pattern are set afresh for each test because FileReq may change both.
    void SetUp() override {
        TestReset();
        ResetRequest();
        ResetFileReq();
        SetPath(dir.path());
        strcpy(wc, "*.VMT");
    }

    void SetPath(const std::string &p) { strlcopy(path, p.c_str(), sizeof path); }

    // Files F00.VMT, F01.VMT ... in the test directory.
    void Files(int n) {
        // Two digits with a leading zero make the order by name the order by number, so entry 14
        // of the list is F14.VMT.
        for (int i = 0; i < n; ++i) {
            char buf[16];
            snprintf(buf, sizeof buf, "F%02d.VMT", i);
            dir.File(buf);
        }
    }

    // The keys are queued before the call, as FileReq does not return until one of them chooses a
    // name (1) or Esc closes the box (0). A script therefore has to end with such a key.
    int Run(std::initializer_list<int> keys, int flags) {
        TestKeys(keys);
        return FileReq(" Text laden ", path, name, wc, flags);
    }

    // Runs each script over the files-only list and checks the name chosen.
    template <size_t N> void ExpectChoices(const MoveCase (&cases)[N]) {
        for (const MoveCase &c : cases) {
            TestReset();
            for (int k : c.keys) TestKey(k);
            EXPECT_EQ(FileReq("", path, name, wc, FILESONLY), 1) << c.name;
            EXPECT_STREQ(name, c.chosen) << c.name;
        }
    }

    TempDir dir;
    char path[256];
    // Starts with text in it, so that an empty name after Esc shows that FileReq cleared it.
    char name[FR_NAMELEN] = "old";
    char wc[15];
};

TEST_F(FileReqTest, BoxCoversItsGeometryWithFourteenListRows) {
    Files(3);
    EXPECT_EQ(Run({27}, FILESONLY), 0);
    EXPECT_STREQ(name, "");
    // The box spans columns 10 to 49: two corners, 13 line characters on either side and the 12
    // characters of the title make 40. Rows 3 and 22 are its frame, row 7 the divider, and rows 8
    // to 21 the 14 list rows.
    EXPECT_EQ(TestText(10, 49, 3), "\xC9" + std::string(13, '\xCD') + " Text laden " + std::string(13, '\xCD') + "\xBB");
    EXPECT_EQ(TestText(10, 18, 5), "\xBAMuster *");
    EXPECT_EQ(TestText(10, 18, 6), "\xBAName    ");
    EXPECT_EQ(TestChar(10, 7), 0xC7);
    EXPECT_EQ(TestChar(11, 7), 0xC4);
    EXPECT_EQ(TestChar(48, 7), 0xC4);
    EXPECT_EQ(TestChar(10, 22), 0xC8);
    EXPECT_EQ(TestChar(49, 22), 0xBC);
    EXPECT_EQ(TestChar(49, 4), 0x1E);
    EXPECT_EQ(TestChar(49, 21), 0x1F);
    EXPECT_EQ(TestText(11, 18, 8), "f00.vmt ");
    // 0x70 is the colour of the highlighted row and 0x1E that of the others; later tests find the
    // highlight by it.
    EXPECT_EQ(TestAttr(11, 8), 0x70);
    EXPECT_EQ(TestText(11, 18, 10), "f02.vmt ");
    EXPECT_EQ(TestAttr(11, 10), 0x1E);
    EXPECT_EQ(TestText(11, 48, 21), std::string(38, ' '));
}

TEST_F(FileReqTest, EmptyListHighlightsNothingAndEnterDoesNothing) {
    // Does not match *.VMT, so the list stays empty although the directory is not.
    dir.File("README");
    EXPECT_EQ(Run({END, 13, PGDN, 13, 27}, FILESONLY), 0);
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(TestScriptExhausted());
    // All 14 list rows must have the plain colour, or an entry that does not exist would look
    // selected.
    for (int y = 8; y <= 21; ++y) EXPECT_EQ(TestAttr(11, y), 0x1E) << y;
}

TEST_F(FileReqTest, PathRowShowsTheStartOfALongPath) {
    // Sixty characters make the path longer than the 31 columns that remain beside the label in a
    // row of 38.
    std::string deep = dir.path() + "/" + std::string(60, 'p');
    dir.Dir(std::string(60, 'p'));
    SetPath(deep);
    Run({27}, FILESONLY);
    EXPECT_EQ(TestText(11, 48, 4), "Pfad   " + deep.substr(0, 31));
}

TEST_F(FileReqTest, ClosingPutsTheScreenBack) {
    // Lies inside the area the box will cover, so the text can only be there afterwards if it was
    // put back.
    gotoxy(20, 10);
    cputs("darunter");
    Run({27}, FILESONLY);
    kbhit();
    EXPECT_EQ(TestText(20, 27, 10), "darunter");
    EXPECT_EQ(TestChar(10, 3), ' ');
}

TEST_F(FileReqTest, CursorKeysMoveThroughTheList) {
    Files(30);
    // Positions stop at both ends of the list and do not wrap. A page is seven entries, half of
    // the rows in view: two pages lead from 0 to 14, and one page up from 29 leads to 22.
    const MoveCase cases[] = {
        {"enter", {13}, "F00.VMT"},
        {"up at the top", {UP, 13}, "F00.VMT"},
        {"down and up", {DOWN, DOWN, DOWN, UP, 13}, "F02.VMT"},
        {"pgdn by seven", {PGDN, PGDN, 13}, "F14.VMT"},
        {"end", {END, 13}, "F29.VMT"},
        {"down at the end", {END, DOWN, 13}, "F29.VMT"},
        {"pgup by seven", {END, PGUP, 13}, "F22.VMT"},
        {"home", {END, HOME, 13}, "F00.VMT"},
        {"other extended keys", {ExtKey(SC_F5), DOWN, 13}, "F01.VMT"},
    };
    ExpectChoices(cases);
}

TEST_F(FileReqTest, EndScrollsTheLastEntryIntoTheLastRow) {
    Files(30);
    Run({END, 27}, FILESONLY);
    EXPECT_EQ(TestText(11, 17, 21), "f29.vmt");
    EXPECT_EQ(TestAttr(11, 21), 0x70);
    // With entry 29 in the last of 14 rows, the first row holds 29 - 13 = 16.
    EXPECT_EQ(TestText(11, 17, 8), "f16.vmt");
}

struct ThumbCase {
    int files;
    std::vector<int> keys;
    const char *track;  // '#' thumb, '.' track, rows 5 to 20
};

TEST_F(FileReqTest, ScrollBarThumbShowsThePartOfTheListInView) {
    // The track has 16 cells. With 28 files half the list is in view and the thumb takes 16 * 14 /
    // 28 = 8 of them; with 300 files the share is below one cell, yet one is still drawn. At the
    // end of the list the thumb has to touch the bottom.
    const ThumbCase cases[] = {
        {14, {}, "################"},
        {28, {}, "########........"},
        {28, {END}, "........########"},
        {28, {PGDN, PGDN, PGDN}, "....########...."},
        {28, {PGDN, PGDN, DOWN}, ".########......."},
        {300, {}, "#..............."},
        {300, {END}, "...............#"},
    };
    for (const ThumbCase &c : cases) {
        // A directory for each case keeps the number of files exact.
        TempDir own;
        // Counting from 1000 gives all names four digits, so they sort by number even with 300
        // files.
        for (int i = 0; i < c.files; ++i) own.File("F" + std::to_string(1000 + i) + ".VMT");
        SetPath(own.path());
        TestReset();
        for (int k : c.keys) TestKey(k);
        TestKey(27);
        FileReq("", path, name, wc, FILESONLY);
        std::string track;
        // Any other character becomes a question mark and fails the comparison instead of passing
        // as track.
        for (int y = 5; y <= 20; ++y) track += TestChar(49, y) == 0xDB ? '#' : TestChar(49, y) == 0xB1 ? '.' : '?';
        EXPECT_EQ(track, c.track) << c.files << " files, " << c.keys.size() << " keys";
    }
}

class SearchTest : public FileReqTest {
protected:
    void SetUp() override {
        FileReqTest::SetUp();
        // These are entries 0 to 29. The names below follow them: LA is 30, LE1 and LE2 are 31 and
        // 32, and M0 to M6 are 33 to 39.
        Files(30);
        for (const char *n : {"LA.VMT", "LE1.VMT", "LE2.VMT", "M0.VMT", "M1.VMT", "M2.VMT", "M3.VMT", "M4.VMT",
                              "M5.VMT", "M6.VMT"})
            dir.File(n);
    }
};

TEST_F(SearchTest, TypedLettersSelectTheFirstMatchInTheMiddleOfTheList) {
    EXPECT_EQ(Run({'l', 'e', 27}, FILESONLY), 0);
    // LE1.VMT is entry 31; the list then starts at entry 24.
    EXPECT_EQ(TestText(11, 17, 15), "le1.vmt");
    // Row 15 is the eighth list row, and 24 + 7 = 31. The match has neighbours on both sides
    // instead of sitting at the edge.
    EXPECT_EQ(TestAttr(11, 15), 0x70);
    EXPECT_EQ(TestText(11, 17, 8), "f24.vmt");
}

TEST_F(SearchTest, PrefixRules) {
    // Names are compared in lower case, so a capital L matches nothing and the highlight stays. In
    // the case with Down, the old prefix would have grown to "lam" and found nothing; emptied, it
    // lets m find M0.
    const MoveCase cases[] = {
        {"l e", {'l', 'e', 13}, "LE1.VMT"},
        {"no match keeps the place", {'l', 'e', 'x', 13}, "LE1.VMT"},
        {"upper case finds nothing", {'L', 13}, "F00.VMT"},
        {"extended key empties the prefix", {'l', 'a', DOWN, 'm', 13}, "M0.VMT"},
        {"prefix grows", {'m', '3', 13}, "M3.VMT"},
    };
    ExpectChoices(cases);
}

// The first file begins with a Polish letter that code page 437 lacks, so the row shows 0xFE in
// its place. The second spells its umlaut as U and a combining mark, which the row shows as the
// single byte 0x81.
TEST_F(FileReqTest, NamesTheCodePageCannotSpellAreShownFoundAndChosen) {
    dir.File("\xC5\x82" "dir.VMT");
    dir.File("MU\xCC\x88LLER.VMT");
    dir.File("A.VMT");
    TestKeys({'m', 13});
    EXPECT_EQ(FileReq("", path, name, wc, FILESONLY), 1);
    EXPECT_EQ(TestText(11, 24, 8), "a.vmt         ");
    EXPECT_EQ(TestText(11, 24, 9), "m\x81ller.vmt    ");
    EXPECT_EQ(TestText(11, 24, 10), "\xFE" "dir.vmt      ");
    // Opening the file proves that the returned name still leads to it, although the row shows
    // other characters than the disk holds.
    FILE *fp = OpenRegularFile((std::string(path) + "/" + name).c_str());
    ASSERT_TRUE(fp);
    fclose(fp);
    // A path holding such a name shows the stand-in too.
    SetPath(dir.path() + "/\x7F\xC5\x7F\x82");
    dir.Dir("\xC5\x82");
    Run({27}, FILESONLY);
    EXPECT_EQ(TestText(11, 48, 4).find("\xFE"), 7 + dir.path().size() + 1);
}

TEST_F(SearchTest, OverlongPrefixTakesNoMoreCharacters) {
    // The first m selects M0. The longer prefixes match nothing and keep the place, so the choice
    // must still be M0 however many letters follow.
    for (int i = 0; i < 300; ++i) TestKey('m');
    TestKeys({13});
    EXPECT_EQ(FileReq("", path, name, wc, FILESONLY), 1);
    EXPECT_STREQ(name, "M0.VMT");
}

TEST_F(FileReqTest, LowercaseTurnsLettersAndUmlauts) {
    // The bytes above 127 are the umlauts of code page 437. The sharp s has no capital there and
    // stays, and @ and [ are the neighbours of A and Z, where a range off by one would show.
    const std::pair<char, char> cases[] = {{'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'1', '1'}, {'\x8E', '\x84'},
                                           {'\x99', '\x94'}, {'\x9A', '\x81'}, {'\xE1', '\xE1'}, {'@', '@'}, {'[', '['}};
    for (auto [in, out] : cases) EXPECT_EQ(lowercase(in), out) << int(in);
}

struct EntryCase {
    const char *name;
    int attr;
    int flags;
    const char *row;
};

TEST_F(FileReqTest, ListRowsFormatNameSizeAndAttributes) {
    // Flag 0x01 drops the extension, 0x02 marks directories, which are then in lower case too,
    // 0x04 adds the size and 0x08 the attributes. The figures are set at the right edge and win
    // over the name: with both, "lektion1.vmt" loses its end to "1234 -a---r". Attribute 0x21 has
    // the bits for a and r, and 0x3F lights all six letters.
    const EntryCase cases[] = {
        {"LEKTION1.VMT", 0x20, 0, "lektion1.vmt        "},
        {"LEKTION1.VMT", 0x20, 0x01, "lektion1            "},
        {"TEXTE", 0x10, 0, "TEXTE               "},
        {"TEXTE", 0x10, 0x02, "texte (dir)         "},
        {"..", 0x10, 0x03, ".. (dir)            "},
        {"LEKTION1.VMT", 0x20, 0x04, "lektion1.vmt    1234"},
        {"LEKTION1.VMT", 0x21, 0x08, "lektion1.vmt  -a---r"},
        {"LEKTION1.VMT", 0x21, 0x0C, "lektion1.1234 -a---r"},
        {"SUB", 0x3F, 0x08, "SUB           dalshr"},
        {"\x8E" "RGER\nX", 0x20, 0, "\x84rger?x             "},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0x20, 0, "abcdefghijklmnopqrst"},
        // Kept raw on disk: a stand-in, never another letter.
        {"\x7F\xE2\x7F\x82\x7F\xAC" "URO.VMT", 0x20, 0, "\xFEuro.vmt            "},
        {"MU\x7F\xCC\x7F\x88LLER.VMT", 0x20, 0, "m\x81ller.vmt          "},
    };
    for (const EntryCase &c : cases) {
        DirEntry de{};
        strcpy(de.Name, c.name);
        de.Attribute = static_cast<unsigned char>(c.attr);
        de.Size = 1234;
        // Twenty columns and the terminating zero, so a longer name is cut at its 20th character.
        char row[21];
        MakeFileReqEntry(&de, c.flags, row, sizeof row);
        EXPECT_STREQ(row, c.row) << c.name << " / " << c.flags;
    }
    char row[21];
    // No entry gives a blank row whatever the flags.
    MakeFileReqEntry(nullptr, 0x0F, row, sizeof row);
    EXPECT_STREQ(row, std::string(20, ' ').c_str());
}

// Sizes and attributes are looked up for the rows in view, as a listing
// reads names and kinds only.
TEST_F(FileReqTest, RowsShowSizeAndAttributesOfTheFilesThemselves) {
    dir.File("A.VMT", "abc");
    dir.File("B.VMT", std::string(1234, 'x'));
    dir.Dir("SUB");
    // Both links must show what they lead to: LINK counts as a directory, and C.VMT has the 1234
    // bytes of B.VMT.
    ASSERT_EQ(symlink("SUB", (dir / "LINK").c_str()), 0);
    ASSERT_EQ(symlink("B.VMT", (dir / "C.VMT").c_str()), 0);
    Run({27}, FR_SIZE | FR_ATTRIB);
    const char *rows[] = {"..", "LINK", "SUB", "a.vmt", "b.vmt", "c.vmt"};
    const char *numbers[] = {"0 d-----", "0 d-----", "0 d-----", "3 -a----", "1234 -a----", "1234 -a----"};
    for (int i = 0; i < 6; ++i) {
        std::string row = rows[i];
        std::string number = numbers[i];
        // The name stands at the left and the figures at the right of the 38 columns, with spaces
        // filling the gap between them.
        EXPECT_EQ(TestText(11, 48, 8 + i), row + std::string(38 - row.size() - number.size(), ' ') + number) << row;
    }
}

TEST_F(FileReqTest, EnterGoesIntoASubdirectoryAndDotDotBack) {
    dir.Dir("sub");
    dir.File("sub/IN.VMT");
    // The list begins with "..", so Down reaches "sub". The path stays changed after Esc, which
    // the next run relies on.
    EXPECT_EQ(Run({DOWN, 13, 27}, 0), 0);
    EXPECT_EQ(std::string(path), dir / "sub");
    EXPECT_EQ(TestText(11, 16, 9), "in.vmt");
    EXPECT_EQ(Run({13, 27}, 0), 0);
    EXPECT_EQ(std::string(path), dir.path());
    SetPath(dir / "sub");
    EXPECT_EQ(Run({CTRL_PGUP, 27}, 0), 0);
    EXPECT_EQ(std::string(path), dir.path());
}

TEST_F(FileReqTest, EmptyPathGoesIntoARelativeSubdirectoryAndBack) {
    dir.Dir("sub");
    char old[4096];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // An empty path stands for the working directory. Entering "sub" from there must not put a
    // separator in front, as "/sub" would start at the root.
    path[0] = 0;
    int first = Run({DOWN, 13, 27}, 0);
    std::string inside = path;
    int second = Run({13, 27}, 0);
    std::string back = path;
    int third = Run({13, 27}, 0);
    std::string above = path;
    // The working directory belongs to the whole process. It is put back before the results are
    // compared, and no check that could end the test early stands between the two changes.
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(first + second + third, 0);
    EXPECT_EQ(inside, "sub");
    EXPECT_EQ(back, "");
    EXPECT_EQ(above, "..");
}

TEST_F(FileReqTest, GoingUpCutsAtTheLastSeparatorAndKeepsTheRoot) {
    dir.Dir("sub");
    const std::pair<std::string, std::string> cases[] = {
        {"/usr", "/"},
        {"/", "/"},
        {"/usr/", "/"},
        {dir / "sub", dir.path()},
        {dir / "sub/", dir.path()},
        {dir / "sub//", dir.path()},
    };
    // Separators at the end do not count as a level: "sub//" goes up to its parent just as "sub"
    // does. The root has nothing above it and stays.
    for (const auto &[from, to] : cases) {
        SetPath(from);
        Run({CTRL_PGUP, 27}, 0);
        EXPECT_EQ(std::string(path), to) << from;
    }
}

TEST_F(FileReqTest, InsCreatesADirectory) {
    EXPECT_EQ(Run({INS, 'n', 'e', 'u', 13, 27}, 0), 0);
    EXPECT_TRUE(IsDirectory((dir / "neu").c_str()));
    EXPECT_EQ(TestText(11, 14, 8), "..  ");
    EXPECT_EQ(TestText(11, 13, 9), "neu");
    // The first Esc leaves the prompt without making the directory, the second closes the
    // requester.
    EXPECT_EQ(Run({INS, 'x', 27, 27}, 0), 0);
    EXPECT_FALSE(IsDirectory((dir / "x").c_str()));
}

TEST_F(FileReqTest, DelEditsPathPatternAndName) {
    dir.File("A.TXT");
    dir.File("B.VMT");
    // Down moves from the path to the pattern, where three backspaces turn *.VMT into *.TXT. The
    // first Enter reads the list again, the second chooses from it.
    EXPECT_EQ(Run({DEL, DOWN, 8, 8, 8, 'T', 'X', 'T', 13, 13}, FILESONLY), 1);
    EXPECT_STREQ(wc, "*.TXT");
    EXPECT_STREQ(name, "A.TXT");

    // PgDn goes straight to the name. A file that does not exist yet can be given this way.
    EXPECT_EQ(Run({DEL, PGDN, 'n', 'e', 'u', 13}, FILESONLY), 1);
    EXPECT_STREQ(name, "neu");

    // Esc drops the typed x and returns to the list; only the second one closes the box.
    EXPECT_EQ(Run({DEL, DOWN, DOWN, 'x', 27, 27}, FILESONLY), 0);
    EXPECT_STREQ(name, "");

    EXPECT_EQ(Run({DEL, DOWN, UP, UP, 27}, FILESONLY), 0);
    // The q typed in the last field has to survive a move to the first field and back.
    EXPECT_EQ(Run({DEL, ExtKey(SC_CTRL_PGDN), 'q', ExtKey(SC_CTRL_PGUP), PGDN, 13}, FILESONLY), 1);
    EXPECT_STREQ(name, "q");
}

TEST_F(FileReqTest, F1ShowsTheKeysInABoxOfItsOwn) {
    Files(2);
    // Down and Enter go to the help box; without it they would choose F01.
    EXPECT_EQ(Run({ExtKey(SC_F1), DOWN, 13, 13}, FILESONLY), 1);
    EXPECT_STREQ(name, "F00.VMT");
}

class RestrictedTest : public FileReqTest {
protected:
    // Builds a start directory with five entries: a subdirectory, a plain file, a link to a
    // directory outside, a link to a file outside and a link whose target does not exist. The last
    // does not match *.VMT and is missing from the list.
    void SetUp() override {
        FileReqTest::SetUp();
        dir.Dir("start/sub");
        dir.Dir("outside");
        dir.File("outside/SECRET.VMT");
        dir.File("start/A.VMT");
        std::filesystem::create_directory_symlink(dir / "outside", dir / "start/link");
        std::filesystem::create_symlink(dir / "outside/SECRET.VMT", dir / "start/S.VMT");
        std::filesystem::create_symlink(dir / "outside/new.VMT", dir / "start/dangling");
        SetPath(dir / "start");
    }
};

TEST_F(RestrictedTest, GoingUpStopsAtTheStartPath) {
    EXPECT_EQ(Run({CTRL_PGUP, 27}, RESTRICTED), 0);
    EXPECT_EQ(std::string(path), dir / "start");
    EXPECT_EQ(Run({13, 27}, RESTRICTED), 0);  // ".."
    EXPECT_EQ(std::string(path), dir / "start");
    // End is on S.VMT, so two steps up reach "sub". The first Ctrl-PgUp returns to the start path,
    // the second must not leave it.
    EXPECT_EQ(Run({END, UP, UP, 13, CTRL_PGUP, CTRL_PGUP, 27}, RESTRICTED), 0);  // "sub"
    EXPECT_EQ(std::string(path), dir / "start");
    // The kept path is read again with the first entry highlighted.
    EXPECT_EQ(Run({END, CTRL_PGUP, DOWN, DOWN, DOWN, 13}, RESTRICTED), 1);
    // Three steps from ".." pass the link and "sub" and end on A.VMT.
    EXPECT_STREQ(name, "A.VMT");
}

TEST_F(RestrictedTest, GoingUpWorksBelowAStartPathWithTrailingSeparator) {
    SetPath(dir / "start/");
    EXPECT_EQ(Run({END, UP, UP, 13, 27}, RESTRICTED), 0);
    // The separator already at the end of the start path is not doubled.
    EXPECT_EQ(std::string(path), dir / "start/sub");
    SetPath(dir / "start/sub");
    EXPECT_EQ(Run({CTRL_PGUP, 27}, 0), 0);
    EXPECT_EQ(std::string(path), dir / "start");
}

TEST_F(RestrictedTest, ALinkLeadingOutsideIsRefused) {
    // Entries: .., link, sub, A.VMT, S.VMT.
    EXPECT_EQ(Run({DOWN, 13, 13, 27}, RESTRICTED), 0);
    EXPECT_EQ(std::string(path), dir / "start");
    // S.VMT looks like a file of this directory but its target is outside, so choosing it is
    // refused. The second Enter answers the message, and Esc closes the list with no name.
    EXPECT_EQ(Run({END, 13, 13, 27}, RESTRICTED), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(Run({END, UP, 13}, RESTRICTED), 1);
    EXPECT_STREQ(name, "A.VMT");
}

TEST_F(RestrictedTest, RefusalShowsAProblemBox) {
    // Down and Enter go to the box; without it they would enter "sub".
    EXPECT_EQ(Run({DOWN, 13, DOWN, 13, 27}, RESTRICTED), 0);
    EXPECT_EQ(std::string(path), dir / "start");
}

struct TypedCase {
    const char *typed;
    bool allowed;
};

TEST_F(RestrictedTest, TypedNamesMustStayInTheStartDirectory) {
    // A new name is allowed, but nothing with a separator of either kind and no dots that name a
    // directory. The last three are links; through "dangling" a new file would be created outside.
    const TypedCase cases[] = {
        {"neu.vmt", true}, {"A.VMT", true},   {"../x", false},   {"sub/x", false},  {"..", false},
        {".", false},      {"a\\b", false},   {"S.VMT", false},  {"link", false},   {"dangling", false},
    };
    for (const TypedCase &c : cases) {
        TestReset();
        TestKey(DEL);
        TestType(c.typed);
        // An allowed name is taken by the first Enter. A refused one needs the second for the
        // message and Esc to leave.
        TestKeys({13, 13, 27});
        int r = FileReq("", path, name, wc, RESTRICTED);
        EXPECT_EQ(r, c.allowed ? 1 : 0) << c.typed;
        EXPECT_STREQ(name, c.allowed ? c.typed : "") << c.typed;
        EXPECT_EQ(std::string(path), dir / "start") << c.typed;
    }
}

TEST_F(RestrictedTest, PathAndPatternCannotBeEditedNorDirectoriesMade) {
    // Up and PgUp would reach the pattern or the path if these could be edited; here the typing
    // still lands in the name.
    EXPECT_EQ(Run({DEL, UP, PGUP, 'x', '.', 'v', 'm', 't', 13}, RESTRICTED), 1);
    EXPECT_STREQ(name, "x.vmt");
    EXPECT_STREQ(wc, "*.VMT");
    EXPECT_EQ(Run({INS, 27}, RESTRICTED), 0);
    // The five entries are those made in SetUp, so Ins added none.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "start"), {}), 5);
}

} // namespace
