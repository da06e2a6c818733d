// Wildcard matching on arbitrary names and patterns, alone and through the
// directory listing's sorted insertion, without a directory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cp437.h"
#include "puredir.h"

namespace {

// The name sits at the end of an allocation of its own, so that a read past
// its terminating zero is an overflow.
int Match(const std::string &name, int n, const std::string &wc) {
    auto s = std::make_unique<char[]>(name.size() + 1);
    auto w = std::make_unique<char[]>(wc.size() + 1);
    memcpy(s.get(), name.c_str(), name.size() + 1);
    memcpy(w.get(), wc.c_str(), wc.size() + 1);
    return wcnequal(s.get(), n, w.get());
}

std::string Folded(std::string s) {
    for (char &c : s) c = Cp437Lower(c);
    return s;
}

bool Plain(const std::string &wc) { return wc.find_first_of("*?") == std::string::npos; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    int n = static_cast<int8_t>(data[0]) * 3;
    std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    size_t cut = rest.find('\0');
    std::string wc = rest.substr(0, cut == std::string::npos ? rest.size() : cut);
    std::string name = cut == std::string::npos ? "" : rest.substr(cut + 1);
    name = name.substr(0, std::min(name.find('\0'), sizeof(DirEntry::Name) - 1));
    if (wc.size() > 64) wc.resize(64);

    int r = Match(name, n, wc);
    if (r != 0 && r != 1) abort();
    int full = Match(name, static_cast<int>(name.size()) + 1, wc);
    // Looking further than the name's end changes nothing.
    if (Match(name, 1000, wc) != full) abort();
    if (wc.empty() && !r) abort();
    if (Plain(wc) && !wc.empty() && full != (Folded(name) == Folded(wc))) abort();
    if (Plain(name) && Match(name, static_cast<int>(name.size()) + 1, name + "*") != 0) abort();
    if (!name.empty() && !Match(name, 1000, "*")) abort();

    // The listing keeps directories first and each group in byte order.
    ffblk blk{};
    for (int k = 0; k < 3; ++k) {
        blk.ff_attrib = static_cast<unsigned char>(k == 1 ? FA_DIREC : 0);
        std::string entry = name.substr(0, name.size() - std::min<size_t>(name.size(), k));
        memcpy(blk.ff_name, entry.c_str(), entry.size() + 1);
        AppendFile(&blk, wc.c_str());
    }
    FirstDirEntry = SortDir(FirstDirEntry);
    const DirEntry *prev = nullptr;
    for (const DirEntry *e = FirstDirEntry; e; prev = e, e = e->Next) {
        if (!memchr(e->Name, 0, sizeof e->Name)) abort();
        if (!prev) continue;
        bool pd = prev->Attribute & FA_DIREC, ed = e->Attribute & FA_DIREC;
        if ((!pd && ed) || (pd == ed && strcmp(prev->Name, e->Name) > 0)) abort();
    }
    FreeDir(FirstDirEntry);
    FirstDirEntry = nullptr;
    return 0;
}
