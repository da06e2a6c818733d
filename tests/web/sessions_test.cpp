/*
 * Checks random tokens, the table of open sessions and the brake on password guessing. The session
 * table and the guard get the current time as an argument, so the tests move through minutes by
 * adding to one fixed start and never sleep. Each test has its own table or guard, and the times
 * it passes only go forward where the order matters.
 */
#include <set>

#include "sessions.h"
#include "support.h"

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// The clock's zero point; only distances from it count in these tests.
const Clock::time_point T0{};

Account Pupil(const std::string &login) { return {Role::Pupil, login, "$argon2id$x", ""}; }

TEST(SessionsTest, TokensAreLongRandomAndComparedWhole) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string t = RandomToken();
        ASSERT_EQ(t.size(), 64u);
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
        seen.insert(t);
    }
    // The set drops duplicates, so 100 entries mean that no token came twice.
    EXPECT_EQ(seen.size(), 100u);
    std::string t = RandomToken();
    EXPECT_TRUE(SameToken(t, t));
    EXPECT_FALSE(SameToken(t, t.substr(0, 63)));
    // Changes the last digit to one that surely differs, so that a comparison stopping early would
    // be noticed.
    EXPECT_FALSE(SameToken(t, t.substr(0, 63) + (t[63] == '0' ? "1" : "0")));
    // Two empty tokens do not match, so a token missing on both sides proves nothing.
    EXPECT_FALSE(SameToken("", ""));
}

TEST(SessionsTest, ASessionLivesWhileItIsUsed) {
    SessionTable table(10, minutes(30));
    std::optional<WebSession> replaced;
    const WebSession *s = table.Open(Pupil("erika"), T0, replaced);
    ASSERT_TRUE(s);
    std::string id = s->id;
    EXPECT_NE(s->csrf, id);
    EXPECT_FALSE(replaced);
    EXPECT_TRUE(table.Find(id, T0 + minutes(29)));
    // Each use starts the idle time again.
    EXPECT_TRUE(table.Find(id, T0 + minutes(58)));
    // The last use was at minute 58, and 31 minutes without use exceed the 30 allowed.
    EXPECT_FALSE(table.Find(id, T0 + minutes(89)));
    EXPECT_FALSE(table.Find("unbekannt", T0));
    // The failed Find left the session in the table; Expire takes it out and hands it over to the
    // caller.
    std::vector<WebSession> ended = table.Expire(T0 + minutes(89));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].id, id);
    EXPECT_TRUE(table.All().empty());
}

TEST(SessionsTest, OneSessionPerLogin) {
    SessionTable table(10, minutes(30));
    std::optional<WebSession> replaced;
    std::string first = table.Open(Pupil("erika"), T0, replaced)->id;
    std::string other = table.Open(Pupil("ben"), T0, replaced)->id;
    std::string second = table.Open(Pupil("erika"), T0 + seconds(5), replaced)->id;
    // The second login of erika pushes out her first session and reports it through the last
    // argument.
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->id, first);
    EXPECT_FALSE(table.Find(first, T0 + seconds(6)));
    EXPECT_TRUE(table.Find(second, T0 + seconds(6)));
    EXPECT_TRUE(table.Find(other, T0 + seconds(6)));
    table.Close(second);
    EXPECT_FALSE(table.Find(second, T0 + seconds(7)));
}

TEST(SessionsTest, TheServersLimitCounts) {
    SessionTable table(2, minutes(30));
    std::optional<WebSession> replaced;
    ASSERT_TRUE(table.Open(Pupil("a"), T0, replaced));
    ASSERT_TRUE(table.Open(Pupil("b"), T0, replaced));
    // Both places are taken and nobody has been idle yet, so Open returns null.
    EXPECT_FALSE(table.Open(Pupil("c"), T0, replaced));
    // A login that comes again takes its own place.
    EXPECT_TRUE(table.Open(Pupil("a"), T0, replaced));
    // An idle session frees its place.
    EXPECT_TRUE(table.Open(Pupil("c"), T0 + minutes(31), replaced));
}

TEST(SessionsTest, GuessingIsBraked) {
    // The first limit counts per login, the second per address: 5 or 20 failures within 15 minutes
    // lock for 5 minutes.
    LoginGuard guard({5, minutes(15), minutes(5)}, {20, minutes(15), minutes(5)});
    for (int i = 0; i < 4; ++i) guard.Failed("erika", "10.0.0.1", T0);
    EXPECT_TRUE(guard.Allowed("erika", "10.0.0.1", T0));
    guard.Failed("erika", "10.0.0.1", T0);
    // Locked for the login from every address, for five minutes.
    EXPECT_FALSE(guard.Allowed("erika", "10.0.0.2", T0 + minutes(4)));
    // The address has 5 failures of its 20, so other logins may still try from it.
    EXPECT_TRUE(guard.Allowed("ben", "10.0.0.1", T0 + minutes(4)));
    EXPECT_TRUE(guard.Allowed("erika", "10.0.0.2", T0 + minutes(5) + seconds(1)));
}

TEST(SessionsTest, FailuresAgeAndASuccessForgetsThem) {
    LoginGuard guard({5, minutes(15), minutes(5)}, {20, minutes(15), minutes(5)});
    for (int i = 0; i < 4; ++i) guard.Failed("erika", "a", T0);
    guard.Failed("erika", "a", T0 + minutes(16));
    // The four failures at T0 are 16 minutes old and outside the window, so just one counts.
    EXPECT_TRUE(guard.Allowed("erika", "a", T0 + minutes(16)));
    for (int i = 0; i < 3; ++i) guard.Failed("erika", "a", T0 + minutes(16));
    guard.Succeeded("erika");
    // Without the success this would be the fifth failure within the window and would lock the
    // login.
    guard.Failed("erika", "a", T0 + minutes(17));
    EXPECT_TRUE(guard.Allowed("erika", "a", T0 + minutes(17)));
}

TEST(SessionsTest, ManyLoginsFromOneAddressLockTheAddress) {
    LoginGuard guard({5, minutes(15), minutes(5)}, {20, minutes(15), minutes(5)});
    // Each login fails once, far below its own limit, so only the count of the address can reach
    // 20.
    for (int i = 0; i < 20; ++i) guard.Failed("login" + std::to_string(i), "10.0.0.9", T0);
    EXPECT_FALSE(guard.Allowed("erika", "10.0.0.9", T0 + minutes(1)));
    EXPECT_TRUE(guard.Allowed("erika", "10.0.0.8", T0 + minutes(1)));
}

} // namespace
