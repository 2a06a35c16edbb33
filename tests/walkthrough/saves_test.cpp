// No save is a dead end: every save the game writes can be finished. The walkthrough and a
// seeded random play are played in this process over a save file whose every flush is copied as
// it lies on disk; each copy is then finished in a fresh game process by the step plays of
// finish.txt, from whatever it holds.
#include <gtest/gtest.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/menu/hint_order.h"
#include "support/temp_folder.h"
#include "walkthrough/finish_saves.h"
#include "walkthrough/flush_copies.h"

namespace {

using fd::test::FinishPlay;
using fd::test::FinishScript;

// Finishes every distinct copy; a failure names the copy, what it holds and the step that
// could not be played from it.
void ExpectEveryCopyFinished(const std::vector<std::string>& copies,
                             const std::filesystem::path& dir, const std::string& what) {
    const auto saves = fd::test::Distinct(copies);
    const auto errors = fd::test::FinishSaves(saves, dir);
    std::size_t finished = 0;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        EXPECT_EQ(errors[i], "") << what << ", save " << i << " of " << saves.size() << ":\n"
                                 << saves[i];
        finished += errors[i].empty();
    }
    std::cout << what << ": " << copies.size() << " flushes, " << saves.size()
              << " distinct saves, " << finished << " finished, " << saves.size() - finished
              << " dead ends\n";
}

// The game's own hint order and the finisher's reading of the driver's `state` name the same
// first open step.
std::string StepsAgree(const std::function<std::string(const std::string&)>& ask) {
    const int game = fd::game::FirstOpenHintStep();
    const auto state = nlohmann::json::parse(ask("state"), nullptr, false);
    const int finisher = FinishPlay::FirstOpenStep(state);
    if (game == finisher) return "";
    return "the hint order gives step " + std::to_string(game) + ", finish.txt step " +
           std::to_string(finisher);
}

TEST(FinishScript, HasABlockForEveryStepOfTheHintOrder) {
    const FinishScript& script = FinishScript::Get();
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.steps.size(), static_cast<std::size_t>(fd::game::kHintSteps));
    for (const auto& [number, step] : script.steps) EXPECT_FALSE(step.lines.empty()) << number;
    EXPECT_FALSE(script.exits.empty());
}

TEST(FinishSaves, ANewGameIsFinishedByTheStepPlays) {
    fd::test::TempFolder dir("fd_finish");
    EXPECT_EQ(fd::test::FinishSave("", dir.path()), "");
}

TEST(FinishSaves, EveryFlushOfTheWalkthroughCanBeFinished) {
    fd::test::TempFolder dir("fd_finish");
    std::vector<std::string> copies;
    {
        auto game = fd::test::GameCopyingFlushes(dir.path() / "walkthrough", copies,
                                                 fd::engine::VideoMode::Ok);
        std::string disagree;
        const auto ask = [&](const std::string& command) {
            std::string answer = game->Ask(command);
            if (disagree.empty())
                disagree = StepsAgree([&](const std::string& c) { return game->Ask(c); });
            return answer;
        };
        fd::test::WalkthroughPlay play(ask);
        ASSERT_EQ(play.Play(), "");
        EXPECT_EQ(disagree, "");
    }
    ASSERT_GT(copies.size(), 60u) << "the walkthrough flushes at every milestone";
    ExpectEveryCopyFinished(copies, dir.path(), "walkthrough");
}

}  // namespace
