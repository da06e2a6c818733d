// The clock and the command hand-over: the console layer's, since both go
// through the backend (a virtual clock in tests, the terminal given to the
// command).
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "backend.h"
#include "child.h"
#include "console.h"

extern char **environ;

time_t ClockNow() { return BackendTime(); }

struct tm LocalNow() {
    time_t t = BackendTime();
    struct tm tm;
    localtime_r(&t, &tm);
    return tm;
}

namespace {

// Waits for a command that has the terminal. One stopped before it got the
// terminal, or by Ctrl-Z with no shell here to resume it, goes on.
int WaitForeground(pid_t pid) {
    int status;
    for (;;) {
        if (waitpid(pid, &status, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (!WIFSTOPPED(status)) break;
        BackendForeground(pid);
        kill(-pid, SIGCONT);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// On a terminal of ours the command runs in a process group of its own
// that has the terminal, so that a signal ending this program can end all
// that it started.
int RunShell(const char *cmdline) {
    char *argv[] = {const_cast<char *>("sh"), const_cast<char *>("-c"), const_cast<char *>(cmdline), nullptr};
    pid_t pid;
    if (!BackendForeground(0)) {
        ChildAttr a;
        if (posix_spawn(&pid, "/bin/sh", nullptr, &a.attr, argv, environ) != 0) return -1;
        return WaitChild(pid);
    }
    // Both sides make the new group and give it the terminal, as a shell
    // does with a job: the command never reads before the terminal is its
    // own, whichever side runs first.
    pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        setpgid(0, 0);
        BackendForeground(getpid());
        signal(SIGPIPE, SIG_DFL);
        execv("/bin/sh", argv);
        _exit(127);
    }
    setpgid(pid, pid);
    BackendForeground(pid);
    int status = WaitForeground(pid);
    BackendForeground(0);
    return status;
}

} // namespace

int RunCommand(const char *cmdline) { return ConsoleSuspended(RunShell, cmdline); }
