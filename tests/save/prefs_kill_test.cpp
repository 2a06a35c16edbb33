// A writer killed at any moment leaves a complete save: the one before or the one after.
//
// The kills must land inside real writes however fast this disk syncs: each round waits until
// the writer has finished its first flush, then kills it after a random delay of up to two
// flushes as timed on this disk at the start. So every round's kill falls somewhere in a later
// write, and the writer's own report of the flushes it finished says which saves must be on disk.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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
constexpr int kTimedFlushes = 5;
// The writer's first flush may take long on a very busy disk; this only bounds a hang.
constexpr int kFirstFlushTimeoutMs = 60'000;

std::string Key(int i) {
    return "Key" + std::to_string(i);
}

void SetEveryKey(PrefsFile& prefs, std::int32_t value) {
    for (int i = 0; i < kKeys; ++i) prefs.SetInt(Key(i), value);
}

// The child: carries on from the save on disk, then flushes every key set to one counter, again
// and again, until it is killed. After each flush it writes one byte to `done`. Any warning means
// something went wrong; it exits to say so.
[[noreturn]] void FlushForever(const fs::path& folder, int done) {
    try {
        PrefsFile prefs(folder, [](const std::string&) { _exit(3); });
        std::int32_t counter = prefs.GetInt(Key(0));
        const char byte = 1;
        for (;;) {
            SetEveryKey(prefs, ++counter);
            prefs.Flush();
            while (write(done, &byte, 1) < 0)
                if (errno != EINTR) _exit(5);
        }
    } catch (...) {
        _exit(4);
    }
}

// Mean seconds of one flush of the same store in a folder of the same disk.
double TimeOneFlush(const fs::path& folder) {
    PrefsFile prefs(folder, [](const std::string& line) { ADD_FAILURE() << line; });
    SetEveryKey(prefs, 0);
    prefs.Flush();  // the file's first creation is not what the writer repeats
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= kTimedFlushes; ++i) {
        SetEveryKey(prefs, i);
        prefs.Flush();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kTimedFlushes;
}

void SleepMicroseconds(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// Reads one byte; false at the end of the pipe or after the timeout.
bool ReadOneByte(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    while ((ready = poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (ready != 1) return false;
    char byte;
    ssize_t n;
    while ((n = read(fd, &byte, 1)) < 0 && errno == EINTR) {
    }
    return n == 1;
}

// The bytes left in a pipe whose writer is gone.
long CountUntilEnd(int fd) {
    long count = 0;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return count;
        count += n;
    }
}

struct Round {
    bool started = false;  // the writer finished its first flush in time
    long flushesDone = 0;  // as the writer reported them before it died
    int status = 0;
    bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

// Starts a writer on `folder`, kills it `delayUs` after its first finished flush.
Round KillAWriter(const fs::path& folder, long delayUs) {
    Round r;
    int done[2];
    if (pipe(done) != 0) {
        ADD_FAILURE() << "pipe failed";
        return r;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(done[0]);
        FlushForever(folder, done[1]);
    }
    close(done[1]);
    if (child == -1) {
        close(done[0]);
        ADD_FAILURE() << "fork failed";
        return r;
    }
    r.started = ReadOneByte(done[0], kFirstFlushTimeoutMs);
    if (r.started) SleepMicroseconds(delayUs);
    kill(child, SIGKILL);
    while (waitpid(child, &r.status, 0) < 0 && errno == EINTR) {
    }
    r.flushesDone = (r.started ? 1 : 0) + CountUntilEnd(done[0]);
    close(done[0]);
    return r;
}

TEST(PrefsFileKill, EveryKillLeavesACompleteSave) {
    TempFolder dir;
    const fs::path file = dir.path() / "prefs.json";
    const double flushSeconds = TimeOneFlush(dir.path() / "timing");
    fs::remove_all(dir.path() / "timing");
    const long spanUs = std::max(50L, std::lround(2 * flushSeconds * 1e6));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", kills spread over " + std::to_string(spanUs) +
                 " us");
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long> delay(0, spanUs);

    std::int64_t last = 0;  // a missing save reads as 0
    int midWrite = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Round r = KillAWriter(dir.path(), delay(rng));
        ASSERT_TRUE(r.Killed()) << "the writer stopped by itself, status " << r.status;
        ASSERT_TRUE(r.started) << "the writer finished no flush in " << kFirstFlushTimeoutMs
                               << " ms";

        const auto bytes = ReadBytes(file);
        ASSERT_TRUE(bytes) << "no save after a finished flush";
        const auto doc = nlohmann::json::parse(*bytes, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << *bytes;
        ASSERT_EQ(doc.size(), static_cast<std::size_t>(kKeys)) << *bytes;
        const auto first = doc.value(Key(0), nlohmann::json());
        ASSERT_TRUE(first.is_number_integer()) << *bytes;
        const std::int64_t value = first.get<std::int64_t>();
        for (int i = 0; i < kKeys; ++i)
            ASSERT_EQ(doc.value(Key(i), nlohmann::json()), value) << *bytes;
        // Every flush it reported is on disk, and at most the one it was in besides.
        ASSERT_GE(value, last + r.flushesDone) << "a finished flush was lost";
        ASSERT_LE(value, last + r.flushesDone + 1) << "a save from nowhere";
        last = value;

        const auto temps = TempFiles(dir.path());
        ASSERT_LE(temps.size(), 1u);
        if (!temps.empty()) ++midWrite;
        ASSERT_TRUE(CorruptCopies(dir.path()).empty());
    }
    RecordProperty("flush_microseconds", std::to_string(std::lround(flushSeconds * 1e6)));
    RecordProperty("final_counter", std::to_string(last));
    RecordProperty("rounds_killed_mid_write", midWrite);
}

}  // namespace
}  // namespace fd::engine
