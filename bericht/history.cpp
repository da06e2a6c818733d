#include "history.h"

#include <charconv>

#include "cp437.h"
#include "signature.h"

namespace {

constexpr int FieldCount = 19;
// Version 2: the login and the signature of the line up to its column.
constexpr int SignedFieldCount = 21;

std::vector<std::string_view> Split(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t end = line.find(sep, start);
        if (end == std::string_view::npos) {
            out.push_back(line.substr(start));
            return out;
        }
        out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

bool Count(std::string_view s, int &v) { return ToInt(s, v) && v >= 0; }

bool Long(std::string_view s, long &v, int base = 10) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    return ec == std::errc() && end == s.data() + s.size() && v >= 0;
}

// "2026-12-24T21:45:03+01:00": the local time as written; the offset must
// be there but is not needed, since all times are compared as local times.
bool Time(std::string_view s, Stamp &t) {
    std::vector<std::string> f;
    Stamp day;
    int h, mi, se;
    if (s.size() < 20 || s[10] != 'T' || !ParseDate(s.substr(0, 10), day) || !Scan(s.substr(11, 8), "%d:%d:%d", f) ||
        !ToInt(f[0], h) || !ToInt(f[1], mi) || !ToInt(f[2], se) || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 ||
        se > 60)
        return false;
    std::string_view off = s.substr(19);
    if (off != "Z" && !Scan(off, "+%d:%d", f) && !Scan(off, "-%d:%d", f)) return false;
    t = day + h * 10000 + mi * 100 + se;
    return true;
}

bool Characters(std::string_view s, std::vector<KeyCount> &out) {
    if (s.empty()) return true;
    for (std::string_view entry : Split(s, ' ')) {
        std::vector<std::string_view> p = Split(entry, ':');
        long code;
        KeyCount k;
        if (p.size() != 3 || !Long(p[0], code, 16) || code > 0x10FFFF || !Long(p[1], k.soll) || !Long(p[2], k.fehler))
            return false;
        k.code = static_cast<char32_t>(code);
        out.push_back(k);
    }
    return true;
}

bool ValidUtf8(std::string_view s) {
    for (size_t pos = 0; pos < s.size();)
        if (DecodeUtf8(s, pos) < 0) return false;
    return true;
}

bool Record(std::string_view line, HistoryRecord &r, const SignatureKey *key, const std::string &storeLogin) {
    std::vector<std::string_view> f = Split(line, '\t');
    bool version2 = f.size() == SignedFieldCount && f[0] == "2" && !f[19].empty();
    if (!version2 && (f.size() != FieldCount || f[0] != "1")) return false;
    if (!ValidUtf8(line)) return false;
    if (version2) {
        r.login = f[19];
        std::string_view text = line.substr(0, line.rfind('\t'));
        r.signature = !key ? 0 : Verify(*key, text, f[20]) && r.login == storeLogin ? 1 : -1;
    }
    if (f[4] != "abschreiben" && f[4] != "lauftext") return false;
    // A learner may have started the trainer without giving a name.
    r.name = f[1].empty() ? std::string_view("(ohne Namen)") : f[1];
    r.text = f[3];
    r.lauftext = f[4] == "lauftext";
    return Time(f[2], r.zeit) && Count(f[12], r.anschlaege) && Count(f[13], r.fehler) && Count(f[14], r.sekunden) &&
           Characters(f[18], r.zeichen);
}

} // namespace

bool LooksLikeHistory(std::string_view data) {
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    return data.starts_with("format\tname\t");
}

HistoryFile ParseHistory(std::string_view data, const std::string &file, const SignatureKey *key,
                         const std::string &storeLogin) {
    HistoryFile out;
    // A spreadsheet that saved the file may have put a byte order mark first.
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    int number = 0;
    for (std::string_view line : Split(data, '\n')) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.starts_with("format\t")) continue;
        HistoryRecord r;
        r.file = file;
        r.line = number;
        if (Record(line, r, key, storeLogin)) {
            out.records.push_back(std::move(r));
        } else {
            if (out.skipped++ == 0) out.firstSkipped = number;
        }
    }
    return out;
}
