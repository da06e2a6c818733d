#include "text.h"

#include <cstdio>

#include "cp437.h"

std::string Decimal(double value, int decimals, char sign) {
    char buf[64];
    snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // A value that rounds to zero has no sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    for (char &c : s)
        if (c == '.') c = sign;
    return s;
}

namespace {

// Wider than any number a name or a text holds in practice; a longer one
// still sorts, only by its digits.
constexpr size_t NumberWidth = 20;

} // namespace

std::string CollationKey(std::string_view name) {
    // Primary letters first, then a separator, then the name itself, so
    // that "Müller" and "Muller" sort together and still apart.
    std::string primary;
    for (size_t pos = 0; pos < name.size();) {
        // A number counts by its value: its digits are padded to one width,
        // so that "Kind 2" comes before "Kind 10".
        if (name[pos] >= '0' && name[pos] <= '9') {
            size_t end = name.find_first_not_of("0123456789", pos);
            std::string_view digits = name.substr(pos, end == std::string_view::npos ? end : end - pos);
            if (digits.size() < NumberWidth) primary.append(NumberWidth - digits.size(), '0');
            primary += digits;
            pos += digits.size();
            continue;
        }
        long u = DecodeUtf8(name, pos);
        switch (u) {
        case 0xE4:
        case 0xC4: primary += 'a'; break;
        case 0xF6:
        case 0xD6: primary += 'o'; break;
        case 0xFC:
        case 0xDC: primary += 'u'; break;
        case 0xDF: primary += "ss"; break;
        case 0xE9:
        case 0xE8:
        case 0xEA:
        case 0xC9: primary += 'e'; break;
        case 0xE1:
        case 0xE0:
        case 0xE2:
        case 0xC1: primary += 'a'; break;
        case 0xE7:
        case 0xC7: primary += 'c'; break;
        default:
            if (u >= 'A' && u <= 'Z')
                primary += static_cast<char>(u - 'A' + 'a');
            else if (u >= 0)
                AppendUtf8(primary, static_cast<char32_t>(u));
        }
    }
    return primary + '\x01' + std::string(name);
}

// Skips UTF-8 continuation bytes, whose top two bits are 10, so each character counts once.
size_t Columns(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string ShowStamp(Stamp s) {
    if (s == 0) return "";
    char buf[32];
    snprintf(buf, sizeof buf, "%02lld.%02lld.%04lld %02lld:%02lld", s / 1000000 % 100, s / 100000000 % 100,
             s / 10000000000, s / 10000 % 100, s / 100 % 100);
    return buf;
}

namespace {

bool ValidDate(int year, int month, int day) {
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table gives February 29 days, so only common years need the exception: 1900 has 28, 2000
    // has 29. The month was checked above, before it serves as an index.
    return day <= (month == 2 && !leap ? 28 : days[month - 1]);
}

} // namespace

bool ParseDate(std::string_view s, Stamp &stamp) {
    std::vector<std::string> f;
    int day, month, year;
    if (Scan(s, "%d.%d.%d", f)) {
        if (!ToInt(f[0], day) || !ToInt(f[1], month) || !ToInt(f[2], year)) return false;
    } else if (Scan(s, "%d-%d-%d", f)) {
        if (!ToInt(f[0], year) || !ToInt(f[1], month) || !ToInt(f[2], day)) return false;
    } else {
        return false;
    }
    // A two-digit year such as 24.12.26 fails here, as years start at 1900. stamp is written only
    // on success.
    if (!ValidDate(year, month, day)) return false;
    stamp = MakeStamp(year, month, day, 0, 0, 0);
    return true;
}
