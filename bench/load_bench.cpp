// Loading in this process: the content parsed and validated, and a saved game restored.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "bench/game_setup.h"
#include "tests/walkthrough/walkthrough_play.h"

namespace fd::bench {
namespace {

void LoadMainScene(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::LoadScene(kContent, "MainScene", Registry()));
}

// The main scene as a start loads it from the build's compact form: the form's directory read,
// the scene's files checked, its encoding read, checked against its hash and decoded. Freeing
// the scene again, which a start never does, is not timed.
void LoadMainSceneCompact(benchmark::State& state) {
    if (!engine::ReadCompactScene(*CompactScenes(), kContent, "MainScene"))
        return state.SkipWithError("no compact form of content/ matches it");
    for (auto _ : state) {
        auto compact = std::make_unique<engine::CompactScenes>(FD_COMPACT_CONTENT, Registry());
        auto scene = engine::ReadCompactScene(*compact, kContent, "MainScene");
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        scene.reset();
        compact.reset();
        state.ResumeTiming();
    }
}

void LoadEveryScene(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LoadAllScenes());
}

// The save at the end of the walkthrough: every key the game stores.
std::string FinishedSave() {
    static const std::string text = [] {
        Game game("TitleScene", LoadAllScenes());
        fd::test::WalkthroughPlay player([&game](const std::string& c) { return game.Ask(c); });
        if (!player.Play().empty()) return std::string();
        std::ifstream in(game.SaveFolder() / engine::PrefsFile::kFileName);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return text;
}

// What a start does in process: the compact form opened, its directory read and every scene's
// files checked, the main scene decoded, the save read, the main scene built and its creation
// steps run (which restore the game from the save). A start never tears the scene down again
// (the process ends without it), so that is not timed.
void LoadAndRestore(benchmark::State& state) {
    const std::string save = FinishedSave();
    if (save.empty()) return state.SkipWithError("the walkthrough did not play");
    TempFolder folder;
    std::ofstream(folder.Path() / engine::PrefsFile::kFileName) << save;
    for (auto _ : state) {
        game::ResetAllSharedState();
        auto prefs = std::make_unique<engine::PrefsFile>(folder.Path(), [](const std::string&) {});
        auto compact =
            std::make_shared<const engine::CompactScenes>(FD_COMPACT_CONTENT, Registry());
        auto engine = std::make_unique<engine::Engine>(
            Registry(), engine::LoadScenesCompactFirst(kContent, std::move(compact), Registry()),
            *prefs);
        engine->Start("MainScene");
        benchmark::DoNotOptimize(engine->Current().InTreeOrder().size());
        state.PauseTiming();
        engine.reset();
        prefs.reset();
        state.ResumeTiming();
    }
    game::ResetAllSharedState();
}

BENCHMARK(LoadMainScene)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadMainSceneCompact)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadEveryScene)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndRestore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fd::bench
