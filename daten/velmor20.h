// Velmor, the typing trainer: its program-wide state and the functions of
// each of its source files. The variables are defined in state.cpp.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "cells.h"
#include "commands.h"
#include "druckert.h"
#include "menue.h"
#include "platform.h"
#include "request.h"
#include "settings.h"

// --- start, command line and main loop (startup.cpp, mainloop.cpp, cmdline.cpp,
// dialogues.cpp, selftest.cpp) ---

// 1 while the last result is saved (or there is none), 0 after an
// exercise whose result is not.
extern int Saved;
// The length of the learner's name when it goes into the result file
// (non-zero), 0 otherwise.
extern int AppendNameMode;
// The text of -h: every option with its meaning.
extern const char *OptionsHelp;

// Reads the words after the program name. Returns -1 to go on, or the exit
// code the program ends with.
int ReadArgs(int argc, char **argv);
// Writes OptionsHelp to standard output.
void HelpArgs();
// Starts the help viewer on velmor.hlp; tells the learner when it cannot.
void Help();
// Shows the version box.
void About();
// 1 when the learner confirms leaving (" Ja "), else 0.
int LeaveReally();
// 1 when the program may end without saving, 0 when it is to go on
// running (after saving with " Ja ", or with " Abbrechen ").
int SaveBefore();

// Checks the program file against the checksums the build put into it (the
// whole file, or what runs of a file that a strip step rewrote); warns in a
// requester when they differ.
void SelfTest(const char *argv0);

// Outcomes of checking one program file.
constexpr int SELFTEST_OK = 0;
constexpr int SELFTEST_CHANGED = 1;
constexpr int SELFTEST_NO_CHECKSUM = 2;
constexpr int SELFTEST_UNREADABLE = 3;
// One of the SELFTEST_ outcomes for the program file at path.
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

// Layout of the text window: its first column and row, its width, the
// rows above and below the current line, and the input row.
constexpr int SHOWATX = 5;
constexpr int SHOWATY = 14;
constexpr int SHOWLEN = 72;
constexpr int DELTALINES = 3;
constexpr int SHOWLINE = 22;

// The loaded text's lines (null before one is loaded), their number, the
// number of the first line to type (those above are a heading), and the
// current line.
extern char **TextZeile;
extern int Zeilen;
extern int ErsteText;
extern int AktZeile;
// The loaded text's name as shown.
extern char AktText[256];
// The loaded text's file name inside the program, raw bytes kept (AktText
// is the form shown); the history records it as the disk spells it.
extern char AktTextName[256];
// The exercise directory (with its separator, or empty for the current
// one).
extern char VMTDir[256];

// Lets the learner choose a text in the exercise directory and reads it;
// returns 1.
int LoadText();
// Reads the text fname in directory path as the current text, telling the
// learner why when it cannot; the text window shows the outcome.
void ReadTextFile(const char *path, const char *fname);
// Makes lines (code page 437, each fitting the window) the current text
// under the shown name; lines below ersteText are drill lines (-1: none).
void UseTextLines(const std::vector<std::string> &lines, int ersteText, const char *name);
// Reads a small text file (at most max bytes, up to a Ctrl-Z) as code page
// 437 without carriage returns, converting it when it is UTF-8; false when
// it cannot be opened.
bool ReadSmallText(const char *path, size_t max, std::string &text);
// Releases the loaded text; 1 when there was one, else 0.
int FreeText();
// Draws the text window around the current line.
void ShowText();

// --- main menu and settings (mainmenu.cpp, configmenu.cpp) ---

// The main menu, the store of the settings (settings.h names them).
extern Menu *HauptMenue;

// One entry of a menu as built: title, flags (MI_ bits), help text (or
// null), and the command it stands for (Cmd::None for none); AddMenuEntry
// appends it to the last menu of HauptMenue and notes the command's place.
struct MenuEntry {
    const char *title;
    int flags;
    const char *help;
    Cmd cmd;
};
void AddMenuEntry(const MenuEntry &e);

// Builds menus 1 to 3 into HauptMenue and sets the menu options and help
// area.
void SetUpMenu();
// The configuration menu (configmenu.cpp): appends it and sets its marks.
void SetUpConfigMenu();
// Takes the colour scheme (colours.h) that FL_MONO asks for.
void DoColorMono();
// Switches monochrome on or off, the same way for the command line, the
// configuration menu and the configuration file: the switch word's bit
// and the colour scheme.
void SetMonochrome(bool on);
// Runs the menu bar and carries out the choice; 1 when the program is to
// end.
int DoAllMenu();
// Carries out the entry at (men, it, sub); 1 when the program is to end.
int OnMenu(int men, int it, int sub);

// The menu command "Druckertreiber laden".
int LoadPrinter();

// --- main screen (mainscreen.cpp) ---

// The line being typed, error marks included.
extern char EinZeile[240];
// The learner's name, class included.
extern char UserName[80];

// The modes of the bottom row: none drawn, only the names, or the names
// with the hint of the menu or of the running exercise.
enum BottomRow { BOTTOM_NONE = 0, BOTTOM_PLAIN = 1, BOTTOM_MENU = 2, BOTTOM_EXERCISE = 3 };
// Draws the whole main screen, with the bottom row in mode (BottomRow).
void Redraw(int mode);
// Draws the bottom row in mode (BottomRow): the hint, the text's name and
// the learner's name.
void ShowName(int mode);
// Draws the input row with EinZeile.
void ShowEinZeile();
// Draws the ruler of column marks under the input row.
void ShowPositionMarks();
// Draws row 1 of a running exercise: the hint and the counters, t the
// seconds so far.
void ShowTextStatus(int t);
// Asks for the learner's name (at least 5 characters) into UserName and
// shows it; returns its length.
int GetName();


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

// The typed lines of the exercise in progress, newest first.
extern Zeile *EinZeilen;
// The result of the last exercise and of the one before.
extern Bewertung AktBew, LastBew;
// When the exercise in progress started, and when the last one ended.
extern struct tm StartZeit, StopZeit;
// German names of the weekdays (Sunday first) and of the months.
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
int ShowLastLines(const Zeile *z);
// Evaluate, then the result items of " Datei " activated, the evaluation
// box, the history record and the main screen redrawn; 0 when there was no
// result.
int Auswertung(int lauf);

// --- typing exercise (typing.cpp) and running text (runningtext.cpp) ---

// Runs the copy exercise on the loaded text until Escape or its end and
// evaluates it; view is not used. Returns 0.
int StartText(int view);
// Runs the running-text exercise likewise; returns 0.
int StartLaufschrift();
// Blanks the rows of the text window around the running line.
void ClearLauf();
// Draws the running line: n characters of text line line from position
// spaces on after beginningspace blanks, the next position to type
// (typeline, typepos) marked.
void ShowLauf(int line, int n, int spaces, int beginningspace, int typeline, int typepos);

// --- configuration file (config.cpp) ---

// The values of a switch in the file: "an", "aus", "alles".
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

// Reads the next token (comments skipped) into buf, at most max - 1
// characters; returns the character that ended it, or EOF.
int readtoken(FILE *fp, char *buf, int max);
// Reads a switch value: 1 for "an", 2 for "alles", 0 for anything else.
int CFGState(FILE *fp);
// Reads the file on top of the settings; 1 when it could be read, else 0
// (nothing changed, nothing reported).
int ReadConfig(const char *filename);
// Writes the settings to the file; tells the learner when it cannot.
void SaveConfig(const char *filename);
// The commands of the configuration menu (configmenu.cpp): choosing the
// exercise directory, asking for the print destination, reading the local
// configuration file again.
void ChooseVMTDir();
void AskPrintDestination();
void LoadLocalConfig();
// Sets or clears bit in word.
void SetFlag(int &word, int bit, bool on);

// --- saving and printing results (results.cpp) ---

// The result file.
extern char SaveFile[256];

// The menu commands: save the result to SaveFile, print it on PrinterName.
void SaveText();
void PrintText();
// Save (print) the result records to name after asking with msg; tell
// truemsg or falsemsg. 1 when everything was written, else 0.
int SaveBew(const char *name, const char *msg, const char *truemsg, const char *falsemsg);
int PrintBew(const char *name, const char *msg, const char *truemsg, const char *falsemsg);
// Write the typed lines from z on, oldest first, numbered from first on;
// 1 when all were written.
int SaveLine(FILE *fp, const Zeile *z, int first);
int PrintLine(FILE *fp, const Zeile *z, int first);

// --- exercise counters and error comparison (counters.cpp) ---

// The marks around an error in a typed line.
constexpr char ERR_START = 15;
constexpr char ERR_END = 14;

// The keystrokes of the exercise, the errors of the line, all its errors,
// and the write position in EinZeile.
extern int Anschlaege, Fehler, SummeFehler, EinPos;

// 1 when c separates words (Return, blank, ! , - . : ; ?), else 0.
int SatzZeichen(char c);
// 1 when c needs Shift on a German keyboard, else 0.
int Umgeschalten(char c);
// Counts the words left out in text positions start..end-1 of the current
// line into Fehler and SummeFehler and marks them in EinZeile at at (len
// its length) when they fit; returns their number.
int InsertErrors(int start, int end, int at, int len);
// Compares EinZeile, cut to l characters, with text line zeile, marks the
// errors in it and returns their number (also left in Fehler).
int ZaehleFehler(int zeile, int l);

// --- all of the above ---

// Puts every program-wide variable of the trainer and of the toolkit back
// to its initial value, releasing what it owns (tests).
void ResetVelmorState();
