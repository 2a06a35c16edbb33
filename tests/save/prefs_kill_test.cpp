// A writer killed at any moment leaves a complete save: the one before or the one after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/save/prefs_file.h"
#include "save/save_test_util.h"

namespace fd::engine {
namespace {

using testing_save::CorruptCopies;
using testing_save::ReadBytes;
using testing_save::TempFiles;
using testing_save::TempFolder;
namespace fs = std::filesystem;

constexpr int kKeys = 40;
constexpr int kRounds = 300;

std::string Key(int i) {
    return "Key" + std::to_string(i);
}

// The child: carries on from the save on disk, then flushes every key set to one counter, again
// and again, until it is killed. Any warning means something went wrong; it exits to say so.
[[noreturn]] void FlushForever(const fs::path& folder) {
    try {
        PrefsFile prefs(folder, [](const std::string&) { _exit(3); });
        std::int32_t counter = prefs.GetInt(Key(0));
        for (;;) {
            ++counter;
            for (int i = 0; i < kKeys; ++i) prefs.SetInt(Key(i), counter);
            prefs.Flush();
        }
    } catch (...) {
        _exit(4);
    }
}

void SleepMicroseconds(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

TEST(PrefsFileKill, EveryKillLeavesACompleteSave) {
    TempFolder dir;
    const fs::path file = dir.path() / "prefs.json";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long> delay(0, 4000);

    std::int64_t last = -1;
    int advanced = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) FlushForever(dir.path());
        SleepMicroseconds(delay(rng));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;

        const auto bytes = ReadBytes(file);
        if (!bytes) {
            ASSERT_EQ(last, -1) << "the save disappeared";
            continue;
        }
        const auto doc = nlohmann::json::parse(*bytes, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << *bytes;
        ASSERT_EQ(doc.size(), static_cast<std::size_t>(kKeys)) << *bytes;
        const auto first = doc.value(Key(0), nlohmann::json());
        ASSERT_TRUE(first.is_number_integer()) << *bytes;
        const std::int64_t value = first.get<std::int64_t>();
        for (int i = 0; i < kKeys; ++i)
            ASSERT_EQ(doc.value(Key(i), nlohmann::json()), value) << *bytes;
        ASSERT_GE(value, last) << "the save went back in time";
        if (value > last) ++advanced;
        last = value;

        ASSERT_LE(TempFiles(dir.path()).size(), 1u);
        ASSERT_TRUE(CorruptCopies(dir.path()).empty());
    }
    // The rounds must have exercised real writes, not just kills before the first one.
    EXPECT_GT(advanced, kRounds / 10);
    RecordProperty("final_counter", std::to_string(last));
    RecordProperty("rounds_that_advanced", advanced);
}

}  // namespace
}  // namespace fd::engine
