// The server's HTML pages. Every value from outside is escaped as in the
// class report; scripts and styles come from files, so that the pages need
// no inline script.
#pragma once

#include <string>
#include <vector>

#include "sessions.h"

std::string LoginPage(const std::string &formToken, const std::string &message);

std::string TrainerPage(const WebSession &session);

// A pupil whose trainer runs now.
struct Typist {
    std::string login;
    std::string name;
    // Seconds since the last key.
    long idle = 0;
};

std::string TeacherPage(const WebSession &session, const std::vector<Typist> &typing,
                        const std::vector<Account> &pupils, const std::string &message);

// A short page for an answer that is not the page asked for.
std::string MessagePage(const std::string &title, const std::string &text);
