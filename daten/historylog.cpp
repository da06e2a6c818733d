// The history record appended after every evaluation, and the one warning
// a run gives when it could not be written.
#include "historylog.h"

#include <algorithm>
#include <cstring>

#include "attempt.h"
#include "cp437.h"
#include "cp437name.h"
#include "evaluation.h"
#include "history.h"
#include "keytally.h"
#include "klasse.h"
#include "mainscreen.h"
#include "platform.h"
#include "request.h"
#include "settings.h"
#include "texts.h"
#include "velmor20.h"

namespace {

// The reason the last append failed (0: none), told once a run when the
// learner opens a view of the history.
int HistoryError = 0;
bool HistoryWarned = false;

// Local time in ISO 8601 with the offset from UTC.
std::string IsoTime(const struct tm &t) {
    char buf[100];
    int off = static_cast<int>(std::clamp(t.tm_gmtoff, -86399L, 86399L));
    char sign = off < 0 ? '-' : '+';
    off = off < 0 ? -off : off;
    snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
             t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, sign, off / 3600, off / 60 % 60);
    return buf;
}

// The loaded text's name as UTF-8: its name on disk where that is UTF-8,
// else the name as the screen shows it.
std::string TextName() {
    if (!TheText.AktTextName[0] || strcmp(TheResults.AktBew.Text, TheText.AktText) != 0) return Cp437ToUtf8(TheResults.AktBew.Text);
    std::string os = OsName(TheText.AktTextName);
    bool ascii = std::all_of(os.begin(), os.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii || IsUtf8Text(os) ? os : Cp437ToUtf8(TheResults.AktBew.Text);
}

std::vector<CharCount> TalliedChars() {
    std::vector<CharCount> out;
    for (int c = 0; c < 256; ++c)
        if (TheAttempt.AktTally.Soll[c] > 0) out.push_back({Cp437ToUnicode(static_cast<unsigned char>(c)), TheAttempt.AktTally.Soll[c],
                                                  TheAttempt.AktTally.Falsch[c], TheAttempt.AktTally.Ms[c]});
    std::sort(out.begin(), out.end(), [](const CharCount &a, const CharCount &b) { return a.ch < b.ch; });
    return out;
}

// The directory of the result file in force, with its separator; empty
// for the current directory.
std::string ResultDir() {
    const char *slash = strrchr(TheSettings.SaveFile, PATHSEP);
    return std::string(TheSettings.SaveFile, slash ? static_cast<size_t>(slash + 1 - TheSettings.SaveFile) : 0);
}

// Where the history lies, as a line of a message: the directory of the
// result file, its start cut off when it is long.
std::string HistoryDir() {
    std::string dir = ResultDir();
    if (dir.empty()) return "im aktuellen Verzeichnis";
    dir = ShownName(dir);
    constexpr size_t room = 50;
    if (dir.size() > room) dir = "..." + dir.substr(dir.size() - room + 3);
    return "im Verzeichnis " + dir;
}

} // namespace

std::string HistoryPath() { return OsName((ResultDir() + HISTORY_NAME).c_str()); }

std::string RecordHistory(int lauf) {
    if (!TheSettings.HistoryOn) return "";
    HistoryRecord r;
    r.name = Cp437ToUtf8(TheSession.UserName);
    r.zeit = IsoTime(TheResults.StopZeit);
    r.text = TextName();
    r.lauftext = lauf != 0;
    r.fehlergrenze = TheResults.AktBew.FehlerMax;
    r.wiederholungen = TheResults.AktBew.RptZeilen;
    r.nurAbschreiben = TheResults.AktBew.Ab;
    r.block = TheResults.AktBew.Block;
    r.korrektur = TheResults.AktBew.Korr;
    r.zehnMinuten = TheResults.AktBew.Min10;
    r.tempo = TheResults.AktBew.AnschlLauf;
    r.anschlaege = TheResults.AktBew.Anschlaege;
    r.fehler = TheResults.AktBew.Fehler;
    r.sekunden = TheResults.AktBew.Sekunden;
    r.zeichen = TalliedChars();
    if (StoreOn()) {
        r.login = Klasse.login;
        r.signatur = Sign(Klasse.key, SignedText(r));
    }
    int error = 0;
    if (AppendRecord(HistoryPath(), r, error)) return "";
    HistoryError = error;
    return "  Verlauf " + std::string(HISTORY_NAME) + " nicht  \n  geschrieben: " + SystemReason(error) + ".  \n\n";
}

void TellHistoryProblem() {
    if (!HistoryError || HistoryWarned) return;
    HistoryWarned = true;
    std::string text = "\n  Ich konnte den Verlauf " + std::string(HISTORY_NAME) + "  \n  " + HistoryDir() +
                       "  \n  nicht schreiben (" + SystemReason(HistoryError) +
                       ").  \n  Mindestens eine \x9A" "bung fehlt darin.  \n\n";
    Request(" Problem ", text.c_str(), " OK ");
}

void TellHistoryUnreadable(int error) {
    std::string text = "\n  Ich kann den Verlauf " + std::string(HISTORY_NAME) + "  \n  " + HistoryDir() +
                       "  \n  nicht lesen (" + SystemReason(error, HISTORY_LIMIT) + ").  \n\n";
    Request(" Problem ", text.c_str(), " OK ");
}

void ResetHistoryLog() {
    HistoryError = 0;
    HistoryWarned = false;
}
