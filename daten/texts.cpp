// Exercise texts: reading a .VMT file into lines, and the choice of one.

#include "texts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "courseview.h"
#include "cp437.h"
#include "filereq.h"
#include "headings.h"
#include "platform.h"
#include "request.h"
#include "settings.h"

namespace {

// The longest line an exercise can hold: the cursor stops on the input
// row's last column, where the line-end key must still be typed.
constexpr int MAXLINELEN = SHOWLEN - 1;

// More lines and bytes than any exercise text has; a larger file is
// refused before anything is read, so that its size bounds nothing.
constexpr int MAXTEXTLINES = 1 << 22;
constexpr long long MAXTEXTMB = 128;
constexpr long long MAXTEXTBYTES = MAXTEXTMB << 20;

// The loaded text's characters, each line ended by a zero; TextZeile
// points into it.
std::unique_ptr<char[]> TextBlock;
std::vector<char *> TextLines;

enum class Loaded { Yes, Unreadable, TooLarge, TooManyLines, NoMemory };

// The file's bytes up to a Ctrl-Z, read behind room for the zeros that
// cutting long lines adds, so that the lines are built in place. Bytes
// that come in beyond the size at open (a growing file) are left unread.
struct TextFile {
    std::unique_ptr<char[]> buf;
    size_t room = 0, size = 0;
};

Loaded ReadFile(FILE *fp, TextFile &f) {
    struct stat st;
    if (fstat(fileno(fp), &st) != 0) return Loaded::Unreadable;
    if (st.st_size > MAXTEXTBYTES) return Loaded::TooLarge;
    size_t size = static_cast<size_t>(st.st_size);
    f.room = size / MAXLINELEN + 2;
    f.buf.reset(new (std::nothrow) char[f.room + size]);
    if (!f.buf) return Loaded::NoMemory;
    f.size = fread(f.buf.get() + f.room, 1, size, fp);
    if (ferror(fp)) return Loaded::Unreadable;
    if (const void *z = memchr(f.buf.get() + f.room, 26, f.size))
        f.size = static_cast<size_t>(static_cast<const char *>(z) - (f.buf.get() + f.room));
    return Loaded::Yes;
}

// True for the bytes a text line keeps.
bool Stored(int c) { return c >= 32 || c == 21; }

// Builds the lines into the front of the file's buffer while the bytes
// are read from behind.
struct LineBuilder {
    char *out;
    size_t w = 0, start = 0;  // write position, start of the current line
    std::vector<char *> lines;
    int ersteText = -1;
    bool dropped = false;     // a character without a code was just left out

    void Put(char c) {
        // A left-out character between two blanks leaves one blank.
        if (c == ' ' && dropped && w > start && out[w - 1] == ' ') return;
        dropped = false;
        out[w++] = c;
    }

    void PutRun(const char *from, size_t n) {
        if (dropped) {
            Put(*from++);
            --n;
        }
        memmove(out + w, from, n);
        w += n;
    }

    void Store(size_t at) {
        out[w++] = 0;
        lines.push_back(out + at);
    }

    // Ends the current line; one longer than an exercise holds is wrapped
    // at its last blank that leaves a fitting piece (the blank becomes the
    // piece's end), without one cut at the width.
    void EndLine() {
        dropped = false;
        if (w == start && ersteText == -1) {
            ersteText = static_cast<int>(lines.size());
        } else if (w - start <= MAXLINELEN) {
            Store(start);
        } else {
            Wrap();
        }
        start = w;
    }

    // The pieces are found first and then moved into place from the last
    // on, each once: a cut adds a zero, so pieces only move on.
    void Wrap() {
        pieces.clear();
        size_t at = start;
        while (w - at > MAXLINELEN) {
            size_t b = at + MAXLINELEN;
            while (b > at && out[b] != ' ') --b;
            size_t len = b > at ? b - at : MAXLINELEN;
            pieces.push_back({at, len});
            at += len + (b > at ? 1 : 0);
        }
        // A blank that ended the last piece leaves no empty line behind.
        if (at < w) pieces.push_back({at, w - at});
        size_t end = start;
        for (const Piece &p : pieces) end += p.len + 1;
        size_t dest = end;
        for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
            dest -= p->len + 1;
            memmove(out + dest, out + p->from, p->len);
            out[dest + p->len] = 0;
        }
        for (const Piece &p : pieces) {
            lines.push_back(out + dest);
            dest += p.len + 1;
        }
        w = end;
    }

    struct Piece {
        size_t from, len;
    };
    std::vector<Piece> pieces;
};

// A UTF-8 character beyond ASCII: the code page's own, what a keyboard
// types for it, or nothing.
void PutChar(LineBuilder &b, char32_t u) {
    std::string_view typed = TypedStandIn(u);
    if (!typed.empty()) {
        for (char c : typed) b.Put(c);
        return;
    }
    int c = UnicodeToCp437(u);
    if (c >= 0 && Stored(c)) b.Put(static_cast<char>(c));
    else if (!Invisible(u)) b.dropped = true;
}

// True for a byte stored as it stands: no control byte and, in a UTF-8
// text, no part of a longer character.
bool Plain(unsigned char c, bool utf8) { return c >= 32 && (c < 0x80 || !utf8); }

// The end of the run of plain bytes from pos: eight at a time while none
// is a control byte (nor, in UTF-8, beyond ASCII), then byte by byte.
size_t PlainRun(std::string_view s, size_t pos, bool utf8) {
    constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    for (uint64_t x; pos + 8 <= s.size(); pos += 8) {
        memcpy(&x, s.data() + pos, 8);
        if (((x - 0x20 * ones) & ~x & highs) || (utf8 && (x & highs))) break;
    }
    while (pos < s.size() && Plain(static_cast<unsigned char>(s[pos]), utf8)) ++pos;
    return pos;
}

// Splits the file into lines (a file that is valid UTF-8 with a non-ASCII
// character is read as UTF-8), drops the empty lines at its end (line 0
// always counts).
Loaded BuildLines(TextFile &f, LineBuilder &b) {
    std::string_view in(f.buf.get() + f.room, f.size);
    size_t linefeeds = static_cast<size_t>(std::count(in.begin(), in.end(), '\n'));
    if (linefeeds >= MAXTEXTLINES) return Loaded::TooManyLines;
    b.out = f.buf.get();
    b.lines.reserve(linefeeds + 1);
    bool utf8 = IsUtf8Text(in);
    for (size_t pos = 0; pos < in.size() && b.lines.size() <= MAXTEXTLINES;) {
        size_t run = PlainRun(in, pos, utf8);
        if (run > pos) {
            b.PutRun(in.data() + pos, run - pos);
            pos = run;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(in[pos]);
        if (c == '\n') {
            b.EndLine();
            ++pos;
        } else if (c < 0x80 || !utf8) {
            ++pos;
            if (Stored(c)) b.Put(static_cast<char>(c));
        } else {
            PutChar(b, static_cast<char32_t>(DecodeUtf8(in, pos)));
        }
    }
    if (b.w > b.start) b.EndLine();
    while (b.lines.size() > 1 && !b.lines.back()[0]) b.lines.pop_back();
    if (b.lines.empty()) b.Store(b.w);
    return b.lines.size() > MAXTEXTLINES ? Loaded::TooManyLines : Loaded::Yes;
}

// Reads the opened file into the text. The old text stays unless the new
// one was read whole.
Loaded LoadLines(FILE *fp, const char *fname) {
    TextFile f;
    LineBuilder b;
    Loaded result;
    try {
        result = ReadFile(fp, f);
        if (result == Loaded::Yes) result = BuildLines(f, b);
    } catch (const std::bad_alloc &) {
        result = Loaded::NoMemory;
    }
    if (result != Loaded::Yes) return result;
    FreeText();
    // Shown and recorded only, never opened again: the name as it shows.
    strlcopy(TheText.AktText, ShownName(fname).c_str(), sizeof TheText.AktText);
    strlcopy(TheText.AktTextName, fname, sizeof TheText.AktTextName);
    TextBlock = std::move(f.buf);
    TextLines = std::move(b.lines);
    TheText.TextZeile = TextLines.data();
    TheText.Zeilen = static_cast<int>(TextLines.size());
    TheText.ErsteText = b.ersteText;
    return Loaded::Yes;
}

void Refuse(Loaded result) {
    char msg[80];
    switch (result) {
    case Loaded::Unreadable: Request("", "\n Kann Text nicht \x94" "ffnen! \n\n", " OK "); break;
    case Loaded::NoMemory: Request("", "\n Kein Speicher frei zum Laden. \n\n", " OK "); break;
    case Loaded::TooLarge:
        snprintf(msg, sizeof msg, "\n Der Text ist zu gro\xE1: h\x94" "chstens %lld MB. \n\n", MAXTEXTMB);
        Request("", msg, " OK ");
        break;
    case Loaded::TooManyLines:
        snprintf(msg, sizeof msg, "\n Der Text hat zu viele Zeilen: h\x94" "chstens %d. \n\n", MAXTEXTLINES);
        Request("", msg, " OK ");
        break;
    case Loaded::Yes: break;
    }
}

} // namespace

int LoadText() {
    char saved[sizeof TheSettings.VMTDir];
    strlcopy(saved, TheSettings.VMTDir, sizeof saved);
    char name[FR_NAMELEN] = "";
    char pattern[15] = "*.VMT";
    if (FileReq(" W\x84hle eine Datei! ", TheSettings.VMTDir, name, pattern, TheSettings.FileReqFlags)) ReadTextFile(TheSettings.VMTDir, name);
    strlcopy(TheSettings.VMTDir, saved, sizeof TheSettings.VMTDir);
    return 1;
}

void ReadTextFile(const char *path, const char *fname) {
    std::string full = JoinPath(path, fname);
    // A path that does not fit the buffer would name another file once cut.
    FILE *fp = *fname && full.size() < 256 ? OpenRegularFile(full.c_str()) : nullptr;
    Loaded result = fp ? LoadLines(fp, fname) : Loaded::Unreadable;
    if (fp) fclose(fp);
    if (result == Loaded::Yes) {
        ActivateCommand(Cmd::StartTyping);
        ActivateCommand(Cmd::StartRunning);
        ReadHeading(path, fname);
    }
    Refuse(result);
    TheText.AktZeile = 0;
    ShowText();
}

void UseTextLines(const std::vector<std::string> &lines, int ersteText, const char *name) {
    size_t bytes = 0;
    for (const std::string &l : lines) bytes += l.size() + 1;
    auto block = std::make_unique<char[]>(bytes);
    std::vector<char *> pointers;
    char *w = block.get();
    for (const std::string &l : lines) {
        pointers.push_back(w);
        memcpy(w, l.c_str(), l.size() + 1);
        w += l.size() + 1;
    }
    FreeText();
    strlcopy(TheText.AktText, name, sizeof TheText.AktText);
    TheText.AktTextName[0] = 0;
    TextBlock = std::move(block);
    TextLines = std::move(pointers);
    TheText.TextZeile = TextLines.data();
    TheText.Zeilen = static_cast<int>(TextLines.size());
    TheText.ErsteText = ersteText;
    TheText.AktZeile = 0;
    ActivateCommand(Cmd::StartTyping);
    ActivateCommand(Cmd::StartRunning);
}

bool ReadSmallText(const char *path, size_t max, std::string &text) {
    FILE *fp = OpenRegularFile(path);
    if (!fp) return false;
    text.clear();
    for (int c; text.size() < max && (c = fgetc(fp)) != EOF && c != 26;)
        if (c != '\r') text += static_cast<char>(c);
    fclose(fp);
    if (IsUtf8Text(text)) text = Utf8ToCp437(text);
    return true;
}

int FreeText() {
    ClearHeading();
    LeaveCourse();
    if (!TheText.TextZeile) return 0;
    TextLines = {};
    TextBlock.reset();
    TheText.TextZeile = nullptr;
    TheText.Zeilen = 0;
    return 1;
}
