/*
 * Exercises the layer that offers DOS-style calls on top of POSIX: text files with CR LF,
 * directory searches, file names in code page 437, the clock, shell commands and printing. Files
 * are made in a temporary directory, the call is run, and its result is compared with the raw
 * bytes or entries on disk. The spooler tests put a shell script called lp first on PATH and read
 * what it recorded, so the printer is opened, fed and closed before any recorded file is looked
 * at. Clock and screen hand-over results count from the reset done before each fixture test.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "console.h"
#include "ordinaryuser.h"
#include "platform.h"
#include "support.h"
#include "testbackend.h"

namespace {

class PlatformTest : public testing::Test {
protected:
    void SetUp() override { TestReset(); }
    TempDir dir;
};

TEST_F(PlatformTest, BoundedStringCopies) {
    // Six bytes hold five characters and the terminator, so copying "abcdefgh" leaves "abcde".
    char buf[6] = "xxxxx";
    strlcopy(buf, "abcdefgh", sizeof buf);
    EXPECT_STREQ(buf, "abcde");
    strlcopy(buf, "ab", sizeof buf);
    // The size passed is that of the whole buffer, not the room left: "ab" takes three more
    // characters, and the later "z" finds no room and is dropped.
    strlappend(buf, "cdefg", sizeof buf);
    EXPECT_STREQ(buf, "abcde");
    strlappend(buf, "z", sizeof buf);
    EXPECT_STREQ(buf, "abcde");
    char path[] = "C:\\TEXTE\\NEU";
    NativePath(path);
    EXPECT_STREQ(path, "C:/TEXTE/NEU");
}

TEST_F(PlatformTest, WritingTurnsEveryLineFeedIntoCrLf) {
    FILE *fp = fopen((dir / "out").c_str(), "wb");
    ASSERT_TRUE(fp);
    dosputc('a', fp);
    dosputc('\n', fp);
    dosputs("b\nc\n\n", fp);
    // The count is of characters before conversion: "42|x\n" is 5, though the added CR makes it 6
    // bytes in the file.
    EXPECT_EQ(dosprintf(fp, "%d|%s\n", 42, "x"), 5);
    // The length is passed explicitly, so a zero byte is written like any other; the result counts
    // the 2 bytes taken in, not the 3 written.
    EXPECT_EQ(doswrite("\0\n", 2, fp), 2u);
    fclose(fp);
    // The length 20 is needed because the expected bytes contain a zero, at which a plain string
    // constructor would stop.
    EXPECT_EQ(ReadBytes(dir / "out"), std::string("a\r\nb\r\nc\r\n\r\n42|x\r\n\0\r\n", 20));
}

TEST_F(PlatformTest, ReadingDropsCrAndStopsAtCtrlZ) {
    // The literal is split after \x1A because the "a" and "f" of "after" are hex digits and would
    // be read as part of the escape.
    dir.File("in", "a\r\nb\r\r\n\x1A" "after");
    FILE *fp = fopen((dir / "in").c_str(), "rb");
    ASSERT_TRUE(fp);
    std::string got;
    for (int c; (c = dosgetc(fp)) != EOF;) got += static_cast<char>(c);
    EXPECT_EQ(got, "a\nb\n");
    // The end is lasting: a second read still gives EOF, although "after" is there in the file
    // behind the Ctrl-Z.
    EXPECT_EQ(dosgetc(fp), EOF);
    fclose(fp);
}

TEST_F(PlatformTest, WriteErrorsAreReported) {
    FILE *fp = fopen("/dev/full", "wb");
    ASSERT_TRUE(fp);
    // Without a buffer each write reaches the device inside the call. With one, the error would
    // only turn up at a flush or at fclose, and the two calls below would seem to succeed.
    setvbuf(fp, nullptr, _IONBF, 0);
    EXPECT_EQ(dosputs("x\n", fp), EOF);
    EXPECT_LT(dosprintf(fp, "%s", "abc"), 0);
    fclose(fp);
}

// Every entry a search over dir returns, with its attributes.
std::map<std::string, int> Search(const std::string &pattern, int attrib) {
    std::map<std::string, int> found;
    ffblk blk;
    // The search is run to its end, so there is no findclose here; the map makes the result
    // independent of the order in which the file system lists entries.
    for (int r = findfirst(pattern.c_str(), &blk, attrib); r == 0; r = findnext(&blk))
        found[blk.ff_name] = blk.ff_attrib;
    return found;
}

// A directory, a pipe or a device given as a file to read is refused at
// once: reading it would fail, block or never end.
TEST_F(PlatformTest, OnlyRegularFilesAreOpenedForReading) {
    dir.File("TEXT.VMT", "abc");
    dir.Dir("DIR.VMT");
    // A pipe without a writer blocks an ordinary open for reading, so a missing check would hang
    // the test here, not merely fail it.
    ASSERT_EQ(mkfifo((dir / "PIPE.VMT").c_str(), 0600), 0);
    FILE *fp = OpenRegularFile((dir / "TEXT.VMT").c_str());
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fgetc(fp), 'a');
    fclose(fp);
    for (const std::string &path : {dir / "DIR.VMT", dir / "PIPE.VMT", dir / "NONE.VMT", std::string("/dev/zero")})
        EXPECT_EQ(OpenRegularFile(path.c_str()), nullptr) << path;
}

TEST_F(PlatformTest, SearchGivesDosAttributesAndHonoursTheMask) {
    dir.File("a.txt", "12345");
    dir.File(".hidden");
    dir.Dir("sub");
    dir.Dir(".git");
    using M = std::map<std::string, int>;
    // With mask 0 just the plain file is left: directories and names starting with a dot each need
    // their own bit in the mask.
    EXPECT_EQ(Search(dir / "*.*", 0), (M{{"a.txt", FA_ARCH}}));
    // "." and ".." count as directories but not as hidden, so they appear without FA_HIDDEN while
    // ".git" stays out.
    EXPECT_EQ(Search(dir / "*.*", FA_DIREC),
              (M{{".", FA_DIREC}, {"..", FA_DIREC}, {"a.txt", FA_ARCH}, {"sub", FA_DIREC}}));
    EXPECT_EQ(Search(dir / "*", FA_DIREC | FA_HIDDEN),
              (M{{".", FA_DIREC}, {"..", FA_DIREC}, {".git", FA_DIREC | FA_HIDDEN}, {".hidden", FA_ARCH | FA_HIDDEN},
                 {"a.txt", FA_ARCH}, {"sub", FA_DIREC}}));
    EXPECT_EQ(Search(dir / "*.txt", FA_DIREC), (M{{"a.txt", FA_ARCH}}));
    EXPECT_EQ(Search(dir / "nothing/*.*", FA_DIREC), M{});
}

TEST_F(PlatformTest, SearchGivesSizeAndPackedTimeOfTheLastChange) {
    dir.File("f", "12345");
    // 2024-03-05 14:37:58 UTC; the tests run in UTC.
    struct utimbuf t = {1709649478, 1709649478};
    ASSERT_EQ(utime((dir / "f").c_str(), &t), 0);
    ffblk blk;
    ASSERT_EQ(findfirst((dir / "*").c_str(), &blk, 0), 0);
    EXPECT_EQ(blk.ff_fsize, 5);
    // The year since 1980 sits above bit 9, the month above bit 5, the day below: 44 * 512 + 3 *
    // 32 + 5 = 22629.
    EXPECT_EQ(blk.ff_fdate, (2024 - 1980) << 9 | 3 << 5 | 5);
    // Seconds are stored halved to fit five bits, so 58 becomes 29, and an odd second would lose
    // its last unit.
    EXPECT_EQ(blk.ff_ftime, 14 << 11 | 37 << 5 | 29);
    EXPECT_EQ(findnext(&blk), -1);
}

TEST(FileNames, CodePage437InsideUtf8OnDisk) {
    struct Case {
        // The same name three ways: the bytes on disk, the code page 437 form used inside, where
        // 0x7F marks a raw byte that follows, and the form for display, where 0xFE stands for what
        // cannot be shown.
        const char *os, *inside, *shown;
    };
    // The inside form must lose nothing, so the euro sign becomes three escaped bytes; the shown
    // form need not be reversible and gives one 0xFE for all three. For the same reason a
    // decomposed umlaut stays escaped inside and is joined only for display.
    const Case cases[] = {
        {"LEKT01.VMT", "LEKT01.VMT", "LEKT01.VMT"},
        {"\xC3\x9C" "bung.VMT", "\x9A" "bung.VMT", "\x9A" "bung.VMT"},
        {"Stra\xC3\x9F" "e/\xC3\xA4", "Stra\xE1" "e/\x84", "Stra\xE1" "e/\x84"},
        // A Latin-1 byte, the euro sign, l with stroke: kept raw, one
        // stand-in each.
        {"caf\xE9", "caf\x7F\xE9", "caf\xFE"},
        {"\xE2\x82\xAC.txt", "\x7F\xE2\x7F\x82\x7F\xAC.txt", "\xFE.txt"},
        {"\xC5\x82" "dir", "\x7F\xC5\x7F\x82" "dir", "\xFE" "dir"},
        // Decomposed umlauts show as the umlaut.
        {"MU\xCC\x88LLER", "MU\x7F\xCC\x7F\x88LLER", "M\x9A" "LLER"},
        {"a\xCC\x88o\xCC\x88", "a\x7F\xCC\x7F\x88o\x7F\xCC\x7F\x88", "\x84\x94"},
        {"\xCC\x88x", "\x7F\xCC\x7F\x88x", "\xFEx"},
        // Invalid UTF-8, a glyph of a control position, the escape byte.
        {"\xC3(\xFF\xE2\x82", "\x7F\xC3(\x7F\xFF\x7F\xE2\x7F\x82", "\xFE(\xFE\xFE\xFE"},
        {"\xE2\x98\xBA", "\x7F\xE2\x7F\x98\x7F\xBA", "\xFE"},
        {"a\x7F" "b", "a\x7F\x7F" "b", "a\xFE" "b"},
        {"\x01", "\x01", "\x01"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FromOsName(c.os), c.inside) << c.os;
        EXPECT_EQ(OsName(c.inside), c.os) << c.os;
        EXPECT_EQ(ShownName(c.inside), c.shown) << c.os;
    }
    EXPECT_EQ(OsName("\x9A" "bung.VMT"), "\xC3\x9C" "bung.VMT");
    EXPECT_EQ(OsName("a/b c.txt"), "a/b c.txt");
}

TEST(FileNames, EveryNameOfTheSystemComesBackByteForByte) {
    // The fixed seed makes each run try the same names, so a failure can be repeated.
    std::mt19937 random(12);
    // The escape byte, UTF-8 lead and continuation bytes and base letters make up about half of
    // the draws. Purely random bytes would seldom form a complete sequence or a decomposed umlaut.
    const unsigned char likely[] = {0x7F, 0xC3, 0x9C, 0xCC, 0x88, 0xE2, 0x82, 0xAC, 0xC5, 'U', 'a', '/'};
    for (int round = 0; round < 20000; ++round) {
        std::string os;
        int len = static_cast<int>(random() % 12) + 1;
        for (int i = 0; i < len; ++i) {
            // Adding 1 keeps zero out, since it would end the name early when passed as a C
            // string.
            unsigned b = random() % 2 ? likely[random() % sizeof likely] : random() % 255 + 1;
            os += static_cast<char>(b);
        }
        ASSERT_EQ(OsName(FromOsName(os.c_str()).c_str()), os);
    }
}

TEST_F(PlatformTest, NamesWithUmlautsAreListedAndOpenedInCodePage437) {
    dir.File("\xC3\x9C" "bung.VMT", "x");
    ffblk blk;
    ASSERT_EQ(findfirst((dir / "*").c_str(), &blk, 0), 0);
    EXPECT_STREQ(blk.ff_name, "\x9A" "bung.VMT");
    findclose(&blk);
    // The path goes in as code page 437 although the file was created under its UTF-8 name, so the
    // conversion has to happen inside the call.
    FILE *fp = OpenRegularFile((dir / "\x9A" "bung.VMT").c_str());
    ASSERT_TRUE(fp);
    fclose(fp);
    ASSERT_EQ(MakeDir((dir / "M\x81ller").c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "M\xC3\xBCller"));
    EXPECT_TRUE(IsDirectory((dir / "M\x81ller").c_str()));
}

TEST_F(PlatformTest, DirectoriesAreListedWithoutSize) {
    dir.Dir("sub");
    ffblk blk;
    // A pattern without a wildcard finds the directory itself, not its contents.
    ASSERT_EQ(findfirst((dir / "sub").c_str(), &blk, FA_DIREC), 0);
    EXPECT_EQ(blk.ff_fsize, 0);
    findclose(&blk);
}

TEST_F(PlatformTest, ReadOnlyFileCarriesTheReadOnlyBitForOrdinaryUsers) {
    dir.File("ro");
    chmod((dir / "ro").c_str(), 0444);
    // Root may write even a file of mode 0444, so the check runs as an ordinary user. If the file
    // were not found, the map would give 0 and the comparison would fail.
    AsOrdinaryUser(dir.path(), [&] { EXPECT_EQ(Search(dir / "*", 0)["ro"], FA_ARCH | FA_RDONLY); });
}

// A listing trusts an entry's type and looks up only a link or an entry of
// unknown type, which some file systems give for every entry.
TEST_F(PlatformTest, EntryKindComesFromTheTypeOrALookUp) {
    dir.File("file");
    dir.Dir("sub");
    // The link targets are relative and so resolve from the directory that holds the links; "none"
    // is never created.
    ASSERT_EQ(symlink("sub", (dir / "todir").c_str()), 0);
    ASSERT_EQ(symlink("file", (dir / "tofile").c_str()), 0);
    ASSERT_EQ(symlink("none", (dir / "broken").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        const char *name;
        unsigned char type;
        int kind;
    };
    // A kind of 0 means the entry is there but is neither file nor directory, as with a pipe or a
    // broken link; -1 means the look-up found no entry at all.
    const Case cases[] = {
        {"file", DT_REG, FA_ARCH},     {"file", DT_UNKNOWN, FA_ARCH},   {"sub", DT_DIR, FA_DIREC},
        {"sub", DT_UNKNOWN, FA_DIREC}, {"todir", DT_LNK, FA_DIREC},     {"todir", DT_UNKNOWN, FA_DIREC},
        {"tofile", DT_LNK, FA_ARCH},   {"broken", DT_LNK, 0},           {"broken", DT_UNKNOWN, 0},
        {"pipe", DT_FIFO, 0},          {"pipe", DT_UNKNOWN, 0},         {"gone", DT_UNKNOWN, -1},
        {"gone", DT_LNK, -1},
        // Gone since the directory was read: the type still tells.
        {"gone", DT_REG, FA_ARCH},
    };
    int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const Case &c : cases) EXPECT_EQ(EntryKind(fd, c.type, c.name), c.kind) << c.name << " / " << int(c.type);
    // The types this file system gives say what the look-ups say.
    DIR *d = fdopendir(dup(fd));
    ASSERT_NE(d, nullptr);
    while (const dirent *e = readdir(d))
        EXPECT_EQ(EntryKind(fd, e->d_type, e->d_name), EntryKind(fd, DT_UNKNOWN, e->d_name)) << e->d_name;
    closedir(d);
    ffblk blk{};
    // The 7 is a marker: a failed look-up must leave the record as it was.
    blk.ff_fsize = 7;
    EXPECT_FALSE(EntryDetails(fd, "gone", &blk));
    EXPECT_EQ(blk.ff_fsize, 7);
    close(fd);
}

TEST_F(PlatformTest, FindcloseEndsASearchEarly) {
    dir.File("a");
    dir.File("b");
    ffblk blk;
    // Two files match, so an open search would still have one to give; the -1 below can only come
    // from the findclose.
    ASSERT_EQ(findfirst((dir / "*").c_str(), &blk, 0), 0);
    findclose(&blk);
    EXPECT_EQ(findnext(&blk), -1);
}

TEST_F(PlatformTest, DirectoriesAndFiles) {
    std::string d = dir / "neu";
    EXPECT_FALSE(IsDirectory(d.c_str()));
    EXPECT_EQ(MakeDir(d.c_str()), 0);
    EXPECT_TRUE(IsDirectory(d.c_str()));
    EXPECT_EQ(MakeDir(d.c_str()), -1);
    dir.File("neu/f");
    EXPECT_FALSE(IsDirectory((d + "/f").c_str()));
    EXPECT_EQ(RemoveDir(d.c_str()), -1);
    EXPECT_EQ(DeleteFile((d + "/f").c_str()), 0);
    EXPECT_EQ(DeleteFile((d + "/f").c_str()), -1);
    EXPECT_EQ(RemoveDir(d.c_str()), 0);
    EXPECT_FALSE(IsDirectory(d.c_str()));
}

TEST_F(PlatformTest, LocalTimeFollowsTheVirtualClock) {
    // The clock stands at 10:00:00 after the reset; 3 hours and 61 seconds bring it to 13:01:01.
    TestAdvance(3 * 3600 * 1000 + 61 * 1000);
    struct tm now = LocalNow();
    // Years count from 1900 and months from 0, so 126 and 11 mean December 2026.
    EXPECT_EQ(now.tm_year, 126);
    EXPECT_EQ(now.tm_mon, 11);
    EXPECT_EQ(now.tm_mday, 28);
    EXPECT_EQ(now.tm_wday, 1);
    EXPECT_EQ(now.tm_hour, 13);
    EXPECT_EQ(now.tm_min, 1);
    EXPECT_EQ(now.tm_sec, 1);
}

TEST_F(PlatformTest, RunCommandHandsTheScreenOverAndGivesTheExitStatus) {
    EXPECT_EQ(RunCommand("exit 3"), 3);
    std::string cmd = "echo hi > " + (dir / "ran");
    EXPECT_EQ(RunCommand(cmd.c_str()), 0);
    EXPECT_EQ(ReadBytes(dir / "ran"), "hi\n");
    EXPECT_EQ(TestSuspends(), 2);
}

TEST_F(PlatformTest, PrinterNameOtherThanTheDefaultIsAFileReplaced) {
    // The old text is longer than the new, so anything left from a file that was not truncated
    // would show at the end.
    dir.File("druck.txt", "old contents that are longer");
    FILE *fp = OpenPrinter((dir / "druck.txt").c_str());
    ASSERT_TRUE(fp);
    dosputs("Zeile\n", fp);
    EXPECT_EQ(ClosePrinter(fp), PRINT_WRITTEN);
    EXPECT_EQ(ReadBytes(dir / "druck.txt"), "Zeile\r\n");
    EXPECT_EQ(OpenPrinter((dir / "no/such/dir").c_str()), nullptr);
}

TEST_F(PlatformTest, PrintingToAFullDeviceFails) {
    FILE *fp = OpenPrinter("/dev/full");
    ASSERT_TRUE(fp);
    // The result is not checked here, because a buffered write may succeed; the error has to come
    // out of ClosePrinter at the latest.
    dosputs("Zeile\n", fp);
    EXPECT_EQ(ClosePrinter(fp), PRINT_FAILED);
}

// Puts a fake spooler first on PATH for one test and takes it away again.
class SpoolerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        oldPath = getenv("PATH");
        dir.Dir("bin");
        // The old PATH stays behind the new directory because the fake scripts call tools such as
        // cat and sleep.
        std::string path = (dir / "bin") + ":" + oldPath;
        setenv("PATH", path.c_str(), 1);
    }
    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    void FakeLp(const std::string &body) {
        dir.File("bin/lp", "#!/bin/sh\n" + body);
        chmod((dir / "bin/lp").c_str(), 0755);
    }

    std::string oldPath;
};

// Text goes to the spooler's filters, which set it for the printer; a
// printout in a printer's own code passes them untouched.
TEST_F(SpoolerTest, DefaultPrinterFeedsTheSpoolerAndKeepsItsOutputOffTheScreen) {
    FakeLp("echo \"$@\" > '" + (dir / "args") + "'\ncat > '" + (dir / "printed") +
           "'\necho request id is lp-1\necho warning >&2\n");
    // Without raw, lp gets no arguments and echo writes just a newline; with raw it gets "-o raw".
    // Line ends are converted in both cases.
    for (auto [raw, args] : {std::pair<bool, const char *>{false, "\n"}, {true, "-o raw\n"}}) {
        FILE *fp = OpenPrinter(DEFAULT_PRINTER, raw);
        ASSERT_TRUE(fp);
        dosputs("Seite 1\n\f", fp);
        EXPECT_EQ(ClosePrinter(fp), PRINT_HANDED_OVER);
        EXPECT_EQ(ReadBytes(dir / "printed"), "Seite 1\r\n\f");
        EXPECT_EQ(ReadBytes(dir / "args"), args) << raw;
    }
}

TEST_F(SpoolerTest, PrinterNameIsFoundWhateverItsCase) {
    FakeLp("cat > '" + (dir / "printed") + "'\n");
    FILE *fp = OpenPrinter("lpt1");
    ASSERT_TRUE(fp);
    dosputs("x", fp);
    EXPECT_EQ(ClosePrinter(fp), PRINT_HANDED_OVER);
    EXPECT_EQ(ReadBytes(dir / "printed"), "x");
    // A file of this name in the current directory would mean the printer name had been taken for
    // a path.
    EXPECT_FALSE(std::filesystem::exists("lpt1"));
}

TEST_F(SpoolerTest, SpoolerFailureIsReported) {
    // The script reads all its input first, so the failure can come only from its exit status and
    // not from a broken pipe.
    FakeLp("cat > /dev/null\nexit 1\n");
    FILE *fp = OpenPrinter(DEFAULT_PRINTER);
    ASSERT_TRUE(fp);
    dosputs("x\n", fp);
    EXPECT_EQ(ClosePrinter(fp), PRINT_FAILED);
}

TEST_F(SpoolerTest, SpoolerThatStopsReadingGivesAWriteErrorNotASignal) {
    FakeLp("exit 0\n");
    FILE *fp = OpenPrinter(DEFAULT_PRINTER);
    ASSERT_TRUE(fp);
    // 256 pages of 4096 bytes make 1 MB, more than a pipe normally holds, so the writes must run
    // into the closed end. Without care for SIGPIPE the test program itself would be killed.
    std::string page(4096, 'x');
    for (int i = 0; i < 256; ++i) fputs(page.c_str(), fp);
    EXPECT_EQ(ClosePrinter(fp), PRINT_FAILED);
}

TEST_F(SpoolerTest, NoSpoolerOnPathGivesNull) {
    // The directory is empty, as FakeLp was not called, and the rest of PATH is left out so that a
    // real lp cannot be found.
    setenv("PATH", (dir / "bin").c_str(), 1);
    EXPECT_EQ(OpenPrinter(DEFAULT_PRINTER), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

// lp's words for no printer, in the locale it is given; the spooler must
// speak C whatever the learner's locale says.
TEST_F(SpoolerTest, SpoolerWithoutAPrinterIsToldApart) {
    struct Case {
        const char *words;
        PrintResult result;
    };
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    for (Case c : {Case{"No default destination.", PRINT_NO_PRINTER},
                   Case{"The printer or class does not exist.", PRINT_NO_PRINTER},
                   Case{"Unable to connect.", PRINT_FAILED}}) {
        // The script leaves with status 2 and no message unless LC_ALL is C, so the two cases
        // without a printer pass only if the locale was replaced for the child.
        FakeLp(std::string("[ \"$LC_ALL\" = C ] || exit 2\ncat > /dev/null\necho \"lp: Error - ") + c.words +
               "\" >&2\nexit 1\n");
        FILE *fp = OpenPrinter(DEFAULT_PRINTER);
        ASSERT_TRUE(fp);
        dosputs("x\n", fp);
        EXPECT_EQ(ClosePrinter(fp), c.result) << c.words;
    }
    unsetenv("LC_ALL");
}

// A spooler that takes the printout and never ends is stopped after the
// wait, and the program goes on.
TEST_F(SpoolerTest, SpoolerThatNeverEndsIsStoppedAfterTheWait) {
    // $$ is the shell's process number, and exec keeps it for sleep, so the file names the very
    // process that has to be stopped.
    FakeLp("echo $$ > '" + (dir / "pid") + "'\ncat > /dev/null\nexec sleep 600\n");
    int saved = SPOOLER_WAIT;
    SPOOLER_WAIT = 300;
    FILE *fp = OpenPrinter(DEFAULT_PRINTER);
    ASSERT_TRUE(fp);
    dosputs("x\n", fp);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ClosePrinter(fp), PRINT_NO_ANSWER);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    SPOOLER_WAIT = saved;
    pid_t pid = std::stoi(ReadBytes(dir / "pid"));
    // Signal 0 only asks whether the process exists. An ended child that was not waited for still
    // does, so this also requires that it was reaped.
    EXPECT_NE(kill(pid, 0), 0) << "the spooler still runs";
}

} // namespace

namespace {

TEST(TempFileTest, RemovedUnlessCommitted) {
    TempDir dir;
    for (bool commit : {false, true}) {
        std::string path = dir / (commit ? "kept" : "dropped");
        {
            dir.File(commit ? "kept" : "dropped", "x");
            // The inner block ends temp's life before the check; its destructor deletes the file
            // unless Commit was called.
            TempFile temp(path);
            if (commit) temp.Commit();
        }
        EXPECT_EQ(std::filesystem::exists(path), commit) << path;
    }
}

} // namespace
