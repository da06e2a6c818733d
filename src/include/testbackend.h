// The scripted backend for tests: keys come from a script, the screen is
// read back cell by cell, and a virtual clock stands behind delay, the
// millisecond counter and the local time.
#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// Everything back to the start: no keys, clock at TestEpoch, screen reset.
void TestReset();

// The wall-clock second at virtual millisecond 0: Monday 2026-12-28,
// 10:00:00 UTC.
constexpr time_t TestEpoch = 1798452000;

// Appends keys to the script: a code page 437 byte (1-255) or ExtKey(scan).
// With atMs >= 0 the key only arrives once the virtual clock reaches atMs;
// a blocking read waits (advances the clock) until then.
void TestKey(int key, long long atMs = -1);
void TestKeys(std::initializer_list<int> keys);

// Appends the bytes of a code page 437 string as keys.
void TestType(const std::string &cp437);

// Keys left in the script.
size_t TestKeysLeft();

// True once a program asked for a key after the script had run out. Such
// reads return Escape so that every dialogue closes; a program that keeps
// asking is stopped after many of them, so a test never hangs.
bool TestScriptExhausted();

// The virtual clock.
long long TestNow();
void TestAdvance(long long ms);

// Virtual milliseconds charged for every presentation of the screen.
void TestDrawCost(long long ms);

// Varying drawing costs: the presentations from now on are charged these
// milliseconds in turn, starting again after the last.
void TestDrawCosts(const std::vector<long long> &costs);

// Row y (1-25) as code page 437 text, 80 bytes.
std::string TestRow(int y);

// Text of columns l..r on row y.
std::string TestText(int l, int r, int y);

// Character and attribute of the cell at (x, y) as last presented.
unsigned char TestChar(int x, int y);
unsigned char TestAttr(int x, int y);

// Cursor position and visibility as last presented.
int TestCursorX();
int TestCursorY();
bool TestCursorVisible();

// Calls watch after every presentation, once the screen it presents can be
// read; an empty one stops watching.
void TestWatchPresents(std::function<void()> watch);

// Number of bells sounded, presentations made, and suspensions (commands).
int TestBells();
int TestPresents();
int TestSuspends();
