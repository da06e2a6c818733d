/*
 * Tests the directory listing shown to the user, from the wildcard match through GetDir to the
 * sorted, linked list of entries. GetDir gives names and kinds at once, while DirDetails fills in
 * size, date and time later from a directory the list holds open. The caller owns the list and
 * returns it with FreeDir, which must also let go of that directory. The sorting tests build their
 * lists directly through AppendFile and the shared FirstDirEntry.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ordinaryuser.h"
#include "puredir.h"
#include "support.h"

namespace {

struct MatchCase {
    const char *name;
    // This is not simply a cut of the name: with 2, "ABC" fails against "AB", yet "AXC" still
    // matches "A*C".
    int n;
    const char *wc;
    int result;
};

TEST(Wildcard, MatchesLikeTheDosSearch) {
    // Long names against many stars: each star must not retry every split.
    const std::string longName(200, 'x');
    // A star needs at least one character, so "A" fails against "A*" and "A." against "*.*", while
    // an empty pattern matches any name here. Case is ignored for code page 437 umlauts too: 0x81
    // equals 0x9A, but 0x84 does not equal 0x94.
    const MatchCase cases[] = {
        {"ANY", 256, "", 1},
        {"", 256, "", 1},
        {"A", 256, "*", 1},
        {"", 256, "*", 0},
        {"A", 256, "A*", 0},
        {"AB", 256, "A*", 1},
        {"README", 256, "*.*", 0},
        {"A.B", 256, "*.*", 1},
        {"A.", 256, "*.*", 0},
        {"LEKTION1.VMT", 256, "*.VMT", 1},
        {"lektion1.vmt", 256, "*.VMT", 1},
        {"save_vmt.txt", 256, "*.TXT", 1},
        {"\x81" "bung.vmt", 256, "\x9A" "BUNG.*", 1},
        {"\x84", 256, "\x8E", 1},
        {"\x84", 256, "\x94", 0},
        {"LEKTION1.VMTX", 256, "*.VMT", 0},
        {"ab.VMT.VMT", 256, "*.VMT", 1},
        {"ABC", 256, "A?C", 1},
        {"AC", 256, "A?C", 0},
        {"ABCD", 256, "A?C", 0},
        {"ABC", 256, "???", 1},
        {"ABC", 2, "AB", 0},
        {"AB", 2, "AB", 1},
        {"ABC", 256, "A*C", 1},
        {"ABCX", 256, "A*C", 0},
        {"eine_sehr_lange_lektion.VMT", 256, "*.VMT", 1},
        {longName.c_str(), 256, "*************y", 0},
        {longName.c_str(), 256, "*************x", 1},
        {longName.c_str(), 256, "*x*x*x*x*x*x*y", 0},
        {longName.c_str(), 256, "*x*x*x*x*x*x*x", 1},
        {"AXC", 2, "A*C", 1},
    };
    for (const MatchCase &c : cases)
        EXPECT_EQ(wcnequal(c.name, c.n, c.wc), c.result) << c.name << " ~ " << c.wc << " / " << c.n;
}

// The names of a listing in order, directories marked with a trailing "/".
std::vector<std::string> Names(DirEntry *de) {
    std::vector<std::string> out;
    for (; de; de = de->Next) out.push_back(std::string(de->Name) + ((de->Attribute & FA_DIREC) ? "/" : ""));
    return out;
}

class ListingTest : public testing::Test {
protected:
    void SetUp() override {
        dir.Dir("ZZZ");
        dir.Dir("TEXTE");
        dir.Dir("a");
        dir.Dir(".git");
        dir.File("AAA.VMT", "12");
        dir.File("README");
        dir.File("B.VMT");
        dir.File("lek.vmt");
        dir.File(".hidden.VMT");
    }

    // Lists path with pattern wc and gives the names; checks that the path
    // comes back as passed.
    std::vector<std::string> List(const std::string &path, const char *wc, int flag) {
        char name[300];
        strlcopy(name, path.c_str(), sizeof name);
        // With flag 0 directories are listed whatever the pattern says; with 1 only matching files
        // are. The name is passed in a writable buffer, hence the check that it is unchanged.
        DirEntry *de = GetDir(name, wc, flag);
        EXPECT_EQ(std::string(name), path);
        // The list now belongs to the caller alone; an entry left in the shared head would turn up
        // in the next listing.
        EXPECT_EQ(FirstDirEntry, nullptr);
        // The names are copied before FreeDir, as the entries are gone afterwards.
        std::vector<std::string> out = Names(de);
        FreeDir(de);
        return out;
    }

    TempDir dir;
};

using V = std::vector<std::string>;

TEST_F(ListingTest, DirectoriesFirstThenMatchingFilesEachInByteOrder) {
    // Byte order puts capitals before small letters, so "ZZZ" precedes "a" and "lek.vmt" comes
    // last. Names starting with a dot are left out, except for the parent.
    EXPECT_EQ(List(dir.path(), "*.VMT", 0), (V{"../", "TEXTE/", "ZZZ/", "a/", "AAA.VMT", "B.VMT", "lek.vmt"}));
    EXPECT_EQ(List(dir.path() + "/", "*.*", 0), (V{"../", "TEXTE/", "ZZZ/", "a/", "AAA.VMT", "B.VMT", "lek.vmt"}));
    EXPECT_EQ(List(dir.path(), "*", 0), (V{"../", "TEXTE/", "ZZZ/", "a/", "AAA.VMT", "B.VMT", "README", "lek.vmt"}));
    EXPECT_EQ(List(dir.path(), "*.VMT", 1), (V{"AAA.VMT", "B.VMT", "lek.vmt"}));
    EXPECT_EQ(List(dir.path(), "*.vmt", 1), (V{"AAA.VMT", "B.VMT", "lek.vmt"}));
}

TEST_F(ListingTest, EntriesCarrySizeAndAttributes) {
    char name[300];
    strlcopy(name, dir.path().c_str(), sizeof name);
    DirEntry *de = GetDir(name, "AAA.VMT", 1);
    ASSERT_NE(de, nullptr);
    // Size and Date may be read only after this call, which looks them up for the one entry.
    DirDetails(de);
    EXPECT_STREQ(de->Name, "AAA.VMT");
    EXPECT_EQ(de->Size, 2);
    EXPECT_EQ(de->Attribute & FA_ARCH, FA_ARCH);
    EXPECT_NE(de->Date, 0);
    EXPECT_EQ(de->Next, nullptr);
    FreeDir(de);
}

TEST_F(ListingTest, NothingToListGivesNull) {
    EXPECT_EQ(List(dir.path(), "*.XYZ", 1), V{});
    EXPECT_EQ(List(dir / "missing", "*", 0), V{});
    FreeDir(nullptr);
}

TEST_F(ListingTest, EmptyNameListsTheCurrentDirectory) {
    char old[4096];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_EQ(chdir((dir / "ZZZ").c_str()), 0);
    dir.File("ZZZ/X.VMT");
    V got = List("", "*.VMT", 0);
    // The current directory belongs to the whole process, so it is put back before the result is
    // compared.
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(got, (V{"../", "X.VMT"}));
}

TEST_F(ListingTest, TheRootOffersNoParent) {
    V got = List("/", "*", 0);
    // What the root holds differs between machines, so only the missing parent and a non-empty
    // list can be checked.
    EXPECT_EQ(std::count(got.begin(), got.end(), "../"), 0);
    EXPECT_GT(got.size(), 0u);
}

TEST_F(ListingTest, LongNamesAreKeptWhole) {
    std::string longName(200, 'x');
    dir.File(longName + ".VMT");
    V got = List(dir.path(), "*.VMT", 1);
    EXPECT_EQ(got, (V{"AAA.VMT", "B.VMT", "lek.vmt", longName + ".VMT"}));
}

TEST_F(ListingTest, NamesTheCodePageCannotSpellAreListedAndMatched) {
    dir.File("\xE2\x82\xAC" "URO.VMT");
    dir.File("CAF\xC9.VMT");
    dir.File("MU\xCC\x88LLER.VMT");
    dir.Dir("\xE2\x82\xAC" "DIR");
    dir.Dir("D\xC9R");
    V got = List(dir.path(), "*.VMT", 0);
    // Sorting goes by the inside form, where 0x7F precedes each raw byte. That byte is above all
    // letters, so the names starting with the euro sign come last in their group, while "D\x7F..."
    // still sorts by its D.
    EXPECT_EQ(got, (V{"../", "D\x7F\xC9R/", "TEXTE/", "ZZZ/", "a/", "\x7F\xE2\x7F\x82\x7F\xAC" "DIR/", "AAA.VMT", "B.VMT",
                      "CAF\x7F\xC9.VMT", "MU\x7F\xCC\x7F\x88LLER.VMT", "lek.vmt",
                      "\x7F\xE2\x7F\x82\x7F\xAC" "URO.VMT"}));
    // A decomposed umlaut matches as the umlaut.
    EXPECT_EQ(List(dir.path(), "M\x9A*", 1), (V{"MU\x7F\xCC\x7F\x88LLER.VMT"}));
}

// What a search gives for each name: attributes, size, date and time.
std::map<std::string, ffblk> Searched(const std::string &dir) {
    std::map<std::string, ffblk> found;
    ffblk blk;
    for (int r = findfirst((dir + "/*").c_str(), &blk, FA_DIREC); r == 0; r = findnext(&blk)) found[blk.ff_name] = blk;
    return found;
}

// Details looked up when a box shows them are those a search gives at
// once, for every kind of entry; a link to a directory is a directory.
TEST_F(ListingTest, DetailsLookedUpLaterAreTheSearchsOwn) {
    dir.File("BIG.VMT", std::string(5000, 'x'));
    dir.File("RO.VMT", "abc");
    chmod((dir / "RO.VMT").c_str(), 0444);
    ASSERT_EQ(symlink("TEXTE", (dir / "LDIR").c_str()), 0);
    ASSERT_EQ(symlink("AAA.VMT", (dir / "LFILE.VMT").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (dir / "LBROKEN.VMT").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "FIFO.VMT").c_str(), 0600), 0);
    // Root may write a file of mode 0444 and would not see it as read-only.
    AsOrdinaryUser(dir.path(), [&] {
        // The link to a directory is sorted among the directories; the pipe and the broken link
        // stay among the files.
        EXPECT_EQ(List(dir.path(), "*.VMT", 0),
                  (V{"../", "LDIR/", "TEXTE/", "ZZZ/", "a/", "AAA.VMT", "B.VMT", "BIG.VMT", "FIFO.VMT", "LBROKEN.VMT",
                     "LFILE.VMT", "RO.VMT", "lek.vmt"}));
        std::map<std::string, ffblk> searched = Searched(dir.path());
        char name[300];
        strlcopy(name, dir.path().c_str(), sizeof name);
        DirEntry *de = GetDir(name, "*.VMT", 0);
        for (DirEntry *e = de; e; e = e->Next) {
            DirDetails(e);
            // The parent entry is compared as well, which works because the search also returns
            // "..".
            const ffblk &s = searched[e->Name];
            EXPECT_EQ(e->Attribute, s.ff_attrib) << e->Name;
            EXPECT_EQ(e->Size, s.ff_fsize) << e->Name;
            EXPECT_EQ(e->Date, s.ff_fdate) << e->Name;
            EXPECT_EQ(e->Time, s.ff_ftime) << e->Name;
        }
        EXPECT_EQ(searched["RO.VMT"].ff_attrib, FA_ARCH | FA_RDONLY);
        EXPECT_EQ(searched["BIG.VMT"].ff_fsize, 5000);
        FreeDir(de);
    });
}

// The number of descriptors the process holds open.
int OpenDescriptors() {
    int n = 0;
    // The iterator holds a descriptor of its own and counts it, so the result is one too high each
    // time; only comparisons between two calls mean anything.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator(); ++it) ++n;
    return n;
}

// An entry that goes between the listing and the look-up of its details
// keeps its place and kind and shows as read-only, of no size and date;
// the directory is let go whether details were looked up or not.
TEST_F(ListingTest, AnEntryGoneBeforeItsDetailsShowsNoSize) {
    int before = OpenDescriptors();
    char name[300];
    strlcopy(name, dir.path().c_str(), sizeof name);
    DirEntry *de = GetDir(name, "*.VMT", 1);
    ASSERT_EQ(Names(de), (V{"AAA.VMT", "B.VMT", "lek.vmt"}));
    // The list keeps its directory open after GetDir returns, so that later look-ups can use it.
    EXPECT_GT(OpenDescriptors(), before);
    ASSERT_EQ(unlink((dir / "AAA.VMT").c_str()), 0);
    for (DirEntry *e = de; e; e = e->Next) DirDetails(e);
    // The directory is closed once the last entry has its details, even before FreeDir and even
    // though one look-up failed.
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(de->Attribute, FA_ARCH | FA_RDONLY);
    EXPECT_EQ(de->Size, 0);
    EXPECT_EQ(de->Date, 0);
    EXPECT_EQ(de->Next->Attribute & FA_RDONLY, 0);
    FreeDir(de);
    // No details are looked up here, so FreeDir alone has to close the directory.
    FreeDir(GetDir(name, "*.VMT", 0));
    EXPECT_EQ(OpenDescriptors(), before);
}

// Entries taken in random order come out sorted; the benchmark times this
// at 100 000 entries.
TEST(SortDir, PutsDirectoriesFirstThenEachGroupInByteOrder) {
    const char *names[] = {"b", "A", "c", "a", "B"};
    for (int k = 0; k < 5; ++k) {
        ffblk blk{};
        // Odd positions become directories: "A" and "a" lead, followed by the files "B", "b" and
        // "c".
        blk.ff_attrib = static_cast<unsigned char>(k % 2 ? FA_DIREC : FA_ARCH);
        strlcopy(blk.ff_name, names[k], sizeof blk.ff_name);
        AppendFile(&blk, "*");
    }
    DirEntry *list = SortDir(FirstDirEntry);
    // SortDir's result is the new head. Clearing the shared one keeps a later AppendFile from
    // linking onto entries freed below.
    FirstDirEntry = nullptr;
    EXPECT_EQ(Names(list), (V{"A/", "a/", "B", "b", "c"}));
    FreeDir(list);
}

TEST(SortDir, EqualNamesKeepTheOrderTheyWereTakenIn) {
    // The names are identical, so the differing attributes serve as marks that show which entry
    // came first.
    const int attribs[] = {FA_ARCH, FA_ARCH | FA_RDONLY, FA_ARCH | FA_HIDDEN};
    for (int a : attribs) {
        ffblk blk{};
        blk.ff_attrib = static_cast<unsigned char>(a);
        strlcopy(blk.ff_name, "SAME.VMT", sizeof blk.ff_name);
        AppendFile(&blk, "*");
    }
    DirEntry *list = SortDir(FirstDirEntry);
    FirstDirEntry = nullptr;
    std::vector<int> got;
    for (DirEntry *e = list; e; e = e->Next) got.push_back(e->Attribute);
    EXPECT_EQ(got, (std::vector<int>{FA_ARCH, FA_ARCH | FA_RDONLY, FA_ARCH | FA_HIDDEN}));
    FreeDir(list);
}

} // namespace
