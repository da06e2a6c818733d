/*
 * Turns the text of a saved result file into result blocks and a list of problems, and tests
 * whether a block's figures fit its check number. ParseResults walks the lines with one index; at
 * a block header it lends that index to BlockReader, which moves it on through the block. Name,
 * login and save time met on the way are carried into the blocks that follow. Signature outcomes
 * come later than the blocks: a block is stored first and marked once its save is closed by a
 * signature line, another login or the end of the data.
 */
#include "results.h"

// The trainer's header by its path: the trainer's directory is not searched,
// since its history.h would stand in for the report's.
#include "../daten/checknumber.h"
#include "signature.h"

namespace {

// Read relies on this order of fields: f[0] is the check number, f[1] to f[3] are day, month and
// year, f[4] to f[6] the time.
const char *const CurrentHeader = "Aktueller Text: (%d)       %d.%d.%d  %d:%d:%d";
const char *const PreviousHeader = "Letzter Text: (%d)";

// Only the fixed start is compared, so a header with damaged figures still opens a block and is
// reported as an unreadable block, not as a stray line.
bool IsHeader(std::string_view line) {
    return line.starts_with("Aktueller Text: (") || line.starts_with("Letzter Text: (");
}

// A typed line: its number right-aligned in three columns, a blank, the text.
bool IsTypedLine(std::string_view line) {
    size_t pos = line.find_first_not_of(' ');
    if (pos == std::string_view::npos || line[pos] < '0' || line[pos] > '9') return false;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') ++pos;
    // The number must be followed by a blank: "  7 asdf" is a typed line, "  7" alone is not.
    return pos < line.size() && line[pos] == ' ';
}

// ok is only ever cleared here, so one flag can gather the outcome of several calls. An unknown
// word gives 0 just as "nein" does; the flag alone tells them apart.
int YesNo(const std::string &s, bool &ok) {
    if (s == "ja") return 1;
    if (s != "nein") ok = false;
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
        if (Next(CurrentHeader, f)) {
            b.current = true;
            ok = ToInt(f[0], b.stored) && ToInt(f[1], day) && ToInt(f[2], month) && ToInt(f[3], year) &&
                 ToInt(f[4], hour) && ToInt(f[5], minute) && ToInt(f[6], second);
            // Older saves wrote the years since 1900.
            if (year < 1000) year += 1900;
            // A year written as 124 has become 2024 by now, one written as 2024 is unchanged.
            b.saved = MakeStamp(year, month, day, hour, minute, second);
        } else if (Next(PreviousHeader, f)) {
            b.current = false;
            ok = ToInt(f[0], b.stored);
        } else {
            return Fail("unbekannte Kopfzeile", problem);
        }
        if (!ok) return Fail("Zahl außerhalb des Bereichs", problem);
        if (!Need("  Anschläge: %d     Markierungen: %d     Sekunden: %d", f, problem)) return false;
        // From here on a bad value only clears ok and reading continues, so a layout error further
        // down is reported in its place.
        ok = ToInt(f[0], b.anschlaege) && ToInt(f[1], b.fehler) && ToInt(f[2], b.sekunden);
        if (!Need("  A pro min: %d     Text:   %s", f, problem)) return false;
        ok = ok && ToInt(f[0], b.apmin);
        b.text = f[1];
        if (!Need("Einstellungen:", f, problem)) return false;
        // This line decides between the two kinds of settings. The speed must be above 0, because
        // lauf == 0 marks the copy exercise in CheckMatches.
        if (Next("  Laufschrift mit %d Anschlägen pro min.", f)) {
            ok = ok && ToInt(f[0], b.lauf) && b.lauf > 0;
        } else {
            if (!Need("  Abschreiben:   %w  Blockschreiben: %w", f, problem)) return false;
            b.ab = YesNo(f[0], ok);
            b.block = YesNo(f[1], ok);
            if (!Need("  mit Korrektur: %w  ZE=Leertaste:   %w", f, problem)) return false;
            b.korr = YesNo(f[0], ok);
            // The word is checked but not kept: ResultBlock has no field for this setting. The
            // same holds for rpt and the Tastenfeld word below.
            YesNo(f[1], ok);
            if (!Need("  max. Fehler:   %d  Zeilenwiederh.: %d", f, problem)) return false;
            int rpt = 0;
            ok = ok && ToInt(f[0], b.fehlerMax) && ToInt(f[1], rpt);
        }
        if (!Need("  Tastenfeld:    %w", f, problem)) return false;
        ok = ok && (f[0] == "Aus" || f[0] == "Ein" || f[0] == "Alles");
        // An optional line: if it is absent, Next leaves the index alone and the blank line is
        // expected at the same place.
        b.min10 = Next("  10-Minuten-Abschrift", f);
        if (!Need("", f, problem)) return false;
        if (!ok) {
            // Back to the header, so that the caller reports the block's first line; it then steps
            // over the header itself to avoid reading it again.
            at_ = start;
            return Fail("ungültiger Wert im Ergebnisblock", problem);
        }
        while (at_ < lines_.size() && IsTypedLine(lines_[at_])) b.typed.push_back(lines_[at_++]);
        return true;
    }

private:
    // The index moves only on a match, so after a failure another pattern can be tried on the same
    // line.
    bool Next(const char *pattern, std::vector<std::string> &f) {
        if (at_ >= lines_.size() || !Scan(lines_[at_], pattern, f)) return false;
        ++at_;
        return true;
    }

    bool Need(const char *pattern, std::vector<std::string> &f, std::string &problem) {
        if (Next(pattern, f)) return true;
        if (at_ >= lines_.size()) return Fail("Ergebnisblock bricht ab", problem);
        std::string shown = pattern;
        // Each two-character placeholder becomes an ellipsis for the message: "  Tastenfeld:
        // %w" is shown as "  Tastenfeld:    …". The loop ends because the replacement holds no
        // percent sign.
        for (size_t p; (p = shown.find('%')) != std::string::npos;) shown.replace(p, 2, "…");
        return Fail(shown.empty() ? "Leerzeile erwartet" : "erwartet: „" + shown + "“", problem);
    }

    // Returns false in every case, so that a caller can set the reason and leave in one statement.
    static bool Fail(const std::string &why, std::string &problem) {
        problem = why;
        return false;
    }

    const std::vector<std::string> &lines_;
    // Refers to the caller's own index, which is how ParseResults learns where the block ended or
    // failed.
    size_t &at_;
};

} // namespace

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
        // Removes carriage returns anywhere in the line, not just before the line feed.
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
    // Both lists are indexed with the same line number below, so they must split the data into
    // lines alike.
    std::vector<std::string> raw = RawLines(data);
    // The save being read: where its login's line is, and its blocks.
    size_t signedFrom = 0, signedBlocks = 0;
    // Not empty only while a save is open, which makes it the flag for whether a signature line
    // has anything to close.
    std::string login;
    std::string name;
    Stamp saved = 0;
    bool stray = false;
    std::vector<std::string> f;
    for (size_t at = 0; at < lines.size();) {
        const std::string &line = lines[at];
        if (Scan(line, "Konto: %s", f)) {
            // A save without its signature line is no trainer's save.
            if (!login.empty()) MarkSigned(out.blocks, signedBlocks, key ? -1 : 0);
            login = f[0];
            signedFrom = at;
            signedBlocks = out.blocks.size();
            ++at;
        } else if (Scan(line, "Signatur: %s", f) && !login.empty()) {
            std::string text;
            // The signed text runs from the login's line up to, but without, the signature line,
            // each line ended by a single line feed.
            for (size_t k = signedFrom; k < at && k < raw.size(); ++k) text += raw[k] + "\n";
            // Without the store's key nothing can be said either way.
            bool ok = key && Verify(*key, text, f[0]) && login == storeLogin;
            MarkSigned(out.blocks, signedBlocks, !key ? 0 : ok ? 1 : -1);
            signedBlocks = out.blocks.size();
            // Closes the save: blocks after it carry no login until the next "Konto:" line, and a
            // second signature line counts as a stray line.
            login.clear();
            ++at;
        } else if (Scan(line, "Name: %s", f)) {
            name = f[0];
            ++at;
        } else if (IsHeader(line)) {
            size_t start = at;
            ResultBlock b;
            b.file = file;
            b.line = static_cast<int>(at) + 1;
            std::string problem;
            if (BlockReader(lines, at).Read(b, problem)) {
                // A "Letzter Text" block has no date of its own and takes the time of the last
                // current block read before it, or 0 if there was none.
                if (b.current)
                    saved = b.saved;
                else
                    b.saved = saved;
                b.name = name;
                b.login = login;
                out.blocks.push_back(std::move(b));
            } else {
                // A block that breaks off leaves the index behind the last line; it is pulled back
                // so that the problem names a line that exists.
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
            // A blank line ends a run: two stray lines in a row give one problem, two with a blank
            // line between them give two.
            stray = !line.empty();
            ++at;
        }
    }
    // The last save was still open at the end of the data, so its blocks have no signature: failed
    // with a key, undecided without one.
    if (!login.empty()) MarkSigned(out.blocks, signedBlocks, key ? -1 : 0);
    return out;
}

bool CheckMatches(const ResultBlock &b) {
    // Rounded down, and widened before multiplying so that the product cannot overflow: 301
    // keystrokes in 90 seconds are 18060 / 90, so 200. Without any seconds the block must state 0.
    int apmin = b.sekunden > 0 ? static_cast<int>(static_cast<long long>(b.anschlaege) * 60 / b.sekunden) : 0;
    if (apmin != b.apmin) return false;
    if (b.lauf == 0)
        return CheckNumber(b.anschlaege, b.fehler, b.sekunden, b.min10, b.korr, b.fehlerMax, b.ab, b.block) == b.stored;
    // Tries up to 2 * 2 * 2 * 6 = 48 combinations and stops at the first that fits; min10 is not
    // varied, since the block shows it.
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
