// UTF-8 decoding and the code page 437 round trips of text and file names
// on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cp437.h"
#include "cp437name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view in(reinterpret_cast<const char *>(data), size);
    std::string cp = Utf8ToCp437(in);
    if (cp.size() > in.size()) abort();
    // Every code page 437 byte survives the way to UTF-8 and back, except
    // the NUL that stands for "no character".
    std::string back = Utf8ToCp437(Cp437ToUtf8(cp));
    if (back != cp) abort();
    IsUtf8Text(in);
    // Every file name the system can give comes back to it unchanged.
    std::string name(in.substr(0, in.find('\0')));
    if (OsName(FromOsName(name.c_str()).c_str()) != name) abort();
    if (ShownName(FromOsName(name.c_str())).size() > name.size()) abort();
    return 0;
}
