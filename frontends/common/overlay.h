// What the simulated ads put over the game, shared by every front end that paints the draw
// list: the banner's bar and the video's screen as draw items in reference units. No SDL here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/sim_ads.h"
#include "engine/draw/draw_list.h"
#include "engine/runtime/engine.h"
#include "frontends/common/ads_click.h"

namespace fd::common {

// The game's own picture: its draw list; when `labels` is set, its captions laid out, only those of
// tap areas that a tap would reach now. `options`: which screen (see engine::DrawOptions).
engine::DrawList GamePicture(const engine::Engine& engine, bool labels,
                             const engine::DrawOptions& options = {});

// A front end's own text in the player's language (the content's catalogues hold these too);
// none: English.
using Translate = std::function<std::string(const std::string&)>;

// The engine's translation of the texts of its content.
Translate TranslateFor(const engine::Engine& engine);

// One of the front end's texts in the player's language: as it stands without a translation.
std::string InWords(const Translate& words, const std::string& english);

// What the ads put over the game now: the banner's bar, then a playing video's screen.
std::vector<engine::DrawItem> AdsItems(const engine::SimRewardedVideo& video,
                                       const engine::SimBanner& banner,
                                       const Translate& words = {});

// A grey bar with an "Ad" badge and "Advertisement".
std::vector<engine::DrawItem> BannerItems(const common::BannerBar& bar,
                                          const Translate& words = {});
// An opaque dark screen over the whole game, as a real video covers it, with a play sign and
// the seconds left.
std::vector<engine::DrawItem> VideoItems(double secondsLeft, const Translate& words = {});

}  // namespace fd::common
