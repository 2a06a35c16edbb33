// The tap areas' captions over every view that the walkthrough passes through: each one lies on
// its own area and fits there, clear of every text on screen, of the other captions, of the
// strokes drawn on its area (the arrow or cross that names it) and of every other tap area, so
// that a tap on a caption taps what it names and the picture stays in sight.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/draw/draw_list.h"
#include "support/walkthrough_views.h"

namespace fd::testing {
namespace {

bool Overlap(const engine::TextBox& a, const engine::TextBox& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Whether the pill lies over a point along one of the lines drawn on the area itself.
bool CoversAStroke(const engine::Engine& engine, const engine::Object& area,
                   const engine::TextBox& pill) {
    const auto f = engine.WorldFrame(area);
    for (const auto& s : area.Def().shapes) {
        if (s.kind != engine::Shape::Kind::Line) continue;
        for (std::size_t i = 1; i < s.points.size(); ++i)
            for (float t = 0; t <= 1; t += 0.125f) {
                const float x = s.points[i - 1].x + (s.points[i].x - s.points[i - 1].x) * t;
                const float y = s.points[i - 1].y + (s.points[i].y - s.points[i - 1].y) * t;
                if (Overlap(pill, {f.x + x * f.scale - 1, f.y + y * f.scale - 1, 2, 2}))
                    return true;
            }
    }
    return false;
}

// What is wrong with the captions of the view on screen, one line each.
std::vector<std::string> CaptionFaults(const engine::Engine& engine) {
    auto list = engine::BuildDrawList(engine);
    engine::LayOutLabels(engine, list);
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < list.labels.size(); ++i) {
        const auto& l = list.labels[i];
        const std::string who = "\"" + l.text + "\" of " + l.area->Path();
        if (!l.placed) {
            faults.push_back(who + " fits nowhere on its area");
            continue;
        }
        const auto& p = l.pill;
        if (p.x < l.x || p.y < l.y || p.x + p.w > l.x + l.w || p.y + p.h > l.y + l.h)
            faults.push_back(who + " reaches out of its area");
        for (std::size_t j = i + 1; j < list.labels.size(); ++j)
            if (list.labels[j].placed && Overlap(p, list.labels[j].pill))
                faults.push_back(who + " lies over \"" + list.labels[j].text + "\"");
        for (const auto& item : list.items)
            if (item.kind == engine::DrawItem::Kind::Text &&
                Overlap(p, engine::TextBounds(item.text, item.x, item.y, item.size, item.align,
                                              item.bold)))
                faults.push_back(who + " covers the text \"" + item.text + "\"");
        if (CoversAStroke(engine, *l.area, p))
            faults.push_back(who + " covers the stroke drawn on its area");
        for (float fx : {0.02f, 0.5f, 0.98f})
            for (float fy : {0.05f, 0.5f, 0.95f}) {
                const engine::Object* hit = engine.HitTest(p.x + fx * p.w, p.y + fy * p.h);
                if (!hit || !hit->Def().tap || !(*hit->Def().tap == *l.area->Def().tap)) {
                    faults.push_back(who + " lies over " + (hit ? hit->Path() : "nothing"));
                    fx = fy = 2;  // once is enough
                }
            }
    }
    return faults;
}

TEST(WalkthroughLabels, EveryCaptionLiesOnItsOwnAreaClearOfTextsCaptionsAndOtherAreas) {
    std::ostringstream faults;
    int views = 0, bad = 0;
    const std::string error =
        WalkthroughViews::Each([&](InProcessGame& game, const std::string& where) {
            ++views;
            const auto found = CaptionFaults(game.Engine());
            if (found.empty()) return;
            ++bad;
            faults << where << ":\n";
            for (const auto& f : found) faults << "  " << f << "\n";
        });
    ASSERT_EQ(error, "");
    EXPECT_GT(views, 100);
    EXPECT_EQ(bad, 0) << bad << " of " << views << " views:\n" << faults.str();
}

}  // namespace
}  // namespace fd::testing
