#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "history.h"
#include "support.h"

namespace {

HistoryRecord Sample() {
    HistoryRecord r;
    r.name = "Anna M\xC3\xBCller 7b";
    r.zeit = "2026-12-24T21:45:03+01:00";
    r.text = "LEKT01.VMT";
    r.fehlergrenze = 3;
    r.wiederholungen = 2;
    r.anschlaege = 412;
    r.fehler = 7;
    r.sekunden = 180;
    r.zeichen = {{U' ', 60, 1}, {U'a', 40, 2}, {U'd', 38, 0}, {U'\u00e4', 4, 1}};
    return r;
}

std::vector<std::string> FileLines(const std::string &path) {
    std::istringstream in(ReadBytes(path));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(HistoryTest, RecordIsOneTabSeparatedLineWithDerivedFigures) {
    EXPECT_EQ(FormatRecord(Sample()),
              "1\tAnna M\xC3\xBCller 7b\t2026-12-24T21:45:03+01:00\tLEKT01.VMT\tabschreiben\t3\t2\t0\t0\t0\t0\t0\t412\t7\t180"
              "\t137.3\t1.7\t125.7\t20:60:1 61:40:2 64:38:0 e4:4:1");
    EXPECT_EQ(HistoryHeader(),
              "format\tname\tzeit\ttext\tform\tfehlergrenze\twiederholungen\tnurabschreiben\tblock\tkorrektur"
              "\tzehnminuten\ttempo\tanschlaege\tfehler\tsekunden\tanschlaege_min\tfehler_prozent\tnetto_min\tzeichen");
}

TEST(HistoryTest, FiguresOfAnEmptyExerciseAreZero) {
    EXPECT_EQ(PerMinute(10, 0), 0.0);
    EXPECT_EQ(ErrorPercent(0, 0), 0.0);
    EXPECT_EQ(NetPerMinute(10, 5, 60), 0.0);  // the errors cost more than was typed
}

TEST(HistoryTest, ParsesWhatItWrites) {
    HistoryRecord r = Sample();
    r.lauftext = true;
    r.tempo = 120;
    r.korrektur = true;
    HistoryRecord back;
    ASSERT_TRUE(ParseRecord(FormatRecord(r), back));
    EXPECT_EQ(back.name, r.name);
    EXPECT_EQ(back.zeit, r.zeit);
    EXPECT_TRUE(back.lauftext);
    EXPECT_TRUE(back.korrektur);
    EXPECT_EQ(back.tempo, 120);
    EXPECT_EQ(back.anschlaege, 412);
    ASSERT_EQ(back.zeichen.size(), 4u);
    EXPECT_EQ(back.zeichen[3].ch, U'\u00e4');
    EXPECT_EQ(back.zeichen[3].soll, 4);
    EXPECT_EQ(back.zeichen[3].falsch, 1);
}

TEST(HistoryTest, TabsInANameNeverSplitTheRecord) {
    HistoryRecord r = Sample();
    r.name = "Anna\tM\n";
    HistoryRecord back;
    ASSERT_TRUE(ParseRecord(FormatRecord(r), back));
    EXPECT_EQ(back.name, "Anna M ");
}

TEST(HistoryTest, DamagedAndForeignLinesAreRefused) {
    const std::string good = FormatRecord(Sample());
    const std::string cases[] = {
        "",
        HistoryHeader(),
        good.substr(0, good.size() / 2),                 // cut off
        "2" + good.substr(1),                            // a later format
        good + "\textra",                                // a field too many
        "1\t\t2026\tX\tabschreiben\t3\t2\t0\t0\t0\t0\t0\t1\t1\t1\t1\t1\t1\t",  // no name
        std::string(good).replace(good.find("abschreiben"), 11, "tippen"),
        std::string(good).replace(good.find("\t412\t"), 5, "\tvier\t"),
        std::string(good).replace(good.find("\t0\t0\t0\t0\t0\t"), 3, "\t7\t"),
        good.substr(0, good.rfind(' ')) + " e4:4",       // a character entry cut
        "\x01\x02 garbage",
    };
    HistoryRecord r;
    for (const std::string &line : cases) EXPECT_FALSE(ParseRecord(line, r)) << line;
}

TEST(HistoryTest, ReadingSkipsAndCountsDamagedLinesAndKeepsTheRest) {
    TempDir dir;
    HistoryRecord other = Sample();
    other.name = "Ben";
    const std::string good = FormatRecord(Sample());
    WriteBytes(dir / HISTORY_NAME, HistoryHeader() + "\n" + good + "\n" + good.substr(0, 30) + "\n" +
                                       FormatRecord(other) + "\n" + "Unsinn\n" + good + "\r\n" + good);
    History all = ReadHistory(dir / HISTORY_NAME, "");
    EXPECT_TRUE(all.exists);
    EXPECT_EQ(all.records.size(), 4u);
    EXPECT_EQ(all.skipped, 2);
    History anna = ReadHistory(dir / HISTORY_NAME, Sample().name);
    EXPECT_EQ(anna.records.size(), 3u);
    EXPECT_EQ(ReadHistory(dir / HISTORY_NAME, "Ben").records.size(), 1u);
    EXPECT_EQ(ReadHistory(dir / HISTORY_NAME, "Be").records.size(), 0u);
    EXPECT_FALSE(ReadHistory(dir / "none.tsv", "").exists);
}

TEST(HistoryTest, AppendWritesTheHeaderOnceAndARecordPerCall) {
    TempDir dir;
    int error = 0;
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, Sample(), error));
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, Sample(), error));
    std::vector<std::string> lines = FileLines(dir / HISTORY_NAME);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], HistoryHeader());
    EXPECT_EQ(lines[1], FormatRecord(Sample()));
    EXPECT_EQ(lines[2], lines[1]);
}

TEST(HistoryTest, ALineLeftUnendedDoesNotSwallowTheNextRecord) {
    TempDir dir;
    const std::string good = FormatRecord(Sample());
    WriteBytes(dir / HISTORY_NAME, HistoryHeader() + "\n" + good);
    int error = 0;
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, Sample(), error));
    History h = ReadHistory(dir / HISTORY_NAME, "");
    EXPECT_EQ(h.records.size(), 2u);
    EXPECT_EQ(h.skipped, 0);
}

TEST(HistoryTest, AFailedAppendSaysWhyAndLeavesNothing) {
    TempDir dir;
    int error = 0;
    EXPECT_FALSE(AppendRecord(dir / "missing/verlauf.tsv", Sample(), error));
    EXPECT_EQ(error, ENOENT);

    // Under a file size limit the record does not fit: the file keeps its
    // old bytes and a file this append created is taken away again.
    const std::string old = HistoryHeader() + "\n" + std::string(50, 'x') + "\n";
    WriteBytes(dir / "old.tsv", old);
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{200, 200};
        setrlimit(RLIMIT_FSIZE, &lim);
        int e1 = 0, e2 = 0;
        bool a = AppendRecord(dir / "old.tsv", Sample(), e1);
        lim = {0, 0};
        setrlimit(RLIMIT_FSIZE, &lim);
        bool b = AppendRecord(dir / "new.tsv", Sample(), e2);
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
            HistoryRecord r = Sample();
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
    std::set<std::pair<std::string, int>> seen;
    for (size_t k = 1; k < lines.size(); ++k) {
        HistoryRecord r;
        ASSERT_TRUE(ParseRecord(lines[k], r)) << "line " << k + 1;
        EXPECT_EQ(r.zeichen.size(), 4u + 0x5d);
        seen.insert({r.name, r.anschlaege});
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(writers * each));
}

HistoryRecord Signed(const std::string &login) {
    HistoryRecord r = Sample();
    r.login = login;
    r.signatur = std::string(64, 'a');
    return r;
}

TEST(SignedHistoryTest, ARecordWithALoginIsVersionTwoWithTwoMoreColumns) {
    HistoryRecord r = Signed("lgross");
    std::string line = FormatRecord(r);
    EXPECT_EQ(line, SignedText(r) + "\t" + r.signatur);
    EXPECT_TRUE(line.starts_with("2\tAnna"));
    EXPECT_TRUE(SignedText(r).ends_with(" e4:4:1\tlgross"));
    EXPECT_EQ(HistoryHeader(true), HistoryHeader() + "\tlogin\tsignatur");
    // Without a login the record stays the original one.
    r.login.clear();
    EXPECT_EQ(FormatRecord(r), SignedText(r));
    EXPECT_TRUE(FormatRecord(r).starts_with("1\t"));
}

TEST(SignedHistoryTest, ParsesBothVersionsAndRefusesAVersionTwoLineWithoutItsColumns) {
    HistoryRecord back;
    ASSERT_TRUE(ParseRecord(FormatRecord(Signed("lgross")), back));
    EXPECT_EQ(back.login, "lgross");
    EXPECT_EQ(back.signatur, std::string(64, 'a'));
    HistoryRecord plain = Signed("");
    ASSERT_TRUE(ParseRecord(FormatRecord(plain), back));
    EXPECT_EQ(back.login, "");
    const std::string cases[] = {
        "1" + FormatRecord(Signed("lgross")).substr(1),          // version 1 with 21 columns
        SignedText(Signed("lgross")),                             // the signature's column missing
        "2" + FormatRecord(plain).substr(1),                      // version 2 with 19 columns
        FormatRecord(Signed("lgross")).replace(FormatRecord(Signed("lgross")).find("\tlgross"), 7, "\t"),
    };
    for (const std::string &line : cases) EXPECT_FALSE(ParseRecord(line, back)) << line;
}

TEST(SignedHistoryTest, WithALoginOnlyThatLoginsRecordsAreRead) {
    TempDir dir;
    HistoryRecord mine = Signed("lgross"), other = Signed("okaya");
    // The other login's record carries the same name: the name decides nothing.
    WriteBytes(dir / HISTORY_NAME, HistoryHeader(true) + "\n" + FormatRecord(mine) + "\n" + FormatRecord(other) +
                                       "\n" + FormatRecord(Signed("")) + "\n");
    EXPECT_EQ(ReadHistory(dir / HISTORY_NAME, "", "lgross").records.size(), 1u);
    EXPECT_EQ(ReadHistory(dir / HISTORY_NAME, "", "okaya").records.size(), 1u);
    EXPECT_EQ(ReadHistory(dir / HISTORY_NAME, mine.name).records.size(), 3u);
}

TEST(SignedHistoryTest, TheFirstRecordOfANewFileBringsTheHeaderOfItsVersion) {
    TempDir dir;
    int error = 0;
    ASSERT_TRUE(AppendRecord(dir / HISTORY_NAME, Signed("lgross"), error));
    EXPECT_EQ(ReadBytes(dir / HISTORY_NAME), HistoryHeader(true) + "\n" + FormatRecord(Signed("lgross")) + "\n");
}

} // namespace
