// A tap at a point of the screen, as every front end takes it: dropped in the letterbox's
// bars, taken by the simulated ads where they lie over the game, else the game's.
#pragma once

#include "engine/ads/sim_ads.h"
#include "engine/runtime/engine.h"
#include "frontends/common/letterbox.h"

namespace fd::common {

// (px, py) in output pixels of a screen that `box` fits the game into.
void TapAtPixel(engine::Engine& engine, engine::SimRewardedVideo& video,
                const engine::SimBanner& banner, const Letterbox& box, float px, float py);

}  // namespace fd::common
