// Child processes: what the platform layer's spooler and the console
// layer's command hand-over share.
#pragma once
#include <csignal>
#include <spawn.h>
#include <sys/types.h>

// Spawn attributes that give the child the default SIGPIPE, whatever this
// program ignores.
struct ChildAttr {
    posix_spawnattr_t attr;
    ChildAttr() {
        posix_spawnattr_init(&attr);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &set);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    }
    ~ChildAttr() { posix_spawnattr_destroy(&attr); }
};

// Waits for the child; its exit status, or 128 + the signal that ended it.
int WaitChild(pid_t pid);
