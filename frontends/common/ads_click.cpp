/*
 * Decides who receives a tap or the back key while simulated ads lie over the game, and passes it
 * on. The functions that name the taker change nothing, so a caller can ask first and deliver
 * later; the delivering ones ask the same question again and act on the answer. A playing video is
 * tested before the banner, so it wins even on the banner's bar.
 */
#include "frontends/common/ads_click.h"

#include <algorithm>

#include "engine/content/content.h"

namespace fd::common {

namespace {

bool VideoPlays(const AdsOverGame& ads) {
    return ads.video && ads.video->Playing();
}

// Whether the point lies on the banner's bar while the banner is on screen.
bool OnBanner(const AdsOverGame& ads, float y) {
    if (!ads.banner) return false;
    const auto bar = BannerOnScreen(*ads.banner);
    if (!bar) return false;
    return bar->top ? y < bar->h : y >= engine::kReferenceHeight - bar->h;
}

}  // namespace

std::optional<BannerBar> BannerOnScreen(const engine::SimBanner& banner) {
    if (!banner.Visible()) return std::nullopt;
    // Scales the banner from screen width to reference width: on a screen 360 wide, 1080 / 360
    // gives k = 3, so a height of 50 becomes 150. The lower bound of 1 prevents a division by
    // zero.
    const float k = engine::kReferenceWidth / static_cast<float>(std::max(1, banner.ScreenWidth()));
    const fd::AdSize size = banner.Size();
    return BannerBar{static_cast<float>(size.width) * k, static_cast<float>(size.height) * k,
                     banner.Position() == fd::AdPosition::Top};
}

InputTaker TapTaker(const AdsOverGame& ads, float y) {
    if (VideoPlays(ads)) return InputTaker::Video;
    if (OnBanner(ads, y)) return InputTaker::Banner;
    return InputTaker::Game;
}

InputTaker BackKeyTaker(const AdsOverGame& ads) {
    return VideoPlays(ads) ? InputTaker::Video : InputTaker::Game;
}

InputTaker DeliverTap(engine::Engine& engine, const AdsOverGame& ads, float x, float y) {
    const InputTaker taker = TapTaker(ads, y);
    if (taker == InputTaker::Video) ads.video->Click();
    if (taker == InputTaker::Game) engine.QueueTap(x, y);
    return taker;
}

InputTaker DeliverBackKey(engine::Engine& engine, const AdsOverGame& ads) {
    const InputTaker taker = BackKeyTaker(ads);
    if (taker == InputTaker::Game) engine.QueueBackKey();
    return taker;
}

}  // namespace fd::common
