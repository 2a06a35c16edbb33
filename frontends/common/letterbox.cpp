/*
 * Places the portrait game area in an output and maps output pixels back to reference units.
 */
#include "frontends/common/letterbox.h"

#include <algorithm>
#include <cmath>

namespace fd::common {

Letterbox FitPortrait(int width, int height) {
    Letterbox b;
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    // The smaller ratio makes both sides fit: 1080 x 2400 gives min(1, 1.25) = 1.
    b.scale = std::min(w / engine::kReferenceWidth, h / engine::kReferenceHeight);
    b.w = engine::kReferenceWidth * b.scale;
    b.h = engine::kReferenceHeight * b.scale;
    // Whole-pixel offsets keep edges crisp.
    b.x = std::floor((w - b.w) / 2);
    b.y = std::floor((h - b.h) / 2);
    return b;
}

Letterbox FitPortraitAboveInsets(int width, int height, int topInset, int bottomInset) {
    // The clamps leave at least one pixel between the insets when height is positive. With 1080 x
    // 2400 and insets of 100 and 50, the area is 1920 high and y is 2350 - 1920 = 430.
    const int top = std::clamp(topInset, 0, std::max(height - 1, 0));
    const int bottom = std::clamp(bottomInset, 0, std::max(height - top - 1, 0));
    Letterbox b = FitPortrait(width, height - top - bottom);
    b.y = std::floor(static_cast<float>(height - bottom) - b.h);
    return b;
}

std::optional<engine::Point> ToReference(const Letterbox& box, float px, float py) {
    if (px < box.x || py < box.y || px >= box.x + box.w || py >= box.y + box.h) return std::nullopt;
    return engine::Point{(px - box.x) / box.scale, (py - box.y) / box.scale};
}

}  // namespace fd::common
