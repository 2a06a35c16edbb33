#include "frontends/common/screen_words.h"

#include <algorithm>

namespace fd::common {

namespace {

// The centre of an object's frame on screen, where a tap on it lands.
float CentreY(const engine::Engine& engine, const engine::Object& obj) {
    const auto f = engine.WorldFrame(obj);
    return f.y + f.h / 2;
}

}  // namespace

engine::Description ScreenInWords(const engine::Engine& engine, const AdsOverGame& ads,
                                  const Translate& words) {
    // The video covers the game and takes every tap: its own screen is all there is.
    if (BackKeyTaker(ads) == InputTaker::Video)
        return {InWords(words, "Video") + engine::NameJoiner(engine.Language()) +
                    InWords(words, "Reward after the video"),
                {}};
    engine::Description d = engine::Describe(engine);
    std::erase_if(d.controls, [&](const engine::Control& c) {
        return TapTaker(ads, CentreY(engine, *c.object)) != InputTaker::Game;
    });
    return d;
}

}  // namespace fd::common
