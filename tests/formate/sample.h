// A history record with every kind of field filled in, for the tests of
// its format and of the trainer's history file.
#pragma once
#include "historyrecord.h"

inline HistoryRecord SampleRecord() {
    HistoryRecord r;
    r.name = "Anna M\xC3\xBCller 7b";
    r.zeit = "2026-12-24T21:45:03+01:00";
    r.text = "LEKT01.VMT";
    r.fehlergrenze = 3;
    r.wiederholungen = 2;
    r.anschlaege = 412;
    r.fehler = 7;
    r.sekunden = 180;
    r.zeichen = {{U' ', 60, 1, 21000}, {U'a', 40, 2, 9600}, {U'd', 38, 0, 8000}, {U'\u00e4', 4, 1, 3100}};
    return r;
}

// The same record as a class store writes it: with a login and a
// signature (not a real one).
inline HistoryRecord SignedRecord(const std::string &login) {
    HistoryRecord r = SampleRecord();
    r.login = login;
    r.signatur = std::string(64, 'a');
    return r;
}
