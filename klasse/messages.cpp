// What velmor-klasse tells the administrator.
#include <cstdio>

#include "setup.h"

namespace {
// Prints the administrator's messages to standard output and makes names fit to show in them.
// Fault also raises a counter that is not reset, and the subcommands read it through Faults to
// choose their exit code.
int FaultCount = 0;
}

void Say(const std::string &text) { printf("%s\n", text.c_str()); }

void Mended(const std::string &text) { printf("behoben: %s\n", text.c_str()); }

void Fault(const std::string &text) {
    ++FaultCount;
    printf("FEHLER: %s\n", text.c_str());
}

int Faults() { return FaultCount; }

std::string Shown(const std::string &name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // The lead byte gives the sequence length; 0 marks a stray continuation byte. A rejected
        // sequence is escaped one byte at a time, so C2 9B becomes \xC2\x9B.
        size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool valid = len > 0 && i + len <= name.size() && (len > 1 || (c >= 0x20 && c != 0x7F));
        for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        // C1 controls are two bytes in UTF-8 and just as dangerous.
        if (valid && len == 2 && c == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0) valid = false;
        if (valid) {
            out.append(name, i, len);
            i += len - 1;
            continue;
        }
        char hex[8];
        snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
    }
    return out;
}

bool LoginName(const std::string &name) {
    // Refusing a leading dot also rules out "..", and refusing a slash keeps the name inside the
    // store.
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos;
}
