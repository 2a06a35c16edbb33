// The window's frame, painted off screen by SDL's software renderer at the reference size
// 1080 x 1920: every view that the walkthrough passes through, and an empty frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_set>

#include "bench/game_setup.h"
#include "frontends/window/offscreen.h"
#include "frontends/window/painter.h"
#include "frontends/window/window.h"
#include "tests/walkthrough/walkthrough_play.h"

namespace fd::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds of one frame painted and flushed to the picture.
template <class Paint>
double Time(window::Offscreen& off, Paint paint) {
    const auto start = Clock::now();
    paint(off.Paint());
    SDL_RenderFlush(off.Renderer());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// What decides a frame's cost: which objects are shown, which of them are part-transparent
// (a fade under way costs the same at any opacity), and the ads over the game.
std::string ViewKey(Game& game) {
    const auto& objects = game.Engine().Current().InTreeOrder();
    std::string key = game.Engine().Current().Name();
    key.reserve(key.size() + objects.size() + 2);
    for (const engine::Object* obj : objects) {
        const bool shown = obj->ActiveInHierarchy();
        const bool partial = shown && obj->Opacity() > 0.001f && obj->Opacity() < 0.999f;
        key.push_back(static_cast<char>('0' + shown + 2 * partial));
    }
    key.push_back(game.Video().Playing() ? 'v' : '-');
    key.push_back(game.Banner().Visible() ? 'b' : '-');
    return key;
}

// For profiling (bench/README.md): FD_BENCH_SLOW_MS lists the views at least that slow on
// stderr, with their numbers; FD_BENCH_VIEW paints only the view of that number, and
// FD_BENCH_REPEAT paints each painted view that many more times, untimed, for a profiler.
std::optional<double> EnvNumber(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    return std::atof(text);
}

void WalkthroughFrames(benchmark::State& state, bool byHand) {
    const auto slowMs = EnvNumber("FD_BENCH_SLOW_MS"), onlyView = EnvNumber("FD_BENCH_VIEW");
    const int repeat = static_cast<int>(EnvNumber("FD_BENCH_REPEAT").value_or(0));
    constexpr int kPaints = 5;  // each view's figure is the median of these
    window::Offscreen off(1080, 1920, byHand);
    if (!off.Ok()) return state.SkipWithError(SDL_GetError());
    for (auto _ : state) {
        Game game("TitleScene", LoadAllScenes());
        const window::WindowSetup setup{
            game.Engine(), game.Video(), game.Banner(), game.Hooks(), "", 0, "", "", 0};
        std::unordered_set<std::string> seen;
        std::vector<double> views;
        double worst = 0;
        std::string worstAt;
        fd::test::WalkthroughPlay* playing = nullptr;
        auto look = [&](const std::string& command) {
            const std::string answer = game.Ask(command);
            if (!seen.insert(ViewKey(game)).second) return answer;
            const std::size_t number = seen.size() - 1;
            if (onlyView && static_cast<std::size_t>(*onlyView) != number) return answer;
            Time(off, [&](window::Painter& p) { window::DrawFrame(p, setup, true); });  // caches
            std::vector<double> times;
            for (int i = 0; i < kPaints; ++i)
                times.push_back(
                    Time(off, [&](window::Painter& p) { window::DrawFrame(p, setup, true); }));
            const double ms = Median(times);
            views.push_back(ms);
            for (int i = 0; i < repeat; ++i) window::DrawFrame(off.Paint(), setup, true);
            if (slowMs && ms >= *slowMs)
                std::fprintf(stderr, "view %zu: %.2f ms, %s after `%s`\n", number, ms,
                             playing->Where().c_str(), command.c_str());
            if (ms > worst) worst = ms, worstAt = playing->Where() + " after `" + command + "`";
            return answer;
        };
        fd::test::WalkthroughPlay player(look, {}, /*frameByFrame=*/true);
        playing = &player;
        const std::string error = player.Play();
        if (!error.empty()) return state.SkipWithError(error.c_str());
        state.counters["views"] = static_cast<double>(views.size());
        state.counters["worst_ms"] = worst;
        state.counters["median_ms"] = Median(views);
        state.counters["over_8ms"] = static_cast<double>(
            std::count_if(views.begin(), views.end(), [](double ms) { return ms >= 8; }));
        state.SetLabel("worst: " + worstAt);
    }
}

void EmptyFrame(benchmark::State& state) {
    window::Offscreen off(1080, 1920);
    if (!off.Ok()) return state.SkipWithError(SDL_GetError());
    const engine::DrawList empty;
    for (auto _ : state) {
        const double ms = Time(off, [&](window::Painter& p) {
            p.Clear();
            p.Paint(empty, true);
            p.Finish();
        });
        state.SetIterationTime(ms / 1000);
    }
}

BENCHMARK_CAPTURE(WalkthroughFrames, PainterBlends, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(WalkthroughFrames, SdlBlends, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace fd::bench
