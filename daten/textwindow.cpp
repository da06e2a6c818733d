// The text window: seven rows of the text around the current line.
#include "colours.h"
#include "console.h"
#include "headings.h"
#include "texts.h"

void ShowText() {
    const ColourScheme &s = Scheme();
    Colors(s.TextFG, s.TextBG);
    for (int row = 0, i = TheText.AktZeile - DELTALINES; i <= TheText.AktZeile + DELTALINES; ++i, ++row) {
        gotoxy(SHOWATX, SHOWATY + row);
        if (i == TheText.AktZeile) {
            Colors(s.ActFG, s.ActBG);
        } else if (i == TheText.AktZeile + 1) {
            Colors(s.TextFG, s.TextBG);
        }
        const char *line = i >= 0 && i < TheText.Zeilen && TheText.TextZeile[i] ? TheText.TextZeile[i] : "";
        // Heading rows lie above line 0, so above the current line too.
        const char *heading = HeadingLine(i);
        if (heading) line = heading;
        if (i < TheText.AktZeile) textcolor(heading ? s.HeadingFG : s.TextFG);
        int col = 0;
        for (; col < SHOWLEN && line[col]; ++col) putch(static_cast<unsigned char>(line[col]));
        for (; col < SHOWLEN; ++col) putch(' ');
    }
}
