// The trainer's settings by name. Their store stays the main menu's check
// marks: each setting is one entry's mark or the checked member of one
// group, read at the moment of use. Only this file and the menu table know
// the addresses behind the names.
#pragma once
#include "menue.h"

// The menus of the bar, by position (the progress menu's number is found
// when it is built: ProgressMenuNr).
constexpr int MENU_FILE = 1;
constexpr int MENU_EDIT = 2;
constexpr int MENU_SETTINGS = 3;
constexpr int MENU_CONFIG = 4;

// Items of " Datei ".
constexpr int FILE_LOAD = 1;
constexpr int FILE_SAVE = 2;
constexpr int FILE_PRINT = 3;
constexpr int FILE_DRIVER = 4;
constexpr int FILE_HELP = 5;
constexpr int FILE_ABOUT = 6;
constexpr int FILE_LEAVE = 8;

// Items of " Bearbeiten ".
constexpr int EDIT_TYPING = 1;
constexpr int EDIT_RUNNING = 2;

// Items of " Einstellungen ": four switches and five groups.
constexpr int SET_COPY_ONLY = 1;
constexpr int SET_BLOCK = 2;
constexpr int SET_CORRECTION = 3;
constexpr int SET_TEN_MINUTES = 4;
constexpr int SET_MAX_ERRORS = 6;   // sub-items "0" to "5"
constexpr int SET_REPEATS = 7;      // sub-items "0" to "5"
constexpr int SET_SPEED = 8;        // sub-items 60 to 300 keystrokes a minute
constexpr int SET_LINE_END = 10;    // sub-items LINE_END_*
constexpr int SET_KEYBOARD = 11;    // sub-items KEYBOARD_*
constexpr int CHOICES_0_TO_5 = 6;
constexpr int SPEED_CHOICES = 13;
constexpr int LINE_END_SPACE = 1, LINE_END_RETURN = 2;
constexpr int KEYBOARD_OFF = 1, KEYBOARD_ON = 2, KEYBOARD_ALL = 3;

// Items of " Fortschritt ".
constexpr int PROGRESS_HISTORY = 1;
constexpr int PROGRESS_KEYS = 2;
constexpr int PROGRESS_DRILL = 3;
constexpr int PROGRESS_HINT = 5;
constexpr int PROGRESS_COURSE = 7;

// Items of " Konfiguration ": seven switches, then the commands.
constexpr int CONF_NOASK = 2;
constexpr int CONF_APPEND = 3;
constexpr int CONF_ASKNAME = 4;
constexpr int CONF_TWOTEXTS = 5;
constexpr int CONF_MONO = 6;
constexpr int CONF_FULL_REQUESTER = 7;
constexpr int CONF_RULER = 8;
constexpr int CONF_VMTDIR = 9;
constexpr int CONF_PRINTER = 10;
constexpr int CONF_LOAD = 12;
constexpr int CONF_SAVE_LOCAL = 13;
constexpr int CONF_SAVE_GLOBAL = 14;

// The switches of " Einstellungen ": true when checked; an entry that does
// not exist counts as unchecked.
bool CopyOnlyOn();
bool BlockOn();
bool CorrectionOn();
bool TenMinutesOn();
// True when a line must end with Return rather than a blank.
bool ReturnEndsLine();
// Sets the check mark of switch item (SET_COPY_ONLY ... SET_TEN_MINUTES).
void SetSwitch(int item, bool on);

// The checked member of a group of " Einstellungen " (1-based), 0 when
// none is checked.
int MaxErrorsChoice();
int RepeatsChoice();
int SpeedChoice();
int KeyboardChoice();
// Checks member k of group item (of n members) and clears the others.
void CheckChoice(int item, int n, int k);
// The same for the line-end group.
void SetReturnEndsLine(bool on);

// The key hint of " Fortschritt ": whether it is switched on, and setting
// it (configuration).
bool KeyHintOn();
void SetKeyHint(bool on);

// True when the configuration menu's switch item carries its mark.
bool ConfigChecked(int item);
// Sets the check mark of the configuration menu's switch item.
void SetConfigCheck(int item, bool on);

// The sub-menus of " Einstellungen " and " Konfiguration ", as MenuCFG
// takes them; null while they do not exist.
Menu *SettingsMenu();
Menu *ConfigurationMenu();

// " Datei "'s "Ergebnis speichern" and "Ergebnis drucken" (FILE_SAVE,
// FILE_PRINT) are active once an exercise was evaluated.
bool FileItemActive(int item);
void EnableResult();
// " Bearbeiten "'s two exercises are active once a text was read.
void EnableExercises();
