// The text window: seven rows of the text around the current line.
#include "console.h"
#include "headings.h"
#include "velmor20.h"

void ShowText() {
    Colors(TextFG, TextBG);
    for (int row = 0, i = AktZeile - DELTALINES; i <= AktZeile + DELTALINES; ++i, ++row) {
        gotoxy(SHOWATX, SHOWATY + row);
        if (i == AktZeile) {
            Colors(ActFG, ActBG);
        } else if (i == AktZeile + 1) {
            Colors(TextFG, TextBG);
        }
        const char *line = i >= 0 && i < Zeilen && TextZeile[i] ? TextZeile[i] : "";
        // Heading rows lie above line 0, so above the current line too.
        const char *heading = HeadingLine(i);
        if (heading) line = heading;
        if (i < AktZeile) textcolor(heading ? HEADING_FG : TextFG);
        int col = 0;
        for (; col < SHOWLEN && line[col]; ++col) putch(static_cast<unsigned char>(line[col]));
        for (; col < SHOWLEN; ++col) putch(' ');
    }
}
