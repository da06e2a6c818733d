// The menu " Fortschritt ": its entries and the key that opens it.
#include "progress.h"

#include <string>

#include "commands.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "menue.h"


// Must run after SetUpMenu, whose ForgetCommandPlaces would otherwise drop the places noted here.
void SetUpProgressMenu() {
    const std::string rule(29, '\xC4');
    HauptMenue = AppendMenu(HauptMenue, " Fortschritt ");
    AddMenuEntry({"Verlauf", 0, "Die letzten \x9A" "bungen mit Anschl\x84gen, Fehlern und Bestwerten", Cmd::History});
    AddMenuEntry({"Tastenstatistik", 0, "Fehlerquote jeder Taste auf dem Tastenbild", Cmd::KeyStats});
    AddMenuEntry({"\x9A" "bung f\x81r schwache Tasten", 0,
                  "Eine \x9A" "bung aus den Tasten mit den meisten Fehlern erstellen und laden", Cmd::WeakKeys});
    AddMenuEntry({rule.c_str(), MI_INACTIVE, nullptr, Cmd::None});
    // Unlike the toggles under " Einstellungen ", this one has a command of its own, so choosing
    // it also runs Cmd::KeyHint.
    AddMenuEntry({"  Tastenhilfe", MI_TOGGLE,
                  "Beim Abschreiben die n\x84" "chste Taste auf dem Tastenbild hervorheben", Cmd::KeyHint});
    AddMenuEntry({rule.c_str(), MI_INACTIVE, nullptr, Cmd::None});
    AddMenuEntry({"Kurs", 0, "Die Lektionen mit Zielen und Ihren Ergebnissen, die n\x84" "chste laden", Cmd::Course});
}

int ProgressMenuKey() {
    int men = 0, it = 0, sub = 0, item = 0;
    // The menu's number is looked up through its entry "Verlauf" instead of being fixed, so it
    // stays right if menus are added before it. Moved to another menu, that entry would make this
    // key open the other one.
    CommandPlace(Cmd::History, men, item);
    if (GetMenuFrom(HauptMenue, men, &men, &it, &sub) == 13) return OnMenu(men, it, sub);
    Redraw(BOTTOM_MENU);
    return 0;
}
