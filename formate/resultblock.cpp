#include "resultblock.h"

#include <cstdio>

#include "checknumber.h"
#include "cp437.h"
#include "figures.h"
#include "signature.h"

namespace {

// Every line of a block as the writer fills it in with printf (in UTF-8,
// saved in code page 437). The reader matches the same lines with the
// field widths taken out, so that the two cannot drift apart.
enum Layout {
    KONTO, NAME, CURRENT, PREVIOUS, COUNTS, SPEED, SETTINGS, RUNNING, COPY_ONLY, CORRECTION, LIMITS, KEYBOARD,
    TEN_MINUTES, END, SIGNATUR, LAYOUTS
};

const char *const Layouts[LAYOUTS] = {
    "Konto: %s",
    "Name: %s",
    "Aktueller Text: (%d)       %02d.%02d.%d  %d:%02d:%02d",
    "Letzter Text: (%d)",
    "  Anschläge: %5d     Markierungen: %5d     Sekunden: %5d",
    "  A pro min: %5d     Text:   %s",
    "Einstellungen:",
    "  Laufschrift mit %d Anschlägen pro min.",
    "  Abschreiben:   %4s  Blockschreiben: %4s",
    "  mit Korrektur: %4s  ZE=Leertaste:   %4s",
    "  max. Fehler:   %4d  Zeilenwiederh.: %4d",
    "  Tastenfeld:    %s",
    "  10-Minuten-Abschrift",
    "",
    "Signatur: %s",
};

const char *const Keyboards[] = {"Aus", "Ein", "Alles"};

// A layout as the reader's pattern (see Scan): a number of any width is
// "%d", a padded word "%w", an unpadded string the rest of the line.
std::string Pattern(const char *layout) {
    std::string out;
    for (const char *p = layout; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char *conv = p + 1;
        while (*conv >= '0' && *conv <= '9') ++conv;
        out += *conv == 'd' ? "%d" : conv == p + 1 ? "%s" : "%w";
        p = conv;
    }
    return out;
}

const std::string &PatternOf(Layout l) {
    static const std::vector<std::string> patterns = [] {
        std::vector<std::string> v;
        for (const char *layout : Layouts) v.push_back(Pattern(layout));
        return v;
    }();
    return patterns[l];
}

// One line of the layout filled in, in code page 437 with its line end.
template <typename... Args> std::string Line(Layout l, Args... args) {
    std::string utf8 = Layouts[l];
    if constexpr (sizeof...(args) > 0) {
        utf8.resize(static_cast<size_t>(snprintf(nullptr, 0, Layouts[l], args...)));
        snprintf(utf8.data(), utf8.size() + 1, Layouts[l], args...);
    }
    return Utf8ToCp437(utf8) + '\n';
}

const char *YesNoWord(int on) { return on ? "ja" : "nein"; }

bool IsHeader(std::string_view line) {
    return line.starts_with("Aktueller Text: (") || line.starts_with("Letzter Text: (");
}

// A typed line: its number right-aligned in three columns, a blank, the text.
bool IsTypedLine(std::string_view line) {
    size_t pos = line.find_first_not_of(' ');
    if (pos == std::string_view::npos || line[pos] < '0' || line[pos] > '9') return false;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') ++pos;
    return pos < line.size() && line[pos] == ' ';
}

int YesNo(const std::string &s, bool &ok) {
    if (s == "ja") return 1;
    if (s != "nein") ok = false;
    return 0;
}

int KeyboardSetting(const std::string &s, bool &ok) {
    for (int k = 0; k < 3; ++k)
        if (s == Keyboards[k]) return k;
    ok = false;
    return 0;
}

// Reads the block whose header is lines[at]; advances at past it. On
// failure sets problem and leaves at on the line that failed.
class BlockReader {
public:
    BlockReader(const std::vector<std::string> &lines, size_t &at) : lines_(lines), at_(at) {}

    bool Read(ResultBlock &b, std::string &problem) {
        size_t start = at_;
        std::vector<std::string> f;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        bool ok = true;
        if (Next(CURRENT, f)) {
            b.current = true;
            ok = ToInt(f[0], b.stored) && ToInt(f[1], day) && ToInt(f[2], month) && ToInt(f[3], year) &&
                 ToInt(f[4], hour) && ToInt(f[5], minute) && ToInt(f[6], second);
            // Older saves wrote the years since 1900.
            if (year < 1000) year += 1900;
            b.saved = MakeStamp(year, month, day, hour, minute, second);
        } else if (Next(PREVIOUS, f)) {
            b.current = false;
            ok = ToInt(f[0], b.stored);
        } else {
            return Fail("unbekannte Kopfzeile", problem);
        }
        if (!ok) return Fail("Zahl außerhalb des Bereichs", problem);
        if (!Need(COUNTS, f, problem)) return false;
        ok = ToInt(f[0], b.anschlaege) && ToInt(f[1], b.fehler) && ToInt(f[2], b.sekunden);
        if (!Need(SPEED, f, problem)) return false;
        ok = ok && ToInt(f[0], b.apmin);
        b.text = f[1];
        if (!Need(SETTINGS, f, problem)) return false;
        if (Next(RUNNING, f)) {
            ok = ok && ToInt(f[0], b.lauf) && b.lauf > 0;
        } else {
            if (!Need(COPY_ONLY, f, problem)) return false;
            b.ab = YesNo(f[0], ok);
            b.block = YesNo(f[1], ok);
            if (!Need(CORRECTION, f, problem)) return false;
            b.korr = YesNo(f[0], ok);
            b.zeLeertaste = YesNo(f[1], ok);
            if (!Need(LIMITS, f, problem)) return false;
            ok = ok && ToInt(f[0], b.fehlerMax) && ToInt(f[1], b.wiederholungen);
        }
        if (!Need(KEYBOARD, f, problem)) return false;
        b.tastenfeld = KeyboardSetting(f[0], ok);
        b.min10 = Next(TEN_MINUTES, f);
        if (!Need(END, f, problem)) return false;
        if (!ok) {
            at_ = start;
            return Fail("ungültiger Wert im Ergebnisblock", problem);
        }
        while (at_ < lines_.size() && IsTypedLine(lines_[at_])) b.typed.push_back(lines_[at_++]);
        return true;
    }

private:
    bool Next(Layout l, std::vector<std::string> &f) {
        if (at_ >= lines_.size() || !Scan(lines_[at_], PatternOf(l), f)) return false;
        ++at_;
        return true;
    }

    bool Need(Layout l, std::vector<std::string> &f, std::string &problem) {
        if (Next(l, f)) return true;
        if (at_ >= lines_.size()) return Fail("Ergebnisblock bricht ab", problem);
        std::string shown = PatternOf(l);
        for (size_t p; (p = shown.find('%')) != std::string::npos;) shown.replace(p, 2, "…");
        return Fail(shown.empty() ? "Leerzeile erwartet" : "erwartet: „" + shown + "“", problem);
    }

    static bool Fail(const std::string &why, std::string &problem) {
        problem = why;
        return false;
    }

    const std::vector<std::string> &lines_;
    size_t &at_;
};

} // namespace

std::vector<std::string> BlockLines(const ResultBlock &b, const struct tm &now) {
    std::vector<std::string> l;
    int check = CheckNumber(b.anschlaege, b.fehler, b.sekunden, b.min10, b.korr, b.fehlerMax, b.ab, b.block);
    // In a class store the login leads the save: the signature covers it
    // from its line on.
    if (b.current && !b.login.empty()) l.push_back("\n" + Line(KONTO, b.login.c_str()) + Line(NAME, b.name.c_str()));
    else if (b.current && !b.name.empty()) l.push_back("\n" + Line(NAME, b.name.c_str()));
    if (b.current)
        l.push_back(Line(CURRENT, check, now.tm_mday, now.tm_mon + 1, now.tm_year + 1900, now.tm_hour, now.tm_min,
                         now.tm_sec));
    else
        l.push_back(Line(PREVIOUS, check));
    l.push_back(Line(COUNTS, b.anschlaege, b.fehler, b.sekunden));
    l.push_back(Line(SPEED, b.apmin, b.text.c_str()));
    l.push_back(Line(SETTINGS));
    if (b.lauf > 0) {
        l.push_back(Line(RUNNING, b.lauf));
    } else {
        l.push_back(Line(COPY_ONLY, YesNoWord(b.ab), YesNoWord(b.block)));
        l.push_back(Line(CORRECTION, YesNoWord(b.korr), YesNoWord(b.zeLeertaste)));
        l.push_back(Line(LIMITS, b.fehlerMax, b.wiederholungen));
    }
    l.push_back(Line(KEYBOARD, Keyboards[b.tastenfeld >= 0 && b.tastenfeld <= 2 ? b.tastenfeld : 2]));
    if (b.min10) l.push_back(Line(TEN_MINUTES));
    l.push_back(Line(END));
    return l;
}

std::string SignedPart(std::string_view written) {
    size_t from = written.find("Konto: ");
    std::string out;
    for (char c : written.substr(from == std::string_view::npos ? 0 : from))
        if (c != '\r') out += c;
    return out;
}

std::string SignatureLine(const std::string &signature) { return Line(SIGNATUR, signature.c_str()); }

bool LooksLikeResults(std::string_view data) {
    for (size_t pos = 0; pos < data.size();) {
        size_t nl = data.find('\n', pos);
        if (nl == std::string_view::npos) nl = data.size();
        if (IsHeader(data.substr(pos, nl - pos))) return true;
        pos = nl + 1;
    }
    return false;
}

namespace {

// The lines of the file as its bytes are, carriage returns dropped, up to
// a Ctrl-Z: what a signature covers.
std::vector<std::string> RawLines(std::string_view data) {
    data = data.substr(0, data.find('\x1A'));
    std::vector<std::string> lines;
    for (size_t start = 0; start < data.size();) {
        size_t nl = data.find('\n', start);
        if (nl == std::string_view::npos) nl = data.size();
        std::string line(data.substr(start, nl - start));
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        start = nl + 1;
    }
    return lines;
}

// Marks the blocks from first on with the outcome of their save's signature.
void MarkSigned(std::vector<ResultBlock> &blocks, size_t first, int outcome) {
    for (size_t i = first; i < blocks.size(); ++i) blocks[i].signature = outcome;
}

} // namespace

ResultFile ParseResults(std::string_view data, const std::string &file, const SignatureKey *key,
                        const std::string &storeLogin) {
    ResultFile out;
    // The trainer's own word in Latin-1 or Windows-1252: a file that an
    // editor saved in the wrong encoding.
    if (data.find("Anschl\xE4ge") != std::string_view::npos)
        out.problems.push_back({file, 0, "in Latin-1 oder Windows-1252 gespeichert, nicht in Codepage 437 oder UTF-8"});
    std::vector<std::string> lines = TextLines(data);
    std::vector<std::string> raw = RawLines(data);
    // The save being read in a class store: where its login's line is, and
    // its first block. Without the store's key nothing can be said either
    // way; a save without its signature line is no trainer's save.
    size_t signedFrom = 0, signedBlocks = 0;
    std::string login;
    int unsigned_ = key ? -1 : 0;
    std::string name;
    Stamp saved = 0;
    bool stray = false;
    std::vector<std::string> f;
    for (size_t at = 0; at < lines.size();) {
        const std::string &line = lines[at];
        if (Scan(line, PatternOf(KONTO), f)) {
            if (!login.empty()) MarkSigned(out.blocks, signedBlocks, unsigned_);
            login = f[0];
            signedFrom = at;
            signedBlocks = out.blocks.size();
            ++at;
        } else if (!login.empty() && Scan(line, PatternOf(SIGNATUR), f)) {
            std::string text;
            for (size_t k = signedFrom; k < at && k < raw.size(); ++k) text += raw[k] + "\n";
            bool ok = key && Verify(*key, text, f[0]) && login == storeLogin;
            MarkSigned(out.blocks, signedBlocks, !key ? 0 : ok ? 1 : -1);
            signedBlocks = out.blocks.size();
            login.clear();
            ++at;
        } else if (Scan(line, PatternOf(NAME), f)) {
            name = f[0];
            ++at;
        } else if (IsHeader(line)) {
            size_t start = at;
            ResultBlock b;
            b.file = file;
            b.line = static_cast<int>(at) + 1;
            std::string problem;
            if (BlockReader(lines, at).Read(b, problem)) {
                if (b.current)
                    saved = b.saved;
                else
                    b.saved = saved;
                b.name = name;
                b.login = login;
                out.blocks.push_back(std::move(b));
            } else {
                if (at >= lines.size()) at = lines.size() - 1;
                out.problems.push_back(
                    {file, static_cast<int>(at) + 1,
                     "Ergebnisblock ab Zeile " + std::to_string(b.line) + " nicht lesbar: " + problem});
                // Go on at the next block.
                if (at == start) ++at;
                while (at < lines.size() && !IsHeader(lines[at]) && !lines[at].starts_with("Name: ")) ++at;
            }
            stray = false;
            continue;
        } else {
            // A line outside every block is reported once for each run of them.
            if (!line.empty() && !stray)
                out.problems.push_back({file, static_cast<int>(at) + 1, "Zeile gehört zu keinem Ergebnisblock"});
            stray = !line.empty();
            ++at;
        }
    }
    if (!login.empty()) MarkSigned(out.blocks, signedBlocks, unsigned_);
    return out;
}

bool CheckMatches(const ResultBlock &b) {
    if (WholePerMinute(b.anschlaege, b.sekunden) != b.apmin) return false;
    if (b.lauf == 0)
        return CheckNumber(b.anschlaege, b.fehler, b.sekunden, b.min10, b.korr, b.fehlerMax, b.ab, b.block) == b.stored;
    for (int ab = 0; ab <= 1; ++ab)
        for (int block = 0; block <= 1; ++block)
            for (int korr = 0; korr <= 1; ++korr)
                for (int max = 0; max <= 5; ++max)
                    if (CheckNumber(b.anschlaege, b.fehler, b.sekunden, b.min10, korr, max, ab, block) == b.stored)
                        return true;
    return false;
}

bool IsEmptyRecord(const ResultBlock &b) {
    return !b.current && b.text == "(kein Text)" && b.anschlaege == 0 && b.fehler == 0 && b.sekunden == 0 &&
           b.typed.empty();
}
