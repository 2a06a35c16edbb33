// What the simulated ads put over the game, shared by every front end that paints the draw
// list: the banner's bar and the video's screen as draw items in reference units, and where a
// tap goes while they are up. No SDL here.
#pragma once

#include <optional>
#include <vector>

#include "engine/ads/sim_ads.h"
#include "engine/draw/draw_list.h"

namespace fd::window {

// The banner's bar in reference units: full height, centred width, at the top or the bottom.
struct BannerBar {
    float w = 0, h = 0;
    bool top = false;
};

// The bar while the banner is on screen.
std::optional<BannerBar> BannerOnScreen(const engine::SimBanner& banner);

// A grey bar with an "Ad" badge and "Advertisement".
std::vector<engine::DrawItem> BannerItems(const BannerBar& bar);
// A dark screen over the game with a play sign and the seconds left.
std::vector<engine::DrawItem> VideoItems(double secondsLeft);

// Who takes a tap at a point of the game area: a playing video takes every tap, the banner
// those on its bar, the game the rest.
enum class TapTaker { Video, Banner, Game };
TapTaker TakerOfTap(const engine::SimRewardedVideo& video, const engine::SimBanner& banner,
                    engine::Point p);

// Hands a tap to whoever takes it: the video hears a click, the banner swallows it, the game
// queues it.
void DeliverTap(engine::Engine& engine, engine::SimRewardedVideo& video,
                const engine::SimBanner& banner, engine::Point p);

// The back key goes to the game unless a video plays.
void DeliverBackKey(engine::Engine& engine, const engine::SimRewardedVideo& video);

}  // namespace fd::window
