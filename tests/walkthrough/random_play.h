// A seeded random play over the whole game, in this process, every flush of its save copied
// (flush_copies.h): random taps among what the driver offers, the back key, waits, restarts of
// the game on the same save, and now and then the first open step played by finish.txt, so that
// the play gets into every room; once the game is finished, a full clear starts it again.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "game/menu/hint_order.h"
#include "walkthrough/finish_play.h"
#include "walkthrough/flush_copies.h"

namespace fd::test {

// The game's own hint order (this process's shared state) and the finisher's reading of the
// driver's `state` name the same first open step. Returns how they differ, or nothing.
inline std::string FirstOpenStepsAgree(const WalkthroughPlay::Ask& ask) {
    const int game = game::FirstOpenHintStep();
    const int finisher =
        FinishPlay::FirstOpenStep(nlohmann::json::parse(ask("state"), nullptr, false));
    if (game == finisher) return "";
    return "the hint order gives step " + std::to_string(game) + ", finish.txt step " +
           std::to_string(finisher);
}

class RandomPlay {
  public:
    struct Figures {
        int actions = 0, taps = 0, backKeys = 0, waits = 0, restarts = 0, stepPlays = 0,
            fullClears = 0, endings = 0, furthestStep = 0;
    };

    RandomPlay(std::filesystem::path folder, std::vector<std::string>& copies, unsigned seed)
        : folder_(std::move(folder)), copies_(copies), random_(seed), seed_(seed) {
        Restart();
    }

    // `actions` random actions. Returns what went wrong, or nothing: a step play that could not
    // do its step, or the game's hint order and finish.txt disagreeing on the first open step.
    std::string Play(int actions) {
        for (int i = 0; i < actions; ++i) {
            figures_.actions = i + 1;
            if (const std::string e = Act(); !e.empty())
                return "seed " + std::to_string(seed_) + ", action " + std::to_string(i + 1) +
                       ": " + e;
        }
        return "";
    }

    const Figures& Counts() const { return figures_; }

  private:
    std::string Ask(const std::string& command) { return game_->Ask(command); }

    void Restart() {
        game_.reset();
        game_ =
            GameCopyingFlushes(folder_, copies_, engine::VideoMode::Ok, RuntimePlatform::Android);
        ++figures_.restarts;
    }

    double Uniform() { return std::uniform_real_distribution<double>(0, 1)(random_); }

    std::string Act() {
        const std::string scene = Ask("scene");
        if (scene.rfind("error", 0) == 0) {  // the app has quit: the player starts it again
            Restart();
            return "";
        }
        if (scene == "EndScene" && endedIn_ != figures_.restarts) {
            endedIn_ = figures_.restarts;
            ++figures_.endings;
        }
        const double r = Uniform();
        if (r < 0.04 && scene == "MainScene") return StepPlay();
        if (r < 0.05) {
            Restart();
        } else if (r < 0.08) {
            Ask("key back");
            ++figures_.backKeys;
        } else if (r < 0.13) {
            Ask("wait " + std::to_string(0.1 + 2 * Uniform()));
            ++figures_.waits;
        } else {
            RandomTap();
        }
        return StepsAgree();
    }

    // One of the taps on offer; the full clear and the way out to the title rarely, so that the
    // play does not keep starting over.
    void RandomTap() {
        const auto taps = nlohmann::json::parse(Ask("taps"), nullptr, false);
        std::vector<std::string> offered;
        for (const auto& t : taps) {
            const std::string name = t.get<std::string>();
            const bool rare = name == "MenuScript.ClearYesButton" ||
                              name == "MenuScript.ToTitleButton" ||
                              name == "MenuScript.QuitYesButton";
            if (!rare || Uniform() < 0.1) offered.push_back(name);
        }
        if (offered.empty()) {
            Ask("wait 0.2");
            return;
        }
        const auto& pick =
            offered[std::uniform_int_distribution<std::size_t>(0, offered.size() - 1)(random_)];
        const std::string answer =
            Ask(pick[0] == '@' ? "tap-object " + pick.substr(1) : "tap " + pick);
        ++figures_.taps;
        if (pick == "MenuScript.ClearYesButton" && answer == "ok") ++figures_.fullClears;
    }

    // The first open step played from here; with every step done, the full clear or the ending.
    std::string StepPlay() {
        ++figures_.stepPlays;
        FinishPlay play([this](const std::string& c) { return Ask(c); });
        play.ToHall();
        if (!play.Error().empty()) return play.Error();
        if (Ask("scene") != "MainScene") return "";  // the ending came on its own
        const int step = play.FirstOpenStep();
        figures_.furthestStep = std::max(figures_.furthestStep, step ? step : game::kHintSteps + 1);
        if (step == 0 && Uniform() < 0.5) return FullClear();
        return play.PlayStep(step ? step : game::kHintSteps);
    }

    std::string FullClear() {
        WalkthroughPlay menu([this](const std::string& c) { return Ask(c); });
        for (const char* line : {"tap MenuScript.MenuButtonClick", "tap MenuScript.PanelOpen",
                                 "tap MenuScript.ClearYesButton", "wait 3"})
            menu.Run(line);
        ++figures_.fullClears;
        return menu.Error().empty() ? "" : "the full clear: " + menu.Error();
    }

    // Looked at after each flush: the flags change at milestones only.
    std::string StepsAgree() {
        if (copies_.size() == checkedAt_) return "";
        checkedAt_ = copies_.size();
        if (Ask("scene") != "MainScene") return "";
        return FirstOpenStepsAgree([this](const std::string& c) { return Ask(c); });
    }

    std::filesystem::path folder_;
    std::vector<std::string>& copies_;
    std::mt19937 random_;
    unsigned seed_;
    std::unique_ptr<bench::Game> game_;
    std::size_t checkedAt_ = 0;  // the flushes the step check has seen
    int endedIn_ = 0;            // the game (by its number of starts) that last reached the ending
    Figures figures_;
};

}  // namespace fd::test
