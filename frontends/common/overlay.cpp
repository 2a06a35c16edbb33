/*
 * Puts together what is painted: GamePicture returns the game's draw list, and AdsItems a separate
 * list for the simulated ads. Positions and sizes are in reference units, and items are listed in
 * paint order, so a playing video's opaque screen goes after the banner and hides it. Fixed texts
 * pass through InWords; the countdown is a plain number.
 */
#include "frontends/common/overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fd::common {

namespace {

using engine::Color;
using engine::DrawItem;

DrawItem Box(float x, float y, float w, float h, float r, Color c) {
    DrawItem item;
    item.kind = DrawItem::Kind::Rect;
    item.x = x, item.y = y, item.w = w, item.h = h, item.r = r;
    item.color = c;
    return item;
}

DrawItem Caption(std::string text, float x, float y, float size, bool bold, Color c) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.x = x, item.y = y, item.size = size, item.bold = bold;
    item.text = std::move(text);
    item.color = c;
    return item;
}

}  // namespace

Translate TranslateFor(const engine::Engine& engine) {
    // The lambda keeps a reference, so the engine must outlive the returned Translate.
    return [&engine](const std::string& english) { return engine.Translate(english); };
}

std::string InWords(const Translate& words, const std::string& english) {
    // Calling an empty std::function would throw, so the English text is returned instead.
    return words ? words(english) : english;
}

std::vector<DrawItem> BannerItems(const common::BannerBar& bar, const Translate& words) {
    // A bar wider than the reference screen is cut to its width, which makes x 0; a narrower one
    // is centred.
    const float w = std::min(bar.w, engine::kReferenceWidth);
    const float h = bar.h;
    const float x = (engine::kReferenceWidth - w) / 2;
    const float y = bar.top ? 0 : engine::kReferenceHeight - h;
    // The 3-unit line lies on the edge that faces the game: the lower edge of a top bar, the upper
    // edge of a bottom one. The badge spans x + 16 to x + 72, so its caption goes at x + 44. The
    // long caption grows with the bar up to 44: a height of 80 gives 36, a height of 100 gives 44.
    return {
        Box(x, y, w, h, 0, {236, 236, 236, 255}),
        Box(x, bar.top ? y + h - 3 : y, w, 3, 0, {170, 170, 170, 255}),
        Box(x + 16, y + h / 2 - 18, 56, 36, 6, {240, 180, 40, 255}),
        Caption(InWords(words, "Ad"), x + 44, y + h / 2, 24, true, {255, 255, 255, 255}),
        Caption(InWords(words, "Advertisement"), x + w / 2, y + h / 2, std::min(44.0f, h * 0.45f),
                false, {90, 90, 90, 255}),
    };
}

std::vector<DrawItem> VideoItems(double secondsLeft, const Translate& words) {
    const float cx = engine::kReferenceWidth / 2, cy = engine::kReferenceHeight / 2;
    DrawItem play;
    play.kind = DrawItem::Kind::Poly;
    // The tip is at cy - 35, the middle of the panel behind it, which runs from cy - 260 to cy +
    // 190.
    play.points = {{cx - 50, cy - 90}, {cx + 70, cy - 35}, {cx - 50, cy + 20}};
    play.color = {220, 220, 230, 255};
    // Rounds up, so 4.2 seconds show as 5 and 0 appears only at the end. The small subtraction
    // keeps a rounding error such as 5.0000001 from showing as 6; negative time counts as 0.
    const int left = static_cast<int>(std::ceil(std::max(0.0, secondsLeft) - 1e-6));
    return {
        Box(0, 0, engine::kReferenceWidth, engine::kReferenceHeight, 0, {8, 8, 12, 255}),
        Box(cx - 400, cy - 260, 800, 450, 24, {40, 44, 60, 255}),
        play,
        Caption(InWords(words, "Video"), cx, cy - 340, 88, true, {255, 255, 255, 255}),
        Caption(std::to_string(left), cx, cy + 300, 120, true, {255, 255, 255, 255}),
        Caption(InWords(words, "Reward after the video"), cx, cy + 430, 40, false,
                {170, 170, 180, 255}),
    };
}

engine::DrawList GamePicture(const engine::Engine& engine, bool labels,
                             const engine::DrawOptions& options) {
    engine::DrawList list = engine::BuildDrawList(engine, options);
    if (labels) engine::LayOutLabels(engine, list, options);
    return list;
}

std::vector<engine::DrawItem> AdsItems(const engine::SimRewardedVideo& video,
                                       const engine::SimBanner& banner, const Translate& words) {
    std::vector<engine::DrawItem> items;
    if (const auto bar = BannerOnScreen(banner)) items = BannerItems(*bar, words);
    if (video.Playing()) {
        auto screen = VideoItems(video.SecondsLeft(), words);
        items.insert(items.end(), screen.begin(), screen.end());
    }
    return items;
}

}  // namespace fd::common
