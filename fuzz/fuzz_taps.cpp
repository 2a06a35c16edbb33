// Several taps in one frame, over the real content: each input is a start (its first byte: the
// scene, and whether the game runs on android) and then records of five bytes: a point in
// reference units (x and y, two bytes each, little-endian, spread over the screen), delivered
// as the window delivers a touch (the ads over the game first), and a byte whose low four bits
// are the frames run after it (0: the next point lands in the same frame) and whose top bit
// also presses the back key. A frame delivers at most one tap, so no more pages open than
// frames ran.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/draw/draw_list.h"
#include "frontends/common/ads_click.h"
#include "support/in_process_game.h"

namespace {

constexpr std::size_t kRecord = 5;
constexpr std::size_t kMostRecords = 512;
constexpr double kFrame = 1.0 / 60;

float Spread(const std::uint8_t* two, float length) {
    const unsigned v = two[0] | (two[1] << 8);
    return static_cast<float>(v) * length / 65536.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kScenes[] = {"TitleScene", "MainScene", "EndScene"};
    const auto platform =
        data[0] & 0x80 ? fd::RuntimePlatform::Android : fd::RuntimePlatform::Desktop;
    fd::testing::InProcessGame game(kScenes[(data[0] & 0x7f) % 3], fd::engine::VideoMode::Ok,
                                    platform);
    fd::engine::Engine& engine = game.Engine();
    const fd::common::AdsOverGame ads{&game.Video(), &game.Banner()};
    long frames = 0;
    auto run = [&](int n) {
        for (int i = 0; i < n && !engine.HasQuit(); ++i, ++frames) engine.Frame(kFrame);
    };
    for (std::size_t at = 1, records = 0;
         at + kRecord <= size && records < kMostRecords && !engine.HasQuit();
         at += kRecord, ++records) {
        const std::uint8_t* r = data + at;
        fd::common::DeliverTap(engine, ads, Spread(r, fd::engine::kReferenceWidth),
                               Spread(r + 2, fd::engine::kReferenceHeight));
        if (r[4] & 0x80) fd::common::DeliverBackKey(engine, ads);
        run(r[4] & 0x0f);
    }
    run(60);
    if (!engine.HasQuit()) fd::engine::BuildDrawList(engine);
    if (static_cast<long>(engine.TakeUrls().size()) > frames) std::abort();
    return 0;
}
