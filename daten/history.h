// The exercise history: one line per evaluated exercise in a tab-separated
// UTF-8 file beside the result file, shared by every learner who saves
// there. The format is versioned by its first field; readers skip what
// they do not know.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The file name of the history in a result directory.
constexpr const char *HISTORY_NAME = "velmor-verlauf.tsv";
// The largest history the trainer reads (a class's years fit many times).
constexpr long HISTORY_LIMIT = 64L << 20;
// The format version this program writes and reads.
constexpr const char *HISTORY_FORMAT = "1";

// How often one character was to be typed and how often it was mistyped.
struct CharCount {
    char32_t ch;
    int soll;
    int falsch;
};

struct HistoryRecord {
    std::string name;      // UTF-8
    std::string zeit;      // ISO 8601 local time with offset
    std::string text;      // the text's file name, UTF-8
    bool lauftext = false; // running text rather than copying
    int fehlergrenze = 0, wiederholungen = 0;
    bool nurAbschreiben = false, block = false, korrektur = false, zehnMinuten = false;
    int tempo = 0;         // running-text speed; 0 for copying
    int anschlaege = 0, fehler = 0, sekunden = 0;
    std::vector<CharCount> zeichen;  // sorted by character
};

// Keystrokes per minute, errors per hundred keystrokes, and net keystrokes
// per minute: each error costs one word of five keystrokes.
double PerMinute(int strokes, int seconds);
double ErrorPercent(int errors, int strokes);
double NetPerMinute(int strokes, int errors, int seconds);

// The header line, without line end.
std::string HistoryHeader();
// One record as a line, without line end.
std::string FormatRecord(const HistoryRecord &r);
// Parses a line (without line end) of the current format; false for a
// header, a damaged or a foreign line.
bool ParseRecord(std::string_view line, HistoryRecord &r);

// Appends the record to the history at path (a name on disk), writing the
// header first when the file is new or empty. The line goes in with one
// write while the file is locked, so concurrent writers never interleave.
// The history is shared: a link, a FIFO, a directory or a file with other
// names in its place is refused, and a lock held too long by another
// program fails the append. False with the reason in error (an errno value
// or one of the platform's FILE_ reasons) when nothing was written.
bool AppendRecord(const std::string &path, const HistoryRecord &r, int &error);

struct History {
    std::vector<HistoryRecord> records;  // in file order
    int skipped = 0;                     // damaged or foreign lines
    bool exists = false;
    int error = 0;                       // why it could not be read; 0 also when it is not there
};

// Reads the records of one learner (every learner when name is empty). A
// history larger than HISTORY_LIMIT is refused unread, as is anything in
// its place that is no regular file.
History ReadHistory(const std::string &path, std::string_view name);
