// A long play through the window's own frame path, off screen: taps all over the game for
// half an hour of game time, and memory must not grow with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "frontends/common/driver.h"
#include "frontends/window/window.h"
#include "support/in_process_game.h"
#include "support/sanitized.h"

namespace fd::testing {
namespace {

// Resident memory of this process in kB.
long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

// AddressSanitizer holds freed memory back for a while, so resident memory says nothing there;
// its leak check at exit does that job.
constexpr bool kResidentMemoryMeansAnything = !kAddressSanitizer;

// Taps that would end the session are left to the player.
bool EndsTheGame(const engine::Object& obj) {
    return common::TapName(obj).find("Quit") != std::string::npos;
}

bool NotASlot(const InProcessGame::Target& t) {
    return common::TapName(*t.object).rfind("ItemScript.OnClickItem", 0) != 0;
}

TEST(Soak, HalfAnHourOfTapsThroughTheWindowsFramesKeepsMemoryFlat) {
    // Frames at 60 a second, as the window runs them. Each one steps the game and hands its
    // sounds on; one a second is painted too, which keeps the half hour within seconds.
    constexpr double kFrame = 1.0 / 60;
    constexpr int kFramesPerTap = 6;
    constexpr int kFramesPerPicture = 60;
    constexpr int kWarmUpFrames = 2 * 60 * 60;  // two minutes: caches and pools fill
    constexpr int kFrames = 30 * 60 * 60;
    InProcessGame game;
    const common::AdsOverGame ads{&game.Video(), &game.Banner()};
    window::WindowSetup setup{
        game.Engine(), game.Video(), game.Banner(), {}, "", 0, "", "54x96", 0};
    window::OffscreenFrames frames(setup);
    ASSERT_TRUE(frames.Ok());

    std::mt19937 rng(15);
    long residentAfterWarmUp = 0;
    int taps = 0;
    for (int i = 0; i < kFrames; ++i) {
        if (i % kFramesPerTap == 0) {
            auto targets = game.Tappable();
            std::erase_if(targets, [](const auto& t) { return EndsTheGame(*t.object); });
            // Mostly what moves the game on; the five slots would take most taps.
            if (rng() % 4 != 0 && std::any_of(targets.begin(), targets.end(), NotASlot))
                std::erase_if(targets, [](const auto& t) { return !NotASlot(t); });
            if (!targets.empty()) {
                // As the window does: the ads over the game take what lands on them.
                const auto& t = targets[rng() % targets.size()];
                common::DeliverTap(game.Engine(), ads, t.x, t.y);
                ++taps;
            }
        }
        frames.Frame(kFrame, i % kFramesPerPicture == 0);
        ASSERT_FALSE(game.Engine().HasQuit()) << "frame " << i;
        if (i == kWarmUpFrames) residentAfterWarmUp = ResidentKb();
    }
    EXPECT_GE(game.Engine().Now(), 30 * 60 - 1);
    EXPECT_GT(taps, 1000);
    // Nobody read the records in all that time: they keep only their latest entries.
    EXPECT_LE(game.Engine().LargestRecord(), engine::Record<std::string>::kKept);
    const long grown = ResidentKb() - residentAfterWarmUp;
    RecordProperty("resident_growth_kb", std::to_string(grown));
    if (kResidentMemoryMeansAnything) {
        EXPECT_LT(grown, 2048) << "kB grown after the warm-up";
    }
}

}  // namespace
}  // namespace fd::testing
