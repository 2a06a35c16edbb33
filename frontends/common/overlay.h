// What the simulated ads put over the game, shared by every front end that paints the draw
// list: the banner's bar and the video's screen as draw items in reference units. No SDL here.
#pragma once

#include <vector>

#include "engine/ads/sim_ads.h"
#include "engine/draw/draw_list.h"
#include "engine/runtime/engine.h"
#include "frontends/common/ads_click.h"

namespace fd::window {

// A grey bar with an "Ad" badge and "Advertisement".
std::vector<engine::DrawItem> BannerItems(const headless::BannerBar& bar);
// An opaque dark screen over the whole game, as a real video covers it, with a play sign and
// the seconds left.
std::vector<engine::DrawItem> VideoItems(double secondsLeft);

// The back key goes to the game unless a video plays.
void DeliverBackKey(engine::Engine& engine, const engine::SimRewardedVideo& video);

}  // namespace fd::window
