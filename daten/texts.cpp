// Exercise texts: reading a .VMT file into lines and the text window that
// shows them.

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cp437.h"
#include "headings.h"
#include "velmor20.h"

namespace {

constexpr int MAXLINELEN = 79;

// More lines than any exercise text has; a file with more is refused like
// one whose line array cannot be had, so that its size bounds nothing.
constexpr int MAXTEXTLINES = 1 << 21;

// A DOS text stream read in large blocks: CR dropped, Ctrl-Z ends it.
struct TextStream {
    FILE *fp;
    std::vector<unsigned char> buf = std::vector<unsigned char>(1 << 16);
    size_t pos = 0, len = 0;
    bool ended = false;
};

// The next byte of the stream, or EOF at its end (also after a read error).
int StreamGet(TextStream &in) {
    for (;;) {
        if (in.pos == in.len) {
            if (in.ended) return EOF;
            in.pos = 0;
            in.len = fread(in.buf.data(), 1, in.buf.size(), in.fp);
            in.ended = in.len == 0;
            continue;
        }
        unsigned char c = in.buf[in.pos++];
        if (c == 13) continue;
        if (c == 26) {
            in.pos = in.len = 0;
            in.ended = true;
            return EOF;
        }
        return c;
    }
}

// Back to the first byte; false when the file cannot be read again.
bool StreamRewind(TextStream &in) {
    in.pos = in.len = 0;
    in.ended = false;
    return fseek(in.fp, 0, SEEK_SET) == 0;
}

// The bytes of one UTF-8 character while they come in.
struct Utf8Char {
    char seq[4];
    int len = 0, need = 0;
};

constexpr long UTF8_MORE = -2;

// Takes the next byte: UTF8_MORE while the character is incomplete, -1 for
// a malformed sequence, else the character's code point.
long Utf8Put(Utf8Char &u, unsigned char c) {
    if (u.len == 0) {
        u.need = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
               : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (u.need == 0) return -1;
    } else if ((c & 0xC0) != 0x80) {
        u.len = 0;
        return -1;
    }
    u.seq[u.len++] = static_cast<char>(c);
    if (u.len < u.need) return UTF8_MORE;
    size_t pos = 0;
    long code = DecodeUtf8(std::string_view(u.seq, static_cast<size_t>(u.len)), pos);
    u.len = 0;
    return code;
}

// First pass: counts the line feeds and tells whether the text is UTF-8
// with at least one non-ASCII character. False on a read error.
bool ScanText(TextStream &in, long long &linefeeds, bool &utf8) {
    Utf8Char dec;
    bool valid = true, wide = false;
    linefeeds = 0;
    for (int c; (c = StreamGet(in)) != EOF;) {
        if (c == '\n') ++linefeeds;
        if (c >= 0x80) wide = true;
        if (valid && Utf8Put(dec, static_cast<unsigned char>(c)) == -1) valid = false;
    }
    utf8 = valid && wide && dec.len == 0;
    return !ferror(in.fp);
}

// True for the bytes a text line keeps.
bool Stored(int c) { return c >= 32 || c == 21; }

// Stores the line buffer at the next index; a line whose copy cannot be
// had stays null.
void StoreLine(const std::string &line, int &next) {
    char *copy = new (std::nothrow) char[line.size() + 1];
    if (copy) memcpy(copy, line.c_str(), line.size() + 1);
    TextZeile[next++] = copy;
}

// Second pass: fills the line array.
void ReadLines(TextStream &in, bool utf8) {
    Utf8Char dec;
    std::string line;
    int next = 0;
    for (int b; (b = StreamGet(in)) != EOF;) {
        long c = b;
        if (utf8) {
            long u = Utf8Put(dec, static_cast<unsigned char>(b));
            if (u < 0) continue;
            c = UnicodeToCp437(static_cast<char32_t>(u));
        }
        if (c == '\n') {
            if (line.empty() && ErsteText == -1) ErsteText = next;
            else if (next < Zeilen) StoreLine(line, next);
            line.clear();
        } else if (c >= 0 && Stored(static_cast<int>(c)) && line.size() < MAXLINELEN) {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty() && next < Zeilen) StoreLine(line, next);
}

// Drops the empty lines at the end; line 0 always counts.
void TrimText() {
    while (Zeilen > 1 && (!TextZeile[Zeilen - 1] || !TextZeile[Zeilen - 1][0])) {
        delete[] TextZeile[Zeilen - 1];
        TextZeile[--Zeilen] = nullptr;
    }
}

enum class Loaded { Yes, Unreadable, NoMemory };

// Reads the opened file into the text. An unreadable file leaves the old
// text; when the line array cannot be had, the old text is gone already.
Loaded LoadLines(FILE *fp, const char *fname) {
    TextStream in{fp};
    long long linefeeds;
    bool utf8;
    if (!ScanText(in, linefeeds, utf8) || !StreamRewind(in)) return Loaded::Unreadable;
    FreeText();
    strlcopy(AktText, fname, sizeof AktText);
    MenuClearFlag(HauptMenue, 2, 1, 0, MI_INACTIVE);
    MenuClearFlag(HauptMenue, 2, 2, 0, MI_INACTIVE);
    if (linefeeds + 1 > MAXTEXTLINES) return Loaded::NoMemory;
    int n = static_cast<int>(linefeeds) + 1;
    TextZeile = new (std::nothrow) char *[n]();
    if (!TextZeile) return Loaded::NoMemory;
    Zeilen = n;
    ErsteText = -1;
    ReadLines(in, utf8);
    TrimText();
    return Loaded::Yes;
}

} // namespace

int LoadText() {
    char saved[sizeof VMTDir];
    strlcopy(saved, VMTDir, sizeof saved);
    char name[FR_NAMELEN] = "";
    char pattern[15] = "*.VMT";
    if (FileReq(" W\x84hle eine Datei! ", VMTDir, name, pattern, FileReqFlags)) ReadTextFile(VMTDir, name);
    strlcopy(VMTDir, saved, sizeof VMTDir);
    return 1;
}

void ReadTextFile(const char *path, const char *fname) {
    std::string full = path;
    if (!full.empty() && full.back() != PATHSEP) full += PATHSEP;
    full += fname;
    // A path that does not fit the buffer would name another file once cut.
    FILE *fp = *fname && full.size() < 256 ? OpenRegularFile(full.c_str()) : nullptr;
    Loaded result = fp ? LoadLines(fp, fname) : Loaded::Unreadable;
    if (fp) fclose(fp);
    if (result == Loaded::Yes) ReadHeading(path, fname);
    if (result == Loaded::Unreadable) Request("", "\n Kann Text nicht \x94" "ffnen! \n\n", " OK ");
    if (result == Loaded::NoMemory) Request("", "\n Kein Speicher frei zum Laden. \n\n", " OK ");
    AktZeile = 0;
    ShowText();
}

int FreeText() {
    ClearHeading();
    if (!TextZeile) return 0;
    for (int i = 0; i < Zeilen; ++i) delete[] TextZeile[i];
    delete[] TextZeile;
    TextZeile = nullptr;
    Zeilen = 0;
    return 1;
}

void ShowText() {
    textcolor(TextFG);
    textbackground(TextBG);
    for (int row = 0, i = AktZeile - DELTALINES; i <= AktZeile + DELTALINES; ++i, ++row) {
        gotoxy(SHOWATX, SHOWATY + row);
        if (i == AktZeile) {
            textcolor(ActFG);
            textbackground(ActBG);
        } else if (i == AktZeile + 1) {
            textcolor(TextFG);
            textbackground(TextBG);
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
