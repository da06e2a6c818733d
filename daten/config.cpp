// The configuration file: reading it on top of the current settings,
// writing a snapshot of them, and the configuration menu.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cp437.h"
#include "filereq.h"
#include "progress.h"
#include "safefile.h"
#include "velmor20.h"

namespace {

// Menu numbers of the settings and of the configuration menu.
constexpr int SETTINGS = 3;
constexpr int CONFIG = 4;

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

void SetFlag(int &word, int bit, bool on) {
    if (on) word |= bit;
    else word &= ~bit;
}

void SetCheck(int item, int sub, bool on) {
    if (on) MenuSetFlag(HauptMenue, SETTINGS, item, sub, MI_CHECKED);
    else MenuClearFlag(HauptMenue, SETTINGS, item, sub, MI_CHECKED);
}

// Checks sub-item k of a group of n and clears the others.
void CheckOnly(int item, int n, int k) {
    for (int s = 1; s <= n; ++s) SetCheck(item, s, s == k);
}

// True when the entry exists and carries its check mark.
bool IsChecked(Menu *menu, int m, int item, int sub) {
    int f = MenuFlags(menu, m, item, sub);
    return f >= 0 && (f & MI_CHECKED);
}

bool Checked(int menu, int item, int sub) { return IsChecked(HauptMenue, menu, item, sub); }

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

// The directory of the configuration file being read, with its separator.
std::string ConfigDir;

// Loads the driver named in the file. A relative name that is not found
// from the current directory is taken from beside the configuration file:
// the global file names drivers that lie in the exercise directory, and the
// program may run elsewhere.
void LoadDriver() {
    if (ReadPrinter(PrinterDriverName)) return;
    if (PrinterDriverName[0] != PATHSEP && !ConfigDir.empty()) {
        std::string beside = ConfigDir + PrinterDriverName;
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
bool ApplyKey(FILE *fp, const char *key) {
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
        {"zweitexte", FL_TWOTEXTS},     {"monochrom", FL_MONO},        {"zeilenlineal", FL_RULER},
    };
    static const SwitchKey checkKeys[] = {
        {"abschreiben", 1}, {"blockschreiben", 2}, {"korrektur", 3}, {"zehnminuten", 4}};
    for (const SwitchKey &k : flagKeys)
        if (strcmp(key, k.key) == 0) {
            SetFlag(Flags, k.bit, CFGState(fp) != 0);
            return true;
        }
    for (const SwitchKey &k : checkKeys)
        if (strcmp(key, k.key) == 0) {
            SetCheck(k.bit, 0, CFGState(fp) != 0);
            return true;
        }
    if (strcmp(key, "dateierweitert") == 0) {
        SetFlag(FileReqFlags, 0x20, CFGState(fp) == 0);
    } else if (strcmp(key, "crtaste") == 0) {
        CheckOnly(10, 2, CFGState(fp) ? 2 : 1);
    } else if (strcmp(key, "speichername") == 0) {
        ReadName(fp, SaveFile);
    } else if (strcmp(key, "vmtverzeichnis") == 0) {
        ReadName(fp, VMTDir);
    } else if (strcmp(key, "druckertreiber") == 0) {
        if (ReadName(fp, PrinterDriverName)) LoadDriver();
    } else if (strcmp(key, "drucker") == 0) {
        ReadName(fp, PrinterName);
    } else if (strcmp(key, "fehler") == 0) {
        MaxFehler = ReadNumber(fp, 0, 5);
        CheckOnly(6, 6, MaxFehler + 1);
    } else if (strcmp(key, "wiederholungen") == 0) {
        RptZeilen = ReadNumber(fp, 0, 5);
        CheckOnly(7, 6, RptZeilen + 1);
    } else if (strcmp(key, "anschlaege") == 0) {
        AnschlaegeLauf = ReadNumber(fp, 60, 300);
        CheckOnly(8, 13, (AnschlaegeLauf - 40) / 20);
    } else if (strcmp(key, "verlauf") == 0) {
        HistoryOn = CFGState(fp) != 0;
    } else if (strcmp(key, "tastenhilfe") == 0) {
        SetKeyHint(CFGState(fp) != 0);
    } else if (strcmp(key, "tastatur") == 0) {
        char buf[256];
        readtoken(fp, buf, sizeof buf);
        CheckOnly(11, 3, strcmp(buf, CFG_On) == 0 ? 2 : strcmp(buf, CFG_All) == 0 ? 3 : 1);
    } else {
        return false;
    }
    return true;
}

// Fills an empty name with its default before it is written.
const char *OrDefault(char *name, const char *def) {
    if (!name[0]) strlcopy(name, def, 256);
    return name;
}

void WriteConfig(FILE *fp) {
    struct tm now = Zeit();
    dosprintf(fp, "# Velmor-Konfiguration\n# gespeichert von %s\n", UserName);
    dosprintf(fp, "# am %s, dem %d. %s %d um %d:%02d:%02d Uhr\n", WoTag[now.tm_wday], now.tm_mday,
              Monat[now.tm_mon], now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
    auto *config = static_cast<Menu *>(MenuAddress(HauptMenue, CONFIG, 0, 0));
    auto *settings = static_cast<Menu *>(MenuAddress(HauptMenue, SETTINGS, 0, 0));
    dosprintf(fp, "speichernabfrage %s\n", MenuCFG(config, 2, 0));
    dosprintf(fp, "dateianhaengen %s\n", MenuCFG(config, 3, 0));
    dosprintf(fp, "dateiname %s\n", MenuCFG(config, 4, 0));
    dosprintf(fp, "speichername %s\n", OrDefault(SaveFile, "velmor.out"));
    dosprintf(fp, "zweitexte %s\n", MenuCFG(config, 5, 0));
    dosprintf(fp, "monochrom %s\n", MenuCFG(config, 6, 0));
    dosprintf(fp, "dateierweitert %s\n", MenuCFG(config, 7, 0));
    dosprintf(fp, "zeilenlineal %s\n", MenuCFG(config, 8, 0));
    if (VMTDir[0]) dosprintf(fp, "vmtverzeichnis %s\n", VMTDir);
    else dosputs("vmtverzeichnis .\\\n", fp);
    dosprintf(fp, "crtaste %s\n", MenuCFG(settings, 10, 2));
    dosprintf(fp, "abschreiben %s\n", MenuCFG(settings, 1, 0));
    dosprintf(fp, "blockschreiben %s\n", MenuCFG(settings, 2, 0));
    dosprintf(fp, "korrektur %s\n", MenuCFG(settings, 3, 0));
    dosprintf(fp, "zehnminuten %s\n", MenuCFG(settings, 4, 0));
    dosprintf(fp, "druckertreiber %s\n", OrDefault(PrinterDriverName, DefaultDriver));
    dosprintf(fp, "drucker %s\n", OrDefault(PrinterName, DEFAULT_PRINTER));
    MaxFehler = MenuChecked(HauptMenue, SETTINGS, 6) - 1;
    dosprintf(fp, "fehler %d\n", MaxFehler);
    RptZeilen = MenuChecked(HauptMenue, SETTINGS, 7) - 1;
    dosprintf(fp, "wiederholungen %d\n", RptZeilen);
    AnschlaegeLauf = MenuChecked(HauptMenue, SETTINGS, 8) * 20 + 40;
    dosprintf(fp, "anschlaege %d\n", AnschlaegeLauf);
    dosprintf(fp, "tastatur %s\n", Checked(SETTINGS, 11, 1)   ? CFG_Off
                                   : Checked(SETTINGS, 11, 2) ? CFG_On
                                                              : CFG_All);
    // The progress settings are written only where they differ from their
    // defaults, so a file of a user who never changed them stays as it was.
    if (!HistoryOn) dosprintf(fp, "verlauf %s\n", CFG_Off);
    if (KeyHintOn()) dosprintf(fp, "tastenhilfe %s\n", CFG_On);
}

void ChooseVMTDir() {
    _setcursortype(2);
    char path[256];
    strlcopy(path, VMTDir, sizeof path);
    char name[FR_NAMELEN] = "";
    char wc[15] = "*.*";
    if (FileReq("W\x84hlen Sie das Velmor-Verzeichnis", path, name, wc, FileReqFlags & ~0x20)) {
        std::string dir = path;
        if (!dir.empty() && dir.back() != PATHSEP) dir += PATHSEP;
        if (!RefusePath(dir, sizeof VMTDir)) strlcopy(VMTDir, dir.c_str(), sizeof VMTDir);
    } else {
        Request("", "\n Verzeichnisauswahl abgebrochen! \n", " OK ");
    }
    _setcursortype(0);
}

// Copies the switch marks of the configuration menu into the variables.
void TakeConfigMarks() {
    SetFlag(Flags, FL_NOASK, Checked(CONFIG, 2, 0));
    SetFlag(Flags, FL_APPEND, Checked(CONFIG, 3, 0));
    SetFlag(Flags, FL_ASKNAME, Checked(CONFIG, 4, 0));
    SetFlag(Flags, FL_TWOTEXTS, Checked(CONFIG, 5, 0));
    SetFlag(Flags, FL_MONO, Checked(CONFIG, 6, 0));
    DoColorMono();
    SetFlag(FileReqFlags, 0x20, !Checked(CONFIG, 7, 0));
    SetFlag(Flags, FL_RULER, Checked(CONFIG, 8, 0));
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

void LimitLocalConfig(const char *global) {
    struct stat st;
    bool same = stat(OsName("velmor.cfg").c_str(), &st) == 0 && SameFile(st, global);
    // The configuration menu can lift every restriction itself.
    ConfigLimited = (FileReqFlags & 0x20) && !(Flags & FL_CFGMENU) && !same;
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
    ConfigDir.assign(filename, slash ? slash + 1 - filename : 0);
    char key[256];
    int end;
    do {
        end = readtoken(fp, key, sizeof key);
        ApplyKey(fp, key);
    } while (end != EOF);
    if (Flags & FL_CFGMENU) SetFlagsConfigMenu();
    fclose(fp);
    return 1;
}

const char *MenuCFG(Menu *menu, int item, int subitem) {
    return IsChecked(menu, 1, item, subitem) ? CFG_On : CFG_Off;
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
        WriteConfig(sf.fp);
        ok = CloseSafe(sf, true);
    }
    if (!ok) {
        std::string text = "\n  Konnte Konfigurationsdatei  \n  " + std::string(filename) + "  \n  nicht speichern!  \n\n";
        Request("", text.c_str(), " OK ");
    }
}

void ConfigMenu(int item) {
    TakeConfigMarks();
    switch (item) {
    case 9: ChooseVMTDir(); break;
    case 10:
        StringRequest("",
                      "\n  Bitte geben Sie an, auf welchem Ger\x84t  \n  bzw. in welche Datei gedruckt werden  \n"
                      "  soll:\n\n",
                      PrinterName, sizeof PrinterName);
        break;
    case 12:
        if (!ReadConfig("velmor.cfg"))
            Request(" Problem ", "\n  Konnte Konfigurationsdatei  \n  velmor.cfg nicht lesen!  \n\n", " OK ");
        break;
    case 13: SaveConfig("velmor.cfg"); break;
    case 14: SaveConfig(GlobalConfigPath().c_str()); break;
    default: break;
    }
}
