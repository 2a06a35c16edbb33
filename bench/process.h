// Child processes for the benchmarks: one run to its exit, or a driver spoken to over pipes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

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

// `fourdoors --headless` as a live process: one command written, one answer line read.
class DriverProcess {
  public:
    explicit DriverProcess(std::vector<std::string> args) {
        signal(SIGPIPE, SIG_IGN);
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        auto argv = Argv(args);
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        in_ = fdopen(toChild[1], "w");
        out_ = fdopen(fromChild[0], "r");
        if (failed != 0) throw std::runtime_error("cannot start " + args[0]);
    }
    ~DriverProcess() { Quit(); }
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    std::string Ask(const std::string& command) {
        std::fputs((command + "\n").c_str(), in_);
        std::fflush(in_);
        std::string line;
        char buf[8192];
        while (std::fgets(buf, sizeof buf, out_)) {
            line += buf;
            if (line.back() == '\n') {
                line.pop_back();
                break;
            }
        }
        return line;
    }

    // The driver's peak resident memory so far, in kB. (A child's own rusage would not do: it
    // counts the memory of this process, which the child shared until it started the program.)
    long PeakKb() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
        return 0;
    }

    // Ends the driver and waits for it.
    Exit Quit() {
        if (!in_) return exit_;
        std::fputs("quit\n", in_);
        std::fclose(in_);
        std::fclose(out_);
        in_ = out_ = nullptr;
        exit_ = WaitFor(pid_);
        return exit_;
    }

  private:
    pid_t pid_ = 0;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    Exit exit_;
};

}  // namespace fd::bench
