// The list of typed lines of an exercise, newest first.
#include <cstring>
#include <new>

#include "attempt.h"
#include "evaluation.h"


// Keeps its own copy of s, so the caller may reuse its buffer; if memory runs out, the line is
// dropped and the list stays unchanged.
void StoreLine(const char *s) {
    Zeile *z = new (std::nothrow) Zeile;
    if (!z) return;
    size_t n = strlen(s);
    z->Text = new (std::nothrow) char[n + 2];
    if (!z->Text) {
        delete z;
        return;
    }
    memcpy(z->Text, s, n + 1);
    z->Next = TheAttempt.EinZeilen;
    TheAttempt.EinZeilen = z;
}

// Null is an empty list; the caller must reset its own head pointer, which dangles afterwards.
void FreeLines(Zeile *z) {
    while (z) {
        Zeile *next = z->Next;
        delete[] z->Text;
        delete z;
        z = next;
    }
}

void KillLines(Bewertung *bew) {
    FreeLines(bew->FirstLine);
    // Lets a repeated call find an empty list.
    bew->FirstLine = nullptr;
}
