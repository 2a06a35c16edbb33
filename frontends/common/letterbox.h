// Where the 1080 x 1920 game area lies in a window of any size: as large as fits, centred,
// with bars on the two other sides. Pure arithmetic, shared by drawing and input.
#pragma once

#include <optional>

#include "engine/content/content.h"

namespace fd::common {

struct Letterbox {
    float scale = 1;     // output pixels per reference unit
    float x = 0, y = 0;  // top left of the game area in output pixels
    float w = 0, h = 0;  // size of the game area in output pixels

    // Reference point to output pixels.
    float X(float rx) const { return x + rx * scale; }
    float Y(float ry) const { return y + ry * scale; }
    float Len(float r) const { return r * scale; }
};

// The largest 9:16 area that fits an output of width x height pixels, centred.
Letterbox FitPortrait(int width, int height);

// On a phone: the largest 9:16 area between the screen's top and bottom insets (the notch, the
// home bar), centred across and resting on the bottom inset. On a screen taller than the game
// the spare height lies above it, where the notch is, and the banner at the game's bottom sits
// on the screen's bottom edge.
Letterbox FitPortraitAboveInsets(int width, int height, int topInset, int bottomInset);

// An output pixel position to reference units; nothing when it lies in a bar.
std::optional<engine::Point> ToReference(const Letterbox& box, float px, float py);

}  // namespace fd::common
