// The main loop: one key per pass, each command run to its end.
#include "commands.h"
#include "console.h"
#include "program.h"
#include "texts.h"
#include "velmor20.h"

void MainLoop() {
    for (;;) {
        int key = getch();
        bool extended = key == 0;
        int scan = extended ? getch() : 0;
        const Command *c = KeyCommand(extended ? 0 : key, scan);
        bool leave = c && Carry(*c, Via::Key);
        // Every extended key refreshes the text window, one with no
        // command too.
        if (extended) ShowText();
        if (leave && (TheSession.Saved == 1 || SaveBefore() == 1)) return;
    }
}
