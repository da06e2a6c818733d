// The configuration file: reading it on top of the current settings,
// writing a snapshot of them.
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
#include "course.h"
#include "cp437.h"
#include "filereq.h"
#include "klasse.h"
#include "progress.h"
#include "safefile.h"
#include "settings.h"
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

// Keys a local file may not set while the teacher's settings restrict the
// learner: they decide which files are read and written, and how.
bool TeachersKey(const char *key) {
    static const char *const keys[] = {"speichernabfrage", "dateianhaengen", "dateiname",     "speichername",
                                       "zweitexte",        "dateierweitert", "vmtverzeichnis", "druckertreiber",
                                       "drucker",          "verlauf",          "kursziel"};
    for (const char *k : keys)
        if (strcmp(key, k) == 0) return true;
    return false;
}

// Reads the value of key and applies it; false for a token that is no key.
// configDir is the directory of the file, as LoadDriver takes it.
bool ApplyKey(FILE *fp, const char *key, const std::string &configDir) {
    if (ConfigLimited && TeachersKey(key)) {
        char value[256];
        readtoken(fp, value, sizeof value);
        return true;
    }
    struct SwitchKey {
        const char *key;
        int bit;
    };
    static const SwitchKey flagKeys[] = {
        {"speichernabfrage", FL_NOASK}, {"dateianhaengen", FL_APPEND}, {"dateiname", FL_ASKNAME},
        {"zweitexte", FL_TWOTEXTS}, {"zeilenlineal", FL_RULER},
    };
    static const SwitchKey checkKeys[] = {
        {"abschreiben", SET_COPY_ONLY}, {"blockschreiben", SET_BLOCK},
        {"korrektur", SET_CORRECTION},   {"zehnminuten", SET_TEN_MINUTES}};
    for (const SwitchKey &k : flagKeys)
        if (strcmp(key, k.key) == 0) {
            SetFlag(Flags, k.bit, CFGState(fp) != 0);
            return true;
        }
    for (const SwitchKey &k : checkKeys)
        if (strcmp(key, k.key) == 0) {
            SetSwitch(k.bit, CFGState(fp) != 0);
            return true;
        }
    if (strcmp(key, "monochrom") == 0) {
        SetMonochrome(CFGState(fp) != 0);
    } else if (strcmp(key, "dateierweitert") == 0) {
        SetFlag(FileReqFlags, FR_RESTRICTED, CFGState(fp) == 0);
    } else if (strcmp(key, "crtaste") == 0) {
        SetReturnEndsLine(CFGState(fp) != 0);
    } else if (strcmp(key, "speichername") == 0) {
        ReadName(fp, SaveFile);
    } else if (strcmp(key, "vmtverzeichnis") == 0) {
        ReadName(fp, VMTDir);
    } else if (strcmp(key, "druckertreiber") == 0) {
        if (ReadName(fp, PrinterDriverName)) LoadDriver(configDir);
    } else if (strcmp(key, "drucker") == 0) {
        ReadName(fp, PrinterName);
    } else if (strcmp(key, "fehler") == 0) {
        MaxFehler = ReadNumber(fp, 0, 5);
        CheckChoice(SET_MAX_ERRORS, CHOICES_0_TO_5, MaxFehler + 1);
    } else if (strcmp(key, "wiederholungen") == 0) {
        RptZeilen = ReadNumber(fp, 0, 5);
        CheckChoice(SET_REPEATS, CHOICES_0_TO_5, RptZeilen + 1);
    } else if (strcmp(key, "anschlaege") == 0) {
        AnschlaegeLauf = ReadNumber(fp, 60, 300);
        CheckChoice(SET_SPEED, SPEED_CHOICES, (AnschlaegeLauf - 40) / 20);
    } else if (strcmp(key, "verlauf") == 0) {
        HistoryOn = CFGState(fp) != 0;
    } else if (strcmp(key, "klassenverzeichnis") == 0 || strcmp(key, "lehrergruppe") == 0 ||
               strcmp(key, "webkonto") == 0) {
        // The class's keys count only in the installation's file, which
        // the class module reads for itself; their values are no keys.
        char value[256];
        readtoken(fp, value, sizeof value);
    } else if (strcmp(key, "kursziel") == 0) {
        int percent = ReadNumber(fp, 10, 300);
        SetCourseGoal(percent, ReadNumber(fp, 0, 100));
    } else if (strcmp(key, "tastenhilfe") == 0) {
        SetKeyHint(CFGState(fp) != 0);
    } else if (strcmp(key, "tastatur") == 0) {
        char buf[256];
        readtoken(fp, buf, sizeof buf);
        CheckChoice(SET_KEYBOARD, KEYBOARD_ALL,
                    strcmp(buf, CFG_On) == 0 ? KEYBOARD_ON : strcmp(buf, CFG_All) == 0 ? KEYBOARD_ALL : KEYBOARD_OFF);
    } else {
        return false;
    }
    return true;
}

// Saving settles what the file will say: empty names take their defaults
// and the three numbers of the settings menu their variables, so the
// program goes on with what it wrote.
void SettleSavedValues() {
    for (auto [name, def] : {std::pair<char *, const char *>{SaveFile, DefaultSaveFile},
                             {PrinterDriverName, DefaultDriver},
                             {PrinterName, DEFAULT_PRINTER}})
        if (!name[0]) strlcopy(name, def, 256);
    MaxFehler = MaxErrorsChoice() - 1;
    RptZeilen = RepeatsChoice() - 1;
    AnschlaegeLauf = SpeedChoice() * 20 + 40;
}

// Every key a saved file can carry, with its value as the settings stand;
// empty names with their defaults, as SettleSavedValues will make them.
std::vector<SavedKey> SavedKeys() {
    Menu *config = ConfigurationMenu();
    Menu *settings = SettingsMenu();
    auto name = [](const char *value, const char *def) { return std::string(value[0] ? value : def); };
    int keyboard = KeyboardChoice();
    return {
        {"speichernabfrage", MenuCFG(config, CONF_NOASK, 0), true},
        {"dateianhaengen", MenuCFG(config, CONF_APPEND, 0), true},
        {"dateiname", MenuCFG(config, CONF_ASKNAME, 0), true},
        {"speichername", name(SaveFile, DefaultSaveFile), true},
        {"zweitexte", MenuCFG(config, CONF_TWOTEXTS, 0), true},
        {"monochrom", MenuCFG(config, CONF_MONO, 0), true},
        {"dateierweitert", MenuCFG(config, CONF_FULL_REQUESTER, 0), true},
        {"zeilenlineal", MenuCFG(config, CONF_RULER, 0), true},
        {"vmtverzeichnis", name(VMTDir, ".\\"), true},
        {"crtaste", MenuCFG(settings, SET_LINE_END, LINE_END_RETURN), true},
        {"abschreiben", MenuCFG(settings, SET_COPY_ONLY, 0), true},
        {"blockschreiben", MenuCFG(settings, SET_BLOCK, 0), true},
        {"korrektur", MenuCFG(settings, SET_CORRECTION, 0), true},
        {"zehnminuten", MenuCFG(settings, SET_TEN_MINUTES, 0), true},
        {"druckertreiber", name(PrinterDriverName, DefaultDriver), true},
        {"drucker", name(PrinterName, DEFAULT_PRINTER), true},
        {"fehler", std::to_string(MaxErrorsChoice() - 1), true},
        {"wiederholungen", std::to_string(RepeatsChoice() - 1), true},
        {"anschlaege", std::to_string(SpeedChoice() * 20 + 40), true},
        {"tastatur", keyboard == KEYBOARD_OFF ? CFG_Off : keyboard == KEYBOARD_ON ? CFG_On : CFG_All, true},
        // The progress settings go into a new file only where they differ
        // from their defaults, so a file of a user who never changed them
        // stays as it was.
        {"verlauf", HistoryOn ? CFG_On : CFG_Off, !HistoryOn},
        {"tastenhilfe", KeyHintOn() ? CFG_On : CFG_Off, KeyHintOn()},
    };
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
    return {"# Velmor-Konfiguration", std::string("# gespeichert von ") + UserName, when};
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
    for (const char *name : {SaveFile, VMTDir, PrinterDriverName, PrinterName})
        if (!IsToken(name)) return name;
    return nullptr;
}

} // namespace

void SetFlag(int &word, int bit, bool on) {
    if (on) word |= bit;
    else word &= ~bit;
}

void LimitLocalConfig(const char *global) {
    struct stat st;
    bool same = stat(OsName("velmor.cfg").c_str(), &st) == 0 && SameFile(st, global);
    // The configuration menu can lift every restriction itself.
    ConfigLimited = (FileReqFlags & FR_RESTRICTED) && !(Flags & FL_CFGMENU) && !same;
}

std::string GlobalConfigPath() { return std::string(VMTDir) + "velmor.cfg"; }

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
    if (Flags & FL_CFGMENU) SetFlagsConfigMenu();
    fclose(fp);
    return 1;
}

const char *MenuCFG(Menu *menu, int item, int subitem) {
    // menu heads the list MenuFlags counts in, as its number 1.
    int f = MenuFlags(menu, 1, item, subitem);
    return f >= 0 && (f & MI_CHECKED) ? CFG_On : CFG_Off;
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
