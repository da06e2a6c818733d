/*
 * Runs CopyDirectory, and once CopyDir, between two scratch directories and checks the bytes and
 * modes that arrive, the rows on the test screen and the list Written. Keys are queued before the
 * call because the copy reads them while it runs. A return of 0 means broken off; 1 means carried
 * through, even if a file or directory was skipped with a message. ConsoleFlushOut brings printed
 * rows to the screen that Line reads.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "installtest.h"

namespace {

class CopyTest : public InstallTest {
protected:
    TempDir from, to;
    // Must stay below from and to: members are initialised in the order of declaration, and both
    // strings are built from those paths.
    std::string p1 = from.path() + "/", p2 = to.path() + "/";

    // Keeps the permission, set-id and sticky bits and drops the file type. A path that cannot be
    // examined gives 0, which matches none of the modes expected with S_IWUSR added.
    static mode_t Mode(const std::string &path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

// The expected rows fit a count of size / 1024 + 1 reads, the last one short or empty, with half a
// cell for each read. So 1024 bytes make two reads and one full block, and 4103 bytes make five
// reads, two blocks and a half. Rows end at column 79: after a 16-column name 63 cells are left,
// just enough for the 126 reads of 125 KB. 200 KB needs 201 reads, so each half cell stands for
// two, which gives 101 halves.
TEST_F(CopyTest, ProgressBarFillsOneDotPerTwoReads) {
    // name, size, the row after the copy
    struct Case {
        std::string name;
        size_t size;
        std::string row;
    } cases[] = {
        {"a.dat", 0, "a.dat           \xDD"},
        {"a.dat", 5, "a.dat           \xDD"},
        {"a.dat", 1023, "a.dat           \xDD"},
        {"a.dat", 1024, "a.dat           \xDB"},
        {"a.dat", 2048, "a.dat           \xDB\xDD"},
        {"a.dat", 4096 + 7, "a.dat           \xDB\xDB\xDD"},
        {"a.dat", 125 * 1024, "a.dat           " + std::string(63, '\xDB')},
        // Larger bars take two or more reads a step and stay on the row.
        {"a.dat", 200 * 1024, "a.dat           " + std::string(50, '\xDB') + "\xDD"},
        {"a_very_long_name.dat", 1024 * 1024, "a_very_long_name.dat " + std::string(57, '\xDB')},
    };
    for (const Case &c : cases) {
        TestReset();
        Written.clear();
        // The source is emptied so that the case's file is the only one and its bar lands on row
        // 3.
        std::filesystem::remove_all(from.path());
        std::filesystem::create_directory(from.path());
        from.File(c.name, std::string(c.size, 'x'));
        EXPECT_EQ(CopyDirectory(p1.c_str(), p2.c_str()), 1);
        ConsoleFlushOut();
        EXPECT_EQ(Line(3), c.row) << c.size;
        EXPECT_EQ(Line(4), "") << c.size;
        EXPECT_EQ(TestCursorY(), 4);
        EXPECT_EQ(ReadBytes(to / c.name).size(), c.size);
    }
}

TEST_F(CopyTest, NamesTheCodePageCannotSpellAreCopiedByteForByte) {
    // In turn a euro sign, a lone byte that is not valid UTF-8, a U followed by a combining
    // umlaut, and a letter that code page 437 lacks. The names must reach the target unchanged,
    // whatever the screen makes of them.
    const std::string names[] = {"\xE2\x82\xAC" "URO.VMT", "CAF\xC9.VMT", "MU\xCC\x88LLER.VMT", "\xC5\x82.txt"};
    for (const std::string &n : names) from.File(n, n);
    EXPECT_EQ(CopyDirectory(p1.c_str(), p2.c_str()), 1);
    for (const std::string &n : names) EXPECT_EQ(ReadBytes(to / n), n) << n;
    ConsoleFlushOut();
    // Each shows a stand-in for what the code page lacks, the umlaut as itself.
    const char *shown[] = {"CAF\xFE.VMT ", "M\x9ALLER.VMT ", "\xFE.txt ", "\xFEURO.VMT "};
    // The rows follow the byte order of the names, 'C', 'M', 0xC5, 0xE2, not the order of
    // creation. The blank that ends each expected text proves that nothing else of the name was
    // printed.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Line(3 + i).substr(0, strlen(shown[i])), shown[i]);
}

TEST_F(CopyTest, DotsMarkTheLengthOfTheBarBeforeTheFirstRead) {
    from.File("big.dat", std::string(4096 + 7, 'x'));
    // Both keys are ready before the copy starts: Escape breaks it off, and 'x' answers the
    // message that follows.
    TestKey(ESC);
    TestKey('x');
    EXPECT_EQ(CopyDirectory(p1.c_str(), p2.c_str()), 0);
    // Broken off right after the first half block: the second dot stands.
    EXPECT_EQ(Line(3), "big.dat         \xDD.");
    EXPECT_EQ(Line(4), "Kopiervorgang abgebrochen!");
}

TEST_F(CopyTest, CopiesEveryRegularFileByteForByteWithItsMode) {
    // The contents include a NUL, 0x1A, CR LF, bytes of 0xFF and an empty file, so text handling
    // or a stop at a NUL would show.
    struct File {
        std::string name, bytes;
        mode_t mode;
    } files[] = {
        {"velmor", std::string("\x7F" "ELF\0\x1A\r\n", 8) + std::string(3000, '\xFF'), 0755},
        {"lumidoc", "#!/bin/sh\r\nexit 0\n", 0700},
        {"LEKTION1.VMT", "Lektion\r\n\x1A", 0644},
        {"privat.txt", "", 0600},
        {"von_cd.txt", "von CD", 0444},
    };
    for (const File &f : files) {
        from.File(f.name, f.bytes);
        // Set explicitly because the mode of a newly created file depends on the umask.
        chmod((from / f.name).c_str(), f.mode);
    }
    from.Dir("LEKTION");
    from.File("LEKTION/L1.VMT", "x");
    from.File(".versteckt", "x");
    EXPECT_EQ(CopyDirectory(p1.c_str(), p2.c_str()), 1);
    for (const File &f : files) {
        EXPECT_EQ(ReadBytes(to / f.name), f.bytes) << f.name;
        // The copy is made writable for its owner: 0444 arrives as 0644, while the other modes
        // already have that bit.
        EXPECT_EQ(Mode(to / f.name), f.mode | S_IWUSR) << f.name;
    }
    EXPECT_FALSE(std::filesystem::exists(to / "LEKTION"));
    EXPECT_FALSE(std::filesystem::exists(to / ".versteckt"));
    // One entry for each of the five regular files; the subdirectory and the dot file add none.
    EXPECT_EQ(Written.size(), 5u);
    ConsoleFlushOut();
    EXPECT_EQ(Line(1), "Ich kopiere Verzeichnis " + p1 + " nach " + p2);
    EXPECT_EQ(Line(3), "LEKTION1.VMT    \xDD");
    // The fourth name in byte order, as capitals sort first. Its 3008 bytes take three reads,
    // hence a block and a half.
    EXPECT_EQ(Line(6), "velmor          \xDB\xDD");
}

TEST_F(CopyTest, EscapeBreaksOffAndLeavesNoPartOfTheFile) {
    std::string bytes(64 * 1024, 'v');
    from.File("gross.dat", bytes);
    // Drawing now takes virtual time, so the keys timed from 5 to 21 arrive while the bar is
    // growing and not all at once.
    TestDrawCost(1);
    TestKey('a', 5);
    TestKey(ExtKey(SC_F1), 7);
    TestKey(ExtKey(27), 8); // Alt-] arrives as 0, 27 and is no Escape
    TestKey(ESC, 20);
    TestKey(ENTER, 21);
    EXPECT_EQ(CopyDirectory(p1.c_str(), p2.c_str()), 0);
    // Keys other than Escape are read and dropped without stopping the copy; ENTER then answers
    // the abort message.
    EXPECT_EQ(TestKeysLeft(), 0u);
    EXPECT_FALSE(TestScriptExhausted());
    EXPECT_TRUE(std::filesystem::is_empty(to.path()));
    EXPECT_TRUE(OnScreen("Kopiervorgang abgebrochen!"));
    EXPECT_TRUE(Written.empty());
}

// A file of an earlier installation is replaced only by a complete copy,
// and a replaced file is not one the clean-up may take back.
TEST_F(CopyTest, AnEarlierFileStaysUntilItsCopyIsComplete) {
    from.File("velmor.sh", std::string(64 * 1024, 'n'));
    to.File("velmor.sh", "alt");
    chmod((to / "velmor.sh").c_str(), 0755);
    TestDrawCost(1);
    TestKey(ESC, 20);
    TestKey(ENTER, 21);
    EXPECT_EQ(CopyDirectory(p1.c_str(), p2.c_str()), 0);
    EXPECT_EQ(ReadBytes(to / "velmor.sh"), "alt");
    // The default iterator marks the end, so this counts the entries: the old file alone, with no
    // partial copy beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(to.path()), {}), 1);

    TestReset();
    EXPECT_EQ(CopyDirectory(p1.c_str(), p2.c_str()), 1);
    EXPECT_EQ(ReadBytes(to / "velmor.sh"), std::string(64 * 1024, 'n'));
    EXPECT_EQ(Mode(to / "velmor.sh"), Mode(from / "velmor.sh"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(to.path()), {}), 1);
    EXPECT_TRUE(Written.empty());
}

// Writes beyond a few kilobytes fail as on a full disk, for as long as it
// lives.
class SmallDisk {
public:
    // Only the soft limit is lowered, so the old one can be restored without privileges. A write
    // past it raises SIGXFSZ, which would end the process by default; with the signal ignored the
    // write fails with EFBIG instead.
    explicit SmallDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
        signal(SIGXFSZ, SIG_IGN);
    }
    ~SmallDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit old_;
};

TEST_F(CopyTest, AFileThatCannotBeWrittenBreaksTheCopyOff) {
    // Cut off in the middle, and only when the last bytes are flushed.
    for (size_t size : {64 * 1024, 8 * 1024 + 100}) {
        TestReset();
        Written.clear();
        std::filesystem::remove_all(to.path());
        std::filesystem::create_directory(to.path());
        from.File("a.dat", std::string(size, 'x'));
        from.File("b.dat", "b");
        At(1, {'x'});
        {
            // The limit holds for the whole process, so it is confined to this block. The next
            // round writes its own 8292-byte source file, which would be cut off too.
            SmallDisk disk(8 * 1024);
            EXPECT_EQ(CopyDirectory(p1.c_str(), p2.c_str()), 0) << size;
        }
        EXPECT_EQ(TestKeysLeft(), 0u) << size;
        EXPECT_FALSE(TestScriptExhausted()) << size;
        ConsoleFlushOut();
        EXPECT_EQ(Line(3).substr(0, 16), "a.dat           ") << size;
        // The message may wrap at the end of the row.
        int end = RowOf("Kopiervorgang abgebrochen!");
        std::string message;
        // Line drops trailing blanks, so the wrapped rows join into the sentence. If the abort
        // message is absent, end is 0 and the comparison fails on an empty text.
        for (int y = 4; y < end; ++y) message += Line(y);
        EXPECT_EQ(message, "Kann Zieldatei " + p2 + "a.dat nicht schreiben: der Datentr\x84ger ist voll")
            << size;
        // No cut-off copy is left, nor the file it was written into.
        EXPECT_TRUE(std::filesystem::is_empty(to.path())) << size;
        EXPECT_TRUE(Written.empty()) << size;
    }
}

TEST_F(CopyTest, UnreadableOrEmptyDirectoryIsReportedAndCountsAsDone) {
    for (const std::string &dir : {from / "leer/", from / "fehlt/"}) {
        TestReset();
        // Only the first of the two directories is made; on the second round the call finds it
        // there and does nothing.
        std::filesystem::create_directory(from / "leer");
        EXPECT_EQ(CopyDirectory(dir.c_str(), p2.c_str()), 1);
        ConsoleFlushOut();
        EXPECT_EQ(Line(3), "Kann Verzeichnis " + dir + " nicht lesen.");
    }
}

TEST_F(CopyTest, TargetThatCannotBeOpenedIsReportedAndTheNextFileCopied) {
    from.File("a.txt", "a");
    from.File("b.txt", "b");
    to.Dir("a.txt");
    EXPECT_EQ(CopyDirectory(p1.c_str(), p2.c_str()), 1);
    ConsoleFlushOut();
    // The message follows the padded file name on the same row and wraps, so two rows are joined.
    EXPECT_EQ(Line(3) + Line(4),
              "a.txt           Kann Zieldatei " + p2 + "a.txt nicht \x94" "ffnen: dort ist ein Verzeichnis");
    EXPECT_EQ(ReadBytes(to / "b.txt"), "b");
}

// Truncating the target before reading the source would lose the file here. Written must stay
// empty, or the clean-up could take back the original.
TEST_F(CopyTest, CopyingADirectoryOntoItselfKeepsItsFiles) {
    from.File("velmor.sh", "#!/bin/sh\n");
    EXPECT_EQ(CopyDirectory(p1.c_str(), p1.c_str()), 1);
    EXPECT_EQ(ReadBytes(from / "velmor.sh"), "#!/bin/sh\n");
    EXPECT_TRUE(Written.empty());
}

TEST_F(CopyTest, CopyDirJoinsTheRowWithSourceAndBase) {
    std::filesystem::create_directories(from / "VM/LEKTION");
    from.File("VM/LEKTION/L1.VMT", "eins");
    to.Dir("VM/LEKTION");
    SetPath(FromDir, p1);
    SetPath(MainDir, p2);
    EXPECT_EQ(CopyDir("VM/LEKTION"), 1);
    EXPECT_EQ(ReadBytes(to / "VM/LEKTION/L1.VMT"), "eins");
    ConsoleFlushOut();
    // Under /tmp the sentence has 90 characters and wraps on the 80-column screen.
    EXPECT_EQ(Line(1) + Line(2), "Ich kopiere Verzeichnis " + p1 + "VM/LEKTION/ nach " + p2 + "VM/LEKTION/");
}

} // namespace
