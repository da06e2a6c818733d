/*
 * Checks how LoadPrinter lets the user choose a driver file and fills the global tables
 * PrinterHead and PrinterChar from it. The keys are queued before the call, since LoadPrinter
 * reads them while it runs; the tests then look at its return value, the tables, PrinterDriverName
 * and the message on the screen. Known table entries are set before each test and reset after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "cells.h"
#include "druckert.h"
#include "mainmenu.h"
#include "platform.h"
#include "settings.h"
#include "support.h"
#include "testbackend.h"
#include "texts.h"
#include "velmor20.h"

namespace {

std::string Seq(const PrinterChars &pc) {
    return pc.Text ? std::string(reinterpret_cast<const char *>(pc.Text), pc.Length) : "<none>";
}

class LoadPrinterTest : public testing::Test {
protected:
    void SetUp() override {
        TestReset();
        ResetVelmorState();
        const unsigned char mark[] = {8, '_'};
        SetPrinterChar(14, mark, 2);
        SetPrinterChar(15, mark, 0);
        strlcopy(TheSettings.VMTDir, dir.path().c_str(), sizeof TheSettings.VMTDir);
        // The first line becomes the head: \e is one byte, so with &l0O it has length 5. The
        // driver leaves 14 and 15 undefined.
        WriteBytes(dir / "laser.vmp", "\\e&l0O\n\\f\n\\x84 ae\n");
    }
    void TearDown() override { ResetVelmorState(); }

    // Types a driver name into the requester and confirms it.
    void Choose(const char *name) {
        TestKeys({0, SC_DEL, 0, SC_PGDN});
        TestType(name);
        TestKey(13);
    }

    TempDir dir;
};

TEST_F(LoadPrinterTest, ChosenDriverReplacesTheWholeTable) {
    Choose("laser.vmp");
    EXPECT_EQ(LoadPrinter(), 1);
    EXPECT_EQ(PrinterDriverName, dir / "laser.vmp");
    EXPECT_EQ(PrinterHead.Length, 5);
    ASSERT_NE(PrinterChar[0x84].Text, nullptr);
    // The driver did not define the error marks: they print as they are.
    EXPECT_EQ(PrinterChar[14].Text, nullptr);
    EXPECT_EQ(PrinterChar[15].Text, nullptr);
    EXPECT_TRUE(ScreenShows("  Druckertreiber laser.vmp  "));
    EXPECT_TRUE(ScreenShows("  Der Ausdruck geht nach LPT1."));
}

TEST_F(LoadPrinterTest, EscapeKeepsTheDriverInUse) {
    // ReadPrinter alone leaves entry 14 from SetUp standing, though the driver does not define it.
    // The checks below show that LoadPrinter clears nothing when the choice is broken off.
    ASSERT_EQ(ReadPrinter((dir / "laser.vmp").c_str()), 1);
    strcpy(PrinterDriverName, "laser.vmp");
    TestKey(27);
    EXPECT_EQ(LoadPrinter(), 0);
    EXPECT_EQ(PrinterHead.Length, 5);
    EXPECT_NE(PrinterChar[14].Text, nullptr);
    EXPECT_STREQ(PrinterDriverName, "laser.vmp");
    EXPECT_FALSE(ScreenShows(" Problem "));
}

// A name the code page cannot spell is chosen from the list and opened by
// its bytes on disk; the message shows the stand-in.
TEST_F(LoadPrinterTest, DriverWhoseNameTheCodePageCannotSpell) {
    WriteBytes(dir / "\xE2\x82\xAC" "uro.vmp", "EURO\n");
    TestKeys({0, SC_END, 13});
    EXPECT_EQ(LoadPrinter(), 1);
    EXPECT_EQ(Seq(PrinterHead), "EURO");
    EXPECT_TRUE(ScreenShows("  Druckertreiber \xFE" "uro.vmp  "));
}

TEST_F(LoadPrinterTest, DriverThatCannotBeReadIsReported) {
    std::filesystem::create_directory(dir / "TEXTE");
    for (const char *name : {"fehlt.vmp", "TEXTE"}) {
        Choose(name);
        EXPECT_EQ(LoadPrinter(), 0) << name;
        EXPECT_TRUE(ScreenShows("  Ich kann den angegebenen Druckertreiber nicht laden!  ")) << name;
        // Unlike Escape, a failed load does not keep the old table: the mark from SetUp is gone.
        EXPECT_EQ(PrinterChar[14].Text, nullptr);
        EXPECT_STREQ(PrinterDriverName, "");
    }
}

} // namespace
