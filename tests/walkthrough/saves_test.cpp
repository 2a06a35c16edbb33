// No save is a dead end: every save the game writes can be finished. The walkthrough and a
// seeded random play are played in this process over a save file whose every flush is copied as
// it lies on disk; each copy is then finished in a fresh game process by the step plays of
// finish.txt, from whatever it holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/menu/hint_order.h"
#include "support/sanitized.h"
#include "support/temp_folder.h"
#include "walkthrough/finish_saves.h"
#include "walkthrough/flush_copies.h"
#include "walkthrough/random_play.h"

namespace {

using fd::test::FinishPlay;
using fd::test::FinishScript;

// Under the sanitizers a game process is several times slower: the checked build finishes every
// fourth distinct save (its point there is the game's memory over many states); the normal build
// finishes them all.
constexpr std::size_t kFinishEvery = fd::testing::kAddressSanitizer ? 4 : 1;

// Finishes the distinct copies; a failure names the copy, what it holds and the step that could
// not be played from it.
void ExpectEveryCopyFinished(const std::vector<std::string>& copies,
                             const std::filesystem::path& dir, const std::string& what) {
    const auto distinct = fd::test::Distinct(copies);
    std::vector<std::string> saves;
    for (std::size_t i = 0; i < distinct.size(); i += kFinishEvery) saves.push_back(distinct[i]);
    const auto errors = fd::test::FinishSaves(saves, dir);
    std::size_t finished = 0;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        EXPECT_EQ(errors[i], "") << what << ", save " << i << " of " << saves.size() << ":\n"
                                 << saves[i];
        finished += errors[i].empty();
    }
    std::cout << what << ": " << copies.size() << " flushes, " << distinct.size()
              << " distinct saves, " << saves.size() << " played, " << finished << " finished, "
              << saves.size() - finished << " dead ends\n";
}

TEST(FinishScript, HasABlockForEveryStepOfTheHintOrder) {
    const FinishScript& script = FinishScript::Get();
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.steps.size(), static_cast<std::size_t>(fd::game::kHintSteps));
    for (const auto& [number, step] : script.steps) EXPECT_FALSE(step.lines.empty()) << number;
    EXPECT_FALSE(script.exits.empty());
}

TEST(FinishScript, ConditionsReadTheDriversState) {
    const auto state = nlohmann::json::parse(R"({
        "ItemScript": {"KeyToru": 2, "FrisbeeToru": 4, "KeySasita": 0},
        "BlueScript": {"SoutiTopNunber": [0, 3, 4, 1], "FrisbeeNunber": 2},
        "KaitenScript": {"KaitenString": "RG"}})");
    const struct {
        const char* text;
        bool holds;
    } cases[] = {
        {"KeyToru = 2", true},
        {"KeyToru != 2", false},
        {"SoutiTopNunber[1] = 3", true},
        {"SoutiTopNunber[3] = 0", false},
        {"SoutiTopNunber[9] = 0", false},  // no such element: never holds
        {"NoSuchField = 0", false},
        {"KaitenString = 0", false},  // not a number
        {"KeyToru = 1 or FrisbeeToru = 4", true},
        {"KeyToru = 1 or FrisbeeToru = 1", false},
        {"KeyToru = 2 and KeySasita = 0 and FrisbeeNunber = 2", true},
        {"KeyToru = 2 and KeySasita = 1", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto condition = fd::test::Condition::Parse(c.text, error);
        ASSERT_TRUE(condition) << c.text << ": " << error;
        EXPECT_EQ(condition->Holds(state), c.holds) << c.text;
    }
    for (const char* bad : {"KeyToru", "KeyToru == 2", "KeyToru = 2 and", "= 2", "KeyToru < 2"}) {
        std::string error;
        EXPECT_FALSE(fd::test::Condition::Parse(bad, error)) << bad;
        EXPECT_NE(error, "") << bad;
    }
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
                disagree = fd::test::FirstOpenStepsAgree(
                    [&](const std::string& c) { return game->Ask(c); });
            return answer;
        };
        fd::test::WalkthroughPlay play(ask);
        ASSERT_EQ(play.Play(), "");
        EXPECT_EQ(disagree, "");
    }
    ASSERT_GT(copies.size(), 60u) << "the walkthrough flushes at every milestone";
    ExpectEveryCopyFinished(copies, dir.path(), "walkthrough");
}

int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// FD_RANDOM_SEEDS seeds (FD_RANDOM_SEED, 20261225 unless set, and the ones after it) of
// FD_RANDOM_ACTIONS actions each (2,000; 600 under the sanitizers); the long run: FD_RANDOM_SEEDS=6
// FD_RANDOM_ACTIONS=5000 build/tests/test_walkthrough
// --gtest_filter='*RandomPlay*'.
TEST(FinishSaves, EveryFlushOfASeededRandomPlayCanBeFinished) {
    const int seeds = FromEnvironment("FD_RANDOM_SEEDS", 1);
    const int actions =
        FromEnvironment("FD_RANDOM_ACTIONS", fd::testing::kAddressSanitizer ? 600 : 2000);
    const int first = FromEnvironment("FD_RANDOM_SEED", 20261225);
    for (int s = 0; s < seeds; ++s) {
        const unsigned seed = static_cast<unsigned>(first + s);
        fd::test::TempFolder dir("fd_random");
        std::vector<std::string> copies;
        fd::test::RandomPlay::Figures figures;
        {
            fd::test::RandomPlay play(dir.path() / "random", copies, seed);
            EXPECT_EQ(play.Play(actions), "");
            figures = play.Counts();
        }
        std::cout << "seed " << seed << ": " << figures.actions << " actions, " << figures.taps
                  << " taps, " << figures.backKeys << " back keys, " << figures.waits << " waits, "
                  << figures.restarts << " starts, " << figures.stepPlays << " step plays, "
                  << figures.fullClears << " full clears, " << figures.endings
                  << " endings, furthest step " << figures.furthestStep << "\n";
        ExpectEveryCopyFinished(copies, dir.path(), "seed " + std::to_string(seed));
    }
}

}  // namespace
