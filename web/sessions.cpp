#include "sessions.h"

#include <sodium.h>

#include <algorithm>

std::string RandomToken() {
    unsigned char bytes[32];
    char hex[2 * sizeof bytes + 1];
    randombytes_buf(bytes, sizeof bytes);
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

bool SameToken(std::string_view a, std::string_view b) {
    return !a.empty() && a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

SessionTable::SessionTable(size_t limit, Clock::duration idle) : limit_(limit), idle_(idle) {}

const WebSession *SessionTable::Open(const Account &account, Clock::time_point now,
                                     std::optional<WebSession> &replaced) {
    replaced.reset();
    Expire(now);
    auto same = std::find_if(sessions_.begin(), sessions_.end(),
                             [&](const auto &s) { return s.second.account.login == account.login; });
    if (same != sessions_.end()) {
        replaced = same->second;
        sessions_.erase(same);
    }
    if (sessions_.size() >= limit_) return nullptr;
    WebSession s{RandomToken(), RandomToken(), account, now};
    return &sessions_.emplace(s.id, s).first->second;
}

const WebSession *SessionTable::Find(std::string_view id, Clock::time_point now) {
    auto it = sessions_.find(id);
    if (it == sessions_.end() || now - it->second.lastSeen > idle_) return nullptr;
    it->second.lastSeen = now;
    return &it->second;
}

std::vector<WebSession> SessionTable::Expire(Clock::time_point now) {
    std::vector<WebSession> ended;
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        if (now - it->second.lastSeen > idle_) {
            ended.push_back(it->second);
            it = sessions_.erase(it);
        } else {
            ++it;
        }
    }
    return ended;
}

void SessionTable::Close(std::string_view id) {
    if (auto it = sessions_.find(id); it != sessions_.end()) sessions_.erase(it);
}

std::vector<WebSession> SessionTable::All() const {
    std::vector<WebSession> all;
    for (const auto &s : sessions_) all.push_back(s.second);
    return all;
}

LoginGuard::LoginGuard(Rule perLogin, Rule perAddress) : perLogin_(perLogin), perAddress_(perAddress) {}

bool LoginGuard::Free(std::map<std::string, Record> &records, const std::string &key, const Rule &rule,
                      Clock::time_point now) {
    auto it = records.find(key);
    if (it == records.end()) return true;
    std::erase_if(it->second.failures, [&](Clock::time_point t) { return now - t > rule.window; });
    if (now < it->second.lockedUntil) return false;
    // Forgotten once nothing counts any more, so that the table stays small.
    if (it->second.failures.empty()) records.erase(it);
    return true;
}

void LoginGuard::Count(std::map<std::string, Record> &records, const std::string &key, const Rule &rule,
                       Clock::time_point now) {
    Record &r = records[key];
    std::erase_if(r.failures, [&](Clock::time_point t) { return now - t > rule.window; });
    r.failures.push_back(now);
    if (static_cast<int>(r.failures.size()) >= rule.failures) {
        r.lockedUntil = now + rule.lockout;
        r.failures.clear();
    }
}

bool LoginGuard::Allowed(const std::string &login, const std::string &address, Clock::time_point now) {
    bool loginFree = Free(logins_, login, perLogin_, now);
    return Free(addresses_, address, perAddress_, now) && loginFree;
}

void LoginGuard::Failed(const std::string &login, const std::string &address, Clock::time_point now) {
    Count(logins_, login, perLogin_, now);
    Count(addresses_, address, perAddress_, now);
}

void LoginGuard::Succeeded(const std::string &login) { logins_.erase(login); }
