// The exercise history's format: one line per evaluated exercise in a
// tab-separated UTF-8 file, shared by every learner who saves in the same
// directory. The format is versioned by its first field; readers skip what
// they do not know. The trainer writes the lines and both the trainer and
// the class report read them through this one parser.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lines.h"

// The file name of the history in a result directory.
constexpr const char *HISTORY_NAME = "velmor-verlauf.tsv";
// The format versions this program writes: records of a class store carry
// the login and a signature in two more columns. Both give each character
// the time its keystrokes took; the versions before without those times
// are read still.
constexpr const char *HISTORY_FORMAT = "3";
constexpr const char *HISTORY_FORMAT_SIGNED = "4";
constexpr const char *HISTORY_FORMAT_UNTIMED = "1";
constexpr const char *HISTORY_FORMAT_UNTIMED_SIGNED = "2";

// How often one character was to be typed, how often it was mistyped and
// the milliseconds its keystrokes took together (0 in records of the
// untimed versions).
struct CharCount {
    char32_t ch;
    int soll;
    int falsch;
    int ms = 0;
};

struct HistoryRecord {
    std::string name;      // UTF-8; empty when the learner gave none
    std::string zeit;      // ISO 8601 local time with offset
    std::string text;      // the text's file name, UTF-8
    bool lauftext = false; // running text rather than copying
    int fehlergrenze = 0, wiederholungen = 0;
    bool nurAbschreiben = false, block = false, korrektur = false, zehnMinuten = false;
    int tempo = 0;         // running-text speed; 0 for copying
    int anschlaege = 0, fehler = 0, sekunden = 0;
    std::vector<CharCount> zeichen;  // sorted by character
    int line = 0;          // where it was read, counted from 1; not written
    bool timed = false;    // read from a timed version; not written
    std::string login;     // the account (a signed version); empty: unsigned
    std::string signatur;  // signed versions: the signature of SignedText
    std::string signedText;  // as read: the bytes the signature covers; not written
    int signature = 0;     // set by a reader with the key: 1 verified, -1 failed; not written
};

// The header line, without line end: with the signed versions' columns
// when signed.
std::string HistoryHeader(bool signed_ = false);
// One record as a line, without line end; of the signed version when it
// has a login.
std::string FormatRecord(const HistoryRecord &r);
// What the signature of a signed record covers: its line up to the
// signature's column.
std::string SignedText(const HistoryRecord &r);
// Parses a line (without line end) of any of the four versions; false for a
// header, a damaged or a foreign line.
bool ParseRecord(std::string_view line, HistoryRecord &r);

// The local time of a record as its fields; ParseRecord takes no record
// whose time this refuses.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
bool ParseTime(std::string_view zeit, LocalTime &t);

// True when data begins with the header line of a history.
bool LooksLikeHistory(std::string_view data);

struct HistoryLines {
    std::vector<HistoryRecord> records;  // in file order
    int skipped = 0;                     // damaged or foreign lines
    int firstSkipped = 0;                // the line of the first of them
};

// The records of a history's contents: of one learner, or of every learner
// when name is empty; with a login, only that login's records.
HistoryLines ParseHistory(std::string_view data, std::string_view name, std::string_view login = {});

// ParseHistory over contents that come in pieces, split anywhere: only the
// records taken and the line being read are kept, not the whole file. With
// take, each record taken goes there instead, and none is kept.
class HistoryReader {
public:
    using Take = std::function<void(HistoryRecord &)>;
    explicit HistoryReader(std::string_view name, std::string_view login = {}, Take take = {})
        : name_(name), login_(login), take_(std::move(take)) {}
    HistoryReader(const HistoryReader &) = delete;
    HistoryReader &operator=(const HistoryReader &) = delete;
    void Feed(std::string_view piece) { lines_.Feed(piece); }
    // The records; the reader is spent then.
    HistoryLines Finish();

private:
    void Line(std::string_view line);

    std::string name_, login_;
    Take take_;
    int number_ = 0;
    HistoryRecord record_;
    HistoryLines out_;
    LineSplitter lines_{[this](std::string_view line, bool) { Line(line); }};
};
