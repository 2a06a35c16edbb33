// The save survives a kill at any moment of a real game: the walkthrough is played once while
// every save state it passes through is noted; then the same commands are replayed into fresh
// games killed with SIGKILL at random points, and each killed game's save, as the next start
// reads it, must be one of those states. FD_WALKTHROUGH_KILLS sets the number of kills (the long
// run: FD_WALKTHROUGH_KILLS=500 build/tests/test_walkthrough --gtest_filter='*Kill*').
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "walkthrough/walkthrough_player.h"

extern char** environ;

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
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    std::vector<std::string> args{FD_BINARY, "--headless", "--save-dir", saveDir.string()};
    args.insert(args.end(), kOptions.begin(), kOptions.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, FD_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    ASSERT_EQ(spawned, 0);

    // The commands go in from a thread of their own, so that a full pipe never stalls the kill.
    std::thread writer([&] {
        std::string input;
        for (std::size_t i = 0; i < count; ++i) input += commands[i] + "\n";
        for (std::size_t done = 0; done < input.size();) {
            const ssize_t n = write(toChild[1], input.data() + done, input.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    });
    std::size_t lines = 0;
    char buf[4096];
    while (lines < answered) {
        const ssize_t n = read(fromChild[0], buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) lines += buf[i] == '\n';
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fromChild[0]);
    writer.join();
    close(toChild[1]);
}

int Kills() {
    const char* env = std::getenv("FD_WALKTHROUGH_KILLS");
    return env ? std::max(1, std::atoi(env)) : 40;
}

TEST(WalkthroughDurability, AKillAtAnyMomentLeavesASaveTheGameReallyPassedThrough) {
    signal(SIGPIPE, SIG_IGN);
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
        fs::remove_all(saveDir);
    }
    // The kills must spread over the game, not all land before its first milestone.
    EXPECT_GT(reached.size(), static_cast<std::size_t>(std::min(kills, 40) / 4));
}

}  // namespace
