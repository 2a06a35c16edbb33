#include "frontends/headless/ads_click.h"

#include <algorithm>

#include "engine/content/content.h"

namespace fd::headless {

namespace {

// Whether the point lies on the banner's bar while the banner is on screen.
bool OnBanner(const engine::SimBanner& banner, float y) {
    if (!banner.Visible()) return false;
    const float k = engine::kReferenceWidth / static_cast<float>(std::max(1, banner.ScreenWidth()));
    const float h = static_cast<float>(banner.Size().height) * k;
    if (banner.Position() == fd::AdPosition::Top) return y < h;
    return y >= engine::kReferenceHeight - h;
}

}  // namespace

bool AdsTakeClick(engine::SimRewardedVideo& video, const engine::SimBanner& banner, float y) {
    if (video.Playing()) {
        video.Click();
        return true;
    }
    return OnBanner(banner, y);
}

}  // namespace fd::headless
