/*
 * Checks how a text gets the heading lines shown above it: they are looked up by file name in a
 * headings file in the text's directory, converted to code page 437 and drawn over the first line.
 * Most tests write small files, load a heading or a whole text, and compare the stored lines or
 * the screen. The last one goes through the lessons that ship with the program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "colours.h"
#include "headings.h"
#include "support.h"
#include "texts.h"
#include "trainer_fixture.h"

namespace {

using HeadingsTest = TrainerTest;

// Lets the console present what was drawn.
void Present() {
    // The key is queued first so that getch() returns at once and takes it out of the script
    // again.
    TestKey(27);
    getch();
}

std::vector<std::string> Heading() {
    std::vector<std::string> v;
    // Index -1 is the line directly above the text. Slots without a line return null and are
    // skipped, so a short heading gives a short list.
    for (int k = -HEADING_LINES; k < 0; ++k)
        if (HeadingLine(k)) v.push_back(HeadingLine(k));
    return v;
}

TEST_F(HeadingsTest, ATextFindsItsLinesInTheHeadingsFile) {
    struct Case {
        std::string file;
        const char *name;
        std::vector<std::string> heading;
    };
    const std::string twelve(12, 'x');
    // Names match whole and in either case, and a fourth line is dropped. UTF-8 and code page 437
    // spellings of the same word give the same bytes, a tab becomes a blank, and long lines are
    // cut to SHOWLEN. The "e" is a literal of its own because it would otherwise be read as
    // another hex digit.
    const Case cases[] = {
        {"# Kommentar\nA.VMT Erste Zeile\nB.VMT andere\na.vmt Zweite Zeile\n", "A.VMT", {"Erste Zeile", "Zweite Zeile"}},
        {"A.VMT eins\r\nA.VMT zwei\r\nA.VMT drei\r\nA.VMT vier\r\n", "a.vmt", {"eins", "zwei", "drei"}},
        {"A.VMT Gr\xC3\xB6\xC3\x9F" "e\n", "A.VMT", {"Gr\x94\xE1" "e"}},
        {"A.VMT Gr\x94\xE1" "e\n", "A.VMT", {"Gr\x94\xE1" "e"}},
        {"A.VMTX nein\nA.VM nein\nA.VMT\n\n", "A.VMT", {}},
        {"A.VMT a\tb\n", "A.VMT", {"a b"}},
        {"A.VMT " + std::string(80, 'x') + "\n", "A.VMT", {std::string(SHOWLEN, 'x')}},
    };
    for (const Case &k : cases) {
        WriteFile(HEADINGS_NAME, k.file);
        ReadHeading(Dir().c_str(), k.name);
        EXPECT_EQ(Heading(), k.heading) << k.file;
    }
    // The last case left a heading loaded, so an empty result shows that a missing file clears the
    // old one.
    std::filesystem::remove(dir_ / HEADINGS_NAME);
    ReadHeading(Dir().c_str(), "A.VMT");
    EXPECT_TRUE(Heading().empty());
}

// The directory is a code page 437 name like every path inside: one with
// an umlaut is found on disk once, not encoded twice.
TEST_F(HeadingsTest, ADirectoryWithAnUmlautFindsItsHeadingsFile) {
    // On disk the umlaut is the UTF-8 pair C3 9C; the name passed to ReadHeading() has the single
    // byte 9A.
    std::filesystem::create_directory(dir_ / "\xC3\x9C" "bungen");
    WriteFile("\xC3\x9C" "bungen/" + std::string(HEADINGS_NAME), "A.VMT Lektion\n");
    ReadHeading((Dir() + "/\x9A" "bungen").c_str(), "A.VMT");
    EXPECT_EQ(Heading(), std::vector<std::string>{"Lektion"});
}

// The text starts on row 17 with the two heading lines on 15 and 16. Moving on by two lines lifts
// everything by two rows, so "aaa" lands on 15 and "neue Tasten" on 14.
TEST_F(HeadingsTest, TheHeadingStandsAboveTheFirstLineAndGoesWithTheText) {
    WriteFile(HEADINGS_NAME, "T.VMT Lektion 1\nT.VMT neue Tasten\n");
    WriteFile("T.VMT", "aaa\nsss\nddd\nfff\n");
    ReadTextFile(Dir().c_str(), "T.VMT");
    Present();
    EXPECT_EQ(TestText(5, 19, 15), "Lektion 1      ");
    EXPECT_EQ(TestText(5, 19, 16), "neue Tasten    ");
    EXPECT_EQ(TestAttr(5, 16) & 0x0F, Scheme().HeadingFG);
    EXPECT_EQ(TestText(5, 7, 17), "aaa");
    // Further down the text the heading scrolls out like a line.
    TheText.AktZeile = 2;
    ShowText();
    Present();
    EXPECT_EQ(TestText(5, 15, 14), "neue Tasten");
    EXPECT_EQ(TestText(5, 7, 15), "aaa");
    EXPECT_EQ(TestAttr(5, 15) & 0x0F, Scheme().TextFG);
    FreeText();
    EXPECT_EQ(HeadingLine(-1), nullptr);
}

// Every lesson of the course tells the pupil its keys and fingers.
TEST_F(HeadingsTest, EveryBundledLessonHasAHeading) {
    const std::filesystem::path lessons = std::filesystem::path(VELMOR_SOURCE_DIR) / "dist/VM/LEKTION";
    int count = 0;
    for (const auto &e : std::filesystem::directory_iterator(lessons)) {
        std::string name = e.path().filename().string();
        if (e.path().extension() != ".VMT") continue;
        ++count;
        ReadHeading(lessons.c_str(), name.c_str());
        std::vector<std::string> h = Heading();
        ASSERT_FALSE(h.empty()) << name;
        // The number is taken from the fifth and sixth characters of the name: LEKT01.VMT must
        // have a heading that begins with "Lektion 1:". A .VMT file without digits there makes
        // std::stoi throw.
        EXPECT_EQ(h[0].rfind("Lektion " + std::to_string(std::stoi(name.substr(4, 2))) + ":", 0), 0u) << h[0];
    }
    // Without a minimum, a directory holding no lessons would pass with nothing checked.
    EXPECT_GE(count, 28);
}

} // namespace
