// The whole walkthrough played through `fourdoors --headless`, as the walkthrough test plays it:
// its wall time and the driver's peak memory.
#include <benchmark/benchmark.h>

#include "bench/game_setup.h"
#include "bench/process.h"
#include "tests/walkthrough/walkthrough_play.h"

namespace fd::bench {
namespace {

void HeadlessWalkthrough(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state) {
        TempFolder save;
        DriverProcess game(
            {Binary(), "--headless", "--ads", "no-fill", "--save-dir", save.Path().string()});
        fd::test::WalkthroughPlay player([&game](const std::string& c) { return game.Ask(c); });
        const std::string error = player.Play();
        peak = std::max(peak, game.PeakKb());
        game.Quit();
        if (!error.empty()) return state.SkipWithError(error.c_str());
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

// The driver started on the title screen and asked one thing: its peak memory then.
void HeadlessStartMemory(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state) {
        TempFolder save;
        DriverProcess game({Binary(), "--headless", "--save-dir", save.Path().string()});
        if (game.Ask("scene") != "TitleScene") return state.SkipWithError("no title scene");
        peak = std::max(peak, game.PeakKb());
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

// The same play in this process, without a process or pipes in the way.
void InProcessWalkthrough(benchmark::State& state) {
    const auto scenes = LoadAllScenes();
    for (auto _ : state) {
        Game game("TitleScene", scenes);
        fd::test::WalkthroughPlay player([&game](const std::string& c) { return game.Ask(c); });
        const std::string error = player.Play();
        if (!error.empty()) return state.SkipWithError(error.c_str());
    }
}

BENCHMARK(HeadlessWalkthrough)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(HeadlessStartMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(InProcessWalkthrough)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace fd::bench
