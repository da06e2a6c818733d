#include <string>
#include <vector>

#include "trainer_fixture.h"

namespace {

class TextsTest : public TrainerTest {
protected:
    void SetUp() override {
        TrainerTest::SetUp();
        SetUpMenu();
    }
};

struct ReadCase {
    const char *what;
    std::string bytes;
    std::vector<std::string> lines;
    int ersteText;
};

TEST_F(TextsTest, ReadsLinesByTheFileRules) {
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
        {"long line cut", std::string(100, 'x') + "\ny\n", {std::string(79, 'x'), "y"}, -1},
        {"trailing blanks kept", "ab  \n", {"ab  "}, -1},
        {"control bytes dropped, 21 kept", std::string("a\x01\x15\x7F\xFF\0b\n", 8), {"a\x15\x7F\xFF" "b"}, -1},
        {"code page 437 umlauts", "\x84\x94\x81\xE1\n", {"\x84\x94\x81\xE1"}, -1},
        {"UTF-8 umlauts", "Gr\xC3\xBC\xC3\x9F \xC3\x84rger \xC2\xA7 1\n", {"Gr\x81\xE1 \x8Erger \x15 1"}, -1},
        {"UTF-8 without a code dropped", "a\xE2\x82\xAC" "b\xE2\x98\xBA" "c\n", {"abc"}, -1},
        {"invalid UTF-8 read as code page 437", "\xC3\xA4 \x84\n", {"\xC3\xA4 \x84"}, -1},
        {"UTF-8 cut at the end read as code page 437", "\xC3\xA4\xC3", {"\xC3\xA4\xC3"}, -1},
        {"UTF-8 long line counts characters", std::string(100, 'x').replace(0, 2, "\xC3\xA4") + "\n",
         {"\x84" + std::string(78, 'x')}, -1},
    };
    for (const ReadCase &c : cases) {
        WriteFile("T.VMT", c.bytes);
        ReadTextFile(Dir().c_str(), "T.VMT");
        EXPECT_EQ(Lines(), c.lines) << c.what;
        EXPECT_EQ(ErsteText, c.ersteText) << c.what;
        EXPECT_STREQ(AktText, "T.VMT") << c.what;
        EXPECT_EQ(TestKeysLeft(), 0u) << c.what;
        EXPECT_FALSE(TestScriptExhausted()) << c.what;
    }
}

TEST_F(TextsTest, ReadingEnablesTheExercisesAndResetsTheCurrentLine) {
    EXPECT_EQ(MenuFlags(HauptMenue, 2, 1, 0) & MI_INACTIVE, MI_INACTIVE);
    WriteFile("A.VMT", "a\nb\nc\n");
    AktZeile = 2;
    ReadTextFile((Dir() + "/").c_str(), "A.VMT");
    EXPECT_EQ(Zeilen, 3);
    EXPECT_EQ(AktZeile, 0);
    EXPECT_EQ(MenuFlags(HauptMenue, 2, 1, 0) & MI_INACTIVE, 0);
    EXPECT_EQ(MenuFlags(HauptMenue, 2, 2, 0) & MI_INACTIVE, 0);
}

TEST_F(TextsTest, FilesThatCannotBeOpenedKeepTheOldText) {
    WriteFile("A.VMT", "alt\n");
    ReadTextFile(Dir().c_str(), "A.VMT");
    std::filesystem::create_directory(dir_ / "X.VMT");
    WriteFile("GESPERRT.VMT", "x\n");
    std::filesystem::permissions(dir_ / "GESPERRT.VMT", std::filesystem::perms::none);
    bool root = geteuid() == 0;
    for (const char *name : {"FEHLT.VMT", "X.VMT", "", "GESPERRT.VMT"}) {
        if (root && std::string(name) == "GESPERRT.VMT") continue;
        AktZeile = 0;
        TestKey(13);
        ReadTextFile(Dir().c_str(), name);
        EXPECT_EQ(TestKeysLeft(), 0u) << name;
        EXPECT_TRUE(Shown(" Kann Text nicht \x94" "ffnen! ")) << name;
        EXPECT_EQ(Lines(), std::vector<std::string>{"alt"}) << name;
        EXPECT_STREQ(AktText, "A.VMT") << name;
    }
}

TEST_F(TextsTest, PathLongerThanTheBufferIsRefused) {
    WriteFile("A.VMT", "alt\n");
    ReadTextFile(Dir().c_str(), "A.VMT");
    TestKey(13);
    ReadTextFile(std::string(300, 'a').c_str(), "A.VMT");
    EXPECT_TRUE(Shown(" Kann Text nicht \x94" "ffnen! "));
    EXPECT_EQ(Lines(), std::vector<std::string>{"alt"});
}

TEST_F(TextsTest, LargeFilesLoadWithIntCounts) {
    std::string many;
    for (int i = 0; i < 1000000; ++i) many += "z\n";
    WriteFile("VIELE.VMT", many);
    ReadTextFile(Dir().c_str(), "VIELE.VMT");
    EXPECT_EQ(Zeilen, 1000000);
    EXPECT_STREQ(TextZeile[999999], "z");

    WriteFile("LANG.VMT", std::string(10 << 20, 'q') + "\nende\n");
    ReadTextFile(Dir().c_str(), "LANG.VMT");
    EXPECT_EQ(Lines(), (std::vector<std::string>{std::string(79, 'q'), "ende"}));
}

TEST_F(TextsTest, TooManyLinesAreRefusedAsOutOfMemory) {
    WriteFile("A.VMT", "alt\n");
    ReadTextFile(Dir().c_str(), "A.VMT");
    WriteFile("RIESIG.VMT", std::string(3 << 20, '\n'));
    TestKey(13);
    ReadTextFile(Dir().c_str(), "RIESIG.VMT");
    EXPECT_TRUE(Shown(" Kein Speicher frei zum Laden. "));
    EXPECT_EQ(TextZeile, nullptr);
    EXPECT_EQ(Zeilen, 0);
    EXPECT_STREQ(AktText, "RIESIG.VMT");
}

TEST_F(TextsTest, FreeTextReportsWhetherATextWasLoaded) {
    EXPECT_EQ(FreeText(), 0);
    WriteFile("A.VMT", "a\n");
    ReadTextFile(Dir().c_str(), "A.VMT");
    EXPECT_EQ(FreeText(), 1);
    EXPECT_EQ(TextZeile, nullptr);
    EXPECT_EQ(Zeilen, 0);
}

TEST_F(TextsTest, WindowShowsThreeLinesAroundTheCurrentOne) {
    std::string text;
    for (int i = 0; i < 6; ++i) text += "Zeile " + std::to_string(i) + "\n";
    text += std::string(90, 'L') + "\n";
    WriteFile("A.VMT", text);
    ReadTextFile(Dir().c_str(), "A.VMT");
    kbhit();
    const std::string blank(SHOWLEN, ' ');
    auto pad = [&](const std::string &s) { return s + std::string(SHOWLEN - s.size(), ' '); };
    const std::string rows[7] = {blank, blank, blank, pad("Zeile 0"), pad("Zeile 1"), pad("Zeile 2"), pad("Zeile 3")};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(TestText(5, 76, 14 + r), rows[r]) << "row " << 14 + r;
        EXPECT_EQ(TestAttr(5, 14 + r), r == 3 ? 0x1E : 0x03) << "row " << 14 + r;
        EXPECT_EQ(TestAttr(76, 14 + r), r == 3 ? 0x1E : 0x03) << "row " << 14 + r;
    }

    AktZeile = 6;
    ShowText();
    kbhit();
    EXPECT_EQ(TestText(5, 76, 14), pad("Zeile 3"));
    EXPECT_EQ(TestText(5, 76, 17), std::string(72, 'L'));
    for (int y = 18; y <= 20; ++y) EXPECT_EQ(TestText(5, 76, y), blank);
    EXPECT_EQ(TestAttr(5, 17), 0x1E);
}

TEST_F(TextsTest, EscapeInTheRequesterReadsNothing) {
    WriteFile("A.VMT", "alt\n");
    ReadTextFile(Dir().c_str(), "A.VMT");
    strcpy(VMTDir, (Dir() + "/").c_str());
    TestKey(27);
    EXPECT_EQ(LoadText(), 1);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_FALSE(TestScriptExhausted());
    EXPECT_FALSE(Shown("Kann Text nicht"));
    EXPECT_EQ(Lines(), std::vector<std::string>{"alt"});
    EXPECT_EQ(std::string(VMTDir), Dir() + "/");
}

} // namespace
