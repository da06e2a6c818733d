// Velmor, the typing trainer: its program-wide state and the functions of
// each of its source files. The variables are defined in state.cpp.
#pragma once
#include <ctime>
#include <string>

#include "cells.h"
#include "druckert.h"
#include "menue.h"
#include "platform.h"
#include "request.h"

// --- start, command line and main loop (startup.cpp, mainloop.cpp, cmdline.cpp,
// dialogues.cpp, selftest.cpp) ---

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

// --- exercise texts (texts.cpp) and text window (textwindow.cpp) ---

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

// --- main menu and settings (mainmenu.cpp, configmenu.cpp) ---

extern Menu *HauptMenue;
extern int MaxFehler, RptZeilen, AnschlaegeLauf, CRTaste;

// One entry of a menu as built: title, flags (MI_ bits), help text (or
// null); AddMenuEntry appends it to the last menu of HauptMenue.
struct MenuEntry {
    const char *title;
    int flags;
    const char *help;
};
void AddMenuEntry(const MenuEntry &e);

void SetUpMenu();
// The configuration menu (configmenu.cpp).
void SetUpConfigMenu();
void SetFlagsConfigMenu();
void DoColorMono();
// Switches the monochrome colours on or off, the same way for the command
// line, the configuration menu and the configuration file: the switch
// word's bit, the file requester's highlight, the typed line's background
// and error colour, and the menus (DoColorMono).
void SetMonochrome(bool on);
int DoAllMenu();
int OnMenu(int men, int it, int sub);

// The menu command "Druckertreiber laden".
int LoadPrinter();

// --- main screen and keyboard picture (mainscreen.cpp, keyboard.cpp) ---

extern int InputBG, FehlerCol;
extern char EinZeile[240];
extern char UserName[80];
extern int Keyboard;

// The modes of the bottom row: none drawn, only the names, or the names
// with the hint of the menu or of the running exercise.
enum BottomRow { BOTTOM_NONE = 0, BOTTOM_PLAIN = 1, BOTTOM_MENU = 2, BOTTOM_EXERCISE = 3 };
// Draws the whole main screen, with the bottom row in mode (BottomRow).
void Redraw(int mode);
// Draws the bottom row in mode (BottomRow): the hint, the text's name and
// the learner's name.
void ShowName(int mode);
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

// --- clock (clock.cpp), typed lines (typedlines.cpp), evaluation figures
// (evaluation.cpp) and what the learner sees of them (evaluationscreen.cpp) ---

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

// The local time of the clock; the seconds from start to now, and from one
// local time to another (clamped to the range of int).
struct tm Zeit();
int Seconds(struct tm start);
int SecondsBetween(struct tm from, struct tm to);

// Puts a copy of s at the head of EinZeilen; a line that finds no memory is
// left out.
void StoreLine(const char *s);
// Releases a record's typed lines; its FirstLine becomes null.
void KillLines(Bewertung *bew);
// Releases a list of typed lines (nodes and texts, both allocated with new).
void FreeLines(Zeile *z);

// Takes the figures of the exercise just ended into AktBew (the record
// before into LastBew, the typed lines with it); 0, and nothing changed but
// StopZeit, when it had too few keystrokes to give a result.
int Evaluate(int lauf);

// StoreLine, and in free writing (a text of one empty line) the last lines
// shown.
void AppendLine(const char *s);
// Shows the newest typed lines from z on in the text window, newest at the
// bottom; returns how many.
int ShowLastLines(Zeile *z);
// Evaluate, then the result items of " Datei " activated, the evaluation
// box, the history record and the main screen redrawn; 0 when there was no
// result.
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
// Sets or clears bit in word.
void SetFlag(int &word, int bit, bool on);

// --- saving and printing results (results.cpp) ---

extern char SaveFile[256];

void SaveText();
void PrintText();
int SaveBew(const char *name, const char *msg, const char *truemsg, const char *falsemsg);
int PrintBew(const char *name, const char *msg, const char *truemsg, const char *falsemsg);
// Write the typed lines from z on, oldest first, numbered from first on;
// 1 when all were written.
int SaveLine(FILE *fp, const Zeile *z, int first);
int PrintLine(FILE *fp, const Zeile *z, int first);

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
