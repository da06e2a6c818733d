// The configuration file: reading it on top of the current settings,
// writing a snapshot of them.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cp437.h"
#include "filereq.h"
#include "klasse.h"
#include "progress.h"
#include "safefile.h"
#include "settings.h"
#include "velmor20.h"

namespace {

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
                                       "drucker",          "verlauf"};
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

// The defaults a saved file names for empty names.
const char *const DefaultSaveFile = "velmor.out";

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

// Writes the settings as they stand; changes nothing.
void WriteConfig(FILE *fp) {
    struct tm now = Zeit();
    dosprintf(fp, "# Velmor-Konfiguration\n# gespeichert von %s\n", UserName);
    dosprintf(fp, "# am %s, dem %d. %s %d um %d:%02d:%02d Uhr\n", WoTag[now.tm_wday], now.tm_mday,
              Monat[now.tm_mon], now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
    Menu *config = ConfigurationMenu();
    Menu *settings = SettingsMenu();
    dosprintf(fp, "speichernabfrage %s\n", MenuCFG(config, CONF_NOASK, 0));
    dosprintf(fp, "dateianhaengen %s\n", MenuCFG(config, CONF_APPEND, 0));
    dosprintf(fp, "dateiname %s\n", MenuCFG(config, CONF_ASKNAME, 0));
    dosprintf(fp, "speichername %s\n", SaveFile);
    dosprintf(fp, "zweitexte %s\n", MenuCFG(config, CONF_TWOTEXTS, 0));
    dosprintf(fp, "monochrom %s\n", MenuCFG(config, CONF_MONO, 0));
    dosprintf(fp, "dateierweitert %s\n", MenuCFG(config, CONF_FULL_REQUESTER, 0));
    dosprintf(fp, "zeilenlineal %s\n", MenuCFG(config, CONF_RULER, 0));
    if (VMTDir[0]) dosprintf(fp, "vmtverzeichnis %s\n", VMTDir);
    else dosputs("vmtverzeichnis .\\\n", fp);
    dosprintf(fp, "crtaste %s\n", MenuCFG(settings, SET_LINE_END, LINE_END_RETURN));
    dosprintf(fp, "abschreiben %s\n", MenuCFG(settings, SET_COPY_ONLY, 0));
    dosprintf(fp, "blockschreiben %s\n", MenuCFG(settings, SET_BLOCK, 0));
    dosprintf(fp, "korrektur %s\n", MenuCFG(settings, SET_CORRECTION, 0));
    dosprintf(fp, "zehnminuten %s\n", MenuCFG(settings, SET_TEN_MINUTES, 0));
    dosprintf(fp, "druckertreiber %s\n", PrinterDriverName);
    dosprintf(fp, "drucker %s\n", PrinterName);
    dosprintf(fp, "fehler %d\n", MaxFehler);
    dosprintf(fp, "wiederholungen %d\n", RptZeilen);
    dosprintf(fp, "anschlaege %d\n", AnschlaegeLauf);
    int keyboard = KeyboardChoice();
    dosprintf(fp, "tastatur %s\n", keyboard == KEYBOARD_OFF ? CFG_Off : keyboard == KEYBOARD_ON ? CFG_On : CFG_All);
    // The progress settings are written only where they differ from their
    // defaults, so a file of a user who never changed them stays as it was.
    if (!HistoryOn) dosprintf(fp, "verlauf %s\n", CFG_Off);
    if (KeyHintOn()) dosprintf(fp, "tastenhilfe %s\n", CFG_On);
    WriteClassKeys(fp);
}

// A configuration file an editor wrote in UTF-8 reads as code page 437,
// decided per file as for texts; the converted text is kept in text. A
// file too large for any configuration is read as it stands.
FILE *AsCodePage437(FILE *fp, std::string &text) {
    constexpr size_t MAXCONFIGBYTES = 1 << 20;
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
    if (ok) {
        SettleSavedValues();
        WriteConfig(sf.fp);
        ok = CloseSafe(sf, true);
    }
    if (!ok) {
        std::string text = "\n  Konnte Konfigurationsdatei  \n  " + std::string(filename) + "  \n  nicht speichern!  \n\n";
        Request("", text.c_str(), " OK ");
    }
}
