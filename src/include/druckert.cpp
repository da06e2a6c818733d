#include "druckert.h"

#include <sys/stat.h>

#include <cstring>
#include <new>
#include <string_view>

#include "cp437.h"
#include "platform.h"
#include "request.h"

// Static storage: every entry starts as none, never as stray memory.
PrinterChars PrinterHead = {0, nullptr}, PrinterFoot = {0, nullptr};
PrinterChars PrinterChar[256] = {};
char PrinterDriverName[256] = "";
char PrinterName[256] = "LPT1";

namespace {

int OctalDigit(int c) { return c >= '0' && c <= '7' ? c - '0' : 0; }

int HexDigit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Releases one sequence and leaves it none.
void Clear(PrinterChars &pc) {
    // The reset to null lets an entry be cleared again without a second delete[] of the same
    // buffer.
    delete[] pc.Text;
    pc = {0, nullptr};
}

// Consumes what is left of the current line, line feed included.
void SkipLine(FILE *fp) {
    while (getfullchar(fp) >= 0) {
    }
}

// The control bytes of a line printer's plain text: overstrike, tab, the
// line ends and the page end.
bool IsTextControl(long u) { return u == '\b' || u == '\t' || u == '\n' || u == '\r' || u == '\f'; }

// A sequence a text filter sets as it stands: UTF-8 with no other control.
bool IsPlainText(const PrinterChars &pc) {
    std::string_view s(reinterpret_cast<const char *>(pc.Text), pc.Text ? static_cast<size_t>(pc.Length) : 0);
    for (size_t pos = 0; pos < s.size();) {
        long u = DecodeUtf8(s, pos);
        if (u < 0 || u == 0x7F || (u < 0x20 && !IsTextControl(u))) return false;
    }
    return true;
}

} // namespace

int getfullchar(FILE *fp) {
    for (;;) {
        int c = dosgetc(fp);
        if (c == EOF) return -1;
        if (c == '\n') return -2;
        if (c != '\\') return c;
        c = dosgetc(fp);
        switch (c) {
        case EOF: return -1;
        case '\n': continue;  // the line goes on with the next one
        case 'b': return 8;
        case 'e': return 27;
        case 'f': return 12;
        case 'n': return 10;
        case 't': return 9;
        case 's': return 14;
        case 'S': return 15;
        case 'x': {
            // Exactly two characters belong to the escape, digits or not.
            int hi = dosgetc(fp);
            int lo = hi == EOF ? EOF : dosgetc(fp);
            // "\x1B" gives 1 * 16 + 11 = 27; a character that is no hex digit counts as 0 but is
            // still consumed.
            return HexDigit(hi) * 16 + HexDigit(lo);
        }
        default:
            if (c >= '0' && c <= '7') {
                int d2 = dosgetc(fp);
                int d3 = d2 == EOF ? EOF : dosgetc(fp);
                // Three characters always belong to an octal escape: "\101" gives 64 + 0 + 1 = 65,
                // "\777" gives 511.
                return (c - '0') * 64 + OctalDigit(d2) * 8 + OctalDigit(d3);
            }
            // An escape the table does not know stands for its character,
            // "\\" included.
            return c;
        }
    }
}

unsigned char *ReadArg(FILE *fp, int *length) {
    *length = 0;
    // The line is read twice, first to count its decoded characters, then from here again to fill
    // a buffer of exactly that size, so fp must be seekable.
    long start = ftell(fp);
    int count = 0;
    while (count <= MAXDRIVERBYTES && getfullchar(fp) >= 0) ++count;
    // The count stops at MAXDRIVERBYTES + 1 with the line end still unread; in the other cases the
    // counting loop has consumed it.
    if (count > MAXDRIVERBYTES) SkipLine(fp);
    if (count == 0 || count > MAXDRIVERBYTES) return nullptr;
    if (start < 0 || fseek(fp, start, SEEK_SET) != 0) return nullptr;
    auto *text = new (std::nothrow) unsigned char[count + 1];
    if (!text) {
        SkipLine(fp);
        return nullptr;
    }
    // Only the low eight bits are kept, so "\777" (511) is stored as 255.
    for (int i = 0; i < count; ++i) text[i] = static_cast<unsigned char>(getfullchar(fp));
    getfullchar(fp);
    text[count] = 0;
    *length = count;
    return text;
}

int ReadPrinter(const char *file) {
    FILE *fp = OpenRegularFile(file);
    if (!fp) return 0;
    struct stat st;
    if (fstat(fileno(fp), &st) != 0 || st.st_size > MAXDRIVERBYTES) {
        fclose(fp);
        char msg[80];
        // The literal is split after \x94 because the c that follows would be read as another hex
        // digit.
        snprintf(msg, sizeof msg, "\n  Der Druckertreiber ist zu gro\xE1: h\x94" "chstens %d KB.  \n\n",
                 MAXDRIVERBYTES >> 10);
        Request(" Problem ", msg, " OK ");
        return 0;
    }
    Clear(PrinterHead);
    PrinterHead.Text = ReadArg(fp, &PrinterHead.Length);
    Clear(PrinterFoot);
    PrinterFoot.Text = ReadArg(fp, &PrinterFoot.Length);
    for (;;) {
        int c = getfullchar(fp);
        if (c == -1) break;
        if (c == -2) continue;
        dosgetc(fp);  // the separator, one raw byte
        int length;
        unsigned char *text = ReadArg(fp, &length);
        // The rest of the line has been read by now, so skipping the entry leaves fp at the next
        // line.
        if (c > 255) {
            // Octal escapes reach 511; such an entry has no place in the table.
            delete[] text;
            continue;
        }
        Clear(PrinterChar[c]);
        PrinterChar[c] = {length, text};
    }
    fclose(fp);
    return 1;
}

void FreePrinter() {
    Clear(PrinterHead);
    Clear(PrinterFoot);
    for (PrinterChars &pc : PrinterChar) Clear(pc);
}

bool PrinterSendsText() {
    if (!IsPlainText(PrinterHead) || !IsPlainText(PrinterFoot)) return false;
    for (int c = 0; c < 256; ++c) {
        const PrinterChars &pc = PrinterChar[c];
        if (pc.Text ? !IsPlainText(pc) : c >= 0x80) return false;
    }
    return true;
}

int SetPrinterChar(int c, const unsigned char *s, int l) {
    // The old buffer goes first, so s must not point into this entry's own Text.
    Clear(PrinterChar[c]);
    auto *text = new (std::nothrow) unsigned char[l + 1];
    if (!text) return 0;
    memcpy(text, s, l);
    text[l] = 0;
    PrinterChar[c] = {l, text};
    return 1;
}

void StartPrinting(FILE *fp) {
    if (fp && PrinterHead.Text) PrintOut(fp, PrinterHead.Text, PrinterHead.Length);
}

void EndPrinting(FILE *fp) {
    if (fp && PrinterFoot.Text) PrintOut(fp, PrinterFoot.Text, PrinterFoot.Length);
}

void Print(FILE *fp, const unsigned char *s) {
    if (!fp || !s) return;
    for (; *s; ++s) {
        const PrinterChars &pc = PrinterChar[*s];
        // Text decides, not Length: an entry set with length 0 swallows its byte, while one
        // without Text lets it through unchanged.
        if (pc.Text) PrintOut(fp, pc.Text, pc.Length);
        else PrintOut(fp, s, 1);
    }
}

void PrintOut(FILE *fp, const unsigned char *s, int l) {
    if (l > 0) doswrite(s, l, fp);
}

void ResetDruckert() {
    FreePrinter();
    PrinterDriverName[0] = 0;
    strcpy(PrinterName, DEFAULT_PRINTER);
}
