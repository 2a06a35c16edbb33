// The simulated ads lie over the game and take the input that lands on them first: the one rule
// by which the window, the web page and the driver route every tap and the back key.
#pragma once

#include <optional>

#include "engine/ads/sim_ads.h"
#include "engine/runtime/engine.h"

namespace fd::common {

// The banner's bar in reference units: its height, its width (centred), at the top or the
// bottom.
struct BannerBar {
    float w = 0, h = 0;
    bool top = false;
};

// The bar while the banner is on screen.
std::optional<BannerBar> BannerOnScreen(const engine::SimBanner& banner);

// The simulated networks over a game; a missing one never shows anything.
struct AdsOverGame {
    engine::SimRewardedVideo* video = nullptr;
    const engine::SimBanner* banner = nullptr;
};

// What an input goes to.
enum class InputTaker { Game, Video, Banner };

// Who takes a tap at height y in reference units now: a playing video takes every tap (the
// viewer taps the video), the banner on screen those on its bar, which spans the full width;
// else the game.
InputTaker TapTaker(const AdsOverGame& ads, float y);
// Who takes the back key now: a playing video, else the game.
InputTaker BackKeyTaker(const AdsOverGame& ads);

// A tap at a reference point, delivered to whoever takes it: a playing video hears the viewer's
// click, the banner swallows it, the game gets it in its next frame.
InputTaker DeliverTap(engine::Engine& engine, const AdsOverGame& ads, float x, float y);
// The back key: the game gets it in its next frame unless a video plays.
InputTaker DeliverBackKey(engine::Engine& engine, const AdsOverGame& ads);

}  // namespace fd::common
