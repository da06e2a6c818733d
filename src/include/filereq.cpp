#include "filereq.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console.h"
#include "cp437.h"
#include "puredir.h"
#include "request.h"

// Read at every draw, so callers may change them before a box opens.
int FR_LEFT = 10, FR_TOP = 3, FR_WIDTH = 40, FR_HEIGHT = 20;
const char *PathDescriptor = "Pfad   ";
const char *WildcardDescriptor = "Muster ";
const char *NameDescriptor = "Name   ";
const char *DirDescriptor = " (dir)";
const char *MakedirDescriptor = "Neues Verzeichnis erstellen";

void ResetFileReq() {
    FR_LEFT = 10;
    FR_TOP = 3;
    FR_WIDTH = 40;
    FR_HEIGHT = 20;
    PathDescriptor = "Pfad   ";
    WildcardDescriptor = "Muster ";
    NameDescriptor = "Name   ";
    DirDescriptor = " (dir)";
    MakedirDescriptor = "Neues Verzeichnis erstellen";
}

namespace {

constexpr int PATHLEN = 256;     // size of the path buffer
constexpr int PATTERNLEN = 15;   // size of the pattern buffer
constexpr int PREFIXLEN = 256;   // characters the search prefix holds

const char *const HelpText =
    "\n"
    "  F1 ......... Hilfe\n"
    "  Einfg ...... neues Verzeichnis erstellen\n"
    "  Entf ....... Verzeichnis, Muster, Name \x84ndern  \n"
    "  Pos1 ....... oberste Datei\n"
    "  Ende ....... unterste Datei\n"
    "  Bild\x18 ...... halbe Seite nach oben\n"
    "  Bild\x19 ...... halbe Seite nach unten\n"
    "  Strg-Bild\x18 . \x81" "bergeordnetes Verzeichnis\n"
    "  Buchstaben . Datei w\x84hlen\n"
    "\n"
    "  Gibt man ein Suchmuster wie *.DOC in der\n"
    "  zweiten Zeile an, so mu\xE1 man darauf achten,\n"
    "  da\xE1 man Gro\xE1" "buchstaben benutzt.\n"
    "\n";

// Shown when restricted mode refuses a directory or a name.
const char *const OutsideText =
    "\n"
    "  Nur dieses Verzeichnis und seine  \n"
    "  Unterverzeichnisse sind erlaubt.  \n"
    "\n";

int ListRows() { return FR_HEIGHT - 6; }


// The real path of a directory or file, following symbolic links; empty
// when it cannot be resolved.
std::string RealPath(const std::string &path) {
    char *r = realpath(path.empty() ? "." : OsName(path.c_str()).c_str(), nullptr);
    std::string s = r ? r : "";
    free(r);
    return s;
}

// True when path resolves to root or to something below it.
bool Inside(const std::string &root, const std::string &path) {
    std::string real = RealPath(path);
    if (root.empty() || real.empty()) return false;
    if (root == "/") return true;
    return real.compare(0, root.size(), root) == 0 && (real.size() == root.size() || real[root.size()] == PATHSEP);
}

// A typed name restricted mode may return: one plain name in the start
// directory's tree that does not lead out of it through a link.
bool NameAllowed(const std::string &root, const char *path, const char *name) {
    if (strchr(name, '/') || strchr(name, '\\') || !strcmp(name, ".") || !strcmp(name, "..")) return false;
    std::string full = JoinPath(path, name);
    struct stat st;
    return lstat(OsName(full.c_str()).c_str(), &st) != 0 || Inside(root, full);
}

// Restricted, a typed name opens no more than the list offers: a file of
// the pattern (in any case), not the class's result file beside the texts.
// A directory is no file to open; its caller reports that.
bool OfPattern(const char *name, const char *wc) {
    std::string n = name, p = wc;
    for (char &c : n) c = lowercase(c);
    for (char &c : p) c = lowercase(c);
    return wcnequal(n.c_str(), static_cast<int>(n.size()), p.c_str());
}

// One row of the box: the label and text cut or padded to the inner width.
void DrawField(int row, const char *label, const char *text) {
    gotoxy(FR_LEFT + 1, FR_TOP + row);
    cputs(label);
    int len = static_cast<int>(strlen(label));
    showstring(FR_LEFT + 1 + len, FR_TOP + row, 0, ShownName(text).c_str(), FR_WIDTH - 2 - len);
}

void DrawScrollBar(int numde, int numfirst) {
    int x = FR_LEFT + FR_WIDTH - 1;
    int track = FR_HEIGHT - 4;
    int rows = ListRows();
    int start = 0, length = 0;
    if (rows > 1) {
        if (numde <= rows) {
            length = track;
        } else {
            start = static_cast<int>(static_cast<long>(numfirst) * track / numde);
            // A thumb of no cell would vanish in a long list.
            length = static_cast<int>(static_cast<long>(rows) * track / numde);
            if (length < 1) length = 1;
            if (start + length > track) start = track - length;
            if (start == 0 && numfirst > 0) start = 1;
            if (numfirst + rows == numde) start = track - length;
        }
    }
    Colors(FR_BORDER, FR_BACKGR);
    gotoxy(x, FR_TOP + 1);
    putch(0x1E);
    for (int i = 0; i < track; ++i) {
        gotoxy(x, FR_TOP + 2 + i);
        putch(i >= start && i < start + length ? 0xDB : 0xB1);
    }
    gotoxy(x, FR_TOP + FR_HEIGHT - 2);
    putch(0x1F);
}

// The working state of one file requester.
struct FileReqState {
    char *path, *name, *wc;
    int flags;
    DirEntry *de = nullptr;
    // Every entry by its number, so that a key costs the same in a list of
    // ten entries and in one of a hundred thousand.
    std::vector<DirEntry *> entries;
    int numde = 0, num = 0, numfirst = 0;
    int minpathlen;
    std::string root;  // the real start directory in restricted mode
    char prefix[PREFIXLEN];
    int prefixlen = 0;

    bool Restricted() const { return flags & FR_RESTRICTED; }
    DirEntry *At(int k) const { return k >= 0 && k < numde ? entries[k] : nullptr; }

    void Reread() {
        FreeDir(de);
        de = GetDir(path, wc, flags & FR_FILESONLY);
        entries.clear();
        for (DirEntry *e = de; e; e = e->Next) entries.push_back(e);
        numde = static_cast<int>(entries.size());
        num = numfirst = 0;
        // The prefix belongs to the list it was typed in.
        prefixlen = 0;
        flags |= FR_REDRAW;
    }

    void Refuse() { Request(" Problem ", OutsideText, " OK "); }

    void GoUp();
    void Enter(int &result);
    void Search(char c);
    void MakeDirectory();
    void EditRows(int &result);
    void Clamp();
};

// Cuts the path at its last separator and reads the list again. In
// restricted mode the cut stays at or after the start path, and the start
// path itself stays unchanged (its list is still read again). A
// path that is empty or ends in ".." gets one more "..", so that going up
// always goes up; a cut at the root keeps the root.
void FileReqState::GoUp() {
    int n = static_cast<int>(strlen(path));
    if (Restricted()) {
        if (n == 0) return;
        int i = n - 1;
        while (i >= minpathlen && path[i] != PATHSEP) --i;
        path[i >= minpathlen ? i : minpathlen] = 0;
    } else {
        // A trailing separator names the same directory: going up goes past
        // it, or the list would not change.
        while (n > 1 && path[n - 1] == PATHSEP) path[--n] = 0;
        const char *last = strrchr(path, PATHSEP);
        if (n == 0 || strcmp(last ? last + 1 : path, "..") == 0) {
            std::string up = JoinPath(path, "..");
            if (RefusePath(up, PATHLEN)) return;
            strlcopy(path, up.c_str(), PATHLEN);
        } else if (!last) {
            path[0] = 0;
        } else {
            path[last == path ? 1 : last - path] = 0;
        }
    }
    Reread();
}

void FileReqState::Enter(int &result) {
    DirEntry *e = At(num);
    if (!e) return;
    if (!(e->Attribute & FA_DIREC)) {
        if (Restricted() && !Inside(root, JoinPath(path, e->Name))) {
            Refuse();
            return;
        }
        strlcopy(name, e->Name, FR_NAMELEN);
        result = 1;
        return;
    }
    if (strcmp(e->Name, "..") == 0) {
        GoUp();
        return;
    }
    std::string sub = JoinPath(path, e->Name);
    if (RefusePath(sub, PATHLEN)) return;
    if (Restricted() && !Inside(root, sub)) {
        Refuse();
        return;
    }
    strlcopy(path, sub.c_str(), PATHLEN);
    Reread();
}

// A full prefix takes no more characters until an extended key empties it;
// no name is that long anyway.
void FileReqState::Search(char c) {
    if (prefixlen >= PREFIXLEN) return;
    prefix[prefixlen++] = c;
    for (int k = 0; k < numde; ++k) {
        // Most names show as they are; only those with raw bytes need the
        // conversion, which would cost more than the comparison.
        const char *n = entries[k]->Name;
        std::string shown;
        if (strchr(n, NAME_RAW)) n = (shown = ShownName(n)).c_str();
        int i = 0;
        while (i < prefixlen && n[i] && lowercase(n[i]) == prefix[i]) ++i;
        if (i == prefixlen) {
            num = k;
            numfirst = num - ListRows() / 2;
            return;
        }
    }
}

void FileReqState::MakeDirectory() {
    Colors(FR_FILE, FR_BACKGR);
    showstring(FR_LEFT + 1, FR_TOP + 1, 0, MakedirDescriptor, FR_WIDTH - 2);
    flags |= FR_REDRAW;
    if (Restricted()) return;
    char dir[PATHLEN];
    if (RefusePath(JoinPath(path, ""), sizeof dir)) return;
    strlcopy(dir, JoinPath(path, "").c_str(), sizeof dir);
    if (getstring(FR_LEFT + 1, FR_TOP + 2, dir, FR_WIDTH - 4, PATHLEN) != 13) return;
    MakeDir(dir);
    Reread();
}

void FileReqState::EditRows(int &result) {
    const char *labels[] = {PathDescriptor, WildcardDescriptor, NameDescriptor};
    char *texts[] = {path, wc, name};
    const int sizes[] = {PATHLEN, PATTERNLEN, FR_NAMELEN};
    int row = Restricted() ? 2 : 0;
    while (row >= 0 && row <= 2) {
        int len = static_cast<int>(strlen(labels[row]));
        int x = FR_LEFT + len + 1, y = FR_TOP + 1 + row;
        Colors(FR_HI_FILE, FR_HI_BACK);
        int key = getstring(x, y, texts[row], FR_WIDTH - 3 - len, sizes[row]);
        Colors(FR_BORDER, FR_BACKGR);
        showstring(x, y, 0, ShownName(texts[row]).c_str(), FR_WIDTH - 2 - len);
        if (key == 13 || key == 27) break;
        if (Restricted()) continue;
        switch (key) {
        case SC_UP: --row; break;
        case SC_DOWN: ++row; break;
        case SC_PGUP: case SC_CTRL_PGUP: row = 0; break;
        default: row = 2; break;
        }
    }
    flags |= FR_REDRAW;
    if (name[0] && Restricted() &&
        (!NameAllowed(root, path, name) || !(OfPattern(name, wc) || IsDirectory(JoinPath(path, name).c_str())))) {
        Refuse();
        name[0] = 0;
    }
    if (name[0]) result = 1;
    else Reread();
}

void FileReqState::Clamp() {
    int rows = ListRows();
    if (num > numde - 1) num = numde - 1;
    if (num < 0) num = 0;
    if (num < numfirst) numfirst = num;
    if (num > numfirst + rows - 1) numfirst = num - rows + 1;
    if (numfirst > numde - rows) numfirst = numde - rows;
    if (numfirst < 0) numfirst = 0;
}

} // namespace

char lowercase(char c) { return Cp437Lower(c); }

// The name is cut before the number part when both do not fit; control
// codes in a name show as "?" so that they cannot move the cursor.
int MakeFileReqEntry(DirEntry *de, int flags, char *s, int max) {
    int m = max - 1;
    if (m < 0) return 0;
    memset(s, ' ', m);
    s[m] = 0;
    if (!de) return m;
    bool isDir = de->Attribute & FA_DIREC;
    std::string text = ShownName(de->Name);
    // Cut at the first "." after the first character, so ".." stays visible.
    size_t dot = text.find('.', 1);
    if ((flags & FR_NOEXT) && dot != std::string::npos && text != "..") text.resize(dot);
    if (!isDir || (flags & FR_DIRMARK))
        for (char &c : text) c = lowercase(c);
    if (isDir && (flags & FR_DIRMARK)) text += DirDescriptor;
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 32) c = '?';

    std::string number;
    if (flags & (FR_SIZE | FR_ATTRIB)) DirDetails(de);
    if (flags & FR_SIZE) number = std::to_string(de->Size);
    if (flags & FR_ATTRIB) {
        const char marks[] = "dalshr";
        const int bits[] = {FA_DIREC, FA_ARCH, FA_LABEL, FA_SYSTEM, FA_HIDDEN, FA_RDONLY};
        number += ' ';
        for (int i = 0; i < 6; ++i) number += (de->Attribute & bits[i]) ? marks[i] : '-';
    }
    int numlen = static_cast<int>(number.size()) < m ? static_cast<int>(number.size()) : m;
    int room = m - numlen;
    memcpy(s, text.data(), text.size() < static_cast<size_t>(room) ? text.size() : room);
    memcpy(s + m - numlen, number.data(), numlen);
    return m;
}

int DrawFileReq(const char *title, const char *path, const char *name, const char *wc, int flags,
                DirEntry *first, int numde, int num, int numfirst) {
    const int L = FR_LEFT, T = FR_TOP, W = FR_WIDTH;
    if (flags & FR_REDRAW) {
        Colors(FR_BORDER, FR_BACKGR);
        Border(title, L, T, W, FR_HEIGHT);
        DrawField(1, PathDescriptor, path);
        DrawField(2, WildcardDescriptor, wc);
        DrawField(3, NameDescriptor, name);
        gotoxy(L, T + 4);
        putch(0xC7);
        for (int i = 0; i < W - 2; ++i) putch(0xC4);
        putch(0xB6);
    }
    DrawScrollBar(numde, numfirst);
    std::string row(static_cast<size_t>(W > 1 ? W - 1 : 0), ' ');
    DirEntry *e = first;
    for (int r = 0; r < ListRows(); ++r) {
        int index = numfirst + r;
        if (e && index == num) Colors(FR_HI_FILE, FR_HI_BACK);
        else Colors(FR_FILE, FR_BACKGR);
        MakeFileReqEntry(e, flags, row.data(), W - 1);
        gotoxy(L + 1, T + 5 + r);
        cputs(row.c_str());
        if (e) e = e->Next;
    }
    return 0;
}

int FileReq(const char *title, char *path, char *name, char *wc, int flags) {
    const int L = FR_LEFT, T = FR_TOP, W = FR_WIDTH, H = FR_HEIGHT;
    SavedRect covered(L, T, L + W - 1, T + H - 1);

    FileReqState st;
    st.path = path;
    st.name = name;
    st.wc = wc;
    st.flags = flags;
    st.minpathlen = static_cast<int>(strlen(path));
    if (st.Restricted()) st.root = RealPath(path);
    name[0] = 0;
    st.Reread();

    int result = -1;
    while (result < 0) {
        DrawFileReq(title, path, name, wc, st.flags, st.At(st.numfirst), st.numde, st.num, st.numfirst);
        st.flags &= ~FR_REDRAW;
        int c = getch();
        if (c == 0) {
            st.prefixlen = 0;
            switch (getch()) {
            case SC_F1: Request(" Tasten ", HelpText, " OK "); break;
            case SC_HOME: st.num = 0; break;
            case SC_END: st.num = st.numde; break;
            case SC_UP: --st.num; break;
            case SC_DOWN: ++st.num; break;
            case SC_PGUP: st.num -= ListRows() / 2; break;
            case SC_PGDN: st.num += ListRows() / 2; break;
            case SC_CTRL_PGUP: st.GoUp(); break;
            case SC_INS: st.MakeDirectory(); break;
            case SC_DEL: st.EditRows(result); break;
            default: break;
            }
        } else if (c == 27) {
            result = 0;
        } else if (c == 13) {
            st.Enter(result);
        } else {
            st.Search(static_cast<char>(c));
        }
        st.Clamp();
    }
    FreeDir(st.de);
    return result;
}
