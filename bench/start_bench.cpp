// Cold start: a process started and run to its exit, beside an empty process and a program that
// only parses the same content files.
#include <benchmark/benchmark.h>

#include "bench/game_setup.h"
#include "bench/process.h"

namespace fd::bench {
namespace {

void TimeRuns(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        const Exit e = RunToExit(args);
        if (!WIFEXITED(e.status) || WEXITSTATUS(e.status) != 0) {
            state.SkipWithError((args[0] + " failed").c_str());
            break;
        }
    }
}

void ColdStartHeadless(benchmark::State& state) {
    TempFolder save;
    TimeRuns(state, {Binary(), "--headless", "--save-dir", save.Path().string()});
}

void ColdStartHeadlessMainScene(benchmark::State& state) {
    TempFolder save;
    TimeRuns(state,
             {Binary(), "--headless", "--scene", "MainScene", "--save-dir", save.Path().string()});
}

void BaselineTrue(benchmark::State& state) {
    TimeRuns(state, {"/bin/true"});
}

void BaselineJsonOnly(benchmark::State& state) {
    TimeRuns(state, {FD_JSON_ONLY, kContent.string()});
}

BENCHMARK(ColdStartHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ColdStartHeadlessMainScene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BaselineTrue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BaselineJsonOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace fd::bench
