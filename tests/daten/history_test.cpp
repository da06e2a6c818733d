/*
 * Runs the history functions against real files in a temporary directory. The reading tests write
 * raw bytes themselves, so that damaged, unended and CR LF lines can be set up. The appending
 * tests go through AppendRecord and compare what reached the disk. Child processes carry the file
 * size limit and the simultaneous writers, and report back through their exit status.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formate/sample.h"
#include "history.h"
#include "support.h"

namespace {

std::vector<std::string> FileLines(const std::string &path) {
    std::istringstream in(ReadBytes(path));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(HistoryTest, ReadingSkipsAndCountsDamagedLinesAndKeepsTheRest) {
    TempDir dir;
    HistoryRecord other = SampleRecord();
    other.name = "Ben";
    const std::string good = FormatRecord(SampleRecord());
    WriteBytes(dir / HISTORY_NAME, HistoryHeader() + "\n" + good + "\n" + good.substr(0, 30) + "\n" +
                                       FormatRecord(other) + "\n" + "Unsinn\n" + good + "\r\n" + good);
    // Four lines parse: the first good one, Ben's, the one ended by CR LF and the last with no
    // line end. The 30-character stub and Unsinn are the two skipped; the header counts as
    // neither.
    History all = ReadHistory(dir / HISTORY_NAME, "");
    EXPECT_TRUE(all.exists);
    EXPECT_EQ(all.records.size(), 4u);
    EXPECT_EQ(all.skipped, 2);
    // A name must match in full: three sample records, one for Ben, none for Be.
    History anna = ReadHistory(dir / HISTORY_NAME, SampleRecord().name);
    EXPECT_EQ(anna.records.size(), 3u);
    EXPECT_EQ(ReadHistory(dir / HISTORY_NAME, "Ben").records.size(), 1u);
    EXPECT_EQ(ReadHistory(dir / HISTORY_NAME, "Be").records.size(), 0u);
    EXPECT_FALSE(ReadHistory(dir / "none.tsv", "").exists);
}

TEST(HistoryTest, AppendWritesTheHeaderOnceAndARecordPerCall) {
    TempDir dir;
    int error = 0;
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, SampleRecord(), error));
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, SampleRecord(), error));
    std::vector<std::string> lines = FileLines(dir / HISTORY_NAME);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], HistoryHeader());
    EXPECT_EQ(lines[1], FormatRecord(SampleRecord()));
    EXPECT_EQ(lines[2], lines[1]);
}

TEST(HistoryTest, ALineLeftUnendedDoesNotSwallowTheNextRecord) {
    TempDir dir;
    const std::string good = FormatRecord(SampleRecord());
    // The file stops right behind the record. Written straight after it, the next record would
    // share its line, so a line end has to come in between.
    WriteBytes(dir / HISTORY_NAME, HistoryHeader() + "\n" + good);
    int error = 0;
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, SampleRecord(), error));
    History h = ReadHistory(dir / HISTORY_NAME, "");
    EXPECT_EQ(h.records.size(), 2u);
    EXPECT_EQ(h.skipped, 0);
}

TEST(HistoryTest, AFailedAppendSaysWhyAndLeavesNothing) {
    TempDir dir;
    int error = 0;
    EXPECT_FALSE(AppendRecord(dir / "missing/verlauf.tsv", SampleRecord(), error));
    EXPECT_EQ(error, ENOENT);

    // Under a file size limit the record does not fit: the file keeps its
    // old bytes and a file this append created is taken away again.
    const std::string old = HistoryHeader() + "\n" + std::string(50, 'x') + "\n";
    WriteBytes(dir / "old.tsv", old);
    // The limit holds for a whole process, so a child takes it and later tests can still write.
    pid_t pid = fork();
    if (pid == 0) {
        // SIGXFSZ would kill the child by default; when it is ignored, the write past the limit
        // fails with EFBIG instead.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{200, 200};
        setrlimit(RLIMIT_FSIZE, &lim);
        int e1 = 0, e2 = 0;
        bool a = AppendRecord(dir / "old.tsv", SampleRecord(), e1);
        // A limit of zero still allows an empty file to be created, so new.tsv can exist before
        // its first byte fails.
        lim = {0, 0};
        setrlimit(RLIMIT_FSIZE, &lim);
        bool b = AppendRecord(dir / "new.tsv", SampleRecord(), e2);
        // _exit skips the exit handlers and stream buffers copied from the parent.
        _exit(!a && !b && e1 == EFBIG && e2 == EFBIG ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadBytes(dir / "old.tsv"), old);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.tsv"));
}

// A class saving at once: every writer's records arrive whole, none lost,
// none interleaved, the header once at the top.
TEST(HistoryTest, ConcurrentWritersNeverInterleave) {
    TempDir dir;
    constexpr int writers = 24, each = 250;
    std::vector<pid_t> pids;
    for (int w = 0; w < writers; ++w) {
        pid_t pid = fork();
        if (pid == 0) {
            HistoryRecord r = SampleRecord();
            // Writer and running number together make each of the 24 * 250 = 6000 records unique.
            r.name = "Schreiber " + std::to_string(w);
            // Long records make torn writes likely where they can happen.
            for (char32_t c = 0x21; c < 0x7e; ++c) r.zeichen.push_back({c, 1000, 10});
            bool ok = true;
            for (int k = 0; k < each && ok; ++k) {
                r.anschlaege = k;
                int error;
                ok = AppendRecord(dir / HISTORY_NAME, r, error);
            }
            _exit(ok ? 0 : 1);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::string> lines = FileLines(dir / HISTORY_NAME);
    ASSERT_EQ(lines.size(), 1u + writers * each);
    EXPECT_EQ(lines[0], HistoryHeader());
    // Duplicates collapse in a set, so 6000 pairs from 6000 record lines mean that none was lost
    // or written twice.
    std::set<std::pair<std::string, int>> seen;
    for (size_t k = 1; k < lines.size(); ++k) {
        HistoryRecord r;
        ASSERT_TRUE(ParseRecord(lines[k], r)) << "line " << k + 1;
        // The loop from 0x21 to 0x7d adds 0x5d (93) characters to the sample's four; 97 entries
        // show a whole line.
        EXPECT_EQ(r.zeichen.size(), 4u + 0x5d);
        seen.insert({r.name, r.anschlaege});
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(writers * each));
}

TEST(SignedHistoryTest, WithALoginOnlyThatLoginsRecordsAreRead) {
    TempDir dir;
    HistoryRecord mine = SignedRecord("lgross"), other = SignedRecord("okaya");
    // The other login's record carries the same name: the name decides nothing.
    WriteBytes(dir / HISTORY_NAME, HistoryHeader(true) + "\n" + FormatRecord(mine) + "\n" + FormatRecord(other) +
                                       "\n" + FormatRecord(SignedRecord("")) + "\n");
    EXPECT_EQ(ReadHistory(dir / HISTORY_NAME, "", "lgross").records.size(), 1u);
    EXPECT_EQ(ReadHistory(dir / HISTORY_NAME, "", "okaya").records.size(), 1u);
    // Without a login the name decides, and all three records carry it, the one with the empty
    // login included.
    EXPECT_EQ(ReadHistory(dir / HISTORY_NAME, mine.name).records.size(), 3u);
}

TEST(SignedHistoryTest, TheFirstRecordOfANewFileBringsTheHeaderOfItsVersion) {
    TempDir dir;
    int error = 0;
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, SignedRecord("lgross"), error));
    EXPECT_EQ(ReadBytes(dir / HISTORY_NAME), HistoryHeader(true) + "\n" + FormatRecord(SignedRecord("lgross")) + "\n");
}

} // namespace
