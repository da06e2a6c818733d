// The installer: copies the distribution tree (base directory, program
// directory, lessons and texts) to a base directory of the user's choice and
// takes back what it copied when the user breaks off.
#pragma once
#include <array>
#include <string>
#include <vector>

// Size of the source and base path buffers: a full POSIX path.
constexpr int PATHSIZE = 256;

// Bits of SubDirs::Flags.
constexpr int SD_CREATED = 0x01;  // exists, its copying has begun
constexpr int SD_ALWAYS = 0x02;   // installed without asking
constexpr int SD_COMPLETE = 0x04; // every file of it has been copied

// One directory to install, relative to both the source and the base.
struct SubDirs {
    const char *Name;      // empty for the base itself
    const char *Contents;  // what it holds, for the question
    int Flags;
};

constexpr int NUMDIRS = 6;
// The row of the program directory, without which nothing starts.
constexpr int PROGRAM_ROW = 2;

// The program's name in the texts, the start script that marks the source
// and starts the program, and the script that starts it with the
// configuration menu.
extern const char *ProgName;
extern const char *TestFile;
extern const char *ConfigFile;
// The base directory to install into, and the source (the distribution
// tree).
extern char MainDir[PATHSIZE];
extern char FromDir[PATHSIZE];
// The directories to install, the base first.
extern std::array<SubDirs, NUMDIRS> Dirs;

// Every target file the copying created (a file that was there before is
// only ever replaced by a complete copy), and every directory this run
// made, in order: the clean-up takes back only these.
extern std::vector<std::string> Written;
extern std::vector<std::string> Made;

// The system's reason (an errno value) why the last DirExists gave 0; 0
// when the user declined.
extern int DirError;

// True when the last CopyDirectory copied every file of its directory.
extern bool CopiedAll;

// A message row "Grund: ..." naming DirError, or nothing when it is 0.
std::string ReasonLine();

// path shortened in its middle with "..." to at most room columns; the end,
// which names the directory itself, is kept.
std::string ShortPath(const std::string &path, size_t room);

// The message row lead + path + rest when it fits a box; else the path on
// a row of its own between the two parts, shortened to fit the screen.
std::string PathLine(const std::string &lead, const std::string &path, const std::string &rest);

// Puts every program-wide variable of the installer back to its initial
// value (paths empty; tests).
void ResetInstall();

// Presets FromDir with the distribution tree this program belongs to and
// MainDir with "velmor" in the user's home directory.
void SetDefaultPaths();

// Welcomes the user and asks for the source until it holds TestFile; 0
// when the user breaks off, else 1.
int GetFromPath();
// Asks for the base until it can be written to; the source itself is
// refused as base, since copying its files onto themselves would empty
// them. 0 when the user breaks off, else 1.
int GetMainPath();

// True when both paths name the same file or directory, however spelt.
bool SamePath(const char *a, const char *b);

// 1 if path + file can be opened for reading. path (a buffer of size bytes)
// gets a trailing separator unless it has one; an empty path becomes "/".
int FileExists(char *path, int size, const char *file);

// 1 if the directory path can be written to, or has just been created
// (with the parents it lacks) with the user's consent; an existing
// directory that takes no files is not offered for creating. On return path
// (a buffer of size bytes) ends with the separator.
int DirExists(char *path, int size);

// Creates and copies each directory of Dirs the user wants; 0 when the
// user breaks off, else 1.
int CreateDirs();

// Copies the directory path (a Name of Dirs) from FromDir to MainDir.
int CopyDir(const char *path);

// Copies every regular file of directory p1 into directory p2 (both ending
// with the separator) with a progress bar; 0 when the copying was broken
// off, by Escape or by a file that could not be written, else 1. Each file
// is written beside its target and renamed onto it when complete.
int CopyDirectory(const char *p1, const char *p2);

// Offers to delete what has been installed and does so; 1 when it did.
int CleanUp();

// Tells the user that the installation is complete, or that the program
// directory is missing; returns the requester's result.
int Ready();
