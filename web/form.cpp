/*
 * Turns form bodies and Cookie headers into plain strings. Both parsers cut one piece off at the
 * separator, continue with the rest until nothing is left, and pass over a piece without an equals
 * sign. Form names and values are then percent-decoded, while a cookie's value is returned as it
 * was sent.
 */
#include "form.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test comes first, so reading two characters ahead stays inside the text.
        // "%41" gives 4 * 16 + 1 = 65, an "A"; "%4" at the end and "%G1" stay as written.
        int high = i + 2 < text.size() && text[i] == '%' ? HexDigit(text[i + 1]) : -1;
        int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

} // namespace

std::map<std::string, std::string> ParseForm(std::string_view body) {
    std::map<std::string, std::string> fields;
    while (!body.empty()) {
        size_t end = body.find('&');
        std::string_view pair = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        size_t eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        // Decoding follows the splitting, so that an escaped "&" or "=" inside a password does not
        // break the pair. emplace leaves an existing field alone, which keeps the first value.
        fields.emplace(Decode(pair.substr(0, eq)), Decode(pair.substr(eq + 1)));
    }
    return fields;
}

std::string CookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        size_t end = header.find(';');
        std::string_view pair = Trim(header.substr(0, end));
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        size_t eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == name) return std::string(pair.substr(eq + 1));
    }
    return "";
}
