// Common ground of the installer tests: a fresh state per test, timed keys
// and a look at the screen.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "console.h"
#include "install.h"
#include "platform.h"
#include "request.h"
#include "support.h"
#include "testbackend.h"

constexpr int ENTER = 13;
constexpr int ESC = 27;
constexpr int RIGHT = ExtKey(SC_RIGHT);

class InstallTest : public testing::Test {
protected:
    void SetUp() override {
        TestReset();
        ResetRequest();
        ResetInstall();
    }

    // Keys that arrive at virtual second s: the copying, which takes no
    // virtual time, does not see them before the dialogue they are meant for.
    static void At(int s, std::initializer_list<int> keys) {
        for (int k : keys) TestKey(k, 1000LL * s);
    }

    // True when some row of the screen as last presented holds text.
    static bool OnScreen(const std::string &text) {
        for (int y = 1; y <= SCREEN_H; ++y)
            if (TestRow(y).find(text) != std::string::npos) return true;
        return false;
    }

    // The row of the screen that holds text, or 0.
    static int RowOf(const std::string &text) {
        for (int y = 1; y <= SCREEN_H; ++y)
            if (TestRow(y).find(text) != std::string::npos) return y;
        return 0;
    }

    // Row y of the screen as last presented, without its trailing blanks.
    static std::string Line(int y) {
        std::string r = TestRow(y);
        return r.substr(0, r.find_last_not_of(' ') + 1);
    }

    static void SetPath(char *buf, const std::string &path) { strlcopy(buf, path.c_str(), PATHSIZE); }
};
