// The history reader on arbitrary bytes: the history lies in a shared
// directory where anyone may write, so no content may crash it, and what
// it reads the writer writes back so that it reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "historyrecord.h"
#include "keyrates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view in(reinterpret_cast<const char *>(data), size);
    HistoryLines all = ParseHistory(in, "");
    if (!all.records.empty()) ParseHistory(in, all.records.front().name);
    for (const HistoryRecord &r : all.records) {
        std::string line = FormatRecord(r);
        HistoryRecord again;
        if (!ParseRecord(line, again) || FormatRecord(again) != line) abort();
    }
    WeakestKeys(KeyRates(all.records, 20), 5, 5, true);
    return 0;
}
