// One trainer program in a pseudo-terminal of 80 x 25, in a session of
// its own, with exactly the environment it is given.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct TrainerCommand {
    std::string program;
    std::vector<std::string> args;
    std::string workdir;
    // "NAME=value" entries, the whole environment.
    std::vector<std::string> env;
};

// Gives the terminal on fd a new size; the program draws its whole screen.
void ResizeTerminal(int fd, int cols, int rows);

class TrainerProcess {
public:
    // Starts the program; false with error when the terminal or the
    // process cannot be made.
    bool Start(const TrainerCommand &command, std::string &error);
    ~TrainerProcess();
    TrainerProcess() = default;
    TrainerProcess(const TrainerProcess &) = delete;
    TrainerProcess &operator=(const TrainerProcess &) = delete;

    // The terminal's controlling side; the caller reads and writes it and
    // hands it over with Release.
    int Fd() const { return fd_; }
    int ReleaseFd();
    pid_t Pid() const { return pid_; }

    // Asks the program to end as a closed terminal does; Kill makes sure.
    void Hangup();
    void Kill();

    // True once the process has ended and been collected.
    bool Reap();

private:
    int fd_ = -1;
    pid_t pid_ = -1;
};
