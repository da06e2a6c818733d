// The terminal's output, drawn as a terminal multiplexer draws it: one
// buffer per update, the attributes of a cell as one combined sequence,
// only the cells and attributes that changed, the cheapest cursor move.
#include "termout.h"

#include <curses.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <poll.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

#include "cp437.h"

namespace {

constexpr int CELLS = SCREEN_W * SCREEN_H;

// How long an update waits for a terminal that takes no more output (a
// stalled link) before the program goes on, the rest kept for later; the
// hand-back waits longer, as nothing comes after it.
constexpr int DRAW_WAIT_MS = 200;
constexpr int HAND_BACK_WAIT_MS = 2000;

// Attributes as the terminal shows them; colour -1 is its default.
struct Sgr {
    short fg = -1, bg = -1;
    bool bold = false, blink = false, rev = false;
};

// How one code page 437 byte is sent: its bytes, in the alternate
// character set or not.
struct Glyph {
    char bytes[4];
    unsigned char len;
    bool acs;
};

// A cell as seen: a blank shows only its background, so blanks that
// differ in foreground alone look the same.
constexpr uint32_t BLANK = 0x80000000u;
constexpr uint32_t UNKNOWN = 0xFFFFFFFFu;

// Where the cursor stands and how the next character would be drawn.
struct State {
    int x = -1, y = -1;      // 0-based, -1 unknown
    Sgr sgr;
    bool sgrKnown = false;
    int acs = -1;            // alternate character set on, off, unknown
};

struct Out {
    int fd = STDOUT_FILENO;
    // The output not yet taken by the terminal: buf from sent on. The
    // terminal has begun on the updates up to begun; those behind them may
    // be given up for a drawing of every cell.
    std::string buf;
    size_t sent = 0, begun = 0;
    size_t fullCost = CELLS;  // bytes of the last drawing of every cell
    bool utf8 = false;        // the terminal takes UTF-8, whatever the locale
    Glyph glyph[256]{};
    Sgr render[256];         // by DOS attribute byte
    // Capabilities; empty when the terminal lacks one.
    std::string sgr0, bold, blink, rev, smacs, rmacs, civis, cnorm, clear, cr;
    const char *cup = nullptr, *hpa = nullptr, *cuf = nullptr, *cub = nullptr;
    std::string cuf1, cub1;
    // Moves worked out once: terminfo's parameter formatting is the most
    // costly step of drawing a key.
    std::string cupAt[SCREEN_H][SCREEN_W], hpaAt[SCREEN_W], cufBy[SCREEN_W], cubBy[SCREEN_W];
    std::string fgParam[16], bgParam[16];  // ANSI parameters of setaf/setab
    std::string boldParam, blinkParam, revParam;
    const char *setaf = nullptr, *setab = nullptr;
    bool ansi = false;       // every attribute is an ANSI parameter: combine
    bool bce = false, am = false, xenl = false;
    int cols = SCREEN_W, lines = SCREEN_H;
    // What the terminal shows.
    uint32_t shown[CELLS];
    Cell last[CELLS];        // the cells of the last drawing
    bool valid = false;
    State st;
    int cursorVis = -1;
    // The terminal's save and restore of the cursor (DECSC), and where in
    // this update's buffer a save would stand.
    std::string sc, rc;
    State saved;
    size_t savePos = std::string::npos;
    bool saveUsed = false;
    // The two ways to a cell that Approach weighs, kept so that drawing a
    // key allocates nothing.
    std::string direct, back;
};

Out o;

// A capability without its padding ($<5>): delays for terminals that
// needed them, sent as time, not as bytes.
std::string Unpadded(const char *s) {
    std::string out;
    for (const char *p = s; *p; ++p) {
        const char *end = p[0] == '$' && p[1] == '<' ? strchr(p, '>') : nullptr;
        if (end) p = end;
        else out += *p;
    }
    return out;
}

std::string Cap(const char *name) {
    const char *s = tigetstr(name);
    return s && s != reinterpret_cast<const char *>(-1) ? Unpadded(s) : "";
}

std::string Param(const char *cap, int a, int b = 0) { return cap ? Unpadded(tiparm(cap, a, b)) : std::string(); }

const char *ParamCap(const char *name) {
    const char *s = tigetstr(name);
    return s && s != reinterpret_cast<const char *>(-1) ? s : nullptr;
}

// The parameters of a sequence of the form ESC [ params m, or "" when it
// has another form.
std::string AnsiParams(const std::string &s) {
    if (s.size() < 4 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return "";
    std::string p = s.substr(2, s.size() - 3);
    if (p.find_first_not_of("0123456789;") != std::string::npos) return "";
    return p;
}

// DOS colour order (bit 0 blue, bit 2 red) to ANSI order (bit 0 red).
int AnsiColour(int dos) { return (dos & 2) | ((dos & 1) << 2) | ((dos & 4) >> 2); }

// The terminal attributes for each DOS attribute byte. Bright foregrounds
// use colours 8-15 where they exist and bold elsewhere; without colours a
// background shows as reverse video.
void MakeRender() {
    int colours = tigetnum("colors");
    bool has = colours >= 8 && o.setaf && o.setab;
    for (int a = 0; a < 256; ++a) {
        Sgr s;
        int fg = a & 0x0F, bg = (a >> 4) & 7;
        s.blink = (a & 0x80) != 0;
        if (!has) {
            s.rev = bg != 0;
            s.bold = (fg & 8) != 0;
        } else {
            s.fg = static_cast<short>(AnsiColour(fg & 7));
            if (fg & 8) {
                if (colours >= 16) s.fg = static_cast<short>(s.fg + 8);
                else s.bold = true;
            }
            s.bg = static_cast<short>(AnsiColour(bg));
        }
        o.render[a] = s;
    }
}

// Attribute sequences combine into one when each is an ANSI parameter and
// sgr0 ends in the ANSI reset.
void ReadAttributes() {
    o.setaf = ParamCap("setaf");
    o.setab = ParamCap("setab");
    o.ansi = true;
    for (int c = 0; c < 16; ++c) {
        if (o.setaf) o.fgParam[c] = AnsiParams(Param(o.setaf, c));
        if (o.setab) o.bgParam[c] = AnsiParams(Param(o.setab, c));
        if ((o.setaf && o.fgParam[c].empty()) || (o.setab && o.bgParam[c].empty())) o.ansi = false;
    }
    for (auto [cap, param] : {std::pair{&o.bold, &o.boldParam}, {&o.blink, &o.blinkParam}, {&o.rev, &o.revParam}}) {
        *param = AnsiParams(*cap);
        if (!cap->empty() && param->empty()) o.ansi = false;
    }
    std::string r = o.sgr0;
    bool reset = r.size() >= 3 && (r.compare(r.size() - 3, 3, "\x1b[m") == 0 ||
                                   (r.size() >= 4 && r.compare(r.size() - 4, 4, "\x1b[0m") == 0));
    if (!reset) o.ansi = false;
}

// The VT100 line-drawing character standing for a Unicode glyph, or 0.
// Double and mixed lines take the single line of the same shape.
char AcsFor(char32_t u) {
    switch (u) {
    case 0x2500: case 0x2550: return 'q';
    case 0x2502: case 0x2551: return 'x';
    case 0x250C: case 0x2554: case 0x2553: case 0x2552: return 'l';
    case 0x2510: case 0x2557: case 0x2556: case 0x2555: return 'k';
    case 0x2514: case 0x255A: case 0x2559: case 0x2558: return 'm';
    case 0x2518: case 0x255D: case 0x255C: case 0x255B: return 'j';
    case 0x251C: case 0x2560: case 0x255E: case 0x255F: return 't';
    case 0x2524: case 0x2563: case 0x2561: case 0x2562: return 'u';
    case 0x252C: case 0x2566: case 0x2564: case 0x2565: return 'w';
    case 0x2534: case 0x2569: case 0x2567: case 0x2568: return 'v';
    case 0x253C: case 0x256C: case 0x256A: case 0x256B: return 'n';
    case 0x2591: case 0x2592: case 0x2593: return 'a';
    case 0x2588: return '0';
    case 0x00B0: return 'f';
    case 0x00B1: return 'g';
    case 0x2219: case 0x00B7: return '~';
    case 0x2264: return 'y';
    case 0x2265: return 'z';
    case 0x03C0: return '{';
    case 0x00A3: return '}';
    case 0x2191: case 0x25B2: return '-';
    case 0x2193: case 0x25BC: return '.';
    case 0x2190: case 0x25C4: return ',';
    case 0x2192: case 0x25BA: return '+';
    default: return 0;
    }
}

// The nearest ASCII character for a glyph neither the locale nor the
// line-drawing set can show.
char AsciiFor(char32_t u) {
    // Latin-1 letters without their accents, from U+00C0.
    static const char latin[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";
    if (u >= 0x20 && u < 0x7F) return static_cast<char>(u);
    if (u >= 0xC0 && u <= 0xFF) return latin[u - 0xC0];
    switch (u) {
    case 0x2500: case 0x2550: return '-';
    case 0x2502: case 0x2551: return '|';
    case 0x2591: return '.';
    case 0x2592: return ':';
    case 0x2593: case 0x2588: case 0x2580: case 0x2584: case 0x258C: case 0x2590: case 0x25A0: return '#';
    case 0x2191: case 0x25B2: return '^';
    case 0x2193: case 0x25BC: return 'v';
    case 0x2190: case 0x25C4: return '<';
    case 0x2192: case 0x25BA: return '>';
    case 0x00B0: return 'o';
    case 0x2219: case 0x00B7: return '.';
    case 0x221A: return 'v';
    case 0x00AB: return '<';
    case 0x00BB: return '>';
    case 0x00A0: return ' ';
    default: break;
    }
    if (u >= 0x2500 && u <= 0x257F) return '+';
    return '?';
}

// Each glyph as UTF-8 in a UTF-8 locale; elsewhere in the locale's own
// encoding where it has the glyph, else from the terminal's line-drawing
// set where it has the shape, else as the nearest ASCII character.
void MakeGlyphs() {
    const char *codeset = nl_langinfo(CODESET);
    bool utf8 = o.utf8 || (codeset && strcmp(codeset, "UTF-8") == 0);
    std::string acsc = Cap("acsc");
    bool acsOk = !o.smacs.empty() && !o.rmacs.empty();
    for (int c = 0; c < 256; ++c) {
        char32_t u = CP437_GLYPH[c];
        Glyph &g = o.glyph[c];
        g = {};
        std::string s;
        if (utf8 || u < 0x80) {
            AppendUtf8(s, u);
        } else {
            mbstate_t st{};
            char mb[MB_LEN_MAX];
            size_t n = wcrtomb(mb, static_cast<wchar_t>(u), &st);
            if (n != static_cast<size_t>(-1) && n > 0 && n <= sizeof g.bytes) s.assign(mb, n);
        }
        char vt = s.empty() && acsOk ? AcsFor(u) : 0;
        // acsc lists pairs: the VT100 character, the terminal's own for it.
        for (size_t k = 0; vt && k + 1 < acsc.size(); k += 2)
            if (acsc[k] == vt) {
                s.assign(1, acsc[k + 1]);
                g.acs = true;
                break;
            }
        if (s.empty()) s.assign(1, AsciiFor(u));
        if (s.size() > sizeof g.bytes) s = "?";
        memcpy(g.bytes, s.data(), s.size());
        g.len = static_cast<unsigned char>(s.size());
    }
}

uint32_t KeyOf(Cell c) {
    if (o.glyph[c.ch].len == 1 && o.glyph[c.ch].bytes[0] == ' ' && !o.glyph[c.ch].acs) {
        const Sgr &s = o.render[c.attr];
        return BLANK | (s.rev ? 0x10000u : 0u) | static_cast<uint16_t>(s.bg + 1);
    }
    return static_cast<uint32_t>(c.ch) | static_cast<uint32_t>(c.attr) << 8;
}

void Put(const std::string &s) { o.buf += s; }

// Appends to out what changes the attributes of state s to want. A blank
// needs only its background: the rest stays as it is.
void SetSgr(State &st, std::string &out, const Sgr &want, bool blank) {
    Sgr &cur = st.sgr;
    if (st.sgrKnown && blank && cur.bg == want.bg && cur.rev == want.rev) return;
    if (st.sgrKnown && cur.fg == want.fg && cur.bg == want.bg && cur.bold == want.bold &&
        cur.blink == want.blink && cur.rev == want.rev)
        return;
    bool reset = !st.sgrKnown || (cur.bold && !want.bold) || (cur.blink && !want.blink) ||
                 (cur.rev && !want.rev) || (want.fg < 0 && cur.fg >= 0) || (want.bg < 0 && cur.bg >= 0);
    Sgr from = reset ? Sgr{} : cur;
    if (o.ansi) {
        out += "\x1b[";
        size_t first = out.size();
        if (reset) out += '0';
        auto add = [&out, first](const std::string &q) {
            if (out.size() > first) out += ';';
            out += q;
        };
        if (want.bold && !from.bold) add(o.boldParam);
        if (want.blink && !from.blink) add(o.blinkParam);
        if (want.rev && !from.rev) add(o.revParam);
        if (want.fg >= 0 && want.fg != from.fg) add(o.fgParam[want.fg]);
        if (want.bg >= 0 && want.bg != from.bg) add(o.bgParam[want.bg]);
        out += 'm';
    } else {
        if (reset) {
            out += o.sgr0;
            // A reset of its own may also leave the line-drawing set.
            st.acs = -1;
        }
        if (want.bold && !from.bold) out += o.bold;
        if (want.blink && !from.blink) out += o.blink;
        if (want.rev && !from.rev) out += o.rev;
        if (want.fg >= 0 && want.fg != from.fg) out += Param(o.setaf, want.fg);
        if (want.bg >= 0 && want.bg != from.bg) out += Param(o.setab, want.bg);
    }
    cur = want;
    st.sgrKnown = true;
}

void SetAcs(State &st, std::string &out, bool on) {
    if (st.acs == (on ? 1 : 0)) return;
    out += on ? o.smacs : o.rmacs;
    st.acs = on ? 1 : 0;
}

// The cells between the cursor and column x of its row, rewritten as they
// stand: a move that costs only their glyphs. False when one differs from
// the drawing state or is not known.
bool Rewrite(const State &st, const Cell *cells, int x, std::string &out) {
    for (int i = st.y * SCREEN_W + st.x, end = st.y * SCREEN_W + x; i < end; ++i) {
        Cell c = cells[i];
        const Glyph &g = o.glyph[c.ch];
        if (o.shown[i] != KeyOf(c) || g.acs != (st.acs == 1)) return false;
        const Sgr &s = o.render[c.attr];
        bool blank = (KeyOf(c) & BLANK) != 0;
        if (blank ? (s.bg != st.sgr.bg || s.rev != st.sgr.rev)
                  : (s.fg != st.sgr.fg || s.bg != st.sgr.bg || s.bold != st.sgr.bold || s.blink != st.sgr.blink ||
                     s.rev != st.sgr.rev))
            return false;
        out.append(g.bytes, g.len);
    }
    return true;
}

// A cached move: made on first use.
const std::string &Cached(std::string &slot, const char *cap, int a, int b = 0) {
    if (slot.empty()) slot = Param(cap, a, b);
    return slot;
}

// Appends the shortest of the ways the terminal offers to move the cursor
// of state st to (x, y), 0-based.
void MoveTo(State &st, std::string &out, const Cell *cells, int x, int y) {
    if (x == st.x && y == st.y) return;
    const std::string *best = &Cached(o.cupAt[y][x], o.cup, y, x);
    std::string same;
    auto consider = [&best](const std::string &s) {
        if (!s.empty() && s.size() < best->size()) best = &s;
    };
    if (y == st.y && st.x >= 0) {
        int n = x - st.x;
        if (n > 0) {
            consider(n == 1 ? o.cuf1 : Cached(o.cufBy[n], o.cuf, n));
            if (n <= 8 && st.sgrKnown && st.acs >= 0 && Rewrite(st, cells, x, same)) consider(same);
        } else {
            consider(n == -1 ? o.cub1 : Cached(o.cubBy[-n], o.cub, -n));
            if (x == 0) consider(o.cr);
        }
        consider(Cached(o.hpaAt[x], o.hpa, x));
    }
    out += *best;
    st.x = x;
    st.y = y;
}

// Takes the terminal to cell (x, y) in the attributes want (none: only
// the cursor) by the cheaper of two ways: from where it stands, or back
// to where it stood at the start of the update by the terminal's restore
// of position, attributes and character set, saved then after the fact.
void Approach(const Cell *cells, int x, int y, const Sgr *want, bool blank, bool acs) {
    auto path = [&](State &st, std::string &out) {
        MoveTo(st, out, cells, x, y);
        if (want) {
            SetSgr(st, out, *want, blank);
            SetAcs(st, out, acs);
        }
    };
    State st = o.st;
    o.direct.clear();
    path(st, o.direct);
    size_t saveCost = o.saveUsed ? 0 : o.sc.size();
    // The way back costs the restore at least: weighed only when it can win.
    if (o.savePos != std::string::npos && o.direct.size() > o.rc.size() + saveCost) {
        State back = o.saved;
        o.back.assign(o.rc);
        path(back, o.back);
        if (o.back.size() + saveCost < o.direct.size()) {
            if (!o.saveUsed) o.buf.insert(o.savePos, o.sc);
            o.saveUsed = true;
            o.st = back;
            o.buf += o.back;
            return;
        }
    }
    o.st = st;
    o.buf += o.direct;
}

void Forget() {
    o.buf.clear();
    o.sent = o.begun = 0;
}

// Writes what the terminal has not yet taken. A partial write goes on
// where it stopped; a descriptor that is full (another program on the
// terminal made it non-blocking) is waited for, at most waitMs at a time,
// and what it does not take then stays for later. A terminal that is gone
// takes nothing any more.
void Flush(int waitMs) {
    while (o.sent < o.buf.size()) {
        ssize_t n = write(o.fd, o.buf.data() + o.sent, o.buf.size() - o.sent);
        if (n > 0) {
            o.sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Forget();
        pollfd p{o.fd, POLLOUT, 0};
        int ready = poll(&p, 1, waitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (ready > 0 && !(p.revents & POLLOUT))) return Forget();
        if (ready == 0) break;
    }
    if (o.sent == o.buf.size()) return Forget();
    // Once the terminal is through the updates it had begun, it has begun
    // on all that wait.
    if (o.begun <= o.sent) o.begun = o.buf.size();
}

// When the updates the terminal has not begun on cost more than drawing
// every cell, they are given up for that drawing: nothing is lost, and a
// terminal far behind catches up at once.
void GiveUpWhenFarBehind() {
    if (o.sent == o.buf.size() || o.buf.size() - o.begun <= o.fullCost) return;
    o.buf.resize(o.begun);
    TermOutInvalidate();
}

// Clears the terminal in the background most of the blank cells have,
// where erasing takes the current background; every blank cell of that
// background is then drawn already.
void ClearFor(const Cell *cells) {
    Sgr erase;
    if (o.bce && o.render[0].bg >= 0) {
        int count[256]{};
        int best = -1;
        for (int i = 0; i < CELLS; ++i) {
            if (!(KeyOf(cells[i]) & BLANK)) continue;
            int a = cells[i].attr & 0x70;
            ++count[a];
            if (best < 0 || count[a] > count[best]) best = a;
        }
        if (best >= 0) erase = o.render[best];
    }
    SetSgr(o.st, o.buf, erase, false);
    Put(o.clear);
    uint32_t key = BLANK | (erase.rev ? 0x10000u : 0u) | static_cast<uint16_t>(erase.bg + 1);
    for (uint32_t &k : o.shown) k = o.clear.empty() ? UNKNOWN : key;
    if (!o.clear.empty()) o.st.x = o.st.y = 0;
    o.valid = true;
}

void DrawCell(const Cell *cells, int i) {
    Cell c = cells[i];
    int x = i % SCREEN_W, y = i / SCREEN_W;
    // Writing the bottom-right cell of a terminal that wraps at once would
    // scroll it.
    if (o.am && !o.xenl && x == o.cols - 1 && y == o.lines - 1) return;
    uint32_t key = KeyOf(c);
    const Glyph &g = o.glyph[c.ch];
    Approach(cells, x, y, &o.render[c.attr], (key & BLANK) != 0, g.acs);
    o.buf.append(g.bytes, g.len);
    o.shown[i] = key;
    // In the last column the terminal waits to wrap: where it stands then
    // is its own affair.
    if (++o.st.x >= o.cols) o.st.x = o.st.y = -1;
}

void SetCursor(bool visible) {
    int want = visible ? 1 : 0;
    if (o.cursorVis == want) return;
    const std::string &s = visible ? o.cnorm : o.civis;
    if (s.empty()) return;
    Put(s);
    o.cursorVis = want;
}

} // namespace

void TermOutStart(int fd, bool utf8) {
    // A fresh state made in place: assigning Out{} would build all 90 KB
    // of it on the stack first.
    std::destroy_at(&o);
    std::construct_at(&o);
    o.fd = fd;
    o.utf8 = utf8;
    o.sgr0 = Cap("sgr0");
    o.bold = Cap("bold");
    o.blink = Cap("blink");
    o.rev = Cap("rev");
    o.smacs = Cap("smacs");
    o.rmacs = Cap("rmacs");
    o.civis = Cap("civis");
    o.cnorm = Cap("cnorm");
    o.clear = Cap("clear");
    o.cr = Cap("cr");
    o.cuf1 = Cap("cuf1");
    o.cub1 = Cap("cub1");
    o.cup = ParamCap("cup");
    o.hpa = ParamCap("hpa");
    o.cuf = ParamCap("cuf");
    o.cub = ParamCap("cub");
    o.bce = tigetflag("bce") > 0;
    o.am = tigetflag("am") > 0;
    o.xenl = tigetflag("xenl") > 0;
    if (Cap("sc") == "\x1b" "7" && Cap("rc") == "\x1b" "8") {
        o.sc = Cap("sc");
        o.rc = Cap("rc");
    }
    ReadAttributes();
    MakeRender();
    MakeGlyphs();
    o.buf.reserve(16384);
}

void TermOutUtf8() {
    o.utf8 = true;
    MakeGlyphs();
    TermOutInvalidate();
}

void TermOutSize(int cols, int lines) {
    o.cols = cols;
    o.lines = lines;
}

void TermOutInvalidate() {
    o.valid = false;
    o.st = State{};
    o.cursorVis = -1;
}

void TermOutDraw(const Cell *cells, int x, int y, bool cursorVisible) {
    GiveUpWhenFarBehind();
    size_t start = o.buf.size();
    bool fresh = o.valid;
    if (!fresh) ClearFor(cells);
    // Only a save that restores attributes and character set with the
    // position is of use, and only from a state fully known.
    o.saveUsed = false;
    o.savePos = std::string::npos;
    if (!o.sc.empty() && o.st.x >= 0 && o.st.sgrKnown && o.st.acs >= 0) {
        o.saved = o.st;
        o.savePos = o.buf.size();
    }
    for (int row = 0; row < CELLS; row += SCREEN_W) {
        // Most updates change a cell or two: whole rows are skipped.
        if (fresh && memcmp(cells + row, o.last + row, sizeof(Cell) * SCREEN_W) == 0) continue;
        for (int i = row; i < row + SCREEN_W; ++i)
            if (o.shown[i] != KeyOf(cells[i])) DrawCell(cells, i);
    }
    memcpy(o.last, cells, sizeof o.last);
    if (cursorVisible) Approach(cells, x - 1, y - 1, nullptr, false, false);
    SetCursor(cursorVisible);
    if (!fresh) o.fullCost = o.buf.size() - start;
    Flush(DRAW_WAIT_MS);
}

bool TermOutCatchUp() {
    Flush(0);
    return o.sent < o.buf.size();
}

void TermOutNotice(const char *text) {
    TermOutInvalidate();
    SetSgr(o.st, o.buf, Sgr{}, false);
    SetAcs(o.st, o.buf, false);
    Put(o.clear);
    for (const char *p = text; *p; ++p) {
        const Glyph &g = o.glyph[static_cast<unsigned char>(*p)];
        if (*p == '\n') Put("\r\n");
        else o.buf.append(g.acs ? "?" : std::string(g.bytes, g.len));
    }
    SetCursor(false);
    Flush(DRAW_WAIT_MS);
    TermOutInvalidate();
}

void TermOutPlain() {
    o.st.sgrKnown = false;
    SetSgr(o.st, o.buf, Sgr{}, false);
    SetAcs(o.st, o.buf, false);
    SetCursor(true);
    Flush(HAND_BACK_WAIT_MS);
    TermOutInvalidate();
}
