// The SDL2 window front end: a portrait window that paints the engine's draw list and feeds
// taps, the back key and sounds back; or, without a display, one PNG picture of the game after
// a script and some seconds of game time; or a timing of the drawing.
#pragma once

#include <memory>
#include <string>

#include "engine/ads/sim_ads.h"
#include "engine/runtime/engine.h"
#include "frontends/common/driver.h"
#include "frontends/common/keyboard_play.h"

namespace fd::window {

struct WindowSetup {
    engine::Engine& engine;
    engine::SimRewardedVideo& video;
    engine::SimBanner& banner;
    common::DriverHooks hooks;
    std::string screenshot;  // a PNG to write instead of opening a window
    double after;            // seconds of game time before the screenshot
    std::string script;      // driver commands run before those seconds
    std::string size;        // "WxH" of the window or the picture; empty for 540x960
    int benchFrames;         // when > 0: time this many frames of drawing and exit
    bool speak = false;      // speak the screen from the start, not only once keys are used
};

class Painter;

// What the keyboard adds to the picture: a ring round the focused control, and a caption of
// the screen's words.
struct KeyboardView {
    const common::KeyboardPlay* play = nullptr;
    bool ring = false;
    bool caption = false;
};

// Paints one frame as the window shows it: the game, its tap labels when `labels` is set, the
// keyboard's ring and caption, the simulated ads over them.
void DrawFrame(Painter& painter, const WindowSetup& setup, bool labels, KeyboardView keys = {});

// The window's frames drawn off screen into a picture of `setup.size`, as the window's loop
// runs them (the game's step, its sounds taken, the picture painted), for tests of long plays.
class OffscreenFrames {
  public:
    explicit OffscreenFrames(const WindowSetup& setup);
    ~OffscreenFrames();
    OffscreenFrames(const OffscreenFrames&) = delete;
    OffscreenFrames& operator=(const OffscreenFrames&) = delete;

    bool Ok() const;
    // One frame of dt seconds; `paint` false skips its picture, as a frame the screen drops.
    void Frame(double dt, bool paint = true);

  private:
    struct Picture;
    const WindowSetup& setup_;
    std::unique_ptr<Picture> picture_;
};

// Runs the chosen mode to its end and returns the exit code.
int Run(const WindowSetup& setup);

}  // namespace fd::window
