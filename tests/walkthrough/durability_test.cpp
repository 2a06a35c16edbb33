// The save survives a kill at any moment of a real game: the walkthrough is played once while
// every save state it passes through is noted; then the same commands are replayed into fresh
// games killed with SIGKILL at random points, and each killed game's save, as the next start
// reads it, must be one of those states, and one from which the game can still be finished (a
// fresh game plays it to the ending, finish_play.h). FD_WALKTHROUGH_KILLS sets the number of
// kills (the long run: FD_WALKTHROUGH_KILLS=500 build/tests/test_walkthrough
// --gtest_filter='*Kill*').
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "walkthrough/driver_process.h"
#include "walkthrough/finish_saves.h"
#include "walkthrough/flush_copies.h"
#include "walkthrough/walkthrough_player.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::vector<std::string> kOptions = {"--ads", "no-fill"};

// The save file as the next start reads it: its JSON text in one canonical form, "{}" when
// there is none yet, "unreadable" when it does not parse as an object.
std::string SavedState(const fs::path& saveDir) {
    std::ifstream in(saveDir / "prefs.json");
    if (!in) return "{}";
    const json j = json::parse(in, nullptr, /*allow_exceptions=*/false);
    return j.is_object() ? j.dump() : "unreadable";
}

// Starts the game on `saveDir`, feeds it the first `count` commands, lets it answer `answered`
// of them and kills it at once.
void KilledReplay(const std::vector<std::string>& commands, std::size_t count, std::size_t answered,
                  const fs::path& saveDir) {
    std::vector<std::string> args{FD_BINARY, "--headless", "--save-dir", saveDir.string()};
    args.insert(args.end(), kOptions.begin(), kOptions.end());
    fd::test::DriverProcess game(args);
    // The commands go in from a thread of their own, so that a full pipe never stalls the kill.
    std::thread writer([&] {
        for (std::size_t i = 0; i < count; ++i) game.Send(commands[i]);
    });
    for (std::size_t i = 0; i < answered; ++i) game.ReadLine();
    game.Kill();
    writer.join();
}

int Kills() {
    const char* env = std::getenv("FD_WALKTHROUGH_KILLS");
    return env ? std::max(1, std::atoi(env)) : 40;
}

// The save file's text as it lies in `saveDir`, empty when there is none.
std::string SaveFile(const fs::path& saveDir) {
    std::ifstream in(saveDir / "prefs.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WalkthroughDurability, AKillAtAnyMomentLeavesASaveTheGameReallyPassedThrough) {
    fd::test::TempFolder dir("fd_durability");

    // The reference play: every command, and every save state seen after one.
    std::vector<std::string> commands;
    std::set<std::string> passed{"{}"};
    const fs::path reference = dir.path() / "reference";
    fs::create_directories(reference);
    fd::test::Player player(reference, kOptions, /*restartEachVisit=*/false);
    player.Record(&commands, [&] { passed.insert(SavedState(player.SaveDir())); });
    player.Play();
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the walkthrough itself failed";
    ASSERT_GT(passed.size(), 40u) << "too few save states to tell kills apart";

    std::mt19937 random(20261224);
    std::set<std::string> reached;
    std::vector<std::string> killedSaves;
    const int kills = Kills();
    for (int k = 0; k < kills; ++k) {
        const std::size_t count =
            std::uniform_int_distribution<std::size_t>(1, commands.size())(random);
        const std::size_t answered = std::uniform_int_distribution<std::size_t>(0, count)(random);
        const fs::path saveDir = dir.path() / ("kill" + std::to_string(k));
        KilledReplay(commands, count, answered, saveDir);
        const std::string state = SavedState(saveDir);
        EXPECT_TRUE(passed.count(state)) << "kill " << k << " after " << answered << " of " << count
                                         << " commands left a save the game never had: " << state;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(saveDir, ec))
            EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos)
                << "kill " << k << " left " << e.path();
        reached.insert(state);
        killedSaves.push_back(SaveFile(saveDir));
        fs::remove_all(saveDir);
    }
    // The kills must spread over the game, not all land before its first milestone.
    EXPECT_GT(reached.size(), static_cast<std::size_t>(std::min(kills, 40) / 4));

    // And the game goes on from each of them to its ending.
    const auto saves = fd::test::Distinct(killedSaves);
    const auto errors = fd::test::FinishSaves(saves, dir.path());
    std::size_t finished = 0;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        EXPECT_EQ(errors[i], "") << "a killed game's save is a dead end:\n" << saves[i];
        finished += errors[i].empty();
    }
    std::cout << kills << " kills, " << saves.size() << " distinct saves, " << finished
              << " finished, " << saves.size() - finished << " dead ends\n";
}

}  // namespace
