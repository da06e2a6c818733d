// The configuration file: reading it on top of the current settings,
// writing a snapshot of them.
#include "config.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "configmerge.h"
#include "cp437.h"
#include "druckert.h"
#include "evaluation.h"
#include "filereq.h"
#include "klasse.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "platform.h"
#include "request.h"
#include "results.h"
#include "safefile.h"
#include "settings.h"
#include "texts.h"
#include "velmor20.h"

namespace {

// The largest configuration file read as UTF-8 or written back.
constexpr size_t MAXCONFIGBYTES = 1 << 20;
// The defaults a saved file names for empty names.
const char *const DefaultSaveFile = "velmor.out";
// The driver name a saved file carries when no driver was loaded; it
// names no driver the user chose, so failing to load it is no news.
const char *const DefaultDriver = "dj500.vmt";

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n'; }

// A decimal number as far as the token forms one, clamped to lo..hi.
int Number(const char *token, int lo, int hi) {
    long v = strtol(token, nullptr, 10);
    if (v < lo) return lo;
    if (v > hi) return hi;
    return static_cast<int>(v);
}


// Reads a name into target (256 bytes). An empty value, as at the end of
// the file, names nothing and leaves the target as it was; so does a name
// too long for it, which is refused whole: its tail would be taken for
// keys.
bool ReadName(FILE *fp, char *target) {
    char buf[256];
    int end = readtoken(fp, buf, sizeof buf);
    if (end != EOF && !IsBlank(end)) {
        std::string name = buf;
        for (int c = end; c != EOF && !IsBlank(c); c = dosgetc(fp)) name += static_cast<char>(c);
        RefusePath(name, 256);
        return false;
    }
    if (!buf[0]) return false;
    NativePath(buf);
    strlcopy(target, buf, 256);
    return true;
}

int ReadNumber(FILE *fp, int lo, int hi) {
    char buf[256];
    readtoken(fp, buf, sizeof buf);
    return Number(buf, lo, hi);
}

// Loads the driver named in the file read from configDir (the directory
// with its separator, "" for the current one). A relative name that is not found
// from the current directory is taken from beside the configuration file:
// the global file names drivers that lie in the exercise directory, and the
// program may run elsewhere.
void LoadDriver(const std::string &configDir) {
    if (ReadPrinter(PrinterDriverName)) return;
    if (PrinterDriverName[0] != PATHSEP && !configDir.empty()) {
        std::string beside = configDir + PrinterDriverName;
        if (beside.size() < sizeof PrinterDriverName && ReadPrinter(beside.c_str())) {
            strlcopy(PrinterDriverName, beside.c_str(), sizeof PrinterDriverName);
            return;
        }
    }
    if (strcmp(PrinterDriverName, DefaultDriver) == 0) return;
    std::string text = "\n  Ich kann den Druckertreiber \n  " + std::string(PrinterDriverName) + " nicht laden!  \n\n";
    Request(" Problem ", text.c_str(), " OK ");
}

const char *OnOff(bool on) { return on ? CFG_On : CFG_Off; }

// One key of the file: whether a limited local file may not set it (the
// teacher's keys decide which files are read and written, and how), how
// its value is read and applied, and how it is written (configDir as
// LoadDriver takes it). arg is the key's bit or switch; fresh, when set,
// says whether the key goes into the file at all.
struct ConfigKey {
    const char *key;
    bool teachers;
    int arg;
    void (*read)(const ConfigKey &k, FILE *fp, const std::string &configDir);
    std::string (*write)(const ConfigKey &k);
    bool (*written)();
};

void ReadFlag(const ConfigKey &k, FILE *fp, const std::string &) { SetFlag(TheSettings.Flags, k.arg, CFGState(fp) != 0); }
std::string WriteFlag(const ConfigKey &k) { return OnOff(TheSettings.Flags & k.arg); }
void ReadSwitch(const ConfigKey &k, FILE *fp, const std::string &) { SetSwitch(static_cast<Switch>(k.arg), CFGState(fp) != 0); }
std::string WriteSwitch(const ConfigKey &k) { return OnOff(SwitchOn(static_cast<Switch>(k.arg))); }

// The names (arg 0 to 3), each written with its default while it is empty.
char *NameOf(const ConfigKey &k) {
    char *const names[] = {TheSettings.SaveFile, TheSettings.VMTDir, PrinterDriverName, PrinterName};
    return names[k.arg];
}
void ReadNameKey(const ConfigKey &k, FILE *fp, const std::string &) { ReadName(fp, NameOf(k)); }
std::string WriteName(const ConfigKey &k) {
    const char *const defaults[] = {DefaultSaveFile, ".\\", DefaultDriver, DEFAULT_PRINTER};
    return NameOf(k)[0] ? NameOf(k) : defaults[k.arg];
}

// A key of the class, which only the installation's file sets (the class
// module reads it there for itself): its value is skipped.
void SkipValue(const ConfigKey &, FILE *fp, const std::string &) {
    char value[256];
    readtoken(fp, value, sizeof value);
}

// The error limit (0) and the repetitions (1), both 0 to 5.
int &LimitOf(const ConfigKey &k) { return k.arg ? TheSettings.RptZeilen : TheSettings.MaxFehler; }
void ReadLimit(const ConfigKey &k, FILE *fp, const std::string &) {
    LimitOf(k) = ReadNumber(fp, 0, 5);
    (k.arg ? ChooseRepeats : ChooseMaxErrors)(LimitOf(k));
}
// Written from the menu, as saving puts it in force.
std::string WriteLimit(const ConfigKey &k) { return std::to_string((k.arg ? RepeatsChoice() : MaxErrorsChoice()) - 1); }

// Every key, in the order a saved file carries them.
const ConfigKey ConfigKeys[] = {
    {"speichernabfrage", true, FL_NOASK, ReadFlag, WriteFlag, nullptr},
    {"dateianhaengen", true, FL_APPEND, ReadFlag, WriteFlag, nullptr},
    {"dateiname", true, FL_ASKNAME, ReadFlag, WriteFlag, nullptr},
    {"speichername", true, 0, ReadNameKey, WriteName, nullptr},
    {"zweitexte", true, FL_TWOTEXTS, ReadFlag, WriteFlag, nullptr},
    {"monochrom", false, FL_MONO, [](const ConfigKey &, FILE *fp, const std::string &) { SetMonochrome(CFGState(fp) != 0); },
     WriteFlag, nullptr},
    {"dateierweitert", true, 0,
     [](const ConfigKey &, FILE *fp, const std::string &) {
         SetFlag(TheSettings.FileReqFlags, FR_RESTRICTED, CFGState(fp) == 0);
     },
     [](const ConfigKey &) -> std::string { return OnOff(!(TheSettings.FileReqFlags & FR_RESTRICTED)); }, nullptr},
    {"zeilenlineal", false, FL_RULER, ReadFlag, WriteFlag, nullptr},
    {"vmtverzeichnis", true, 1, ReadNameKey, WriteName, nullptr},
    {"crtaste", false, 0, [](const ConfigKey &, FILE *fp, const std::string &) { SetReturnEndsLine(CFGState(fp) != 0); },
     [](const ConfigKey &) -> std::string { return OnOff(ReturnEndsLine()); }, nullptr},
    {"abschreiben", false, static_cast<int>(Switch::CopyOnly), ReadSwitch, WriteSwitch, nullptr},
    {"blockschreiben", false, static_cast<int>(Switch::Block), ReadSwitch, WriteSwitch, nullptr},
    {"korrektur", false, static_cast<int>(Switch::Correction), ReadSwitch, WriteSwitch, nullptr},
    {"zehnminuten", false, static_cast<int>(Switch::TenMinutes), ReadSwitch, WriteSwitch, nullptr},
    {"druckertreiber", true, 2,
     [](const ConfigKey &k, FILE *fp, const std::string &configDir) {
         if (ReadName(fp, NameOf(k))) LoadDriver(configDir);
     },
     WriteName, nullptr},
    {"drucker", true, 3, ReadNameKey, WriteName, nullptr},
    {"fehler", false, 0, ReadLimit, WriteLimit, nullptr},
    {"wiederholungen", false, 1, ReadLimit, WriteLimit, nullptr},
    {"anschlaege", false, 0,
     [](const ConfigKey &, FILE *fp, const std::string &) {
         TheSettings.AnschlaegeLauf = ReadNumber(fp, 60, 300);
         ChooseSpeed(TheSettings.AnschlaegeLauf);
     },
     [](const ConfigKey &) { return std::to_string(SpeedOfChoice(SpeedChoice())); }, nullptr},
    {"tastatur", false, 0,
     [](const ConfigKey &, FILE *fp, const std::string &) {
         char buf[256];
         readtoken(fp, buf, sizeof buf);
         ChooseKeyboard(strcmp(buf, CFG_On) == 0 ? KEYBOARD_ON : strcmp(buf, CFG_All) == 0 ? KEYBOARD_ALL : KEYBOARD_OFF);
     },
     [](const ConfigKey &) -> std::string {
         int keyboard = KeyboardChoice();
         return keyboard == KEYBOARD_OFF ? CFG_Off : keyboard == KEYBOARD_ON ? CFG_On : CFG_All;
     },
     nullptr},
    // The progress settings are written only where they differ from their
    // defaults, so a file of a user who never changed them stays as it was.
    {"verlauf", true, 0, [](const ConfigKey &, FILE *fp, const std::string &) { TheSettings.HistoryOn = CFGState(fp) != 0; },
     [](const ConfigKey &) -> std::string { return OnOff(TheSettings.HistoryOn); }, [] { return !TheSettings.HistoryOn; }},
    // The class-wide course goal: the teacher's, read and never written.
    {"kursziel", true, 0,
     [](const ConfigKey &, FILE *fp, const std::string &) {
         int percent = ReadNumber(fp, 10, 300);
         TheSettings.Kursziel = ClassGoal(percent, ReadNumber(fp, 0, 100));
     },
     nullptr, nullptr},
    {"klassenverzeichnis", false, 0, SkipValue, nullptr, nullptr},
    {"lehrergruppe", false, 0, SkipValue, nullptr, nullptr},
    {"webkonto", false, 0, SkipValue, nullptr, nullptr},
    {"tastenhilfe", false, 0, [](const ConfigKey &, FILE *fp, const std::string &) { SetKeyHint(CFGState(fp) != 0); },
     [](const ConfigKey &) -> std::string { return OnOff(KeyHintOn()); }, KeyHintOn},
};

// Reads the value of key and applies it; false for a token that is no key.
// configDir is the directory of the file, as LoadDriver takes it.
bool ApplyKey(FILE *fp, const char *key, const std::string &configDir) {
    for (const ConfigKey &k : ConfigKeys) {
        if (strcmp(key, k.key) != 0) continue;
        if (TheSession.ConfigLimited && k.teachers) {
            char value[256];
            readtoken(fp, value, sizeof value);
        } else {
            k.read(k, fp, configDir);
        }
        return true;
    }
    return false;
}

// Saving settles what the file will say: empty names take their defaults
// and the three numbers of the settings menu are put in force, so the
// program goes on with what it wrote.
void SettleSavedValues() {
    for (auto [name, def] : {std::pair<char *, const char *>{TheSettings.SaveFile, DefaultSaveFile},
                             {PrinterDriverName, DefaultDriver},
                             {PrinterName, DEFAULT_PRINTER}})
        if (!name[0]) strlcopy(name, def, 256);
    TheSettings.MaxFehler = MaxErrorsChoice() - 1;
    TheSettings.RptZeilen = RepeatsChoice() - 1;
    TheSettings.AnschlaegeLauf = SpeedOfChoice(SpeedChoice());
}

// Every key a saved file can carry, with its value as the settings stand;
// empty names with their defaults, as SettleSavedValues will make them.
std::vector<SavedKey> SavedKeys() {
    std::vector<SavedKey> keys;
    for (const ConfigKey &k : ConfigKeys)
        if (k.write) keys.push_back({k.key, k.write(k), !k.written || k.written()});
    return keys;
}

// The settings as this run began, after the command line and the files;
// empty before that (in tests), when every key of a new file counts as
// changed.
std::vector<SavedKey> StartKeys;

// The keys whose values differ from those this run began with: only they
// are written into a file that is there already, so that what the command
// line chose for this run (-r, -N, ...) does not become the file's.
std::vector<SavedKey> ChangedKeys() {
    std::vector<SavedKey> now = SavedKeys(), changed;
    for (size_t i = 0; i < now.size(); ++i)
        if (StartKeys.size() == now.size() ? StartKeys[i].value != now[i].value : now[i].fresh)
            changed.push_back(now[i]);
    return changed;
}

// The three comment lines that head a saved file.
std::vector<std::string> Header() {
    struct tm now = Zeit();
    char when[160];
    snprintf(when, sizeof when, "# am %s, dem %d. %s %d um %d:%02d:%02d Uhr", WoTag[now.tm_wday], now.tm_mday,
             Monat[now.tm_mon], now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
    return {"# Velmor-Konfiguration", std::string("# gespeichert von ") + TheSession.UserName, when};
}

// A new file as it was always written: code page 437, CR LF, every key.
void WriteConfig(FILE *fp) {
    for (const std::string &line : Header()) dosprintf(fp, "%s\n", line.c_str());
    for (const SavedKey &k : SavedKeys())
        if (k.fresh) dosprintf(fp, "%s %s\n", k.key.c_str(), k.value.c_str());
    WriteClassKeys(fp);
}

// A configuration file an editor wrote in UTF-8 reads as code page 437,
// decided per file as for texts; the converted text is kept in text. A
// file too large for any configuration is read as it stands.
FILE *AsCodePage437(FILE *fp, std::string &text) {
    if (!fp) return nullptr;
    char chunk[4096];
    for (size_t n; text.size() <= MAXCONFIGBYTES && (n = fread(chunk, 1, sizeof chunk, fp)) > 0;) text.append(chunk, n);
    if (text.size() > MAXCONFIGBYTES || !IsUtf8Text(text)) {
        rewind(fp);
        return fp;
    }
    fclose(fp);
    text = Utf8ToCp437(text) + "\n";
    return fmemopen(text.data(), text.size(), "rb");
}

// The file name without its directory.
const char *BaseName(const std::string &path) {
    size_t slash = path.rfind('/');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

bool SameFile(const struct stat &a, const char *path) {
    struct stat b;
    return stat(OsName(path).c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A value the reader takes as one token: no blank, no control byte. The
// byte that keeps a name's raw bytes inside it is part of the name.
bool IsToken(const char *s) {
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) <= ' ') return false;
    return true;
}

// The first name-valued setting that cannot be written as one token.
const char *UnwritableName() {
    for (const char *name : {TheSettings.SaveFile, TheSettings.VMTDir, PrinterDriverName, PrinterName})
        if (!IsToken(name)) return name;
    return nullptr;
}

} // namespace

void LimitLocalConfig(const char *global) {
    struct stat st;
    bool same = stat(OsName("velmor.cfg").c_str(), &st) == 0 && SameFile(st, global);
    // The configuration menu can lift every restriction itself.
    TheSession.ConfigLimited = (TheSettings.FileReqFlags & FR_RESTRICTED) && !(TheSettings.Flags & FL_CFGMENU) && !same;
}

std::string GlobalConfigPath() { return std::string(TheSettings.VMTDir) + "velmor.cfg"; }

bool IsConfigFile(const char *name) {
    std::string os = OsName(name);
    // Every name along a chain of links counts, so is a link that points to
    // a configuration file not yet there.
    for (int hops = 0; hops < 40; ++hops) {
        if (strcasecmp(BaseName(os), "velmor.cfg") == 0) return true;
        char link[PATH_MAX];
        ssize_t n = readlink(os.c_str(), link, sizeof link - 1);
        if (n < 0) break;
        link[n] = 0;
        size_t slash = os.rfind('/');
        os = link[0] == '/' || slash == std::string::npos ? std::string(link) : os.substr(0, slash + 1) + link;
    }
    struct stat st;
    return stat(OsName(name).c_str(), &st) == 0 && (SameFile(st, "velmor.cfg") || SameFile(st, GlobalConfigPath().c_str()));
}

int readtoken(FILE *fp, char *buf, int max) {
    int c = dosgetc(fp);
    for (;;) {
        while (IsBlank(c)) c = dosgetc(fp);
        if (c != '#') break;
        while (c != '\n' && c != EOF) c = dosgetc(fp);
    }
    int n = 0;
    for (; c != EOF && !IsBlank(c); c = dosgetc(fp)) {
        if (n == max - 1) break;  // the character at the limit is dropped
        buf[n++] = static_cast<char>(c);
    }
    buf[n] = 0;
    return c;
}

int CFGState(FILE *fp) {
    char buf[20];
    readtoken(fp, buf, sizeof buf);
    if (strcmp(buf, CFG_On) == 0) return 1;
    if (strcmp(buf, CFG_All) == 0) return 2;
    return 0;
}

int ReadConfig(const char *filename) {
    std::string utf8;
    FILE *fp = AsCodePage437(OpenRegularFile(filename), utf8);
    if (!fp) return 0;
    const char *slash = strrchr(filename, PATHSEP);
    const std::string dir(filename, slash ? slash + 1 - filename : 0);
    char key[256];
    int end;
    do {
        end = readtoken(fp, key, sizeof key);
        ApplyKey(fp, key, dir);
    } while (end != EOF);
    if (TheSettings.Flags & FL_CFGMENU) SetFlagsConfigMenu();
    fclose(fp);
    return 1;
}

void SaveConfig(const char *filename) {
    // A name with a blank would come back as a name and further keys.
    if (const char *name = UnwritableName()) {
        std::string text = "\n  Konnte Konfigurationsdatei  \n  " + std::string(filename) +
                           "  \n  nicht speichern: Der Name  \n  " + name +
                           "  \n  enth\x84lt ein Leer- oder Steuerzeichen.  \n\n";
        Request(" Problem ", text.c_str(), " OK ");
        return;
    }
    SafeFile sf;
    // A teacher's writable file in a directory the learner may not write to
    // is rewritten in place.
    bool ok = OpenSafe(sf, filename, false, true);
    std::string old;
    int error = sf.error;
    // A file that is there is written back with only the changed keys; a
    // new one, an empty one (it has nothing to keep) or a device as it
    // always was.
    bool fresh = ok && (ReadShared(sf.path, MAXCONFIGBYTES, old, error)
                            ? old.empty()
                            : error == ENOENT || error == FILE_NOT_REGULAR);
    ok = ok && (fresh || !error);
    if (ok) {
        SettleSavedValues();
        if (fresh) WriteConfig(sf.fp);
        else fputs(MergeConfig(old, ChangedKeys(), Header()).c_str(), sf.fp);
        ok = CloseSafe(sf, true);
        error = sf.error;
    }
    if (!ok) {
        std::string reason = error ? "  Grund: " + SystemReason(error, MAXCONFIGBYTES) + ".  \n" : "";
        std::string text = "\n  Konnte Konfigurationsdatei  \n  " + ShownName(FromOsName(sf.path.c_str())) +
                           "  \n  nicht speichern!  \n" + reason + "\n";
        Request("", text.c_str(), " OK ");
    }
}

void NoteStartConfig() { StartKeys = SavedKeys(); }

void ForgetStartConfig() { StartKeys.clear(); }
