// Runs one measurement in a fresh child process, so that nothing is warm
// from a run before and the peak memory is a whole process's.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

// The peak resident memory of this process so far, in KiB.
inline long PeakKiB() {
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// Runs value (a figure in ms) once in a child; the figure and the child's
// peak resident memory in MB.
template <class Fn> std::pair<double, double> InFreshChild(Fn value) {
    fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0) exit(1);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        double got[2] = {value(), 0};
        got[1] = static_cast<double>(PeakKiB()) / 1024.0;
        if (write(fds[1], got, sizeof got) != static_cast<ssize_t>(sizeof got)) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double got[2] = {};
    if (read(fds[0], got, sizeof got) != static_cast<ssize_t>(sizeof got)) exit(1);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return {got[0], got[1]};
}
