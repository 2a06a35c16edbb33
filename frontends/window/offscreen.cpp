#include "frontends/window/offscreen.h"

#include <cstdlib>
#include <optional>

#include "frontends/common/letterbox.h"

namespace fd::window {

Offscreen::Offscreen(int width, int height, bool byHand) {
    // No window is ever opened; the offscreen driver keeps SDL from looking for a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);  // not needed by the software renderer; a failure is fine
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_)
        painter_ = std::make_unique<Painter>(renderer_, std::nullopt, byHand ? surface_ : nullptr);
    if (painter_) painter_->SetLetterbox(common::FitPortrait(width, height));
}

Offscreen::~Offscreen() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    SDL_Quit();
}

}  // namespace fd::window
