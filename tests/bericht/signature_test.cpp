/*
 * Signs saves and history records with made-up keys and checks that the parsers mark them 1 when
 * the signature holds, -1 when it does not and 0 when there is nothing to judge. Key and Save make
 * the input, and the tests edit it after signing. A record is bound to its login as well as its
 * text, so an intact one read for another login also gets -1. The last test puts real files in a
 * temporary directory to see which of them ReadStoreKey accepts as a key.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "bericht/blocks.h"
#include "history.h"
#include "resultblock.h"
#include "signature.h"
#include "support.h"

namespace {

SignatureKey Key(unsigned char fill) {
    SignatureKey k;
    memset(k.bytes, fill, sizeof k.bytes);
    // Without loaded the key counts as absent: Sign with a default SignatureKey returns an empty
    // string.
    k.loaded = true;
    return k;
}

// A save as the trainer writes it in a class store: the login's line, the
// name, the block, and the signature of all of it without carriage returns.
std::string Save(const SignatureKey &key, const std::string &login, const std::string &block = BlockText({})) {
    // The text is signed as code page 437 bytes, before any conversion; 0xE1 is ß there. The blank
    // line in front and the signature line itself are not part of what is signed.
    std::string body = "Konto: " + login + "\r\nName: Lena Gro\xE1\r\n" + block + "  1 asdf jkl\x94\b_\r\n";
    std::string plain;
    for (char c : body)
        if (c != '\r') plain += c;
    return "\r\n" + body + "Signatur: " + Sign(key, plain) + "\r\n";
}

TEST(SignatureTest, VerifiesItsOwnSignatureAndNothingElse) {
    SignatureKey key = Key(1);
    std::string sig = Sign(key, "Konto: lgross\n");
    EXPECT_EQ(sig.size(), 64u);
    EXPECT_TRUE(Verify(key, "Konto: lgross\n", sig));
    EXPECT_FALSE(Verify(key, "Konto: okaya\n", sig));
    EXPECT_FALSE(Verify(Key(2), "Konto: lgross\n", sig));
    EXPECT_FALSE(Verify(key, "Konto: lgross\n", sig.substr(1)));
    // Right in length but not in content, so the length alone cannot make it pass.
    EXPECT_FALSE(Verify(key, "Konto: lgross\n", std::string(64, 'z')));
    EXPECT_EQ(Sign(SignatureKey(), "x"), "");
}

TEST(SignatureTest, EachSaveOfAResultFileIsMarkedByItsSignature) {
    SignatureKey key = Key(7);
    std::string good = Save(key, "lgross");
    std::string edited = good;
    edited.replace(edited.find("asdf"), 4, "asdg");
    // Taking the signature line away gives -1 and not 0, because the login's line still says that
    // the save should be signed. A block with neither line was never meant to be signed and gets
    // 0.
    struct Case {
        const char *what;
        std::string data;
        const SignatureKey *key;
        std::string login;
        int expected;
    } cases[] = {
        {"intact", good, &key, "lgross", 1},
        {"a typed line edited", edited, &key, "lgross", -1},
        {"another login's directory", good, &key, "okaya", -1},
        {"signed with another key", Save(Key(8), "lgross"), &key, "lgross", -1},
        {"the signature line taken away", good.substr(0, good.find("Signatur:")), &key, "lgross", -1},
        {"no key to verify with", good, nullptr, "", 0},
        {"a block of the original kind", "\r\nName: Lena\r\n" + BlockText({}), &key, "lgross", 0},
    };
    for (const Case &c : cases) {
        ResultFile f = ParseResults(c.data, "ergebnisse.txt", c.key, c.login);
        ASSERT_EQ(f.blocks.size(), 1u) << c.what;
        EXPECT_TRUE(f.problems.empty()) << c.what;
        EXPECT_EQ(f.blocks[0].signature, c.expected) << c.what;
        // The login is read even when the signature fails or no key is given; it is empty just for
        // the block that has no such line.
        EXPECT_EQ(f.blocks[0].login, std::string(c.expected || c.key == nullptr ? "lgross" : "")) << c.what;
    }
    // Two saves in one file: an edit in the first leaves the second as it is.
    ResultFile two = ParseResults(edited + good, "ergebnisse.txt", &key, "lgross");
    ASSERT_EQ(two.blocks.size(), 2u);
    EXPECT_EQ(two.blocks[0].signature, -1);
    EXPECT_EQ(two.blocks[1].signature, 1);
}

TEST(SignatureTest, EachSignedHistoryRecordIsMarkedByItsSignature) {
    SignatureKey key = Key(3);
    std::string text = "2\tLena\t2027-01-04T08:15:00+01:00\tLEKT02.VMT\tabschreiben\t2\t0\t0\t0\t0\t0\t0\t90\t1\t60"
                       "\t90.0\t1.1\t85.0\t64:30:1\tlgross";
    // The signature is the last field and covers the line up to the tab before it, the login
    // included.
    std::string line = text + "\t" + Sign(key, text);
    std::string edited = line;
    // The tab on either side makes this hit the strokes and not the 90.0 further on.
    edited.replace(edited.find("\t90\t"), 4, "\t99\t");
    struct Case {
        const char *what;
        std::string line;
        std::string login;
        int expected;
    } cases[] = {
        {"intact", line, "lgross", 1},
        {"a figure edited", edited, "lgross", -1},
        {"in another login's directory", line, "okaya", -1},
        {"a made-up signature", text + "\t" + std::string(64, '0'), "lgross", -1},
    };
    for (const Case &c : cases) {
        HistoryFile h = ParseHistoryFile(std::string("format\tname\tzeit\n") + c.line + "\n", "v.tsv", &key, c.login);
        ASSERT_EQ(h.records.size(), 1u) << c.what;
        EXPECT_EQ(h.records[0].signature, c.expected) << c.what;
        EXPECT_EQ(h.records[0].login, "lgross");
    }
}

TEST(SignatureTest, AKeyIsReadOnlyFromAPlainFileOfRootsThatOthersCannotRead) {
    // The key file made here belongs to whoever runs the test, and the accepted case needs root as
    // its owner.
    if (geteuid() != 0) GTEST_SKIP() << "the key's owner must be root";
    TempDir dir;
    gid_t gid = getegid();
    std::string key = dir / KEY_FILE_NAME;
    auto plain = [&](mode_t mode, size_t size) {
        // All cases use the same path, so what the last one left, perhaps a link or a FIFO, has to
        // go before a plain file is written. The mode is set afterwards, where the umask has no
        // say.
        unlink(key.c_str());
        WriteBytes(key, std::string(size, 'k'));
        chmod(key.c_str(), mode);
    };
    struct Case {
        const char *what;
        std::function<void()> make;
        bool ok;
    } cases[] = {
        {"a plain file of 32 bytes", [&] { plain(0440, 32); }, true},
        {"readable by others", [&] { plain(0444, 32); }, false},
        {"writable by the group", [&] { plain(0460, 32); }, false},
        {"too short", [&] { plain(0440, 31); }, false},
        {"a link to a key", [&] { plain(0440, 32); EXPECT_EQ(rename(key.c_str(), (dir / "k").c_str()), 0); EXPECT_EQ(symlink("k", key.c_str()), 0); }, false},
        {"a FIFO, which must not block", [&] { unlink(key.c_str()); EXPECT_EQ(mkfifo(key.c_str(), 0440), 0); }, false},
        {"missing", [&] { unlink(key.c_str()); }, false},
    };
    for (const Case &c : cases) {
        // The file is made right before it is read; made while the table is built, each case would
        // overwrite the one before.
        c.make();
        int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
        SignatureKey k;
        std::string why;
        EXPECT_EQ(ReadStoreKey(fd, gid, k, why), c.ok) << c.what;
        EXPECT_EQ(k.loaded, c.ok) << c.what;
        // A reason is given exactly when the key is refused.
        EXPECT_EQ(why.empty(), c.ok) << c.what << ": " << why;
        close(fd);
    }
}

} // namespace
