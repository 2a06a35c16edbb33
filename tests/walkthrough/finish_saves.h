// Finishes saves in fresh game processes, a few at a time: each save is written to a save folder
// of its own, `fourdoors --headless` starts on it, and FinishPlay plays it to the ending.
#pragma once

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "walkthrough/driver_process.h"
#include "walkthrough/finish_play.h"

namespace fd::test {

// What went wrong finishing one save (with `args` added to the game's options), or nothing.
inline std::string FinishSave(const std::string& save, const std::filesystem::path& dir,
                              const std::vector<std::string>& args = {"--ads", "no-fill"}) {
    const auto saveDir = dir / "save";
    std::filesystem::create_directories(saveDir);
    if (!save.empty()) std::ofstream(saveDir / "prefs.json") << save;
    std::vector<std::string> command{FD_BINARY, "--headless", "--save-dir", saveDir.string()};
    command.insert(command.end(), args.begin(), args.end());
    DriverProcess game(command, (dir / "stderr.txt").string());
    FinishPlay play([&](const std::string& c) { return game.Ask(c); });
    return play.Finish();
}

// Each save finished; the answer for save i is what went wrong with it, or empty.
inline std::vector<std::string> FinishSaves(const std::vector<std::string>& saves,
                                            const std::filesystem::path& dir) {
    std::vector<std::string> errors(saves.size());
    std::atomic<std::size_t> next{0};
    const unsigned processes = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < processes; ++w)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < saves.size();) {
                const auto one = dir / ("finish" + std::to_string(i));
                errors[i] = FinishSave(saves[i], one);
                if (errors[i].empty()) std::filesystem::remove_all(one);
            }
        });
    for (auto& w : workers) w.join();
    return errors;
}

}  // namespace fd::test
