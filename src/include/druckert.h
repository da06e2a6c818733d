// Printer drivers: a translation table filled from a driver file, and the
// output operations that send text through it.
#pragma once
#include <cstdio>

struct PrinterChars {
    int Length;
    unsigned char *Text;  // Length bytes and a zero (new[]); null: no sequence
};

extern PrinterChars PrinterHead, PrinterFoot;
extern PrinterChars PrinterChar[256];
extern char PrinterDriverName[256];
extern char PrinterName[256];

// More than any driver holds; a larger file is refused unread (with a
// message), a longer line is no sequence.
constexpr int MAXDRIVERBYTES = 64 << 10;

int ReadPrinter(const char *file);
int getfullchar(FILE *fp);
unsigned char *ReadArg(FILE *fp, int *length);
void FreePrinter();
void StartPrinting(FILE *fp);
void EndPrinting(FILE *fp);
void Print(FILE *fp, const unsigned char *s);
void PrintOut(FILE *fp, const unsigned char *s, int l);

// Replaces entry c of the table by a copy of the l bytes of s (the built-in
// entries of the error marks). 0 when memory runs out: the entry is none then.
int SetPrinterChar(int c, const unsigned char *s, int l);

// Puts the table and names back to their initial values (tests).
void ResetDruckert();
