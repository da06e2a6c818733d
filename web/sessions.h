// Who is logged in: session ids and form tokens, the sessions with their
// idle limit and the server's limit, and the brake on password guessing.
// Times are passed in, so that the rules can be tested without waiting.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts.h"

using Clock = std::chrono::steady_clock;

// 32 random bytes from libsodium as 64 hex digits.
std::string RandomToken();

// Compares in time independent of where the strings differ.
bool SameToken(std::string_view a, std::string_view b);

struct WebSession {
    std::string id;
    // The token every form of this session carries.
    std::string csrf;
    Account account;
    Clock::time_point lastSeen;
};

class SessionTable {
public:
    SessionTable(size_t limit, Clock::duration idle);

    // A new session for the account. The login's earlier session, if any,
    // ends and is handed back in replaced. Null when the server is full.
    const WebSession *Open(const Account &account, Clock::time_point now, std::optional<WebSession> &replaced);

    // The live session of that id, its idle time starting again; null for
    // an unknown or idle one.
    const WebSession *Find(std::string_view id, Clock::time_point now);

    // Ends and hands back every session idle for longer than the limit.
    std::vector<WebSession> Expire(Clock::time_point now);

    void Close(std::string_view id);

    std::vector<WebSession> All() const;

private:
    size_t limit_;
    Clock::duration idle_;
    std::map<std::string, WebSession, std::less<>> sessions_;
};

class LoginGuard {
public:
    struct Rule {
        int failures;
        Clock::duration window;
        Clock::duration lockout;
    };
    // One rule for a login, one for the address the tries come from.
    LoginGuard(Rule perLogin, Rule perAddress);

    bool Allowed(const std::string &login, const std::string &address, Clock::time_point now);
    void Failed(const std::string &login, const std::string &address, Clock::time_point now);
    void Succeeded(const std::string &login);

private:
    struct Record {
        std::vector<Clock::time_point> failures;
        Clock::time_point lockedUntil{};
    };
    static bool Free(std::map<std::string, Record> &records, const std::string &key, const Rule &rule,
                     Clock::time_point now);
    static void Count(std::map<std::string, Record> &records, const std::string &key, const Rule &rule,
                      Clock::time_point now);

    Rule perLogin_, perAddress_;
    std::map<std::string, Record> logins_, addresses_;
};
