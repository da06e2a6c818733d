// Checks that only hold for an ordinary user: permission bits do not stop
// root, and the tests run as root on the build machines.
#pragma once
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Runs body as an ordinary user. For root, it runs in a child process that
// has given up root for good and become nobody (uid and gid 65534, no
// supplementary groups), which owns dir and everything in it for the time;
// the child's failures fail the test. Anyone else runs body directly.
template <class Body>
void AsOrdinaryUser(const std::string &dir, Body body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    constexpr uid_t nobody = 65534;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        ASSERT_EQ(lchown(it->path().c_str(), nobody, nobody), 0) << it->path();
    ASSERT_EQ(lchown(dir.c_str(), nobody, nobody), 0) << dir;
    fflush(stdout);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Without the groups first, the new ids would not drop root's.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0 || setuid(0) == 0) _exit(3);
        body();
        fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the check as nobody failed (its messages above); status " << status;
}
