// The program run: start-up, command line, main loop, the dialogues of
// the file menu and the self-test.
#pragma once

// The text of -h: every option with its meaning.
extern const char *const OptionsHelp;

// Reads the words after the program name. Returns -1 to go on, or the exit
// code the program ends with.
int ReadArgs(int argc, char **argv);
// Writes OptionsHelp to standard output.
void HelpArgs();
// Starts the help viewer on velmor.hlp; tells the learner when it cannot.
void Help();
// Shows the version box.
void About();
// 1 when the learner confirms leaving (" Ja "), else 0.
int LeaveReally();
// 1 when the program may end without saving, 0 when it is to go on
// running (after saving with " Ja ", or with " Abbrechen ").
int SaveBefore();

// Checks the program file against the checksums the build put into it (the
// whole file, or what runs of a file that a strip step rewrote); warns in a
// requester when they differ.
void SelfTest(const char *argv0);

// Outcomes of checking one program file.
constexpr int SELFTEST_OK = 0;
constexpr int SELFTEST_CHANGED = 1;
constexpr int SELFTEST_NO_CHECKSUM = 2;
constexpr int SELFTEST_UNREADABLE = 3;
// One of the SELFTEST_ outcomes for the program file at path.
int CheckProgramFile(const char *path);
// Checks the file at path and warns unless it is intact.
void SelfTestFile(const char *path);

// The whole run after the command line: start-up, main loop, end. Returns
// the exit code.
int RunVelmor(int argc, char **argv);
// Reads keys and carries out their commands until a leave is settled.
void MainLoop();
// Releases what the run holds and leaves a black screen; returns 0.
int EndProgram();
