// The settings' names resolved to addresses of the main menu, and the one
// Settings value of the run.
#include "settings.h"

#include "colours.h"
#include "commands.h"
#include "mainmenu.h"
#include "menue.h"

Settings TheSettings;

namespace {

// Items of " Einstellungen ": four switches and five groups.
constexpr int MENU_SETTINGS = 3;
constexpr int SET_COPY_ONLY = 1;
constexpr int SET_MAX_ERRORS = 6;  // sub-items "0" to "5"
constexpr int SET_REPEATS = 7;     // sub-items "0" to "5"
constexpr int SET_SPEED = 8;       // sub-items 60 to 300 keystrokes a minute
constexpr int SET_LINE_END = 10;   // sub-items space, Return
constexpr int SET_KEYBOARD = 11;   // sub-items KEYBOARD_*
constexpr int CHOICES_0_TO_5 = 6;
constexpr int SPEED_CHOICES = 13;
constexpr int LINE_END_SPACE = 1, LINE_END_RETURN = 2;

// The switch items of " Konfiguration ", in the order of ConfigSwitch.
constexpr int MENU_CONFIG = 4;
constexpr int CONF_FIRST_SWITCH = 2;

// MenuFlags can give a negative value, so the sign is tested before the mask: -1 has every bit set
// and would otherwise read as a checked entry.
bool Marked(int m, int item, int sub) {
    int f = MenuFlags(HauptMenue, m, item, sub);
    return f >= 0 && (f & MI_CHECKED);
}

void Mark(int m, int item, int sub, bool on) {
    if (on) MenuSetFlag(HauptMenue, m, item, sub, MI_CHECKED);
    else MenuClearFlag(HauptMenue, m, item, sub, MI_CHECKED);
}

int Choice(int item) { return MenuChecked(HauptMenue, MENU_SETTINGS, item); }

// Checks member k of group item (of n members) and clears the others.
void CheckChoice(int item, int n, int k) {
    for (int s = 1; s <= n; ++s) Mark(MENU_SETTINGS, item, s, s == k);
}

bool ConfigChecked(ConfigSwitch s) { return Marked(MENU_CONFIG, CONF_FIRST_SWITCH + static_cast<int>(s), 0); }

// Each switch of " Konfiguration " with the bit of TheSettings it shows.
struct ConfigBit {
    ConfigSwitch sw;
    int *word;
    int bit;
    bool inverted;  // the mark shows the bit cleared
};

const ConfigBit ConfigBits[] = {
    {ConfigSwitch::NoAsk, &TheSettings.Flags, FL_NOASK, false},
    {ConfigSwitch::Append, &TheSettings.Flags, FL_APPEND, false},
    {ConfigSwitch::AskName, &TheSettings.Flags, FL_ASKNAME, false},
    {ConfigSwitch::TwoTexts, &TheSettings.Flags, FL_TWOTEXTS, false},
    {ConfigSwitch::Mono, &TheSettings.Flags, FL_MONO, false},
    {ConfigSwitch::FullRequester, &TheSettings.FileReqFlags, FR_RESTRICTED, true},
    {ConfigSwitch::Ruler, &TheSettings.Flags, FL_RULER, false},
};

} // namespace

bool SwitchOn(Switch s) { return Marked(MENU_SETTINGS, SET_COPY_ONLY + static_cast<int>(s), 0); }
bool ReturnEndsLine() { return Marked(MENU_SETTINGS, SET_LINE_END, LINE_END_RETURN); }
void SetSwitch(Switch s, bool on) { Mark(MENU_SETTINGS, SET_COPY_ONLY + static_cast<int>(s), 0, on); }

int MaxErrorsChoice() { return Choice(SET_MAX_ERRORS); }
int RepeatsChoice() { return Choice(SET_REPEATS); }
int SpeedChoice() { return Choice(SET_SPEED); }
int KeyboardChoice() { return Choice(SET_KEYBOARD); }

void ChooseMaxErrors(int max) { CheckChoice(SET_MAX_ERRORS, CHOICES_0_TO_5, max + 1); }
void ChooseRepeats(int rpt) { CheckChoice(SET_REPEATS, CHOICES_0_TO_5, rpt + 1); }
void ChooseSpeed(int apm) { CheckChoice(SET_SPEED, SPEED_CHOICES, ChoiceOfSpeed(apm)); }
void ChooseKeyboard(int k) { CheckChoice(SET_KEYBOARD, KEYBOARD_ALL, k); }

// LINE_END_RETURN is 2, the group's last member, and so serves as the member count too.
// ReturnEndsLine reads just that member's mark.
void SetReturnEndsLine(bool on) { CheckChoice(SET_LINE_END, LINE_END_RETURN, on ? LINE_END_RETURN : LINE_END_SPACE); }

bool KeyHintOn() {
    int menu, item;
    return CommandPlace(Cmd::KeyHint, menu, item) && Marked(menu, item, 0);
}

void SetKeyHint(bool on) {
    int menu, item;
    if (CommandPlace(Cmd::KeyHint, menu, item)) Mark(menu, item, 0, on);
}

void SetFlag(int &word, int bit, bool on) {
    if (on) word |= bit;
    else word &= ~bit;
}

void DoColorMono() { UseColourScheme((TheSettings.Flags & FL_MONO) != 0); }

void SetMonochrome(bool on) {
    SetFlag(TheSettings.Flags, FL_MONO, on);
    DoColorMono();
}

void SetConfigCheck(ConfigSwitch s, bool on) { Mark(MENU_CONFIG, CONF_FIRST_SWITCH + static_cast<int>(s), 0, on); }

void TakeConfigMarks() {
    for (const ConfigBit &b : ConfigBits)
        if (b.sw == ConfigSwitch::Mono) SetMonochrome(ConfigChecked(b.sw));
        else SetFlag(*b.word, b.bit, ConfigChecked(b.sw) != b.inverted);
}

void SetFlagsConfigMenu() {
    for (const ConfigBit &b : ConfigBits) SetConfigCheck(b.sw, ((*b.word & b.bit) != 0) != b.inverted);
}
