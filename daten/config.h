// The configuration file: reading it on top of the settings and writing
// them.
#pragma once
#include <cstdio>
#include <string>

// The values of a switch in the file: "an", "aus", "alles".
extern const char *const CFG_On, *const CFG_Off, *const CFG_All;

// Sets ConfigLimited after the global file was read: what the command line
// and the global file restrict, the local file cannot undo.
void LimitLocalConfig(const char *global);

// The global configuration file: in the exercise directory.
std::string GlobalConfigPath();
// True when name is, or leads by links to, a file named velmor.cfg (in any
// case) or the global or the local configuration file itself.
bool IsConfigFile(const char *name);

// Reads the next token (comments skipped) into buf, at most max - 1
// characters; returns the character that ended it, or EOF.
int readtoken(FILE *fp, char *buf, int max);
// Reads a switch value: 1 for "an", 2 for "alles", 0 for anything else.
int CFGState(FILE *fp);
// Reads the file on top of the settings; 1 when it could be read, else 0
// (nothing changed, nothing reported).
int ReadConfig(const char *filename);
// Writes the settings to the file; tells the learner when it cannot, with
// the system's reason and the file's real name (a link followed). A new
// file is written whole in code page 437 with CR LF; into one that is there
// only the keys changed since the start go, in UTF-8 with LF, and its
// comments and other lines stay.
void SaveConfig(const char *filename);
// Notes the settings as the run begins, after the command line and the
// configuration files, for SaveConfig to tell what changed since.
void NoteStartConfig();
// Forgets them again (tests): every key of a new file then counts as
// changed.
void ForgetStartConfig();
