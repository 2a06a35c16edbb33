// Child processes for the benchmarks: one run to its exit, or a driver spoken to over pipes.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/walkthrough/driver_process.h"

extern char** environ;

namespace fd::bench {

// The game under test: this build's, or another one's named by $FD_BENCH_BINARY (to compare two
// builds in the same run).
inline std::string Binary() {
    const char* other = std::getenv("FD_BENCH_BINARY");
    return other && *other ? other : FD_BINARY;
}

struct Exit {
    int status = -1;
};

inline std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

inline Exit WaitFor(pid_t pid) {
    Exit e;
    waitpid(pid, &e.status, 0);
    return e;
}

// Runs the program with standard input, output and error on /dev/null, to its exit.
inline Exit RunToExit(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto argv = Argv(args);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + args[0]);
    return WaitFor(pid);
}

// `fourdoors --headless` as a live process, as the walkthrough tests speak to it.
using fd::test::DriverProcess;

}  // namespace fd::bench
