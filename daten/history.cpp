// Writing and reading the exercise history.
#include "history.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int FIELDS = 19;
constexpr int SIGNED_FIELDS = FIELDS + 2;

const char *const Columns[SIGNED_FIELDS] = {
    "format",     "name",       "zeit",      "text",       "form",       "fehlergrenze", "wiederholungen",
    "nurabschreiben", "block",  "korrektur", "zehnminuten", "tempo",     "anschlaege",   "fehler",
    "sekunden",   "anschlaege_min", "fehler_prozent", "netto_min", "zeichen", "login", "signatur",
};

bool KnownFormat(std::string_view f) { return f == HISTORY_FORMAT || f == HISTORY_FORMAT_SIGNED; }

// One decimal with a point, whatever the locale says.
std::string Decimal(double v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, res.ptr);
}

// Tabs and line ends would split the record; they never belong in a name.
std::string Field(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

std::string Chars(const std::vector<CharCount> &counts) {
    std::string out;
    char buf[48];
    for (const CharCount &c : counts) {
        int n = snprintf(buf, sizeof buf, "%s%x:%d:%d", out.empty() ? "" : " ", static_cast<unsigned>(c.ch),
                         c.soll, c.falsch);
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

bool Int(std::string_view s, int &v, int base = 10) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), v, base);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && v >= 0;
}

bool Flag(std::string_view s, bool &v) {
    if (s != "0" && s != "1") return false;
    v = s == "1";
    return true;
}

// Splits s at sep into exactly n parts; false for another count.
bool Split(std::string_view s, char sep, std::string_view *parts, int n) {
    int k = 0;
    for (;;) {
        size_t p = s.find(sep);
        if (k == n) return false;
        parts[k++] = s.substr(0, p);
        if (p == std::string_view::npos) break;
        s.remove_prefix(p + 1);
    }
    return k == n;
}

bool ParseChars(std::string_view s, std::vector<CharCount> &out) {
    out.clear();
    while (!s.empty()) {
        size_t p = s.find(' ');
        std::string_view entry = s.substr(0, p);
        std::string_view part[3];
        int ch;
        CharCount c{};
        if (!Split(entry, ':', part, 3) || !Int(part[0], ch, 16) || !Int(part[1], c.soll) ||
            !Int(part[2], c.falsch))
            return false;
        c.ch = static_cast<char32_t>(ch);
        out.push_back(c);
        if (p == std::string_view::npos) break;
        s.remove_prefix(p + 1);
    }
    return true;
}

// Writes all of buf with one call; a short write is taken back so that the
// file never holds part of a record.
bool WriteWhole(int fd, const std::string &buf, off_t size, int &error) {
    ssize_t n = write(fd, buf.data(), buf.size());
    if (n == static_cast<ssize_t>(buf.size())) return true;
    error = n < 0 ? errno : ENOSPC;
    if (n > 0 && ftruncate(fd, size) != 0) error = errno;
    return false;
}

// True for a line of the current format whose learner is not name; such
// lines are passed over without parsing them.
bool OtherLearner(std::string_view line, std::string_view name) {
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos || !KnownFormat(line.substr(0, tab))) return false;
    std::string_view rest = line.substr(tab + 1);
    return !(rest.size() > name.size() && rest.substr(0, name.size()) == name && rest[name.size()] == '\t');
}

} // namespace

double PerMinute(int strokes, int seconds) { return seconds > 0 ? strokes * 60.0 / seconds : 0.0; }

double ErrorPercent(int errors, int strokes) { return strokes > 0 ? errors * 100.0 / strokes : 0.0; }

double NetPerMinute(int strokes, int errors, int seconds) {
    return PerMinute(std::max(0, strokes - 5 * errors), seconds);
}

std::string HistoryHeader(bool signed_) {
    std::string out;
    for (int i = 0; i < (signed_ ? SIGNED_FIELDS : FIELDS); ++i) {
        if (!out.empty()) out += '\t';
        out += Columns[i];
    }
    return out;
}

std::string SignedText(const HistoryRecord &r) {
    auto n = [](int v) { return std::to_string(v); };
    auto b = [](bool v) { return std::string(v ? "1" : "0"); };
    const std::string fields[SIGNED_FIELDS - 1] = {
        r.login.empty() ? HISTORY_FORMAT : HISTORY_FORMAT_SIGNED, Field(r.name), Field(r.zeit), Field(r.text), r.lauftext ? "lauftext" : "abschreiben",
        n(r.fehlergrenze), n(r.wiederholungen), b(r.nurAbschreiben), b(r.block), b(r.korrektur),
        b(r.zehnMinuten), n(r.tempo), n(r.anschlaege), n(r.fehler), n(r.sekunden),
        Decimal(PerMinute(r.anschlaege, r.sekunden)), Decimal(ErrorPercent(r.fehler, r.anschlaege)),
        Decimal(NetPerMinute(r.anschlaege, r.fehler, r.sekunden)), Chars(r.zeichen), Field(r.login),
    };
    std::string out;
    for (int i = 0; i < (r.login.empty() ? FIELDS : SIGNED_FIELDS - 1); ++i) {
        if (i > 0) out += '\t';
        out += fields[i];
    }
    return out;
}

std::string FormatRecord(const HistoryRecord &r) {
    return r.login.empty() ? SignedText(r) : SignedText(r) + '\t' + Field(r.signatur);
}

bool ParseRecord(std::string_view line, HistoryRecord &r) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view f[SIGNED_FIELDS];
    bool signed_ = line.starts_with(HISTORY_FORMAT_SIGNED) && Split(line, '\t', f, SIGNED_FIELDS);
    if (!signed_ && (!Split(line, '\t', f, FIELDS) || f[0] != HISTORY_FORMAT)) return false;
    if (signed_ && (f[0] != HISTORY_FORMAT_SIGNED || f[19].empty())) return false;
    r.login = signed_ ? f[19] : "";
    r.signatur = signed_ ? f[20] : "";
    if (f[4] != "abschreiben" && f[4] != "lauftext") return false;
    if (f[1].empty() || f[2].empty()) return false;
    r.name = f[1];
    r.zeit = f[2];
    r.text = f[3];
    r.lauftext = f[4] == "lauftext";
    return Int(f[5], r.fehlergrenze) && Int(f[6], r.wiederholungen) && Flag(f[7], r.nurAbschreiben) &&
           Flag(f[8], r.block) && Flag(f[9], r.korrektur) && Flag(f[10], r.zehnMinuten) && Int(f[11], r.tempo) &&
           Int(f[12], r.anschlaege) && Int(f[13], r.fehler) && Int(f[14], r.sekunden) &&
           ParseChars(f[18], r.zeichen);
}

bool AppendRecord(const std::string &path, const HistoryRecord &r, int &error) {
    constexpr int mode = O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
    int fd = open(path.c_str(), mode | O_CREAT | O_EXCL, 0666);
    bool created = fd >= 0;
    if (!created && errno == EEXIST) fd = open(path.c_str(), mode);
    if (fd < 0) {
        error = errno;
        return false;
    }
    // Where the file system has no locks the single append still keeps
    // lines whole on a local disk.
    bool locked = flock(fd, LOCK_EX) == 0;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) error = EINVAL;
    if (ok) {
        std::string buf;
        char last = '\n';
        if (st.st_size == 0) buf = HistoryHeader(!r.login.empty()) + '\n';
        // A line left unended (a writer that died, an editor) would swallow
        // this record; it is ended first.
        else if (pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') buf.push_back('\n');
        buf += FormatRecord(r) + '\n';
        ok = WriteWhole(fd, buf, st.st_size, error);
    }
    if (!ok && created && fstat(fd, &st) == 0 && st.st_size == 0) unlink(path.c_str());
    if (locked) flock(fd, LOCK_UN);
    if (close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    return ok;
}

History ReadHistory(const std::string &path, std::string_view name, std::string_view login) {
    History h;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return h;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return h;
    }
    h.exists = true;
    std::string data;
    char buf[1 << 16];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) data.append(buf, static_cast<size_t>(n));
    close(fd);

    std::string_view rest(data);
    HistoryRecord r;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty() || line.substr(0, 7) == "format\t") continue;
        if (!name.empty() && OtherLearner(line, name)) continue;
        if (!ParseRecord(line, r)) ++h.skipped;
        else if (login.empty() || r.login == login) h.records.push_back(r);
    }
    return h;
}
