// The restricted file requester on arbitrary key sequences, in a directory
// whose links point outside it: whatever the keys, a chosen name never
// leads out of the start directory, and neither does the path it leaves.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "cells.h"
#include "console.h"
#include "filereq.h"
#include "request.h"
#include "testbackend.h"

namespace {

struct Tree {
    std::string root;     // the start directory, resolved
    std::string outside;  // a sibling with a file the learner must not get
};

void Write(const std::string &path) {
    if (FILE *fp = fopen(path.c_str(), "wb")) fclose(fp);
}

std::string top;

// The tree goes when the fuzzer ends.
void RemoveTree() { std::filesystem::remove_all(top); }

Tree MakeTree() {
    char tmpl[] = "/tmp/velmor-fuzz-filereq-XXXXXX";
    top = mkdtemp(tmpl);
    atexit(RemoveTree);
    Tree t{top + "/start", top + "/outside"};
    mkdir(t.root.c_str(), 0755);
    mkdir(t.outside.c_str(), 0755);
    mkdir((t.root + "/sub").c_str(), 0755);
    Write(t.root + "/A.VMT");
    Write(t.root + "/sub/B.VMT");
    Write(t.outside + "/SECRET.VMT");
    int r = symlink((t.outside + "/SECRET.VMT").c_str(), (t.root + "/LINK.VMT").c_str());
    r |= symlink(t.outside.c_str(), (t.root + "/MDIR").c_str());
    r |= symlink((t.outside + "/NEW.VMT").c_str(), (t.root + "/DANGLING.VMT").c_str());
    r |= symlink("../outside", (t.root + "/sub/UP").c_str());
    if (r != 0) abort();
    return t;
}

bool Inside(const std::string &root, const std::string &path) {
    char real[PATH_MAX];
    if (!realpath(path.c_str(), real)) return false;
    std::string s = real;
    return s.compare(0, root.size(), root) == 0 && (s.size() == root.size() || s[root.size()] == '/');
}

// The keys of the requester and the line editor, one byte each.
int Key(uint8_t b) {
    static const int ext[] = {SC_UP, SC_DOWN, SC_PGUP, SC_PGDN, SC_CTRL_PGUP, SC_CTRL_PGDN, SC_HOME,
                              SC_END, SC_INS, SC_DEL, SC_LEFT, SC_RIGHT, SC_F1, SC_CTRL_LEFT,
                              SC_CTRL_RIGHT, SC_F10};
    if (b >= 0xF0) return ExtKey(ext[b & 15]);
    return b ? b : 13;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const Tree tree = MakeTree();
    if (size > 200) return 0;
    TestReset();
    ResetRequest();
    ResetFileReq();
    for (size_t k = 0; k < size; ++k) TestKey(Key(data[k]));
    // Enough Escapes to close a help box, a refusal and the requester.
    for (int k = 0; k < 8; ++k) TestKey(27);

    char path[256];
    memcpy(path, tree.root.c_str(), tree.root.size() + 1);
    char name[FR_NAMELEN] = "";
    char wc[15] = "*.VMT";
    int chosen = FileReq(" Fuzz ", path, name, wc, 0x24);
    if (!Inside(tree.root, path)) abort();
    if (chosen) {
        std::string full = std::string(path) + "/" + name;
        struct stat st;
        if (strchr(name, '/') || (lstat(full.c_str(), &st) == 0 && !Inside(tree.root, full))) abort();
    }
    return 0;
}
