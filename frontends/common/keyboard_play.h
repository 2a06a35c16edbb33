// Playing by keys alone: a focus that moves through the controls a player can tap now, a key
// that taps the focused one, and what a screen reader should say as the screen changes. The
// window feeds it keys; the web page's buttons do the same work in the browser.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/access/describe.h"
#include "engine/runtime/engine.h"
#include "frontends/common/ads_click.h"

namespace fd::common {

class KeyboardPlay {
  public:
    enum class Input { Next, Previous, Press };

    // `ads`: what lies over the game; while a video plays the screen is the video's.
    explicit KeyboardPlay(const engine::Engine& engine, AdsOverGame ads = {})
        : engine_(engine), ads_(ads) {}

    // Looks at the screen after a frame: a new view (its words changed) puts the focus on its
    // first control and is announced; a focused control that is gone moves the focus to the
    // first one. Call it after every frame.
    void Update();
    // Next and Previous move the focus (wrapping round); Press answers the point, in reference
    // units, where the focused control is to be tapped (nothing while no control is offered).
    std::optional<engine::Point> Key(Input input);

    // The focused control, if any is offered.
    const engine::Control* Focused() const;
    // The frame of the focused control on screen, in reference units.
    std::optional<engine::Engine::Frame2D> FocusFrame() const;
    const engine::Description& Screen() const { return screen_; }
    // What is to be said since the last call: the new view with its focused control, or the
    // control that the focus moved to. Empty when nothing changed.
    std::string TakeSpeech();

  private:
    void Say(const std::string& words);

    const engine::Engine& engine_;
    AdsOverGame ads_;
    engine::Description screen_;
    std::string focus_;  // the path of the focused control's object
    std::string speech_;
    bool started_ = false;
};

}  // namespace fd::common
