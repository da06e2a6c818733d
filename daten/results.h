// Saving and printing the results.
#pragma once
#include <cstdio>

#include "evaluation.h"

// The menu commands: save the result to SaveFile, print it on PrinterName.
void SaveText();
void PrintText();
// Save (print) the result records to name after asking with msg; tell
// truemsg or falsemsg. 1 when everything was written, else 0.
int SaveBew(const char *name, const char *msg, const char *truemsg, const char *falsemsg);
int PrintBew(const char *name, const char *msg, const char *truemsg, const char *falsemsg);
// Write the typed lines from z on, oldest first, numbered from first on;
// 1 when all were written.
int SaveLine(FILE *fp, const Zeile *z, int first);
int PrintLine(FILE *fp, const Zeile *z, int first);
