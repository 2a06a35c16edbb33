#include "frontends/common/ads_click.h"

#include <algorithm>

#include "engine/content/content.h"

namespace fd::common {

namespace {

// Whether the point lies on the banner's bar while the banner is on screen.
bool OnBanner(const engine::SimBanner& banner, float y) {
    const auto bar = BannerOnScreen(banner);
    if (!bar) return false;
    return bar->top ? y < bar->h : y >= engine::kReferenceHeight - bar->h;
}

}  // namespace

std::optional<BannerBar> BannerOnScreen(const engine::SimBanner& banner) {
    if (!banner.Visible()) return std::nullopt;
    const float k = engine::kReferenceWidth / static_cast<float>(std::max(1, banner.ScreenWidth()));
    const fd::AdSize size = banner.Size();
    return BannerBar{static_cast<float>(size.width) * k, static_cast<float>(size.height) * k,
                     banner.Position() == fd::AdPosition::Top};
}

bool AdsTakeClick(engine::SimRewardedVideo& video, const engine::SimBanner& banner, float y) {
    if (video.Playing()) {
        video.Click();
        return true;
    }
    return OnBanner(banner, y);
}

}  // namespace fd::common
