// How much room a text takes on screen, in reference units, without a font at hand: the
// advances of the game's font (DejaVu Sans, regular and bold) for plain ASCII, and one em for
// anything else (a generous guess for letters the font may not even have).
#pragma once

#include <string_view>

namespace fd::engine {

struct TextBox {
    float x = 0, y = 0, w = 0, h = 0;
};

// The height of one line of text, in em, as the font sets lines.
inline constexpr float kLineSkip = 1.165f;

float TextWidth(std::string_view text, float size, bool bold);

// The box that a text anchored at (x, y) fills: `align` -1 left of x, 0 centred, 1 right of x;
// its lines (split at '\n') stacked and centred on y.
TextBox TextBounds(std::string_view text, float x, float y, float size, int align, bool bold);

}  // namespace fd::engine
