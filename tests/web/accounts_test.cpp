/*
 * Checks the account store and the administrator's commands on real files. Each test builds its
 * own temporary directory with an AccountStore on it, changes accounts through the store or the
 * command, and looks at the outcome through Verify, Load or the file itself. The command test
 * swaps the standard streams for strings, so it needs neither a terminal nor a child process.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <sstream>

#include "accounts.h"
#include "support.h"

namespace {

TEST(AccountsTest, LoginsFollowTheTrainersRule) {
    // The two long logins sit on either side of the limit: 26 + 6 = 32 characters pass, 33 do not.
    // The ö of jörg fails because its UTF-8 bytes lie outside a to z.
    const std::pair<const char *, bool> cases[] = {
        {"erika", true},  {"_gast", true},   {"a.b-c_9", true}, {"abcdefghijklmnopqrstuvwxyzabcdef", true},
        {"", false},      {"Erika", false},  {"9erika", false}, {"-erika", false},
        {".erika", false}, {"er ika", false}, {"er/ika", false}, {"jörg", false},
        {"abcdefghijklmnopqrstuvwxyzabcdefg", false}};
    for (const auto &[login, valid] : cases) EXPECT_EQ(ValidLogin(login), valid) << login;
}

TEST(AccountsTest, StoresOnlyHashesReadableByItsOwner) {
    TempDir dir;
    AccountStore store(dir.path());
    std::string error;
    ASSERT_TRUE(store.Set(Role::Pupil, "erika", "Sonne-7b", "Erika Muster", error)) << error;
    ASSERT_TRUE(store.Set(Role::Teacher, "frau.lehmann", "Tafel+Kreide", "", error)) << error;
    std::vector<Account> accounts;
    ASSERT_TRUE(store.Load(accounts, error)) << error;
    ASSERT_EQ(accounts.size(), 2u);
    // Set appends new accounts, so the order of the list is the order of the calls above.
    EXPECT_EQ(accounts[0].role, Role::Pupil);
    EXPECT_EQ(accounts[0].name, "Erika Muster");
    EXPECT_EQ(accounts[1].role, Role::Teacher);
    // rfind with position 0 can match only at the very start, which makes this a test of the
    // prefix.
    EXPECT_EQ(accounts[0].hash.rfind("$argon2id$", 0), 0u) << accounts[0].hash;
    std::string data = ReadBytes(store.Path());
    EXPECT_EQ(data.find("Sonne-7b"), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(store.Path().c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions that Save sets with fchmod.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AccountsTest, VerifiesOnlyTheRightPassword) {
    TempDir dir;
    AccountStore store(dir.path());
    std::string error;
    ASSERT_TRUE(store.Set(Role::Pupil, "erika", "Sonne-7b", "Erika Muster", error));
    // Besides the right pair: wrong case, nothing, a trailing space, and a login without an
    // account that offers another's password.
    const std::tuple<const char *, const char *, bool> cases[] = {
        {"erika", "Sonne-7b", true}, {"erika", "sonne-7b", false}, {"erika", "", false},
        {"erika", "Sonne-7b ", false}, {"ben", "Sonne-7b", false}};
    for (const auto &[login, password, ok] : cases) {
        std::optional<Account> a = store.Verify(login, password);
        EXPECT_EQ(a.has_value(), ok) << login << " " << password;
        if (a) {
            EXPECT_EQ(a->name, "Erika Muster");
        }
    }
}

TEST(AccountsTest, SetResetAndRemoveChangeOneAccount) {
    TempDir dir;
    AccountStore store(dir.path());
    std::string error;
    ASSERT_TRUE(store.Set(Role::Pupil, "erika", "alt", "Erika Muster", error));
    ASSERT_TRUE(store.Set(Role::Teacher, "lehmann", "Kreide", "", error));
    // Setting again keeps the name when none is given.
    ASSERT_TRUE(store.Set(Role::Pupil, "erika", "neu", "", error));
    EXPECT_FALSE(store.Verify("erika", "alt"));
    // An assertion, not an expectation: the next line dereferences the result and must not run on
    // an empty one.
    ASSERT_TRUE(store.Verify("erika", "neu"));
    EXPECT_EQ(store.Verify("erika", "neu")->name, "Erika Muster");
    // A teacher's page resets pupils only.
    EXPECT_FALSE(store.Reset(Role::Pupil, "lehmann", "x", error));
    EXPECT_TRUE(store.Verify("lehmann", "Kreide"));
    ASSERT_TRUE(store.Reset(Role::Pupil, "erika", "dritt", error)) << error;
    EXPECT_TRUE(store.Verify("erika", "dritt"));
    ASSERT_TRUE(store.Remove("erika", error));
    EXPECT_FALSE(store.Verify("erika", "dritt"));
    // Nothing is left to erase the second time, and Remove reports that as a failure.
    EXPECT_FALSE(store.Remove("erika", error));
    // Every change rewrites the whole file, so the untouched account is checked too.
    EXPECT_TRUE(store.Verify("lehmann", "Kreide"));
}

TEST(AccountsTest, RefusesWhatCannotBeAnAccount) {
    TempDir dir;
    AccountStore store(dir.path());
    // The long name has 83 bytes, three more than the store's limit of 80. The tab is refused
    // because it separates the fields of a line.
    const std::tuple<const char *, const char *, const char *, const char *> cases[] = {
        {"empty password", "erika", "", ""},
        {"bad login", "Erika", "pw", ""},
        {"control in name", "erika", "pw", "Erika\tMuster"},
        {"name too long", "erika", "pw", "Erika Muster Erika Muster Erika Muster Erika Muster Erika Muster Erika "
                                         "Muster Erika"}};
    for (const auto &[what, login, password, name] : cases) {
        std::string error;
        EXPECT_FALSE(store.Set(Role::Pupil, login, password, name, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
    // Set checks all of its input before it opens or writes anything, so refused calls leave no
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(store.Path()));
}

TEST(AccountsTest, LoadRefusesAStoreThatIsNotOurs) {
    // The link's target would parse as a valid account, so only the link itself can be the reason
    // for the refusal. The fifo has no writer: a blocking open would hang the test here. The
    // remaining cases are plain files that fail on one line's content.
    const std::pair<const char *, std::function<void(const TempDir &, const std::string &)>> cases[] = {
        {"link", [](const TempDir &d, const std::string &p) {
             d.File("elsewhere", "schueler\terika\t$argon2id$x\t\n");
             std::filesystem::create_symlink(d / "elsewhere", p);
         }},
        {"fifo", [](const TempDir &, const std::string &p) { mkfifo(p.c_str(), 0600); }},
        {"bad role", [](const TempDir &d, const std::string &) { d.File(".webkonten", "chef\terika\th\t\n"); }},
        {"bad login", [](const TempDir &d, const std::string &) { d.File(".webkonten", "schueler\t../x\th\t\n"); }},
        {"fields missing", [](const TempDir &d, const std::string &) { d.File(".webkonten", "schueler\terika\n"); }},
    };
    for (const auto &[what, make] : cases) {
        TempDir dir;
        AccountStore store(dir.path());
        make(dir, store.Path());
        std::vector<Account> accounts;
        std::string error;
        EXPECT_FALSE(store.Load(accounts, error)) << what;
        // A store that does not load lets nobody in, whatever the password.
        EXPECT_FALSE(store.Verify("erika", "x")) << what;
    }
}

// Runs the command with the given standard input; exit code and output.
std::pair<int, std::string> Command(const std::vector<std::string> &args, const std::string &input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    // Setting the buffer also clears the state of the stream, so an end of input met by one
    // command does not reach the next.
    auto *oldIn = std::cin.rdbuf(in.rdbuf());
    auto *oldOut = std::cout.rdbuf(out.rdbuf());
    auto *oldErr = std::cerr.rdbuf(err.rdbuf());
    int rc = AccountCommand("velmor-klasse", args);
    // The global streams must get their own buffers back before in, out and err are destroyed, or
    // they would point to dead objects. The text in err is dropped; callers judge failures by the
    // exit code.
    std::cin.rdbuf(oldIn);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    return {rc, out.str()};
}

TEST(AccountsTest, TheCommandsOfTheAdministrator) {
    TempDir dir;
    const std::string d = dir.path();
    // The line ends as on Windows; the Verify below succeeds only if the carriage return was not
    // taken into the password.
    EXPECT_EQ(Command({"schueler", d, "erika", "Erika Muster"}, "Sonne-7b\r\n").first, 0);
    EXPECT_EQ(Command({"lehrer", d, "lehmann"}, "Kreide\n").first, 0);
    EXPECT_TRUE(AccountStore(d).Verify("erika", "Sonne-7b"));
    // The empty name still has its tab, so each line of the listing keeps three columns.
    EXPECT_EQ(Command({"liste", d}), std::make_pair(0, std::string("schueler\terika\tErika Muster\nlehrer\tlehmann\t\n")));
    EXPECT_EQ(Command({"entfernen", d, "erika"}).first, 0);
    EXPECT_EQ(Command({"liste", d}).second, "lehrer\tlehmann\t\n");
    // Wrong calls give exit code 2: too few arguments, an unknown command word, and a listing with
    // one argument too many. Commands that are well formed but cannot be carried out give 1, as
    // below.
    const std::vector<std::string> wrong[] = {{}, {"liste"}, {"schueler", d}, {"chef", d, "x"}, {"liste", d, "x"}};
    for (const auto &args : wrong) EXPECT_EQ(Command(args).first, 2) << args.size();
    // An empty line is an empty password, which the store refuses.
    EXPECT_EQ(Command({"schueler", d, "ben"}, "\n").first, 1);
    EXPECT_EQ(Command({"entfernen", d, "ben"}).first, 1);
    // A pupil's login is never one of the system's accounts; a teacher's may be.
    EXPECT_EQ(Command({"schueler", d, "root"}, "Sonne-7b\n").first, 1);
    EXPECT_EQ(Command({"lehrer", d, "root"}, "Kreide\n").first, 0);
}

} // namespace
