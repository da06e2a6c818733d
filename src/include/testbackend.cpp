/*
 * Plays keyboard, screen and clock for a program under test, all held in one shared state. A test
 * resets it, queues keys and draw costs, then runs the program, whose reads and presentations
 * arrive through the Backend functions; afterwards the test reads back the stored screen and
 * counters. No real time is waited for: sleeps, reads, draw costs and explicit advances just add
 * to the clock.
 */
#include "testbackend.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>

#include "backend.h"
#include "console.h"

namespace {

struct ScriptKey {
    int key;
    long long atMs;
};

// The script, the clock and what was last presented.
struct TestState {
    std::deque<ScriptKey> keys;
    long long now = 0;
    // Must hold at least one cost, since presenting indexes it and takes a remainder by its size.
    std::vector<long long> drawCosts{0};
    size_t nextCost = 0;
    int exhaustedReads = 0;
    long long emptyPolls = 0;
    Cell screen[SCREEN_W * SCREEN_H]{};
    int cx = 1, cy = 1;
    bool cursor = true;
    int bells = 0, presents = 0, suspends = 0;
    std::function<void()> watch;
};

TestState ts;

// Reads after the script ran out before the program is considered stuck.
constexpr int MaxExhaustedReads = 10000;

// Polls of an empty script before a polling loop gets an Escape; far more
// than a ten-minute running text makes.
constexpr long long MaxEmptyPolls = 2000000;

} // namespace

void TestReset() {
    ts = TestState{};
    ConsoleReset();
}

void TestKey(int key, long long atMs) { ts.keys.push_back({key, atMs}); }

void TestKeys(std::initializer_list<int> keys) {
    for (int k : keys) TestKey(k);
}

void TestType(const std::string &cp437) {
    // Unsigned, so that bytes from 128 up stay positive where char is signed; a negative one could
    // pass for the -1 that a read returns for no key.
    for (unsigned char c : cp437) TestKey(c);
}

size_t TestKeysLeft() { return ts.keys.size(); }
bool TestScriptExhausted() { return ts.exhaustedReads > 0; }
long long TestNow() { return ts.now; }
void TestAdvance(long long ms) { ts.now += ms; }
void TestDrawCost(long long ms) { TestDrawCosts({ms}); }

void TestDrawCosts(const std::vector<long long> &costs) {
    ts.drawCosts = costs.empty() ? std::vector<long long>{0} : costs;
    ts.nextCost = 0;
}

std::string TestText(int l, int r, int y) {
    std::string s;
    for (int x = l; x <= r; ++x) s += static_cast<char>(TestChar(x, y));
    return s;
}

std::string TestRow(int y) { return TestText(1, SCREEN_W, y); }

unsigned char TestChar(int x, int y) { return ts.screen[(y - 1) * SCREEN_W + (x - 1)].ch; }
unsigned char TestAttr(int x, int y) { return ts.screen[(y - 1) * SCREEN_W + (x - 1)].attr; }
int TestCursorX() { return ts.cx; }
int TestCursorY() { return ts.cy; }
bool TestCursorVisible() { return ts.cursor; }
int TestBells() { return ts.bells; }
int TestPresents() { return ts.presents; }
int TestSuspends() { return ts.suspends; }
void TestWatchPresents(std::function<void()> watch) { ts.watch = std::move(watch); }

bool BackendStart() { return true; }
void BackendStop() {}

void BackendPresent(const Cell *cells, int x, int y, bool cursorVisible) {
    for (int i = 0; i < SCREEN_W * SCREEN_H; ++i) ts.screen[i] = cells[i];
    ts.cx = x;
    ts.cy = y;
    ts.cursor = cursorVisible;
    ++ts.presents;
    ts.now += ts.drawCosts[ts.nextCost];
    // Costs of 5 and 20 are thus charged as 5, 20, 5, 20.
    ts.nextCost = (ts.nextCost + 1) % ts.drawCosts.size();
    if (ts.watch) ts.watch();
}

int BackendReadKey(int timeoutMs) {
    if (ts.keys.empty()) {
        // A poll with a timeout uses up its time and reports no key until the limit is passed; a
        // negative timeout means a blocking read, which falls through to the Escape at once.
        if (timeoutMs >= 0 && ++ts.emptyPolls <= MaxEmptyPolls) {
            ts.now += timeoutMs;
            return -1;
        }
        if (++ts.exhaustedReads > MaxExhaustedReads) {
            fprintf(stderr, "test backend: the program keeps reading keys after the script ended\n");
            abort();
        }
        return 27;
    }
    ScriptKey k = ts.keys.front();
    if (k.atMs > ts.now) {
        // A key due exactly at the end of the timeout still arrives: at 100 with a timeout of 50,
        // one due at 150 is returned, while one due at 151 gives -1 and leaves the clock at 150.
        if (timeoutMs >= 0 && k.atMs > ts.now + timeoutMs) {
            ts.now += timeoutMs;
            return -1;
        }
        ts.now = k.atMs;
    }
    ts.keys.pop_front();
    return k.key;
}

void BackendBell() { ++ts.bells; }
void BackendSleep(unsigned ms) { ts.now += ms; }
long long BackendMillis() { return ts.now; }
time_t BackendTime() { return TestEpoch + static_cast<time_t>(ts.now / 1000); }
void BackendSuspend() { ++ts.suspends; }
void BackendResume() {}
bool BackendForeground(pid_t) { return false; }
