#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "druckert.h"
#include "support.h"
#include "testbackend.h"

namespace {

std::string Seq(const PrinterChars &pc) {
    return pc.Text ? std::string(reinterpret_cast<const char *>(pc.Text), pc.Length) : "<none>";
}

class DruckertTest : public testing::Test {
protected:
    void SetUp() override {
        TestReset();
        ResetDruckert();
    }
    void TearDown() override { ResetDruckert(); }

    // Reads a driver file with the given bytes; returns ReadPrinter's result.
    int Load(const std::string &bytes) {
        WriteBytes(dir / "drv.vmp", bytes);
        return ReadPrinter((dir / "drv.vmp").c_str());
    }

    // What a printout through fn sends, as the bytes of the stream.
    template <class Fn> std::string Sent(Fn fn) {
        std::string path = dir / "out";
        FILE *fp = fopen(path.c_str(), "wb");
        fn(fp);
        fclose(fp);
        return ReadBytes(path);
    }

    TempDir dir;
};

struct EscapeCase {
    const char *line;  // the head line as written in the file
    std::string value;
};

TEST_F(DruckertTest, DecodesEveryEscapeInTheHeadLine) {
    const EscapeCase cases[] = {
        {"\\b", "\b"},
        {"\\eE", "\x1b" "E"},
        {"\\f", "\f"},
        {"\\n", "\n"},
        {"\\t", "\t"},
        {"\\s", "\x0e"},
        {"\\S", "\x0f"},
        {"\\\\", "\\"},
        {"\\204", "\x84"},
        {"\\015", "\r"},
        {"\\x84", "\x84"},
        {"\\xaF", "\xaf"},
        {"\\xg1", "\x01"},      // a non-digit counts as 0 and is consumed
        {"\\12xy", "Py"},       // octal 1, 2 and x as 0: 80
        {"\\777", "\xff"},      // stored as its low 8 bits
        {"a\\000b", std::string("a\0b", 3)},
        {"\\q", "q"},           // an escape without meaning stands for its character
        {"ab\\\ncd", "abcd"},   // continued on the next line
        {"ab\r", "ab"},         // DOS line end
    };
    for (const EscapeCase &c : cases) {
        ASSERT_EQ(Load(std::string(c.line) + "\n\\f\n"), 1) << c.line;
        EXPECT_EQ(Seq(PrinterHead), c.value) << c.line;
        EXPECT_EQ(Seq(PrinterFoot), "\f") << c.line;
    }
}

TEST_F(DruckertTest, EntryLinesTakeOneRawSeparatorByte) {
    ASSERT_EQ(Load("\n\n"
                   "\\x84 a\n"
                   "\\231\tO\\x65\n"  // 0x99 with a tab as separator
                   "q\\tX\n"          // the backslash separates, t begins the text
                   "z\n"              // the line feed separates
                   "whole line\n"
                   "c \n"             // empty replacement: no entry
                   "\n"
                   "k x\\\n"          // continued replacement
                   "y\n"),
              1);
    EXPECT_EQ(Seq(PrinterHead), "<none>");
    EXPECT_EQ(Seq(PrinterFoot), "<none>");
    EXPECT_EQ(Seq(PrinterChar[0x84]), "a");
    EXPECT_EQ(Seq(PrinterChar[0x99]), "Oe");
    EXPECT_EQ(Seq(PrinterChar[int{'q'}]), "tX");
    EXPECT_EQ(Seq(PrinterChar[int{'z'}]), "whole line");
    EXPECT_EQ(Seq(PrinterChar[int{'w'}]), "<none>");
    EXPECT_EQ(Seq(PrinterChar[int{'c'}]), "<none>");
    EXPECT_EQ(Seq(PrinterChar[int{'k'}]), "xy");
}

TEST_F(DruckertTest, LaterFilesReplaceOnlyWhatTheyDefine) {
    const unsigned char mark[] = {8, '_'};
    SetPrinterChar(14, mark, 2);
    SetPrinterChar(15, mark, 0);
    ASSERT_EQ(Load("\\eE\n\\f\nu U\n\\400 x\n"), 1);
    EXPECT_EQ(Seq(PrinterChar[int{'u'}]), "U");
    // An entry above 255 is left out; it does not wrap to entry 0.
    EXPECT_EQ(Seq(PrinterChar[0]), "<none>");
    EXPECT_EQ(Seq(PrinterChar[14]), "\b_");
    EXPECT_EQ(Seq(PrinterChar[15]), "");
    ASSERT_NE(PrinterChar[15].Text, nullptr);

    ASSERT_EQ(Load(""), 1);
    EXPECT_EQ(Seq(PrinterHead), "<none>");
    EXPECT_EQ(Seq(PrinterFoot), "<none>");
    EXPECT_EQ(Seq(PrinterChar[int{'u'}]), "U");
    EXPECT_EQ(Seq(PrinterChar[14]), "\b_");

    ASSERT_EQ(Load("H\nF\nu \x1au V\n"), 1);  // Ctrl-Z ends the file
    EXPECT_EQ(Seq(PrinterHead), "H");
    EXPECT_EQ(Seq(PrinterChar[int{'u'}]), "<none>");

    EXPECT_EQ(ReadPrinter((dir / "missing.vmp").c_str()), 0);
    EXPECT_EQ(Seq(PrinterHead), "H");
    // A directory opens on POSIX but is no driver.
    EXPECT_EQ(ReadPrinter(dir.path().c_str()), 0);
    EXPECT_EQ(Seq(PrinterHead), "H");

    FreePrinter();
    EXPECT_EQ(Seq(PrinterHead), "<none>");
    for (const PrinterChars &pc : PrinterChar) EXPECT_EQ(pc.Text, nullptr);
}

// A huge driver is refused at once and named with its limit; a line past
// the limit is no sequence and its count cannot overflow.
TEST_F(DruckertTest, OversizedDriversAndLinesAreRefused) {
    ASSERT_EQ(Load("H\n"), 1);
    WriteBytes(dir / "big.vmp", "");
    std::filesystem::resize_file(dir / "big.vmp", 3ULL << 30);
    TestKey(13);
    EXPECT_EQ(ReadPrinter((dir / "big.vmp").c_str()), 0);
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_EQ(Seq(PrinterHead), "H");
    WriteBytes(dir / "long", std::string(MAXDRIVERBYTES + 10, 'x') + "\nnext\n");
    FILE *fp = fopen((dir / "long").c_str(), "rb");
    int length = 7;
    EXPECT_EQ(ReadArg(fp, &length), nullptr);
    EXPECT_EQ(length, 0);
    unsigned char *next = ReadArg(fp, &length);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(next), length), "next");
    delete[] next;
    fclose(fp);
}

TEST_F(DruckertTest, CharacterReaderAndArgumentReaderAtLineEnds) {
    WriteBytes(dir / "f", "a\\\n\\x41\n\nrest\r\n");
    FILE *fp = fopen((dir / "f").c_str(), "rb");
    EXPECT_EQ(getfullchar(fp), 'a');
    EXPECT_EQ(getfullchar(fp), 'A');
    EXPECT_EQ(getfullchar(fp), -2);
    int length = 7;
    EXPECT_EQ(ReadArg(fp, &length), nullptr);  // the empty line, consumed
    EXPECT_EQ(length, 0);
    unsigned char *rest = ReadArg(fp, &length);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(rest), length), "rest");
    EXPECT_EQ(rest[length], 0);
    delete[] rest;
    EXPECT_EQ(getfullchar(fp), -1);
    fclose(fp);
}

TEST_F(DruckertTest, PrintTranslatesAndTheStreamEndsLinesWithCrLf) {
    ASSERT_EQ(Load("\\eE\n\\f\n\\x9A UE\n| a\\nb\nz \\000\nE e\n"), 1);
    std::string out = Sent([](FILE *fp) {
        StartPrinting(fp);
        Print(fp, reinterpret_cast<const unsigned char *>("\x9A" "bung\n|z"));
        EndPrinting(fp);
    });
    // Head and foot go out untranslated (the E of the head stays).
    EXPECT_EQ(out, std::string("\x1b" "EUEbung\r\na\r\nb\0\f", 16));
}

TEST_F(DruckertTest, NothingHappensWithoutStreamOrText) {
    Print(nullptr, reinterpret_cast<const unsigned char *>("x"));
    EXPECT_EQ(Sent([](FILE *fp) { Print(fp, nullptr); }), "");
    EXPECT_EQ(Sent([](FILE *fp) {
                  StartPrinting(fp);
                  EndPrinting(fp);
              }),
              "");
}

// Which tables make plain UTF-8 text for a spooler's text filter and which
// speak a printer's own code. Tables are read on top of the two built-in
// error marks, as the trainer reads them.
class PlainTextTest : public DruckertTest {
protected:
    // The table as the trainer starts with it: the error marks alone.
    void BuiltIn() {
        FreePrinter();
        SetPrinterChar(14, reinterpret_cast<const unsigned char *>("\b_"), 2);
        SetPrinterChar(15, reinterpret_cast<const unsigned char *>(""), 0);
    }
};

TEST_F(PlainTextTest, ShippedDriversForTextAndForPrinterCodes) {
    for (auto [driver, text] : {std::pair<const char *, bool>{"UTF8.VMP", true}, {"ASCII.VMP", true},
                                {"LATIN1.VMP", false}, {"CP437.VMP", false}}) {
        BuiltIn();
        ASSERT_EQ(ReadPrinter((std::string(VELMOR_SOURCE_DIR) + "/dist/VM/" + driver).c_str()), 1);
        EXPECT_EQ(PrinterSendsText(), text) << driver;
    }
    // Without a driver, code page 437 goes out as it is.
    BuiltIn();
    EXPECT_FALSE(PrinterSendsText());
}

// Tables that map every byte beyond ASCII to "ä" but for the line under
// test: head, foot, then one more entry.
TEST_F(PlainTextTest, OneLineDecides) {
    struct Case {
        const char *what, *lines;
        bool text;
    } cases[] = {
        {"every byte beyond ASCII as UTF-8", "\n\n", true},
        {"a page feed at the end", "\n\\f\n", true},
        {"overstrike and line ends", "\n\na \\b_\\015\\n\\t\n", true},
        {"a printer's escape in the head", "\\e@\n\n", false},
        {"a NUL in an entry", "\n\na \\000\n", false},
        {"a Latin-1 byte in an entry", "\n\na \\xE4\n", false},
        {"a cut UTF-8 character", "\n\na \\xC3\n", false},
        {"a byte beyond ASCII without an entry", "\n\n\\xFF \n", false},
    };
    std::string everyByte;
    for (int c = 0x80; c < 0x100; ++c) {
        char line[16];
        snprintf(line, sizeof line, "\\x%02X \xC3\xA4\n", c);
        everyByte += line;
    }
    for (const Case &c : cases) {
        BuiltIn();
        std::string lines = c.lines;
        size_t entries = lines.find('\n', lines.find('\n') + 1) + 1;
        ASSERT_EQ(Load(lines.substr(0, entries) + everyByte + lines.substr(entries)), 1) << c.what;
        EXPECT_EQ(PrinterSendsText(), c.text) << c.what;
    }
}

} // namespace
