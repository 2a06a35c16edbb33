// A software renderer drawing into a plain surface: needs neither a display nor a GPU. The
// screenshots, the drawing benchmarks and the soak test paint through it.
#pragma once

#include <SDL.h>

#include <memory>

#include "frontends/window/painter.h"

namespace fd::window {

class Offscreen {
  public:
    // A picture of `width` x `height` pixels with the game area fitted in. `byHand`: the
    // painter blends into the surface itself; otherwise everything goes through SDL's software
    // renderer, as in the window's fallback.
    Offscreen(int width, int height, bool byHand = true);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool Ok() const { return painter_ != nullptr; }
    Painter& Paint() { return *painter_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

}  // namespace fd::window
