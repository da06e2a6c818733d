// Saving a result to the result file and printing it.
#include "results.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "commands.h"
#include "config.h"
#include "console.h"
#include "counters.h"
#include "cp437.h"
#include "druckert.h"
#include "evaluation.h"
#include "filereq.h"
#include "klasse.h"
#include "mainscreen.h"
#include "platform.h"
#include "program.h"
#include "request.h"
#include "resultblock.h"
#include "safefile.h"
#include "settings.h"
#include "velmor20.h"

namespace {

const char *const OpenFailed = "\n  Ich kann die \x9A" "bung nicht nach  \n  %s schreiben!\n\n";

// What a printout through the spooler can come to besides the outcomes of
// a printer: handed over (it may still wait in a stopped queue), no printer
// set up, no spooler installed, a spooler that does not finish.
const char *const HandedOver = "\n \x9A" "bung ist zum Drucken \x81" "bergeben. \n\n";
const char *const NoPrinter = "\n Es ist kein Drucker eingerichtet! \n\n";
const char *const NoSpooler = "\n  Ich finde kein Druckprogramm (lp)!  \n  Bitte das Paket cups-client installieren.  \n\n";
const char *const NoAnswer = "\n Druckdienst antwortet nicht! \n\n";

// The lines of the result block of b before its typed lines; current
// selects the form of the current result, dated now. A save in the class
// store names the login (a printout does not).
std::vector<std::string> BlockHead(const Bewertung &b, bool current, const struct tm &now, bool login = false) {
    ::ResultBlock r;
    r.current = current;
    if (current && TheSession.AppendNameMode) r.name = Cp437ToUtf8(TheSession.UserName);
    if (current && login) r.login = Klasse.login;
    r.anschlaege = b.Anschlaege;
    r.fehler = b.Fehler;
    r.sekunden = b.Sekunden;
    r.apmin = b.APMin;
    r.lauf = b.AnschlLauf;
    r.text = Cp437ToUtf8(b.Text);
    r.ab = b.Ab;
    r.block = b.Block;
    r.korr = b.Korr;
    r.zeLeertaste = b.ZEnde == 0;
    r.fehlerMax = b.FehlerMax;
    r.wiederholungen = b.RptZeilen;
    r.tastenfeld = b.Tastenfeld;
    r.min10 = b.Min10;
    return BlockLines(r, now);
}

// The typed lines from z on, oldest first.
std::vector<const Zeile *> OldestFirst(const Zeile *z) {
    std::vector<const Zeile *> v;
    for (; z; z = z->Next) v.push_back(z);
    return {v.rbegin(), v.rend()};
}

// Writes one record to the result file; false when a line was lost.
bool SaveRecord(FILE *fp, const Bewertung &b, bool current, const struct tm &now) {
    for (const std::string &line : BlockHead(b, current, now, StoreOn())) dosputs(line.c_str(), fp);
    return SaveLine(fp, b.FirstLine, 1) && !ferror(fp);
}

// Writes the records of a save; false when a line was lost.
bool SaveRecords(FILE *fp, const struct tm &now) {
    bool ok = SaveRecord(fp, TheResults.AktBew, true, now);
    if (TheSettings.Flags & FL_TWOTEXTS) ok = SaveRecord(fp, TheResults.LastBew, false, now) && ok;
    return ok;
}

// In the class store a save ends with a line that signs all it wrote from
// the login's line on.
bool SaveSigned(FILE *fp, const struct tm &now) {
    char *buf = nullptr;
    size_t len = 0;
    FILE *mem = open_memstream(&buf, &len);
    if (!mem) return false;
    bool ok = SaveRecords(mem, now);
    ok = fclose(mem) == 0 && ok;
    std::string text(buf, len);
    free(buf);
    std::string line = SignatureLine(Sign(Klasse.key, SignedPart(text)));
    return ok && fwrite(text.data(), 1, text.size(), fp) == text.size() && dosputs(line.c_str(), fp) >= 0 &&
           !ferror(fp);
}

// Prints one record through the driver table; false when a line was lost.
bool PrintRecord(FILE *fp, const Bewertung &b, const struct tm &now) {
    for (const std::string &line : BlockHead(b, true, now))
        Print(fp, reinterpret_cast<const unsigned char *>(line.c_str()));
    return PrintLine(fp, b.FirstLine, 1) && !ferror(fp);
}

void Tell(const char *text) { Request("", text, " OK "); }

// The message that the result cannot go to name, with the system's reason
// below it where it is known.
void TellOpenFailed(const char *name, int error) {
    std::string text(strlen(OpenFailed) + strlen(name), '\0');
    snprintf(text.data(), text.size(), OpenFailed, name);
    text.resize(strlen(text.c_str()));
    if (error) text.insert(text.size() - 1, "  Grund: " + SystemReason(error) + ".  \n");
    Tell(text.c_str());
}

// A full disk keeps the words it always had; any other reason is named.
bool DiskFull(int error) { return !error || error == ENOSPC || error == EDQUOT || error == EFBIG; }

// A result written into a configuration file would be read back as
// settings at the next start: refused with a message.
bool RefusedAsConfig(const char *name) {
    if (!IsConfigFile(name)) return false;
    Tell(("\n  Ich schreibe kein Ergebnis in die  \n  Konfigurationsdatei " + std::string(name) + "!\n\n").c_str());
    return true;
}

// Asks for the result file when the name is to be asked; false when the
// learner left the requester.
bool AskSaveFile() {
    char path[256];
    strlcopy(path, TheSettings.SaveFile, sizeof path);
    char *sep = strrchr(path, PATHSEP);
    if (sep) sep[1] = 0;
    else path[0] = 0;
    char name[FR_NAMELEN] = "";
    char wc[15] = "*.TXT";
    // In restricted mode the pupil names a file in the result directory
    // (or below it) and cannot browse or write elsewhere.
    if (!FileReq("In welche Datei abspeichern?", path, name, wc, TheSettings.FileReqFlags)) return false;
    std::string full = JoinPath(path, name);
    if (RefusePath(full, sizeof TheSettings.SaveFile)) return false;
    strlcopy(TheSettings.SaveFile, full.c_str(), sizeof TheSettings.SaveFile);
    return true;
}

} // namespace

void SaveText() {
    if (!CommandActive(Cmd::SaveResult)) {
        Tell("\n Sie m\x81ssen zuerst eine \x9A" "bung \n geschrieben haben, bevor Sie\n"
             " das Ergebnis abspeichern\n k\x94nnen!\n\n");
        return;
    }
    if ((TheSettings.Flags & FL_ASKNAME) && !AskSaveFile()) {
        Tell("\n \x9A" "bung wurde nicht abgespeichert! \n");
        return;
    }
    bool append = TheSettings.Flags & FL_APPEND;
    char question[512];
    snprintf(question, sizeof question, "\n  Soll ich die \x9A" "bung %cn die Datei  \n  %s  \n  %s?\n\n",
             append ? 'a' : 'i', TheSettings.SaveFile, append ? "anh\x84ngen" : "speichern");
    SaveBew(TheSettings.SaveFile, question, "\n \x9A" "bung ist abgespeichert. \n\n", "\n Diskette ist voll! \n\n");
}

int SaveBew(const char *name, const char *msg, const char *truemsg, const char *falsemsg) {
    struct tm now = Zeit();
    if (RefusedAsConfig(name)) return 0;
    if (!(TheSettings.Flags & FL_NOASK) && Request("", msg, " OK | Abbrechen ") != 1) return 0;
    SafeFile sf;
    if (!OpenSafe(sf, name, TheSettings.Flags & FL_APPEND)) {
        TellOpenFailed(name, sf.error);
        return 0;
    }
    bool ok = StoreOn() ? SaveSigned(sf.fp, now) : SaveRecords(sf.fp, now);
    // A result that did not reach the disk whole is not saved: the file
    // keeps what it held before and the learner is told so.
    if (!CloseSafe(sf, ok)) {
        if (DiskFull(sf.error)) Tell(falsemsg);
        else TellOpenFailed(name, sf.error);
        return 0;
    }
    TheSession.Saved = 1;
    Tell(truemsg);
    return 1;
}

int SaveLine(FILE *fp, const Zeile *z, int first) {
    int nr = first;
    for (const Zeile *line : OldestFirst(z)) {
        if (!line->Text) return 0;
        dosprintf(fp, "%3d ", nr++);
        for (const char *p = line->Text; *p; ++p) {
            if (*p == ERR_END) dosputs("\b_", fp);
            else if (*p != ERR_START) dosputc(static_cast<unsigned char>(*p), fp);
        }
        dosputc('\n', fp);
    }
    return !ferror(fp);
}

void PrintText() {
    if (!CommandActive(Cmd::PrintResult)) {
        Tell("\n Sie m\x81ssen zuerst eine \x9A" "bung \n geschrieben haben, bevor Sie\n"
             " das Ergebnis ausdrucken\n k\x94nnen!\n\n");
        return;
    }
    PrintBew(PrinterName, "\n Bitte Drucker einschalten! \n\n", "\n \x9A" "bung ist ausgedruckt. \n\n",
             "\n Drucker antwortet nicht! \n\n");
}

int PrintBew(const char *name, const char *msg, const char *truemsg, const char *falsemsg) {
    struct tm now = Zeit();
    if (strcasecmp(name, DEFAULT_PRINTER) != 0 && RefusedAsConfig(name)) return 0;
    if (Request("", msg, " OK | Abbrechen ") != 1) return 0;
    // The question leaves the screen before a spooler is waited for.
    ConsoleFlushOut();
    FILE *fp = OpenPrinter(name, !PrinterSendsText());
    if (!fp) {
        if (IsSpooler(name) && errno == ENOENT) Tell(NoSpooler);
        else TellOpenFailed(name, errno);
        return 0;
    }
    StartPrinting(fp);
    bool ok = PrintRecord(fp, TheResults.AktBew, now);
    EndPrinting(fp);
    PrintResult r = ClosePrinter(fp);
    if (!ok && (r == PRINT_WRITTEN || r == PRINT_HANDED_OVER)) r = PRINT_FAILED;
    const char *said[] = {truemsg, HandedOver, falsemsg, NoPrinter, NoAnswer};  // by PrintResult
    Tell(said[r]);
    return r == PRINT_WRITTEN || r == PRINT_HANDED_OVER;
}

int PrintLine(FILE *fp, const Zeile *z, int first) {
    int nr = first;
    for (const Zeile *line : OldestFirst(z)) {
        if (!line->Text) return 0;
        char number[16];
        snprintf(number, sizeof number, "%3d ", nr++);
        Print(fp, reinterpret_cast<const unsigned char *>(number));
        Print(fp, reinterpret_cast<const unsigned char *>(line->Text));
        Print(fp, reinterpret_cast<const unsigned char *>("\n"));
    }
    return !ferror(fp);
}
