#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <span>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "cells.h"
#include "termout.h"

// Last: terminfo's header defines names such as lines as macros.
#include <curses.h>
#include <term.h>

namespace {

constexpr int CELLS = SCREEN_W * SCREEN_H;
using Screen = std::vector<Cell>;

Screen Blank(unsigned char attr = 0x07) { return Screen(CELLS, Cell{' ', attr}); }

// A screen where nearly every cell differs from its neighbour in glyph and
// colours, so that drawing it costs many bytes; step makes another one.
Screen Busy(int step) {
    Screen s(CELLS);
    for (int i = 0; i < CELLS; ++i)
        s[i] = Cell{static_cast<unsigned char>('a' + (i + step) % 26), static_cast<unsigned char>((i * 7 + step) & 0x7F)};
    return s;
}

// The glyphs of a screen, one string a cell.
std::vector<std::string> Glyphs(const Screen &s) {
    std::vector<std::string> g;
    for (Cell c : s) g.push_back(std::string(1, static_cast<char>(c.ch)));
    return g;
}

// The glyphs an xterm shows after bytes, one UTF-8 string a cell: as much
// of the terminal as this layer's moves, clears and saved positions need.
std::vector<std::string> Replay(const std::string &bytes) {
    std::vector<std::string> cells(CELLS, " ");
    int x = 0, y = 0, savedX = 0, savedY = 0;
    for (size_t i = 0; i < bytes.size();) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t j = i + 2;
            bool priv = j < bytes.size() && bytes[j] == '?';
            std::vector<int> p{0};
            for (j += priv; j < bytes.size() && (isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';'); ++j)
                if (bytes[j] == ';') p.push_back(0);
                else p.back() = p.back() * 10 + (bytes[j] - '0');
            char final = j < bytes.size() ? bytes[j] : 0;
            i = j + 1;
            int n = p[0] ? p[0] : 1;
            if (priv) continue;
            if (final == 'H') {
                y = n - 1;
                x = (p.size() > 1 && p[1] ? p[1] : 1) - 1;
            } else if (final == 'G') {
                x = n - 1;
            } else if (final == 'C') {
                x += n;
            } else if (final == 'D') {
                x -= n;
            } else if (final == 'J' && p[0] == 2) {
                cells.assign(CELLS, " ");
            }
        } else if (c == 0x1b) {
            char what = i + 1 < bytes.size() ? bytes[i + 1] : 0;
            if (what == '7') savedX = x, savedY = y;
            if (what == '8') x = savedX, y = savedY;
            i += what == '(' ? 3 : 2;
        } else if (c == '\r' || c == '\b') {
            x = c == '\r' ? 0 : x - 1;
            ++i;
        } else {
            size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H) cells[y * SCREEN_W + x] = bytes.substr(i, n);
            ++x;
            i += n;
        }
    }
    return cells;
}

// The output layer on a terminal description, writing into a pipe whose
// bytes the test reads back.
class TermOutTest : public testing::Test {
  protected:
    void TearDown() override { Stop(); }

    void Stop() {
        for (int *fd : {&in, &out})
            if (*fd >= 0) close(*fd), *fd = -1;
        if (cur_term) del_curterm(cur_term);
    }

    // Starts on term's description, in UTF-8 or in the locale's ASCII; a
    // pipe of capacity bytes (0: as large as it comes) that the program
    // cannot wait on when nonBlocking.
    void Start(const char *term, bool utf8, int capacity = 0, bool nonBlocking = false) {
        Stop();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        in = fds[0];
        out = fds[1];
        fcntl(in, F_SETFL, O_NONBLOCK);
        if (capacity) {
            ASSERT_GE(fcntl(out, F_SETPIPE_SZ, capacity), capacity);
        }
        if (nonBlocking) fcntl(out, F_SETFL, O_NONBLOCK);
        int err = 0;
        ASSERT_EQ(setupterm(term, out, &err), OK) << term;
        TermOutStart(out, utf8);
        TermOutSize(SCREEN_W, SCREEN_H);
        TermOutInvalidate();
    }

    // Everything written since the last call.
    std::string Taken() {
        std::string got;
        char buf[4096];
        for (ssize_t n; (n = read(in, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
        return got;
    }

    std::string Draw(const Screen &s, int x = 1, int y = 1, bool cursor = false) {
        TermOutDraw(s.data(), x, y, cursor);
        return Taken();
    }

    int in = -1, out = -1;
};

struct Change {
    int x, y;  // 1-based
    Cell cell;
};

// One update after another, each with the bytes it must send.
struct Step {
    const char *what;
    std::vector<Change> changes;
    std::string bytes;
    int cx = 1, cy = 1;
    bool cursor = false;
};

// The output layer on a terminal description, checked on the updates of a
// screen one after another.
class TermOutStepsTest : public TermOutTest {
  protected:
    void Run(Screen &screen, std::span<const Step> steps) {
        for (const Step &s : steps) {
            for (const Change &c : s.changes) screen[(c.y - 1) * SCREEN_W + c.x - 1] = c.cell;
            EXPECT_EQ(Draw(screen, s.cx, s.cy, s.cursor), s.bytes) << s.what;
        }
    }
};

TEST_F(TermOutStepsTest, EachUpdateSendsTheCheapestMovesAndAttributes) {
    Start("xterm-256color", true);
    Screen screen = Blank();
    // The clear takes the blanks' background: no blank is drawn.
    EXPECT_EQ(Draw(screen), "\x1b[0;30;40m\x1b[H\x1b[2J\x1b[?25l");
    const Step steps[] = {
        {"to another row: the cursor address, the foreground alone, the normal set",
         {{10, 5, {'A', 0x07}}}, "\x1b[5;10H\x1b[37m\x1b(BA"},
        {"over one cell that stands as drawn: written again, cheaper than a move",
         {{12, 5, {'B', 0x07}}}, " B"},
        {"back to the start of the row: a carriage return", {{1, 5, {'C', 0x07}}}, "\rC"},
        {"right behind the cursor: no move; bright white is colour 15", {{2, 5, {'D', 0x0F}}}, "\x1b[97mD"},
        {"blink added: one combined sequence", {{3, 5, {'E', 0x87}}}, "\x1b[5;37mE"},
        {"blink taken away: a reset, then every colour again", {{4, 5, {'F', 0x07}}}, "\x1b[0;37;40mF"},
        {"a blank on another background: both colours in one sequence", {{20, 10, {' ', 0x1E}}},
         "\x1b[10;20H\x1b[93;44m "},
        {"a blank whose foreground alone changed looks the same: nothing sent",
         {{20, 10, {' ', 0x17}}}, ""},
        {"far to the right on the row: the relative move, as short as the absolute; a line glyph in UTF-8",
         {{60, 10, {0xCD, 0x1F}}}, "\x1b[39C\x1b[97m\xe2\x95\x90"},
        {"the cursor shown where the console wants it", {}, "\x1b[20;40H\x1b[?12l\x1b[?25h", 40, 20, true},
        {"a cell drawn while the cursor shows: it comes back behind the cell",
         {{41, 20, {'G', 0x07}}}, "\x1b[C\x1b[37;40mG\b", 41, 20, true},
    };
    Run(screen, steps);
}

TEST_F(TermOutStepsTest, ATerminalWithoutColoursGetsReverseVideoAndItsOwnSequences) {
    Start("vt100", false);
    Screen screen = Blank();
    // Its own reset and clear; nothing for a cursor it cannot hide.
    EXPECT_EQ(Draw(screen), "\x1b[m\x0f\x1b[H\x1b[J");
    const Step steps[] = {
        {"a background without colours: reverse video", {{10, 5, {'A', 0x70}}}, "\x1b[5;10H\x1b[7m\x0f" "A"},
        {"bold for a bright letter; reverse taken away by the reset, which leaves the line set too",
         {{11, 5, {'B', 0x0F}}}, "\x1b[m\x0f\x1b[1m\x0f" "B"},
        {"a line the locale cannot encode: from the line-drawing set", {{12, 5, {0xC4, 0x07}}},
         "\x1b[m\x0f\x0eq"},
        {"out of the line-drawing set for a letter on the next row", {{1, 6, {'D', 0x07}}}, "\x1b[6;1H\x0f" "D"},
    };
    Run(screen, steps);
}

TEST_F(TermOutTest, ASlowTerminalGetsEveryByteInOrder) {
    const Screen screens[] = {Busy(0), Busy(1), Blank(0x1E), Busy(2)};
    Start("xterm-256color", true);
    std::string expected;
    for (const Screen &s : screens) expected += Draw(s);
    // A pipe of one page that cannot be waited on, emptied slowly: the
    // writes stop part way and find it full.
    Start("xterm-256color", true, 4096, true);
    std::string got;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        char buf[512];
        for (;;) {
            ssize_t n = read(in, buf, sizeof buf);
            if (n > 0) got.append(buf, static_cast<size_t>(n));
            else if (done) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (const Screen &s : screens) TermOutDraw(s.data(), 1, 1, false);
    while (TermOutCatchUp()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    done = true;
    reader.join();
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(Replay(got), Glyphs(screens[3]));
}

TEST_F(TermOutTest, ATerminalFarBehindGetsEveryCellInsteadOfTheUpdatesItHasNotBegun) {
    Start("xterm-256color", true);
    std::string first = Draw(Busy(0));
    TermOutInvalidate();
    std::string whole = Draw(Busy(3));
    // Nothing is read while four screens are drawn, each cell changing.
    Start("xterm-256color", true, 4096, true);
    for (int step : {0, 1, 2, 3}) TermOutDraw(Busy(step).data(), 1, 1, false);
    std::string got;
    for (bool left = true; left;) {
        left = TermOutCatchUp();
        got += Taken();
    }
    // The update the terminal had begun on is whole; the screen ends right.
    EXPECT_EQ(got.substr(0, first.size()), first);
    EXPECT_EQ(Replay(got), Glyphs(Busy(3)));
    EXPECT_NE(got.find("\x1b[2J", first.size()), std::string::npos);
    EXPECT_LT(got.size(), first.size() + 2 * whole.size());
}

} // namespace
