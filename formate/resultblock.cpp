#include "resultblock.h"

#include <algorithm>
#include <cstdio>
#include <array>
#include <cstdlib>
#include <cstring>
#include <sodium.h>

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

// Reads the block whose header is lines[at] up to its blank line (not its
// typed lines); advances at past it. On failure sets problem and leaves at
// on the line that failed: past the last line when the lines run out.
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
    ResultSurvey survey;
    survey.Feed(data);
    survey.Finish();
    return survey.Results();
}

void ResultSurvey::Feed(std::string_view piece) {
    // Enough of the start to tell a history by its header.
    if (start_.size() < 16) start_.append(piece.substr(0, 16 - start_.size()));
    lines_.Feed(piece);
}

void ResultSurvey::Line(std::string_view line) {
    header_ = header_ || IsHeader(line);
    // The trainer's own word in Latin-1 or Windows-1252: a file that an
    // editor saved in the wrong encoding.
    latin1_ = latin1_ || line.find("Anschl\xE4ge") != std::string_view::npos;
    utf8_.Line(line);
}

ResultReader::ResultReader(const ResultSurvey &survey, std::string file, const SignatureKey *key,
                           std::string storeLogin, ResultSink sink, bool keepTyped)
    : keepTyped_(keepTyped), file_(std::move(file)), storeLogin_(std::move(storeLogin)), key_(key),
      sink_(std::move(sink)),
      dos_(survey.Utf8(), [this](const std::string &text, const std::string &bytes) { Line(text, bytes); }) {
    // The typed lines' hash is libsodium's, which wants its set-up first.
    if (sodium_init() < 0) abort();
    if (survey.Latin1())
        sink_.problem({file_, 0, "in Latin-1 oder Windows-1252 gespeichert, nicht in Codepage 437 oder UTF-8"});
}

void ResultReader::Line(const std::string &text, const std::string &bytes) {
    Process(text, ++number_);
    // What the signature of the save being read covers: its lines from the
    // login's on, without carriage returns.
    if (!login_.empty()) signedText_ += bytes + "\n";
}

void ResultReader::Process(const std::string &text, int number) {
    switch (mode_) {
    case Mode::Typed:
        if (IsTypedLine(text)) {
            typedText_ += text + "\n";
            ++current_.typedLines;
            if (keepTyped_) current_.typed.push_back(text);
            return;
        }
        Emit();
        break;
    case Mode::Block:
        pending_.push_back(text);
        TryBlock(false);
        return;
    case Mode::Skip:
        // After a block that cannot be read, on at the next one.
        if (!IsHeader(text) && !text.starts_with("Name: ")) return;
        mode_ = Mode::Outside;
        break;
    case Mode::Outside: break;
    }
    Outside(text, number);
}

void ResultReader::Outside(const std::string &text, int number) {
    // Without the store's key nothing can be said either way; a save
    // without its signature line is no trainer's save.
    std::vector<std::string> f;
    if (Scan(text, PatternOf(KONTO), f)) {
        if (!login_.empty()) sink_.sign(signedBlocks_, key_ ? -1 : 0);
        login_ = f[0];
        signedText_.clear();
        signedBlocks_ = blocks_;
    } else if (!login_.empty() && Scan(text, PatternOf(SIGNATUR), f)) {
        bool ok = key_ && Verify(*key_, signedText_, f[0]) && login_ == storeLogin_;
        sink_.sign(signedBlocks_, !key_ ? 0 : ok ? 1 : -1);
        signedBlocks_ = blocks_;
        login_.clear();
        signedText_.clear();
    } else if (Scan(text, PatternOf(NAME), f)) {
        name_ = f[0];
    } else if (IsHeader(text)) {
        pending_ = {text};
        firstLine_ = number;
        mode_ = Mode::Block;
        stray_ = false;
        TryBlock(false);
    } else {
        // A line outside every block is reported once for each run of them.
        if (!text.empty() && !stray_) sink_.problem({file_, number, "Zeile gehört zu keinem Ergebnisblock"});
        stray_ = !text.empty();
    }
}

void ResultReader::TryBlock(bool end) {
    size_t at = 0;
    ResultBlock b;
    b.file = file_;
    b.line = firstLine_;
    std::string problem;
    if (BlockReader(pending_, at).Read(b, problem)) {
        if (b.current)
            saved_ = b.saved;
        else
            b.saved = saved_;
        b.name = name_;
        b.login = login_;
        current_ = std::move(b);
        typedText_.clear();
        pending_.clear();
        mode_ = Mode::Typed;
        return;
    }
    // The block may go on in lines still to come.
    if (!end && at >= pending_.size()) return;
    at = std::min(at, pending_.size() - 1);
    sink_.problem({file_, firstLine_ + static_cast<int>(at),
                   "Ergebnisblock ab Zeile " + std::to_string(firstLine_) + " nicht lesbar: " + problem});
    // The lines from the one that failed on are read again, past the
    // header at least.
    std::vector<std::string> rest(pending_.begin() + static_cast<long>(std::max<size_t>(at, 1)), pending_.end());
    int first = firstLine_ + static_cast<int>(std::max<size_t>(at, 1));
    pending_.clear();
    mode_ = Mode::Skip;
    for (size_t k = 0; k < rest.size(); ++k) Process(rest[k], first + static_cast<int>(k));
}

void ResultReader::Emit() {
    static const auto key = [] {
        std::array<unsigned char, crypto_shorthash_KEYBYTES> k;
        randombytes_buf(k.data(), k.size());
        return k;
    }();
    unsigned char hash[crypto_shorthash_BYTES];
    crypto_shorthash(hash, reinterpret_cast<const unsigned char *>(typedText_.data()), typedText_.size(), key.data());
    memcpy(&current_.typedHash, hash, sizeof hash);
    typedText_.clear();
    sink_.block(std::move(current_));
    current_ = ResultBlock{};
    ++blocks_;
    mode_ = Mode::Outside;
}

void ResultReader::Finish() {
    lines_.Finish();
    // The block being read ends with the file.
    while (mode_ == Mode::Block) TryBlock(true);
    if (mode_ == Mode::Typed) Emit();
    if (!login_.empty()) sink_.sign(signedBlocks_, key_ ? -1 : 0);
}

ResultFile ParseResults(std::string_view data, const std::string &file, const SignatureKey *key,
                        const std::string &storeLogin) {
    ResultSurvey survey;
    survey.Feed(data);
    survey.Finish();
    ResultFile out;
    ResultSink sink{[&](ResultBlock &&b) { out.blocks.push_back(std::move(b)); },
                    [&](size_t first, int outcome) {
                        for (size_t i = first; i < out.blocks.size(); ++i) out.blocks[i].signature = outcome;
                    },
                    [&](Problem &&p) { out.problems.push_back(std::move(p)); }};
    ResultReader reader(survey, file, key, storeLogin, std::move(sink), true);
    reader.Feed(data);
    reader.Finish();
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
           b.typedLines == 0;
}
