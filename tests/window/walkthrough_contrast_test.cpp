// Every text on every view that the walkthrough passes through, captions included, reads at a
// contrast ratio of at least 4.5:1 against the pixels under it: the frame is painted twice, with
// and without its texts, and each text's colour is held against what lies under its ink.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "engine/draw/draw_list.h"
#include "frontends/window/offscreen.h"
#include "support/walkthrough_views.h"

namespace fd::testing {
namespace {

constexpr int kWidth = 540, kHeight = 960;  // the window's own size: half the reference
constexpr float kScale = kWidth / engine::kReferenceWidth;
constexpr double kWanted = 4.5;
// A text reads as its strokes: of its ink pixels, the softer three quarters lie at the letters'
// edges.
constexpr double kStrokes = 0.75;

struct Rgb {
    double r, g, b;
};

double Linear(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const Rgb& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class Frame {
  public:
    Frame() : off_(kWidth, kHeight) {}
    bool Ok() const { return off_.Ok(); }

    // The pixels of the list painted, labels included.
    std::vector<Rgb> Paint(const engine::DrawList& list) {
        auto& p = off_.Paint();
        p.Clear();
        p.Paint(list, true);
        p.Finish();
        SDL_RenderFlush(off_.Renderer());
        SDL_Surface* s = off_.Surface();
        std::vector<Rgb> out(static_cast<std::size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Uint8 r, g, b;
                const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
                SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b);
                out[static_cast<std::size_t>(y) * kWidth + x] = {double(r), double(g), double(b)};
            }
        return out;
    }

  private:
    window::Offscreen off_;
};

bool Within(const engine::Object* obj, const engine::Object* root) {
    for (; obj; obj = obj->Parent())
        if (obj == root) return true;
    return false;
}

// A text that something else lies over, taking the taps there (a panel, a dimming cover), is
// not what the player reads now: it is the picture left behind.
bool UnderSomethingElse(const engine::Engine& engine, const engine::DrawItem& text) {
    if (!text.owner) return false;  // a caption lies over everything
    const engine::Object* hit = engine.HitTest(text.x, text.y);
    if (!hit || Within(hit, text.owner) || Within(text.owner, hit)) return false;
    const auto& order = engine.Current().InPaintOrder();
    return std::find(order.begin(), order.end(), hit) >
           std::find(order.begin(), order.end(), text.owner);
}

std::vector<engine::DrawItem> WithoutTexts(const std::vector<engine::DrawItem>& items) {
    std::vector<engine::DrawItem> out;
    for (const auto& i : items)
        if (i.kind != engine::DrawItem::Kind::Text) out.push_back(i);
    return out;
}

// The texts of the view that read worse than wanted, one line each.
std::vector<std::string> PoorTexts(Frame& frame, const engine::Engine& engine) {
    auto list = engine::BuildDrawList(engine, {.pressed = false});
    engine::LayOutLabels(engine, list);
    const auto with = frame.Paint(list);
    engine::DrawList bare = list;
    bare.items = WithoutTexts(list.items);
    bare.labelItems = WithoutTexts(list.labelItems);
    const auto without = frame.Paint(bare);
    std::vector<engine::DrawItem> texts;
    for (const auto* items : {&list.items, &list.labelItems})
        for (const auto& i : *items)
            if (i.kind == engine::DrawItem::Kind::Text) texts.push_back(i);
    std::vector<std::string> poor;
    for (const auto& t : texts) {
        const auto box = engine::TextBounds(t.text, t.x, t.y, t.size, t.align, t.bold);
        const int x0 = std::max(0, int(box.x * kScale)), y0 = std::max(0, int(box.y * kScale));
        const int x1 = std::min(kWidth, int((box.x + box.w) * kScale) + 1);
        const int y1 = std::min(kHeight, int((box.y + box.h) * kScale) + 1);
        if (UnderSomethingElse(engine, t)) continue;
        std::vector<double> ratios;
        std::vector<Rgb> grounds;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto at = static_cast<std::size_t>(y) * kWidth + x;
                const Rgb& ink = with[at];
                const Rgb& ground = without[at];
                if (std::abs(ink.r - ground.r) + std::abs(ink.g - ground.g) +
                        std::abs(ink.b - ground.b) <
                    60)
                    continue;  // no ink of a letter here
                ratios.push_back(Contrast(ink, ground));
                grounds.push_back(ground);
            }
        if (ratios.empty()) continue;  // hidden under something opaque
        // The letters' strokes, not the soft pixels at their edges.
        std::sort(ratios.begin(), ratios.end());
        const double low = ratios[static_cast<std::size_t>(kStrokes * double(ratios.size()))];
        if (low < kWanted) {
            std::ostringstream line;
            line.precision(2);
            const Rgb& under = grounds[grounds.size() / 2];
            char colours[64];
            std::snprintf(colours, sizeof colours, " (#%02x%02x%02x on about #%02x%02x%02x)",
                          t.color.r, t.color.g, t.color.b, int(under.r), int(under.g),
                          int(under.b));
            line << "\"" << t.text << "\" at " << int(t.x) << "," << int(t.y) << ": " << std::fixed
                 << low << ":1" << colours;
            poor.push_back(line.str());
        }
    }
    return poor;
}

TEST(WalkthroughContrast, EveryTextReadsAtFourAndAHalfToOneAgainstWhatLiesUnderIt) {
    Frame frame;
    ASSERT_TRUE(frame.Ok()) << SDL_GetError();
    std::ostringstream faults;
    int views = 0, bad = 0;
    const std::string error =
        WalkthroughViews::Each([&](InProcessGame& game, const std::string& where) {
            ++views;
            const auto poor = PoorTexts(frame, game.Engine());
            if (poor.empty()) return;
            ++bad;
            faults << where << ":\n";
            for (const auto& p : poor) faults << "  " << p << "\n";
        });
    ASSERT_EQ(error, "");
    EXPECT_GT(views, 100);
    EXPECT_EQ(bad, 0) << bad << " of " << views << " views:\n" << faults.str();
}

}  // namespace
}  // namespace fd::testing
