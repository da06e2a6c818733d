// Printer drivers: a translation table filled from a driver file, and the
// output operations that send text through it.
#pragma once
#include <cstdio>

// One byte sequence; Length counts, since the bytes may hold zeros.
struct PrinterChars {
    int Length;
    unsigned char *Text;  // Length bytes and a zero (new[]); null: no sequence
};

// Sent before and after every printout.
extern PrinterChars PrinterHead, PrinterFoot;
// The translation: a byte whose entry has a Text prints as that sequence
// (nothing for Length 0), any other byte as itself.
extern PrinterChars PrinterChar[256];
// The driver file loaded last; empty for none.
extern char PrinterDriverName[256];
// Where printouts go: DEFAULT_PRINTER, a device or a file.
extern char PrinterName[256];

// More than any driver holds; a larger file is refused unread (with a
// message), a longer line is no sequence.
constexpr int MAXDRIVERBYTES = 64 << 10;

// Reads a driver file on top of the table: head and foot are replaced
// (none for an empty line), entries the file names are replaced, all others
// stay. 1, or 0 when the file cannot be opened or is too large (nothing
// changed then).
int ReadPrinter(const char *file);
// The next character of a driver file with escapes decoded (0-511, as an
// octal escape reaches 511), -1 at the end of the file, -2 at the end of a
// line; a backslash before the line end joins the next line.
int getfullchar(FILE *fp);
// Reads the rest of the line as a sequence (new[], zero-terminated) and
// sets *length to its byte count; null and 0 for an empty rest, one longer
// than MAXDRIVERBYTES, or without memory. The line end is consumed in every
// case.
unsigned char *ReadArg(FILE *fp, int *length);
// Empties head, foot and every entry, the error marks' entries too.
void FreePrinter();
// Send the head or the foot, untranslated, if there is one; a null fp is
// allowed.
void StartPrinting(FILE *fp);
void EndPrinting(FILE *fp);
// Sends the zero-terminated s through the table; nothing for a null fp or s.
void Print(FILE *fp, const unsigned char *s);
// Sends l bytes of s untranslated, each LF as CR LF.
void PrintOut(FILE *fp, const unsigned char *s, int l);

// True when every printout through the table is UTF-8 text that a print
// spooler's text filter can set on a page: head, foot and every entry are
// UTF-8 with no control byte but backspace (overstrike), tab, line ends
// and form feed, and every byte beyond ASCII has an entry. Any other table
// speaks a printer's own code, and its printouts go to the printer raw.
bool PrinterSendsText();

// Replaces entry c (0-255) of the table by a copy of the l bytes of s (the built-in
// entries of the error marks). 0 when memory runs out: the entry is none then.
int SetPrinterChar(int c, const unsigned char *s, int l);

// Puts the table and names back to their initial values (tests).
void ResetDruckert();
