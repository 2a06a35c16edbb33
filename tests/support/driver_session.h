// Plays the game through its headless driver, as a script would: a fresh save folder (with a
// prepared prefs.json if asked), every command written to one input file, the game run once
// over it, and its answer lines read back, one per command.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace fd::test {

struct DriverOptions {
    std::string prefs;                // written to prefs.json before the start; empty: none
    std::string scene = "MainScene";  // --scene
    std::vector<std::string> args;    // further options, such as "--platform android"
};

// A start from a prepared save file, exactly as the game would have written it.
inline DriverOptions WithSave(std::string prefs) {
    DriverOptions o;
    o.prefs = std::move(prefs);
    return o;
}

class DriverSession {
  public:
    DriverSession() : DriverSession(DriverOptions{}) {}
    explicit DriverSession(DriverOptions options)
        : options_(std::move(options)), dir_("fd_player") {
        std::filesystem::create_directories(SaveDir());
        if (!options_.prefs.empty()) std::ofstream(SaveDir() / "prefs.json") << options_.prefs;
    }

    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    // Queues one command and returns the index of its answer.
    std::size_t Send(const std::string& command) {
        // The driver gives no answer to blank lines and comments; they would shift every index.
        if (command.empty() || command[0] == '#') ADD_FAILURE() << "not a command: " << command;
        lines_.push_back(command);
        return answered_++;
    }

    // Queues a line that the driver must pass over without an answer (a blank or a comment).
    void SendUnanswered(const std::string& line) { lines_.push_back(line); }

    // Starts the game and plays every queued command from the beginning.
    void Run() {
        const auto input = dir_.path() / "input.txt";
        {
            std::ofstream in(input);
            for (const auto& line : lines_) in << line << "\n";
        }
        std::string cmd = std::string(FD_BINARY) + " --headless --scene " + options_.scene +
                          " --save-dir " + Quoted(SaveDir());
        for (const auto& a : options_.args) cmd += " " + a;
        cmd += " < " + Quoted(input) + " 2> " + Quoted(dir_.path() / "stderr.txt");
        answers_.clear();
        FILE* out = popen(cmd.c_str(), "r");
        ASSERT_NE(out, nullptr) << cmd;
        std::string line;
        char buf[8192];
        while (fgets(buf, sizeof buf, out)) {
            line += buf;
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                answers_.push_back(line);
                line.clear();
            }
        }
        if (!line.empty()) answers_.push_back(line);
        const int status = pclose(out);
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The answer to the command at that index; empty when the game gave none.
    const std::string& Answer(std::size_t i) const {
        static const std::string none;
        return i < answers_.size() ? answers_[i] : none;
    }
    const std::vector<std::string>& Answers() const { return answers_; }
    int ExitCode() const { return exitCode_; }
    std::string Stderr() const {
        std::ifstream in(dir_.path() / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path SaveDir() const { return dir_.path() / "save"; }

  private:
    static std::string Quoted(const std::filesystem::path& p) {
        std::string q(1, '\'');
        q += p.string();
        q += '\'';
        return q;
    }

    DriverOptions options_;
    TempFolder dir_;                  // the save folder, the input and stderr
    std::vector<std::string> lines_;  // the input, one line each
    std::size_t answered_ = 0;        // how many of them are commands
    std::vector<std::string> answers_;
    int exitCode_ = -1;
};

}  // namespace fd::test
