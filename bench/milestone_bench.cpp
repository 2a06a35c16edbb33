// A milestone: one key stored and the whole save flushed to disk; beside the bare system calls
// of an atomic replace of the same bytes (write, fsync, rename, fsync of the folder).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "bench/game_setup.h"

namespace fd::bench {
namespace {

// A save of a game well under way: the keys the rooms store.
void Fill(engine::PrefsFile& prefs) {
    for (int i = 0; i < 40; ++i) prefs.SetInt("RoomMilestone" + std::to_string(i) + "Save", i % 5);
}

void MilestoneFlush(benchmark::State& state) {
    TempFolder folder;
    engine::PrefsFile prefs(folder.Path(), [](const std::string&) {});
    Fill(prefs);
    int value = 0;
    for (auto _ : state) {
        prefs.SetInt("HintMitaNoSave", ++value % 2);
        prefs.Flush();
    }
}

bool Check(benchmark::State& state, bool ok, const char* what) {
    if (!ok) state.SkipWithError(what);
    return ok;
}

void BareAtomicWrite(benchmark::State& state) {
    TempFolder folder;
    std::string bytes;
    {
        engine::PrefsFile prefs(folder.Path(), [](const std::string&) {});
        Fill(prefs);
        prefs.SetInt("HintMitaNoSave", 1);
        prefs.Flush();
        std::ifstream in(prefs.FilePath());
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string target = (folder.Path() / "prefs.json").string();
    const std::string temp = (folder.Path() / "prefs.json.tmp").string();
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (!Check(state, fd >= 0, "open")) break;
        const bool written =
            ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        if (!Check(state, written && synced, "write")) break;
        if (!Check(state, ::rename(temp.c_str(), target.c_str()) == 0, "rename")) break;
        const int dir = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (!Check(state, dir >= 0 && ::fsync(dir) == 0, "fsync of the folder")) break;
        ::close(dir);
    }
}

BENCHMARK(MilestoneFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BareAtomicWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace fd::bench
