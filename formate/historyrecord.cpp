// Formatting and parsing the lines of the exercise history.
#include "historyrecord.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cp437.h"
#include "figures.h"

namespace {

// FIELDS is both the number of unsigned columns (19) and the index of LOGIN, the first column that
// signed lines add. SIGNATUR is likewise the last index and the number of columns its signature
// covers (20). A new column therefore has to go in with these double roles in mind.
enum Field {
    FORMAT, NAME, ZEIT, TEXT, FORM, FEHLERGRENZE, WIEDERHOLUNGEN, NURABSCHREIBEN, BLOCK, KORREKTUR,
    ZEHNMINUTEN, TEMPO, ANSCHLAEGE, FEHLER, SEKUNDEN, ANSCHLAEGE_MIN, FEHLER_PROZENT, NETTO_MIN, ZEICHEN,
    FIELDS, LOGIN = FIELDS, SIGNATUR, SIGNED_FIELDS
};

// The titles stand in the order of Field, which indexes them. LooksLikeHistory and
// HistoryReader::Line recognise a header by its first titles, so these must stay as they are.
const char *const Columns[SIGNED_FIELDS] = {
    "format",     "name",       "zeit",      "text",       "form",       "fehlergrenze", "wiederholungen",
    "nurabschreiben", "block",  "korrektur", "zehnminuten", "tempo",     "anschlaege",   "fehler",
    "sekunden",   "anschlaege_min", "fehler_prozent", "netto_min", "zeichen", "login", "signatur",
};

bool KnownFormat(std::string_view f) {
    return f == HISTORY_FORMAT || f == HISTORY_FORMAT_SIGNED || f == HISTORY_FORMAT_UNTIMED ||
           f == HISTORY_FORMAT_UNTIMED_SIGNED;
}
bool SignedFormat(std::string_view f) { return f == HISTORY_FORMAT_SIGNED || f == HISTORY_FORMAT_UNTIMED_SIGNED; }
bool TimedFormat(std::string_view f) { return f == HISTORY_FORMAT || f == HISTORY_FORMAT_SIGNED; }

// One decimal with a point, whatever the locale says. printf rounds as
// the floating-point to_chars does, without the C++ library's tables and
// the maths library that those would bring into every program.
std::string Decimal(double v) {
    char buf[32];
    snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    const char *point = localeconv()->decimal_point;
    // snprintf writes the decimal point of the current locale, so the same locale is asked which
    // one it is: "1,5" becomes "1.5".
    if (size_t at = s.find(point); strcmp(point, ".") != 0 && at != std::string::npos) s.replace(at, strlen(point), ".");
    return s;
}

// Tabs and line ends would split the record; they never belong in a name.
std::string Clean(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

std::string Chars(const std::vector<CharCount> &counts) {
    std::string out;
    char buf[48];
    for (const CharCount &c : counts) {
        // The character "a" typed 12 times with 1 mistake in 3400 ms gives "61:12:1:3400". The
        // longest entry has a blank, 8 hex digits, 3 colons and three numbers of 11 characters, 45
        // in all, so buf holds it and n never exceeds what was written.
        int n = snprintf(buf, sizeof buf, "%s%x:%d:%d:%d", out.empty() ? "" : " ", static_cast<unsigned>(c.ch),
                         c.soll, c.falsch, c.ms);
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// from_chars reports overflow and takes neither a plus sign nor leading blanks. The check of
// res.ptr refuses trailing text such as "12x", and the last one refuses negative numbers. v may
// have been changed even when the result is false.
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
        // Checked before the store, so that a part too many is never written past the array.
        // Separators side by side give empty parts, and an empty s gives one empty part.
        if (k == n) return false;
        parts[k++] = s.substr(0, p);
        if (p == std::string_view::npos) break;
        s.remove_prefix(p + 1);
    }
    return k == n;
}

// The entries of the timed versions have the milliseconds as a fourth part.
bool ParseChars(std::string_view s, bool timed, std::vector<CharCount> &out) {
    out.clear();
    const int parts = timed ? 4 : 3;
    // An empty field is valid and gives no entries. Two blanks in a row make an empty entry, which
    // Split refuses for its number of parts. After a failure out may still hold the entries before
    // the bad one.
    while (!s.empty()) {
        size_t p = s.find(' ');
        std::string_view entry = s.substr(0, p);
        std::string_view part[4];
        int ch;
        CharCount c{};
        if (!Split(entry, ':', part, parts) || !Int(part[0], ch, 16) || ch > 0x10FFFF || !Int(part[1], c.soll) ||
            !Int(part[2], c.falsch) || (timed && !Int(part[3], c.ms)))
            return false;
        c.ch = static_cast<char32_t>(ch);
        out.push_back(c);
        if (p == std::string_view::npos) break;
        s.remove_prefix(p + 1);
    }
    return true;
}

bool ValidUtf8(std::string_view s) {
    for (size_t pos = 0; pos < s.size();)
        if (DecodeUtf8(s, pos) < 0) return false;
    return true;
}

bool ValidDate(int year, int month, int day) {
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || month < 1 || month > 12 || day < 1) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table gives February its 29 days, and this cuts them to 28 outside leap years: 2000 has
    // 29, 1900 has 28.
    return day <= (month == 2 && !leap ? 28 : days[month - 1]);
}

// Exactly n decimal digits.
bool Digits(std::string_view s, size_t at, size_t n, int &v) {
    if (at + n > s.size()) return false;
    v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    return true;
}

// True for a line of the current format whose learner is not name; such
// lines are passed over without parsing them.
bool OtherLearner(std::string_view line, std::string_view name) {
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos || !KnownFormat(line.substr(0, tab))) return false;
    std::string_view rest = line.substr(tab + 1);
    // The tab must follow the name directly, or "Ann" would also take the lines of "Anna". Lines
    // of an unknown format were let through above, so that ParseRecord refuses them and they are
    // counted as skipped.
    return !(rest.size() > name.size() && rest.substr(0, name.size()) == name && rest[name.size()] == '\t');
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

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
    // The entries must follow the order of Field. The login alone decides between the two written
    // versions: it picks the format number here and the number of columns in the loop below. The
    // three rates are worked out afresh from the counts, not taken from the record.
    const std::string fields[SIGNATUR] = {
        r.login.empty() ? HISTORY_FORMAT : HISTORY_FORMAT_SIGNED, Clean(r.name), Clean(r.zeit), Clean(r.text),
        r.lauftext ? "lauftext" : "abschreiben",
        n(r.fehlergrenze), n(r.wiederholungen), b(r.nurAbschreiben), b(r.block), b(r.korrektur),
        b(r.zehnMinuten), n(r.tempo), n(r.anschlaege), n(r.fehler), n(r.sekunden),
        Decimal(PerMinute(r.anschlaege, r.sekunden)), Decimal(ErrorPercent(r.fehler, r.anschlaege)),
        Decimal(NetPerMinute(r.anschlaege, r.fehler, r.sekunden)), Chars(r.zeichen), Clean(r.login),
    };
    std::string out;
    for (int i = 0; i < (r.login.empty() ? FIELDS : SIGNATUR); ++i) {
        if (i > 0) out += '\t';
        out += fields[i];
    }
    return out;
}

std::string FormatRecord(const HistoryRecord &r) {
    return r.login.empty() ? SignedText(r) : SignedText(r) + '\t' + Clean(r.signatur);
}

// "2026-12-24T21:45:03+01:00" or "...Z": the offset must be there, though
// times are compared as the local times they were written in.
bool ParseTime(std::string_view s, LocalTime &t) {
    // Twenty characters are the shortest form, 19 for date and time and a "Z". The length is
    // tested first because the fixed positions after it are read without further checks.
    if (s.size() < 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return false;
    if (!Digits(s, 0, 4, t.year) || !Digits(s, 5, 2, t.month) || !Digits(s, 8, 2, t.day) ||
        !Digits(s, 11, 2, t.hour) || !Digits(s, 14, 2, t.minute) || !Digits(s, 17, 2, t.second))
        return false;
    // A second of 60 is let through, as a leap second has it.
    if (!ValidDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 60) return false;
    std::string_view off = s.substr(19);
    int oh, om;
    // The offset is checked for its form and range but not handed on: t holds the local time
    // alone.
    return off == "Z" || (off.size() == 6 && (off[0] == '+' || off[0] == '-') && off[3] == ':' &&
                          Digits(off, 1, 2, oh) && Digits(off, 4, 2, om) && oh < 24 && om < 60);
}

bool ParseRecord(std::string_view line, HistoryRecord &r) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view f[SIGNED_FIELDS];
    LocalTime t;
    std::string_view format = line.substr(0, line.find('\t'));
    if (!KnownFormat(format)) return false;
    bool signed_ = SignedFormat(format);
    // The number of columns must match the version exactly. A signed line without a login is
    // refused, because an empty login marks a record as unsigned everywhere else.
    if (!Split(line, '\t', f, signed_ ? SIGNED_FIELDS : FIELDS) || (signed_ && f[LOGIN].empty())) return false;
    if (!ValidUtf8(line)) return false;
    // From here on r is written, and a later failure leaves it partly filled, so it may be used
    // only after true. HistoryReader parses line after line into one record; each field but line
    // is therefore set anew, even to empty.
    r.login = signed_ ? f[LOGIN] : "";
    r.signatur = signed_ ? f[SIGNATUR] : "";
    // The bytes are kept as read, since SignedText could build others from the record: a line of
    // format "2" would come out as "4", with times added.
    r.signedText = signed_ ? line.substr(0, line.rfind('\t')) : "";
    r.signature = 0;
    if (f[FORM] != "abschreiben" && f[FORM] != "lauftext") return false;
    if (!ParseTime(f[ZEIT], t)) return false;
    r.name = f[NAME];
    r.zeit = f[ZEIT];
    r.text = f[TEXT];
    r.lauftext = f[FORM] == "lauftext";
    r.timed = TimedFormat(format);
    // The three columns of rates are not looked at, as they follow from the counts.
    return Int(f[FEHLERGRENZE], r.fehlergrenze) && Int(f[WIEDERHOLUNGEN], r.wiederholungen) &&
           Flag(f[NURABSCHREIBEN], r.nurAbschreiben) && Flag(f[BLOCK], r.block) &&
           Flag(f[KORREKTUR], r.korrektur) && Flag(f[ZEHNMINUTEN], r.zehnMinuten) && Int(f[TEMPO], r.tempo) &&
           Int(f[ANSCHLAEGE], r.anschlaege) && Int(f[FEHLER], r.fehler) && Int(f[SEKUNDEN], r.sekunden) &&
           ParseChars(f[ZEICHEN], r.timed, r.zeichen);
}

bool LooksLikeHistory(std::string_view data) {
    if (data.starts_with(ByteOrderMark)) data.remove_prefix(ByteOrderMark.size());
    return data.starts_with("format\tname\t");
}

HistoryLines ParseHistory(std::string_view data, std::string_view name, std::string_view login) {
    HistoryReader reader(name, login);
    reader.Feed(data);
    return reader.Finish();
}

HistoryLines HistoryReader::Finish() {
    // This may still hand a last line without a line end to Line, so it has to come before out_ is
    // moved away.
    lines_.Finish();
    return std::move(out_);
}

void HistoryReader::Line(std::string_view line) {
    // A spreadsheet that saved the file may have put a byte order mark first.
    if (++number_ == 1 && line.starts_with(ByteOrderMark)) line.remove_prefix(ByteOrderMark.size());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A header is passed over wherever it stands, and neither it nor an empty line counts as
    // skipped, though number_ counts both.
    if (line.empty() || line.starts_with("format\t")) return;
    if (!name_.empty() && OtherLearner(line, name_)) return;
    if (ParseRecord(line, record_)) {
        record_.line = number_;
        // A sound record of another login is left out without counting as skipped. With a login
        // asked for, unsigned records drop out here too.
        if (!login_.empty() && record_.login != login_) return;
        // take gets the reader's own record, which the next line overwrites, so it must copy or
        // move out what it wants to keep.
        if (take_) take_(record_);
        else out_.records.push_back(record_);
    } else if (out_.skipped++ == 0) {
        out_.firstSkipped = number_;
    }
}
