// The first tap after every animation of the walkthrough: once nothing is seen over a tap area
// any more (no cover is up, no fade or picture is drawn over it), a tap on it reaches it. A
// player who taps as soon as the screen has settled is never swallowed by what is no longer
// there.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/draw/draw_list.h"
#include "frontends/common/driver.h"
#include "support/in_process_game.h"
#include "walkthrough/walkthrough_play.h"

namespace fd::testing {
namespace {

bool Within(const engine::Object* obj, const engine::Object& area) {
    for (; obj; obj = obj->Parent())
        if (obj == &area) return true;
    return false;
}

// A cover: shown, catching taps, yet drawing nothing and answering nothing.
bool ACoverIsUp(const engine::Engine& engine) {
    for (const engine::Object* obj : engine.Current().InTreeOrder()) {
        const auto& d = obj->Def();
        if (d.tap || d.fill || !d.shapes.empty() || d.strip || !d.children.empty()) continue;
        if (engine.Catches(*obj)) return true;
    }
    return false;
}

// Something of an object painted after the area (and not inside it) is drawn over the point,
// clearly enough to be seen.
bool SeenOver(const engine::Engine& engine, const engine::Object& area, float x, float y) {
    const auto& order = engine.Current().InPaintOrder();
    const auto rank = [&](const engine::Object* obj) {
        return std::find(order.begin(), order.end(), obj) - order.begin();
    };
    const auto areaRank = rank(&area);
    for (const auto& item : engine::BuildDrawList(engine, {.pressed = false}).items) {
        if (!item.owner || Within(item.owner, area) || item.color.a <= 20)
            continue;  // 8%: all but gone
        using K = engine::DrawItem::Kind;
        const bool inRect = item.kind == K::Rect && x >= item.x && x < item.x + item.w &&
                            y >= item.y && y < item.y + item.h;
        const float dx = x - item.x, dy = y - item.y;
        const bool inCircle = item.kind == K::Circle && dx * dx + dy * dy < item.r * item.r;
        if ((inRect || inCircle) && rank(item.owner) > areaRank) return true;
    }
    return false;
}

// The tap area that a walkthrough tap line names, when it is shown.
const engine::Object* Target(const engine::Engine& engine, const std::string& command) {
    const bool byObject = command.rfind("tap-object ", 0) == 0;
    const std::string wanted = command.substr(command.find(' ') + 1);
    for (const engine::Object* obj : engine.Current().InTreeOrder()) {
        if (!obj->Def().tap || !obj->ActiveInHierarchy()) continue;
        if (byObject ? obj->Path() == wanted : common::TapName(*obj) == wanted) return obj;
    }
    return nullptr;
}

TEST(FirstTap, OnceNothingIsSeenOverATapAreaATapReachesIt) {
    InProcessGame game("TitleScene", engine::VideoMode::NoFill);
    common::DriverHooks hooks;
    hooks.ads = {&game.Video(), &game.Banner()};
    common::Driver driver(game.Engine(), hooks);
    std::ostringstream swallowed;
    int looked = 0, faults = 0;
    fd::test::WalkthroughPlay* play = nullptr;
    auto ask = [&](const std::string& command) {
        if (command.rfind("tap", 0) == 0) {
            const engine::Engine& e = game.Engine();
            if (const engine::Object* area = Target(e, command);
                area && !common::IsTappable(e, *area) && !ACoverIsUp(e)) {
                const auto f = e.WorldFrame(*area);
                const float x = f.x + f.w / 2, y = f.y + f.h / 2;
                ++looked;
                if (!SeenOver(e, *area, x, y) && ++faults <= 20) {
                    const engine::Object* hit = e.HitTest(x, y);
                    swallowed << play->Where() << ": `" << command << "` looks ready, but "
                              << (hit ? hit->Path() : "nothing") << " takes the tap\n";
                }
            }
        }
        return driver.Execute(command);
    };
    fd::test::WalkthroughPlay walk(ask, {}, /*frameByFrame=*/true);
    play = &walk;
    ASSERT_EQ(walk.Play(), "");
    EXPECT_GT(looked, 0);
    EXPECT_EQ(faults, 0) << swallowed.str();
}

}  // namespace
}  // namespace fd::testing
