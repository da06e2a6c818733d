#include "trainer.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

void ResizeTerminal(int fd, int cols, int rows) {
    struct winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(fd, TIOCSWINSZ, &size);
}

bool TrainerProcess::Start(const TrainerCommand &command, std::string &error) {
    // Everything the child needs is made before fork: between fork and
    // exec only async-signal-safe calls are allowed.
    std::vector<char *> argv{const_cast<char *>(command.program.c_str())};
    for (const std::string &a : command.args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &e : command.env) envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    struct winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int fd = -1;
    pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
    if (pid < 0) {
        error = std::string("Kein Pseudo-Terminal: ") + strerror(errno);
        return false;
    }
    if (pid == 0) {
        // The server's own descriptors (sockets, the store) stay behind.
        close_range(3, ~0U, 0);
        signal(SIGPIPE, SIG_DFL);
        if (chdir(command.workdir.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fd_ = fd;
    pid_ = pid;
    return true;
}

TrainerProcess::~TrainerProcess() {
    if (pid_ > 0) {
        Kill();
        waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
}

int TrainerProcess::ReleaseFd() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void TrainerProcess::Hangup() {
    if (pid_ > 0) kill(-pid_, SIGHUP);
}

void TrainerProcess::Kill() {
    if (pid_ > 0) kill(-pid_, SIGKILL);
}

bool TrainerProcess::Reap() {
    if (pid_ <= 0) return true;
    if (waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
}
