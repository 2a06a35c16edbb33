// The screen in words as a player meets it, for the driver's `describe`, the window's speech and
// the page's accessibility layer alike: while a video plays, the video's screen with nothing to
// tap; otherwise the game's words and the controls that a tap would reach, without those that
// the ads over the game take.
#pragma once

#include "engine/access/describe.h"
#include "engine/runtime/engine.h"
#include "frontends/common/ads_click.h"
#include "frontends/common/overlay.h"

namespace fd::common {

engine::Description ScreenInWords(const engine::Engine& engine, const AdsOverGame& ads,
                                  const Translate& words = {});

}  // namespace fd::common
