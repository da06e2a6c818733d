// velmor-klasse: what its parts share. A class store is one directory per
// class, named after the pupils' group, below a store root that the
// global configuration names; in it one directory per login and the key.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

#include "signature.h"

// One invocation: the class store and its groups, resolved.
struct Store {
    std::string dir;        // the class store, as given
    std::string root;       // the directory above it (the configuration's klassenverzeichnis)
    std::string pupils;     // the pupils' group: the store's own name
    std::string teachers;   // the teachers' group
    gid_t trainerGid = 0, teachersGid = 0;
    std::string web;        // the account velmor-web runs as; empty: none
    uid_t webUid = 0;
    std::vector<std::string> args;  // the words after the subcommand
};

// Messages: a fact, a mended fault, a fault left for the administrator.
void Say(const std::string &text);
void Mended(const std::string &text);
void Fault(const std::string &text);
// The number of faults told so far.
int Faults();
// A name from the file system as the terminal may show it: control bytes
// and bytes that are no UTF-8 as \xHH.
std::string Shown(const std::string &name);
// True for a name that can be a login's directory in the store.
bool LoginName(const std::string &name);

// The subcommands (store.cpp, pupildata.cpp); each returns the exit code.
int SetUpStore(Store &s);
int ExportPupil(Store &s);
int DeletePupil(Store &s);

// The trainer's group, made when it is missing (programs.cpp); false
// after a fault.
bool TrainerGroup(gid_t &gid);
// Gives the program at path the trainer's group, setgid; false after a
// fault.
bool GiveGroup(const std::string &path, gid_t gid);
// Makes the account a member of the group; false after a fault.
bool JoinGroup(const std::string &user, const std::string &group);
// The installed trainer and report, found beside this program.
std::string InstalledProgram(const char *relative);
