// The SDL2 window front end: a portrait window that paints the engine's draw list and feeds
// taps, the back key and sounds back; or, without a display, one PNG picture of the game after
// a script and some seconds of game time; or a timing of the drawing.
#pragma once

#include <string>

#include "engine/ads/sim_ads.h"
#include "engine/runtime/engine.h"
#include "frontends/headless/driver.h"

namespace fd::window {

struct WindowSetup {
    engine::Engine& engine;
    engine::SimRewardedVideo& video;
    engine::SimBanner& banner;
    headless::DriverHooks hooks;
    std::string screenshot;  // a PNG to write instead of opening a window
    double after;            // seconds of game time before the screenshot
    std::string script;      // driver commands run before those seconds
    std::string size;        // "WxH" of the window or the picture; empty for 540x960
    int benchFrames;         // when > 0: time this many frames of drawing and exit
};

class Painter;

// Paints one frame as the window shows it: the game, its tap labels when `labels` is set, the
// simulated ads over them.
void DrawFrame(Painter& painter, const WindowSetup& setup, bool labels);

// Runs the chosen mode to its end and returns the exit code.
int Run(const WindowSetup& setup);

}  // namespace fd::window
