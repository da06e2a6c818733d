// The trainer's settings by name. Those of " Einstellungen " are stored in
// the main menu's check marks, where the learner changes them: each is one
// entry's mark or the checked member of one group, read at the moment of
// use. The others are one Settings value. Only settings.cpp knows the
// marks' addresses behind the names.
#pragma once
#include "courseplan.h"
#include "filereq.h"
#include "menue.h"

// The members of the keyboard group, as KeyboardChoice gives them.
constexpr int KEYBOARD_OFF = 1, KEYBOARD_ON = 2, KEYBOARD_ALL = 3;

// Switch word bits.
constexpr int FL_NOASK = 0x01;     // save without asking
constexpr int FL_MONO = 0x02;      // monochrome screen
constexpr int FL_APPEND = 0x04;    // append to the result file
constexpr int FL_ASKNAME = 0x08;   // ask for the result file's name
constexpr int FL_RULER = 0x10;     // show the position marks
constexpr int FL_TWOTEXTS = 0x20;  // save the previous result too
constexpr int FL_CFGMENU = 0x40;   // the configuration menu exists

// The settings that are no check mark of " Einstellungen ", as one value:
// a reset is an assignment of Settings{}.
struct Settings {
    // The switch word (FL_ bits).
    int Flags = FL_RULER;
    // The flags (FR_ bits) the trainer's file requesters open with.
    int FileReqFlags = FR_RESTRICTED | FR_SIZE;
    // The error limit per line, the repetitions of a line, the running
    // text's keystrokes a minute, and 1 when a line ends with Return, as
    // the configuration file or the start of an exercise put them in
    // force. They are not the menu's marks: a file may name a speed
    // between the menu's steps, and an exercise that finds a group without
    // a mark assumes a value and leaves the menu as it is.
    int MaxFehler = 0, RptZeilen = 0, AnschlaegeLauf = 60, CRTaste = 0;
    // 0 when the teacher switched the history off ("verlauf aus").
    int HistoryOn = 1;
    // The result file, and the exercise directory (with its separator, or
    // empty for the current one).
    char SaveFile[256] = "save_vmt.txt";
    char VMTDir[256] = "";
    // The teacher's class-wide goal of the course ("kursziel").
    CourseGoal Kursziel;
};

// The settings of this run. One value for the whole program: the command
// line, both configuration files and the menus all change the same one.
extern Settings TheSettings;

// The running text's keystrokes a minute of a member of the speed group
// (1-based), and the member that shows a speed (0 below the first).
constexpr int SpeedOfChoice(int k) { return 40 + 20 * k; }
constexpr int ChoiceOfSpeed(int apm) { return (apm - 40) / 20; }

// The switches of " Einstellungen " by name: true when checked (an entry
// that does not exist counts as unchecked), and setting their marks.
enum class Switch { CopyOnly, Block, Correction, TenMinutes };
bool SwitchOn(Switch s);
void SetSwitch(Switch s, bool on);
// True when a line must end with Return rather than a blank.
bool ReturnEndsLine();

// The checked member of a group of " Einstellungen " (1-based), 0 when
// none is checked.
int MaxErrorsChoice();
int RepeatsChoice();
int SpeedChoice();
int KeyboardChoice();
// Check the member of a group that shows a value and clear the others:
// an error limit or a number of repetitions (0 to 5), a speed (60 to
// 300, in steps of 20), a keyboard member (KEYBOARD_). A value the group
// has no member for leaves it without a mark.
void ChooseMaxErrors(int max);
void ChooseRepeats(int rpt);
void ChooseSpeed(int apm);
void ChooseKeyboard(int k);
// The same for the line-end group.
void SetReturnEndsLine(bool on);

// The key hint of " Fortschritt ": whether it is switched on, and setting
// it (configuration).
bool KeyHintOn();
void SetKeyHint(bool on);

// The switches of " Konfiguration " by name: setting one's mark, and
// taking all marks into TheSettings or putting TheSettings into them.
enum class ConfigSwitch { NoAsk, Append, AskName, TwoTexts, Mono, FullRequester, Ruler };
void SetConfigCheck(ConfigSwitch s, bool on);
void TakeConfigMarks();
void SetFlagsConfigMenu();

// Sets or clears bit in word.
void SetFlag(int &word, int bit, bool on);

// Takes the colour scheme (colours.h) that FL_MONO asks for.
void DoColorMono();
// Switches monochrome on or off, the same way for the command line, the
// configuration menu and the configuration file: the switch word's bit
// and the colour scheme.
void SetMonochrome(bool on);
