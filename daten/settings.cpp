// The settings' names resolved to addresses of the main menu.
#include "settings.h"

#include "progress.h"
#include "velmor20.h"

namespace {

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

} // namespace

bool CopyOnlyOn() { return Marked(MENU_SETTINGS, SET_COPY_ONLY, 0); }
bool BlockOn() { return Marked(MENU_SETTINGS, SET_BLOCK, 0); }
bool CorrectionOn() { return Marked(MENU_SETTINGS, SET_CORRECTION, 0); }
bool TenMinutesOn() { return Marked(MENU_SETTINGS, SET_TEN_MINUTES, 0); }
bool ReturnEndsLine() { return Marked(MENU_SETTINGS, SET_LINE_END, LINE_END_RETURN); }
void SetSwitch(int item, bool on) { Mark(MENU_SETTINGS, item, 0, on); }

int MaxErrorsChoice() { return Choice(SET_MAX_ERRORS); }
int RepeatsChoice() { return Choice(SET_REPEATS); }
int SpeedChoice() { return Choice(SET_SPEED); }
int KeyboardChoice() { return Choice(SET_KEYBOARD); }

// The loop visits all n members, so a mark left from an earlier choice cannot stay beside the new
// one. With n = 3 and k = 2, members 1 and 3 are cleared and 2 is set; a k outside 1 to n, such as
// 0, leaves the group without a mark.
void CheckChoice(int item, int n, int k) {
    for (int s = 1; s <= n; ++s) Mark(MENU_SETTINGS, item, s, s == k);
}

// LINE_END_RETURN is 2, the group's last member, and so serves as the member count too.
// ReturnEndsLine reads just that member's mark.
void SetReturnEndsLine(bool on) { CheckChoice(SET_LINE_END, LINE_END_RETURN, on ? LINE_END_RETURN : LINE_END_SPACE); }

// ProgressMenuNr is valid once the progress menu is built, which is why RunVelmor sets that menu
// up before it reads the configuration files.
bool KeyHintOn() { return Marked(ProgressMenuNr, PROGRESS_HINT, 0); }
void SetKeyHint(bool on) { Mark(ProgressMenuNr, PROGRESS_HINT, 0, on); }

bool ConfigChecked(int item) { return Marked(MENU_CONFIG, item, 0); }
void SetConfigCheck(int item, bool on) { Mark(MENU_CONFIG, item, 0, on); }

Menu *SettingsMenu() { return static_cast<Menu *>(MenuAddress(HauptMenue, MENU_SETTINGS, 0, 0)); }
Menu *ConfigurationMenu() { return static_cast<Menu *>(MenuAddress(HauptMenue, MENU_CONFIG, 0, 0)); }

// No sign test is needed here: a result of -1 carries the MI_INACTIVE bit too and so counts as not
// active.
bool FileItemActive(int item) { return !(MenuFlags(HauptMenue, MENU_FILE, item, 0) & MI_INACTIVE); }

void EnableResult() {
    MenuClearFlag(HauptMenue, MENU_FILE, FILE_SAVE, 0, MI_INACTIVE);
    MenuClearFlag(HauptMenue, MENU_FILE, FILE_PRINT, 0, MI_INACTIVE);
}

// Called after a text has been taken over. A later load that fails keeps the old text, so the
// items rightly stay active.
void EnableExercises() {
    MenuClearFlag(HauptMenue, MENU_EDIT, EDIT_TYPING, 0, MI_INACTIVE);
    MenuClearFlag(HauptMenue, MENU_EDIT, EDIT_RUNNING, 0, MI_INACTIVE);
}
