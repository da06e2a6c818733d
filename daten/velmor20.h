// Velmor, the typing trainer: its program-wide state and the functions of
// each of its source files. The variables are defined in state.cpp.
#pragma once
#include <ctime>
#include <string>

#include "console.h"
#include "druckert.h"
#include "menue.h"
#include "platform.h"
#include "request.h"

// --- start, command line and main loop (startup.cpp, mainloop.cpp, cmdline.cpp,
// dialogs.cpp, selftest.cpp) ---

// Switch word bits.
constexpr int FL_NOASK = 0x01;     // save without asking
constexpr int FL_MONO = 0x02;      // monochrome screen
constexpr int FL_APPEND = 0x04;    // append to the result file
constexpr int FL_ASKNAME = 0x08;   // ask for the result file's name
constexpr int FL_RULER = 0x10;     // show the position marks
constexpr int FL_TWOTEXTS = 0x20;  // save the previous result too
constexpr int FL_CFGMENU = 0x40;   // the configuration menu exists

extern int Flags;
extern int Saved;
extern int AppendNameMode;
extern const char *OptionsHelp;

// Reads the words after the program name. Returns -1 to go on, or the exit
// code the program ends with.
int ReadArgs(int argc, char **argv);
void HelpArgs();
void Help();
void About();
int LeaveReally();
int SaveBefore();

// Checks the program file against the checksum the build appended to it;
// warns in a requester when they differ.
void SelfTest(const char *argv0);

// Outcomes of checking one program file.
constexpr int SELFTEST_OK = 0;
constexpr int SELFTEST_CHANGED = 1;
constexpr int SELFTEST_NO_CHECKSUM = 2;
constexpr int SELFTEST_UNREADABLE = 3;
int CheckProgramFile(const char *path);
// Checks the file at path and warns unless it is intact.
void SelfTestFile(const char *path);

// The whole run after the command line: start-up, main loop, end. Returns
// the exit code.
int RunVelmor(int argc, char **argv);
// Reads keys and carries out their commands until a leave is settled.
void MainLoop();
// Releases what the run holds and leaves a black screen; returns 0.
int EndProgram();

// --- exercise texts and text window (texts.cpp) ---

constexpr int SHOWATX = 5;
constexpr int SHOWATY = 14;
constexpr int SHOWLEN = 72;
constexpr int DELTALINES = 3;
constexpr int SHOWLINE = 22;

extern char **TextZeile;
extern int Zeilen;
extern int ErsteText;
extern int AktZeile;
extern char AktText[256];
// The loaded text's file name inside the program, raw bytes kept (AktText
// is the form shown); the history records it as the disk spells it.
extern char AktTextName[256];
extern char VMTDir[256];
extern int FileReqFlags;
extern int TextFG, TextBG, ActFG, ActBG;

int LoadText();
void ReadTextFile(const char *path, const char *fname);
int FreeText();
void ShowText();

// --- main menu and settings (mainmenu.cpp) ---

extern Menu *HauptMenue;
extern int MaxFehler, RptZeilen, AnschlaegeLauf, CRTaste;

void SetUpMenu();
void SetUpConfigMenu();
void SetFlagsConfigMenu();
void DoColorMono();
int DoAllMenu();
int OnMenu(int men, int it, int sub);

// The menu command "Druckertreiber laden".
int LoadPrinter();

// --- main screen and keyboard picture (mainscreen.cpp, keyboard.cpp) ---

extern int InputBG, FehlerCol;
extern char EinZeile[240];
extern char UserName[80];
extern int Keyboard;

void Redraw(int n);
void ShowName(int n);
void ShowEinZeile();
void ShowPositionMarks();
void ShowTextStatus(int t);
int DrawKB();
int DrawKeys(const char *s);
int GetName();

// A key of the picture: the finger group that colours it (0 the left
// little finger ... 7 the right one; -1 for a key left white) and the
// offsets of its cap.
struct KeyInfo {
    int finger, x, y;
};
// False for a label the picture does not show.
bool PictureKey(char label, KeyInfo &key);

// --- evaluation and result records (evaluation.cpp) ---

struct Zeile {
    Zeile *Next;
    char *Text;
};

struct Bewertung {
    int Anschlaege;
    int Fehler;
    int Sekunden;
    int AnschlLauf;
    int APMin;
    unsigned char Ab, Block, Korr, FehlerMax, RptZeilen, ZEnde, Tastenfeld, Min10;
    char Text[256];
    Zeile *FirstLine;
};

extern Zeile *EinZeilen;
extern Bewertung AktBew, LastBew;
extern struct tm StartZeit, StopZeit;
extern const char *const WoTag[7];
extern const char *const Monat[12];

struct tm Zeit();
int Seconds(struct tm start);
void AppendLine(const char *s);
int ShowLastLines(Zeile *z);
void KillLines(Bewertung *bew);
// Releases a list of typed lines (nodes and texts, both allocated with new).
void FreeLines(Zeile *z);
// Evaluates the exercise just ended; 0 when it had too few keystrokes to
// give a result.
int Auswertung(int lauf);

// --- typing exercise (typing.cpp) and running text (runningtext.cpp) ---

int StartText(int view);
int StartLaufschrift();
void ClearLauf();
void ShowLauf(int line, int n, int spaces, int beginningspace, int typeline, int typepos);

// --- configuration file (config.cpp) ---

extern const char *CFG_On, *CFG_Off, *CFG_All;

// Non-zero while a local file may change only the exercise and screen
// settings: the teacher's settings restrict the learner, there is no
// configuration menu, and the local file is not the global one.
extern int ConfigLimited;
// Sets ConfigLimited after the global file was read: what the command line
// and the global file restrict, the local file cannot undo.
void LimitLocalConfig(const char *global);

// The global configuration file: in the exercise directory.
std::string GlobalConfigPath();
// True when name is, or leads by links to, a file named velmor.cfg (in any
// case) or the global or the local configuration file itself.
bool IsConfigFile(const char *name);

int readtoken(FILE *fp, char *buf, int max);
int CFGState(FILE *fp);
int ReadConfig(const char *filename);
const char *MenuCFG(Menu *menu, int item, int subitem);
void SaveConfig(const char *filename);
void ConfigMenu(int item);

// --- saving and printing results (results.cpp) ---

extern char SaveFile[256];
extern int ZeilenNr;

void SaveText();
void PrintText();
int SaveBew(const char *name, const char *msg, const char *truemsg, const char *falsemsg);
int PrintBew(const char *name, const char *msg, const char *truemsg, const char *falsemsg);
int SaveLine(FILE *fp, Zeile *z);
int PrintLine(FILE *fp, Zeile *z);

// --- exercise counters and error comparison (counters.cpp) ---

constexpr char ERR_START = 15;
constexpr char ERR_END = 14;

extern int Anschlaege, Fehler, SummeFehler, EinPos;

int SatzZeichen(char c);
int Umgeschalten(char c);
int InsertErrors(int start, int end, int at, int len);
int ZaehleFehler(int AktZeile, int l);

// --- all of the above ---

// Puts every program-wide variable of the trainer and of the toolkit back
// to its initial value, releasing what it owns (tests).
void ResetVelmorState();
