// The game's headless driver as a live process: commands written, answer lines read, so that a
// script can look at an answer before it decides what to send next. The walkthrough tests and
// the benchmarks share it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace fd::test {

class DriverProcess {
  public:
    // Runs `args` (the program first, then its options: `--headless` among them); its stderr
    // goes to `stderrFile`.
    explicit DriverProcess(std::vector<std::string> args,
                           const std::string& stderrFile = "/dev/null") {
        signal(SIGPIPE, SIG_IGN);  // a game that has ended shows as an empty answer instead
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        in_ = fdopen(toChild[1], "w");
        out_ = fdopen(fromChild[0], "r");
        if (failed != 0) {
            std::fclose(in_);
            std::fclose(out_);
            in_ = out_ = nullptr;
            throw std::runtime_error("cannot start " + args[0]);
        }
    }

    ~DriverProcess() { Quit(); }

    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    // Sends one command and returns its answer; empty when the game answered nothing.
    std::string Ask(const std::string& command) {
        Send(command);
        return ReadLine();
    }

    // Writes one command without waiting for its answer.
    void Send(const std::string& command) {
        std::fputs((command + "\n").c_str(), in_);
        std::fflush(in_);
    }

    // The next answer line; empty when the game answered nothing.
    std::string ReadLine() {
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

    // Ends the driver with `quit` and waits for it; its wait status.
    int Quit() {
        if (!in_) return status_;
        if (!killed_) std::fputs("quit\n", in_);
        std::fclose(in_);
        std::fclose(out_);
        in_ = out_ = nullptr;
        if (!killed_) waitpid(pid_, &status_, 0);
        return status_;
    }

    // Kills the driver at once, wherever it is, and waits for it. Another thread may still be
    // writing commands: its writes fail from now on.
    void Kill() {
        if (killed_ || !in_) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        killed_ = true;
    }

  private:
    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    int status_ = -1;
    bool killed_ = false;
};

}  // namespace fd::test
