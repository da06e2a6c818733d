// The exercise history file velmor-verlauf.tsv: one tab-separated record
// an exercise, with the per-character counts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "results.h"

struct KeyCount {
    char32_t code = 0;
    long soll = 0;   // how often the character was to be typed
    long fehler = 0; // how often it was mistyped
};

struct HistoryRecord {
    std::string file;
    int line = 0;
    std::string name, text;
    Stamp zeit = 0;
    bool lauftext = false;
    int anschlaege = 0, fehler = 0, sekunden = 0;
    std::vector<KeyCount> zeichen;
    std::string login;  // version 2: the account
    int signature = 0;  // 1 verified, -1 failed, 0 none or no key
};

struct HistoryFile {
    std::vector<HistoryRecord> records;
    int skipped = 0;      // lines of another format or broken
    int firstSkipped = 0; // the line of the first of them
};

constexpr const char *HistoryName = "velmor-verlauf.tsv";

// True when data begins with the header line of a history file.
bool LooksLikeHistory(std::string_view data);

struct SignatureKey;

// Reads the records; with the key of the class store the file lies in,
// each signed record is verified, and its login must be the one whose
// directory holds the file.
HistoryFile ParseHistory(std::string_view data, const std::string &file, const SignatureKey *key = nullptr,
                         const std::string &storeLogin = "");
