/*
 * Converts a tap from output pixels to reference units and passes it to DeliverTap together with
 * both ads; a point that ToReference cannot place is dropped.
 */
#include "frontends/common/tap.h"

#include "frontends/common/ads_click.h"

namespace fd::common {

void TapAtPixel(engine::Engine& engine, engine::SimRewardedVideo& video,
                const engine::SimBanner& banner, const Letterbox& box, float px, float py) {
    const auto ref = ToReference(box, px, py);
    if (!ref) return;  // in a bar
    DeliverTap(engine, {&video, &banner}, ref->x, ref->y);
}

}  // namespace fd::common
