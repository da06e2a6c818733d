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
// The format version this program writes and reads; records of a class
// store carry the login and a signature in two more columns, as version 2.
constexpr const char *HISTORY_FORMAT = "1";
constexpr const char *HISTORY_FORMAT_SIGNED = "2";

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
    std::string login;     // the account (version 2); empty: version 1
    std::string signatur;  // version 2: the signature of SignedText
};

// Keystrokes per minute, errors per hundred keystrokes, and net keystrokes
// per minute: each error costs one word of five keystrokes.
double PerMinute(int strokes, int seconds);
double ErrorPercent(int errors, int strokes);
double NetPerMinute(int strokes, int errors, int seconds);

// The header line, without line end: of version 2 when signed.
std::string HistoryHeader(bool signed_ = false);
// One record as a line, without line end; version 2 when it has a login.
std::string FormatRecord(const HistoryRecord &r);
// What the signature of a version 2 record covers: its line up to the
// signature's column.
std::string SignedText(const HistoryRecord &r);
// Parses a line (without line end) of the current format; false for a
// header, a damaged or a foreign line.
bool ParseRecord(std::string_view line, HistoryRecord &r);

// Appends the record to the history at path (a name on disk), writing the
// header first when the file is new or empty. The line goes in with one
// write while the file is locked, so concurrent writers never interleave.
// False with the errno value in error when nothing was written.
bool AppendRecord(const std::string &path, const HistoryRecord &r, int &error);

struct History {
    std::vector<HistoryRecord> records;  // in file order
    int skipped = 0;                     // damaged or foreign lines
    bool exists = false;
};

// Reads the records of one learner (every learner when name is empty);
// with a login, only that login's records.
History ReadHistory(const std::string &path, std::string_view name, std::string_view login = {});
