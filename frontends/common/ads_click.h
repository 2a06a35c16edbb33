// The simulated ads lie over the game and take the clicks that land on them: the same rule for
// the window's mouse and for the driver's `click`.
#pragma once

#include <optional>

#include "engine/ads/sim_ads.h"

namespace fd::common {

// The banner's bar in reference units: its height, its width (centred), at the top or the
// bottom.
struct BannerBar {
    float w = 0, h = 0;
    bool top = false;
};

// The bar while the banner is on screen.
std::optional<BannerBar> BannerOnScreen(const engine::SimBanner& banner);

// A click at height y in reference units: a playing video takes every click (the viewer taps
// the video), the banner on screen those on its bar, which spans the full width. True when the
// ads took it.
bool AdsTakeClick(engine::SimRewardedVideo& video, const engine::SimBanner& banner, float y);

}  // namespace fd::common
