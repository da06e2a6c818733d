/*
 * Checks how a practice text gets from a file into TheText and from there to the screen.
 * ReadTextFile decodes the bytes, drops or replaces characters, cuts lines to at most 71
 * characters and records in ErsteText where the first empty line stood. A text that is refused
 * shows a message which takes a key, and the text loaded before stays in place. Most tests
 * therefore write a file, queue a key if a message is due, read, and compare the stored lines.
 */
#include <string>
#include <vector>

#include "mainmenu.h"
#include "menue.h"
#include "ordinaryuser.h"
#include "settings.h"
#include "texts.h"
#include "trainer_fixture.h"

namespace {

class TextsTest : public TrainerTest {
protected:
    // The menu is built after the base fixture is ready, and before any text is read, because
    // reading a text switches menu entries on.
    void SetUp() override {
        TrainerTest::SetUp();
        SetUpMenu();
    }
};

// One file and what must be stored from it. ersteText is the number of lines stored before the
// first empty line, or -1 if the file has none. That empty line itself is not stored, so ersteText
// can equal the number of lines: "a\nb\n\n" gives two lines and 2.
struct ReadCase {
    const char *what;
    std::string bytes;
    std::vector<std::string> lines;
    int ersteText;
};

TEST_F(TextsTest, ReadsLinesByTheFileRules) {
    // The encoding is decided for the file as a whole: one byte that is not valid UTF-8 makes
    // every byte count as code page 437. Empty lines after the first are kept, but not at the end
    // of the file, and even an empty file yields one empty line. In the last case two of 100 x
    // become one two-byte umlaut, leaving 99 characters: 71 and 28. Literals are split after a hex
    // escape where the next letter would be taken as another hex digit.
    const ReadCase cases[] = {
        {"LF line ends", "eins\n\ndrei\n", {"eins", "drei"}, 1},
        {"CR LF line ends", "eins\r\n\r\ndrei\r\n", {"eins", "drei"}, 1},
        {"empty line first", "\nabc\ndef\n", {"abc", "def"}, 0},
        {"no empty line", "a\nb\n", {"a", "b"}, -1},
        {"only empty line last", "a\nb\n\n", {"a", "b"}, 2},
        {"later empty lines stored", "a\n\nb\n\nc\n\n\n", {"a", "b", "", "c"}, 1},
        {"tab dropped", "a\tb\n", {"ab"}, -1},
        {"lone CR dropped", "a\rb\n", {"ab"}, -1},
        {"Ctrl-Z ends", "ab\x1A" "cd\nef\n", {"ab"}, -1},
        {"last line without LF", "a\nlast", {"a", "last"}, -1},
        {"empty file", "", {""}, -1},
        {"only line feeds", "\n\n\n", {""}, 0},
        {"line of only tabs is empty", "a\n\t\t\nb", {"a", "b"}, 1},
        {"long line cut into fitting lines", std::string(100, 'x') + "\ny\n", {std::string(71, 'x'), std::string(29, 'x'), "y"}, -1},
        {"trailing blanks kept", "ab  \n", {"ab  "}, -1},
        {"control bytes dropped, 21 kept", std::string("a\x01\x15\x7F\xFF\0b\n", 8), {"a\x15\x7F\xFF" "b"}, -1},
        {"code page 437 umlauts", "\x84\x94\x81\xE1\n", {"\x84\x94\x81\xE1"}, -1},
        {"UTF-8 umlauts", "Gr\xC3\xBC\xC3\x9F \xC3\x84rger \xC2\xA7 1\n", {"Gr\x81\xE1 \x8Erger \x15 1"}, -1},
        {"UTF-8 without a code dropped", "a\xE2\x82\xAC" "b\xE2\x98\xBA" "c\n", {"abc"}, -1},
        {"invalid UTF-8 read as code page 437", "\xC3\xA4 \x84\n", {"\xC3\xA4 \x84"}, -1},
        {"UTF-8 cut at the end read as code page 437", "\xC3\xA4\xC3", {"\xC3\xA4\xC3"}, -1},
        {"UTF-8 long line counts characters", std::string(100, 'x').replace(0, 2, "\xC3\xA4") + "\n",
         {"\x84" + std::string(70, 'x'), std::string(28, 'x')}, -1},
    };
    for (const ReadCase &c : cases) {
        WriteFile("T.VMT", c.bytes);
        ReadTextFile(Dir().c_str(), "T.VMT");
        EXPECT_EQ(Lines(), c.lines) << c.what;
        EXPECT_EQ(TheText.ErsteText, c.ersteText) << c.what;
        EXPECT_STREQ(TheText.AktText, "T.VMT") << c.what;
        // No key was queued and none may be asked for; a refused text would want one.
        EXPECT_EQ(TestKeysLeft(), 0u) << c.what;
        EXPECT_FALSE(TestScriptExhausted()) << c.what;
    }
}

TEST_F(TextsTest, ReadingEnablesTheExercisesAndResetsTheCurrentLine) {
    EXPECT_EQ(MenuFlags(HauptMenue, 2, 1, 0) & MI_INACTIVE, MI_INACTIVE);
    WriteFile("A.VMT", "a\nb\nc\n");
    // A value other than 0, so that the reset by the next read can be seen.
    TheText.AktZeile = 2;
    // The directory is given with a slash at its end here and without one elsewhere; both must
    // work.
    ReadTextFile((Dir() + "/").c_str(), "A.VMT");
    EXPECT_EQ(TheText.Zeilen, 3);
    EXPECT_EQ(TheText.AktZeile, 0);
    EXPECT_EQ(MenuFlags(HauptMenue, 2, 1, 0) & MI_INACTIVE, 0);
    EXPECT_EQ(MenuFlags(HauptMenue, 2, 2, 0) & MI_INACTIVE, 0);
}

TEST_F(TextsTest, FilesThatCannotBeOpenedKeepTheOldText) {
    WriteFile("A.VMT", "alt\n");
    ReadTextFile(Dir().c_str(), "A.VMT");
    // A directory with the name of a text: it exists, yet there is no text to read in it.
    std::filesystem::create_directory(dir_ / "X.VMT");
    WriteFile("GESPERRT.VMT", "x\n");
    std::filesystem::permissions(dir_ / "GESPERRT.VMT", std::filesystem::perms::none);
    // Each refusal has to use up its one key, show the message and leave lines and name of A.VMT
    // as they were.
    auto refused = [&](const char *name) {
        TheText.AktZeile = 0;
        TestKey(13);
        ReadTextFile(Dir().c_str(), name);
        EXPECT_EQ(TestKeysLeft(), 0u) << name;
        EXPECT_TRUE(ScreenShows(" Kann Text nicht \x94" "ffnen! ")) << name;
        EXPECT_EQ(Lines(), std::vector<std::string>{"alt"}) << name;
        EXPECT_STREQ(TheText.AktText, "A.VMT") << name;
    };
    for (const char *name : {"FEHLT.VMT", "X.VMT", ""}) refused(name);
    // Root may read a file whatever its permissions, so this case has to run as an ordinary user.
    AsOrdinaryUser(Dir(), [&] { refused("GESPERRT.VMT"); });
}

TEST_F(TextsTest, PathLongerThanTheBufferIsRefused) {
    WriteFile("A.VMT", "alt\n");
    ReadTextFile(Dir().c_str(), "A.VMT");
    // Answers the message, which is the same as for a file that cannot be opened.
    TestKey(13);
    ReadTextFile(std::string(300, 'a').c_str(), "A.VMT");
    EXPECT_TRUE(ScreenShows(" Kann Text nicht \x94" "ffnen! "));
    EXPECT_EQ(Lines(), std::vector<std::string>{"alt"});
}

TEST_F(TextsTest, LargeFilesLoadWithIntCounts) {
    std::string many;
    // A million lines is far beyond what a 16-bit count can hold.
    for (int i = 0; i < 1000000; ++i) many += "z\n";
    WriteFile("VIELE.VMT", many);
    ReadTextFile(Dir().c_str(), "VIELE.VMT");
    EXPECT_EQ(TheText.Zeilen, 1000000);
    EXPECT_STREQ(TheText.TextZeile[999999], "z");

    WriteFile("LANG.VMT", std::string(10 << 20, 'q') + "\nende\n");
    ReadTextFile(Dir().c_str(), "LANG.VMT");
    // 10485760 characters fill 147686 lines of 71 and leave 54 over. The rest and "ende" add two
    // more, 147688 in all, so the rest is the last line but one.
    ASSERT_EQ(TheText.Zeilen, (10 << 20) / 71 + 2);
    EXPECT_EQ(std::string(TheText.TextZeile[0]), std::string(71, 'q'));
    EXPECT_EQ(std::string(TheText.TextZeile[TheText.Zeilen - 2]), std::string((10 << 20) % 71, 'q'));
    EXPECT_STREQ(TheText.TextZeile[TheText.Zeilen - 1], "ende");
}

// Refused before the old text is let go, with the limit in the message;
// a huge sparse file is refused without being read.
TEST_F(TextsTest, TextsBeyondTheLimitsAreRefusedAndTheOldTextStays) {
    WriteFile("A.VMT", "alt\n");
    ReadTextFile(Dir().c_str(), "A.VMT");
    // 5242880 line feeds exceed the limit of 4194304 lines, although a file of nothing but line
    // feeds would be stored as a single empty line.
    WriteFile("RIESIG.VMT", std::string(5 << 20, '\n'));
    // One line of 3145728 characters is within both limits; it becomes 44306 full lines and one of
    // 2 characters.
    WriteFile("BREIT.VMT", std::string(3 << 20, 'x'));
    WriteFile("GROSS.VMT", "");
    std::filesystem::resize_file(dir_ / "GROSS.VMT", 20ULL << 30);
    // A null message marks a text that must be accepted.
    const std::pair<const char *, const char *> cases[] = {
        {"RIESIG.VMT", " Der Text hat zu viele Zeilen: h\x94" "chstens 4194304. "},
        {"BREIT.VMT", nullptr},
        {"GROSS.VMT", " Der Text ist zu gro\xE1: h\x94" "chstens 128 MB. "},
    };
    for (auto [name, message] : cases) {
        TestReset();
        TestKey(13);
        ReadTextFile(Dir().c_str(), name);
        if (!message) {
            EXPECT_EQ(TheText.Zeilen, (3 << 20) / 71 + 1) << name;
            // The accepted text has replaced A.VMT, so that is read again to give the next case an
            // old text to keep.
            ReadTextFile(Dir().c_str(), "A.VMT");
            continue;
        }
        EXPECT_TRUE(ScreenShows(message)) << name;
        EXPECT_EQ(Lines(), std::vector<std::string>{"alt"}) << name;
        EXPECT_STREQ(TheText.AktText, "A.VMT") << name;
    }
}

// A line as it stands in the file, and the lines it must be stored as.
struct WrapCase {
    const char *what;
    std::string line;
    std::vector<std::string> lines;
};

// Lines an exercise cannot hold are wrapped at a blank or cut, for drill
// lines and text lines alike.
TEST_F(TextsTest, LongLinesAreWrappedIntoLinesThatFit) {
    const std::string w10 = "abcdefghi ";  // a word and its blank
    std::string words200;
    for (int i = 0; i < 20; ++i) words200 += w10;
    // Without its last blank the text has 199 characters and ends in a letter.
    words200.pop_back();
    // The cut falls on the last blank that leaves at most 71 characters before it, and that blank
    // is dropped. With words of nine letters the blank at index 69 is used, giving lines of 69, 69
    // and 59 characters. A blank directly behind 71 characters counts too, so 71 letters and a
    // blank make one line and no empty second one. A line that fits keeps its blank at the end,
    // and one without blanks is cut at 71.
    const WrapCase cases[] = {
        {"71 without blanks", std::string(71, 'a'), {std::string(71, 'a')}},
        {"72 without blanks", std::string(72, 'a'), {std::string(71, 'a'), "a"}},
        {"76 without blanks", std::string(76, 'a'), {std::string(71, 'a'), "aaaaa"}},
        {"200 without blanks", std::string(200, 'a'), {std::string(71, 'a'), std::string(71, 'a'), std::string(58, 'a')}},
        {"71 with blanks", std::string(70, 'a') + " ", {std::string(70, 'a') + " "}},
        {"72 with a blank at the end", std::string(71, 'a') + " ", {std::string(71, 'a')}},
        {"72 with blanks", "ab " + std::string(69, 'c'), {"ab", std::string(69, 'c')}},
        {"76 with blanks", std::string(67, 'a') + " bbb cccc", {std::string(67, 'a') + " bbb", "cccc"}},
        {"200 with blanks", words200,
         {w10 + w10 + w10 + w10 + w10 + w10 + w10.substr(0, 9), w10 + w10 + w10 + w10 + w10 + w10 + w10.substr(0, 9),
          w10 + w10 + w10 + w10 + w10 + "abcdefghi"}},
    };
    for (const WrapCase &c : cases) {
        // The same line stands before and after the empty line, once as a drill line and once as a
        // text line.
        WriteFile("T.VMT", c.line + "\n\n" + c.line + "\n");
        ReadTextFile(Dir().c_str(), "T.VMT");
        std::vector<std::string> both = c.lines;
        both.insert(both.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(Lines(), both) << c.what;
        // ErsteText counts stored lines, not lines of the file: a drill line wrapped into three
        // gives 3.
        EXPECT_EQ(TheText.ErsteText, static_cast<int>(c.lines.size())) << c.what;
    }
}

// What a German keyboard types in place of typographic characters; a
// character without a stand-in leaves no double blank.
TEST_F(TextsTest, TypographicCharactersBecomeWhatAKeyboardTypes) {
    const ReadCase cases[] = {
        {"quotes and dashes", "Er sagte: \xE2\x80\x9EHallo\xE2\x80\x9C \xE2\x80\x93 und ging\xE2\x80\xA6\n",
         {"Er sagte: \"Hallo\" - und ging..."}, -1},
        {"single quotes", "\xE2\x80\x9A" "a\xE2\x80\x98 \xE2\x80\x99s \xE2\x80\xB9" "b\xE2\x80\xBA\n", {"'a' 's 'b'"}, -1},
        {"english quotes", "\xE2\x80\x9C" "a\xE2\x80\x9D\n", {"\"a\""}, -1},
        {"dashes and minus", "a\xE2\x80\x94" "b\xE2\x80\x90" "c\xE2\x88\x92" "1\n", {"a-b-c-1"}, -1},
        {"spaces", "a\xC2\xA0" "b\xE2\x80\x89" "c\xE2\x80\xAF" "d\xE3\x80\x80" "e\n", {"a b c d e"}, -1},
        {"invisible characters vanish", "Zu\xC2\xAD" "cker\xE2\x80\x8B\xEF\xBB\xBF\xC3\xBC\n", {"Zucker\x81"}, -1},
        {"guillemets: no German key types them", "\xC2\xAB" "a\xC2\xBB\n", {"\"a\""}, -1},
        {"no stand-in, no double blank", "Hallo \xE2\x98\xBA Welt \xE2\x82\xAC\xE2\x82\xAC 5\n", {"Hallo Welt 5"}, -1},
        {"code page 437 files unchanged", "a\xFF" "b  c\n", {"a\xFF" "b  c"}, -1},
    };
    for (const ReadCase &c : cases) {
        WriteFile("T.VMT", c.bytes);
        ReadTextFile(Dir().c_str(), "T.VMT");
        EXPECT_EQ(Lines(), c.lines) << c.what;
    }
}

TEST_F(TextsTest, FreeTextReportsWhetherATextWasLoaded) {
    EXPECT_EQ(FreeText(), 0);
    WriteFile("A.VMT", "a\n");
    ReadTextFile(Dir().c_str(), "A.VMT");
    EXPECT_EQ(FreeText(), 1);
    // The pointer and the count are cleared together, so no line number leads into freed lines.
    EXPECT_EQ(TheText.TextZeile, nullptr);
    EXPECT_EQ(TheText.Zeilen, 0);
}

TEST_F(TextsTest, WindowShowsThreeLinesAroundTheCurrentOne) {
    std::string text;
    for (int i = 0; i < 6; ++i) text += "Zeile " + std::to_string(i) + "\n";
    text += std::string(90, 'L') + "\n";
    WriteFile("A.VMT", text);
    ReadTextFile(Dir().c_str(), "A.VMT");
    kbhit();
    const std::string blank(SHOWLEN, ' ');
    // Fills a line up to the window's width, so that leftovers of an earlier, longer line would
    // show. The line must not be longer than SHOWLEN, or the unsigned difference wraps around.
    auto pad = [&](const std::string &s) { return s + std::string(SHOWLEN - s.size(), ' '); };
    const std::string rows[7] = {blank, blank, blank, pad("Zeile 0"), pad("Zeile 1"), pad("Zeile 2"), pad("Zeile 3")};
    // The current line is always in row 17, the fourth of the seven, and alone has the attribute
    // 0x1E.
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(TestText(5, 76, 14 + r), rows[r]) << "row " << 14 + r;
        EXPECT_EQ(TestAttr(5, 14 + r), r == 3 ? 0x1E : 0x03) << "row " << 14 + r;
        EXPECT_EQ(TestAttr(76, 14 + r), r == 3 ? 0x1E : 0x03) << "row " << 14 + r;
    }

    TheText.AktZeile = 6;
    ShowText();
    kbhit();
    EXPECT_EQ(TestText(5, 76, 14), pad("Zeile 3"));
    EXPECT_EQ(TestText(5, 76, 17), pad(std::string(71, 'L')));
    EXPECT_EQ(TestText(5, 76, 18), pad(std::string(19, 'L')));
    for (int y = 19; y <= 20; ++y) EXPECT_EQ(TestText(5, 76, y), blank);
    EXPECT_EQ(TestAttr(5, 17), 0x1E);
}

TEST_F(TextsTest, EscapeInTheRequesterReadsNothing) {
    WriteFile("A.VMT", "alt\n");
    ReadTextFile(Dir().c_str(), "A.VMT");
    // LoadText takes no path; the directory for the requester comes from the settings and must be
    // unchanged after Escape.
    strcpy(TheSettings.VMTDir, (Dir() + "/").c_str());
    TestKey(27);
    // Escape is reported as 1, and neither a message nor a second key request may follow.
    EXPECT_EQ(LoadText(), 1);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_FALSE(TestScriptExhausted());
    EXPECT_FALSE(ScreenShows("Kann Text nicht"));
    EXPECT_EQ(Lines(), std::vector<std::string>{"alt"});
    EXPECT_EQ(std::string(TheSettings.VMTDir), Dir() + "/");
}

} // namespace
