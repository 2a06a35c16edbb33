// An accepted tap in this process: a tap queued on a tap area that takes it, and the frame that
// delivers it; beside a frame without a tap.
#include <benchmark/benchmark.h>

#include "bench/game_setup.h"

namespace fd::bench {
namespace {

// The centre of the first slot of the slot bar: an empty slot takes the tap and changes nothing,
// so that every tap of the loop is the same.
std::optional<std::pair<float, float>> SlotCentre(engine::Engine& engine) {
    for (const engine::Object* obj : engine.Current().InTreeOrder()) {
        if (obj->Path() != "Items/ItemSlot01" || !obj->Def().tap) continue;
        const auto f = engine.WorldFrame(*obj);
        return std::make_pair(f.x + f.w / 2, f.y + f.h / 2);
    }
    return std::nullopt;
}

void AcceptedTap(benchmark::State& state) {
    Game game("MainScene", LoadAllScenes());
    game.Ask("wait 1");  // the opening fade
    const auto at = SlotCentre(game.Engine());
    if (!at || game.Ask("tap-object Items/ItemSlot01") != "ok")
        return state.SkipWithError("the first slot takes no tap");
    for (auto _ : state) {
        game.Engine().QueueTap(at->first, at->second);
        game.Engine().Frame(common::Driver::kFrameSeconds);
    }
}

void FrameWithoutTap(benchmark::State& state) {
    Game game("MainScene", LoadAllScenes());
    game.Ask("wait 1");
    for (auto _ : state) game.Engine().Frame(common::Driver::kFrameSeconds);
}

BENCHMARK(AcceptedTap)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithoutTap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fd::bench
