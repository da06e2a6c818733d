// The class on one server: who the learner is, the directory of the class
// store that keeps their results, the key that signs them, and the
// teacher's lock on the switches. All of it comes from the installation's
// global configuration at its fixed place, which no learner can choose.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "signature.h"

struct ClassSetup {
    std::vector<std::string> keyLines;  // the class's keys as the installation's file gives them
    std::string login;           // the identity: the account's login, or the browser's pupil
    std::string fullName;        // UTF-8, from the account (shown only)
    std::string storeDir;        // the learner's directory with its separator; empty: no store
    SignatureKey key;            // loaded with the store
    bool locked = false;         // a teachers' group is named
    bool teacher = false;        // may use every switch
    std::string problem;         // code page 437, told once the screen is up
};
extern ClassSetup Klasse;

// The installation's global configuration (systemconfig.cpp: each program
// is built with its own path).
const char *SystemConfigPath();

// Reads the keys of the class from the installation's configuration, works
// out the identity, opens the learner's directory in the class store
// (creating it at first use), reads the key, and then gives up the
// trainer's group for good, before anything else is read or started.
// Returns -1 to go on, or the exit code after a message on the terminal.
int PrepareClass();
// True when the learner's results go into the class store.
bool StoreOn();
// True when the switch word may be used: always without a teachers' group,
// else by teachers, and by others only for switches that choose no file
// or directory of their own (the installation's exercise directory is
// allowed, as the start script passes it).
bool SwitchAllowed(const char *word);
// With the store on: results go into the learner's directory, appended.
void UseClassStore();
// Tells the learner once what kept the store from working.
void TellClassProblem();
// Writes the class's keys as they were read, so that a configuration
// saved from the menu keeps them.
void WriteClassKeys(FILE *fp);
// Puts the state of this module back to its initial values (tests).
void ResetClass();
