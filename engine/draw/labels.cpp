// The tap areas' captions: where each one goes on its area, and what it paints.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "engine/draw/draw_list.h"
#include "engine/runtime/engine.h"

namespace fd::engine {

namespace {

// The caption's text: on one line, smaller when it must, then on two lines.
struct Setting {
    float size;
    bool wrapped;
};
constexpr std::array<Setting, 3> kSettings = {{{30, false}, {25, false}, {25, true}}};
constexpr float kMargin = 6;  // from the area's edge
constexpr float kGap = 4;     // between a caption and what it must not touch
constexpr Color kOutline{255, 255, 255, 70}, kPill{0, 0, 0, 205}, kCaption{255, 255, 255, 255};

bool Overlap(const TextBox& a, const TextBox& b, float gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap &&
           b.y < a.y + a.h + gap;
}

// Letters and digits only, in lower case: "Turn over" and "turn over." read the same.
// The text broken at the space nearest its middle (unchanged when it has none).
std::string OnTwoLines(const std::string& text) {
    std::size_t best = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto off = [&](std::size_t at) {
            return at > text.size() / 2 ? at - text.size() / 2 : text.size() / 2 - at;
        };
        if (text[i] == ' ' && (best == std::string::npos || off(i) < off(best))) best = i;
    }
    if (best == std::string::npos) return text;
    std::string out = text;
    out[best] = '\n';
    return out;
}

std::string Plain(std::string_view text) {
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// The strokes drawn on the area itself (an arrow, a cross): the picture that names the
// control, which its caption must leave in sight. Each as the box round it, on screen.
std::vector<TextBox> StrokesOn(const Engine& engine, const Object& area) {
    const auto f = engine.WorldFrame(area);
    std::vector<TextBox> out;
    for (const Shape& s : area.Def().shapes) {
        if (s.kind != Shape::Kind::Line || s.points.empty()) continue;
        float x0 = s.points[0].x, y0 = s.points[0].y, x1 = x0, y1 = y0;
        for (const auto& p : s.points) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        const float half = s.width / 2;
        out.push_back({f.x + (x0 - half) * f.scale, f.y + (y0 - half) * f.scale,
                       (x1 - x0 + 2 * half) * f.scale, (y1 - y0 + 2 * half) * f.scale});
    }
    return out;
}

class Layout {
  public:
    Layout(const Engine& engine, const DrawList& list, const DrawOptions& options)
        : engine_(engine) {
        for (const Object* obj : engine.Current().InPaintOrder())
            if (obj->Def().catchesTaps && ShownInHierarchy(*obj, options) &&
                Engine::CatchesWhenShown(*obj))
                catchers_.push_back({engine.WorldFrame(*obj), obj});
        for (const auto& item : list.items)
            if (item.kind == DrawItem::Kind::Text)
                texts_.push_back(
                    {TextBounds(item.text, item.x, item.y, item.size, item.align, item.bold),
                     Plain(item.text)});
    }

    // Only a caption that a tap would reach: its area is the top-most catcher at its centre.
    bool Reachable(const LabelItem& l) const {
        return HitAt(l.x + l.w / 2, l.y + l.h / 2) == l.area;
    }

    // A caption that would repeat a text written on its own area is not needed.
    bool ReadsOnArea(const LabelItem& l) const {
        const std::string plain = Plain(l.text);
        return std::any_of(texts_.begin(), texts_.end(), [&](const auto& t) {
            const float cx = t.box.x + t.box.w / 2, cy = t.box.y + t.box.h / 2;
            return t.plain == plain && cx >= l.x && cx < l.x + l.w && cy >= l.y && cy < l.y + l.h;
        });
    }

    // The first spot on the area where the pill touches no text, no caption placed before, no
    // stroke drawn on the area and no other tap area: along the bottom, then the top, then the
    // middle; centred, then at the sides; at the full size, then smaller.
    bool Place(LabelItem& l) {
        const std::vector<TextBox> strokes = StrokesOn(engine_, *l.area);
        for (const auto& setting : kSettings) {
            const float size = setting.size;
            const std::string text = setting.wrapped ? OnTwoLines(l.text) : l.text;
            if (setting.wrapped && text == l.text) continue;
            const float lines = setting.wrapped ? 2 : 1;
            const float ph = size * (kLineSkip * lines + 0.3f);
            const float pw = TextWidth(text, size, false) + size * 0.9f;
            if (pw > l.w - 2 * kMargin || ph > l.h - 2 * kMargin) continue;
            const std::array<float, 3> xs = {l.x + (l.w - pw) / 2, l.x + kMargin,
                                             l.x + l.w - kMargin - pw};
            const std::array<float, 3> ys = {l.y + l.h - kMargin - ph, l.y + kMargin,
                                             l.y + (l.h - ph) / 2};
            for (float y : ys)
                for (float x : xs) {
                    const TextBox pill{x, y, pw, ph};
                    if (!Clear(l, pill, strokes)) continue;
                    l.placed = true;
                    l.pill = pill;
                    l.size = size;
                    l.shown = text;
                    placed_.push_back(pill);
                    return true;
                }
        }
        return false;
    }

  private:
    struct Catcher {
        Engine::Frame2D f;
        const Object* obj;
    };
    struct Text {
        TextBox box;
        std::string plain;
    };

    const Object* HitAt(float x, float y) const {
        for (auto it = catchers_.rbegin(); it != catchers_.rend(); ++it) {
            const auto& f = it->f;
            if (x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h) return it->obj;
        }
        return nullptr;
    }

    // Every point of the pill taps what its area taps.
    bool TapsItsArea(const LabelItem& l, const TextBox& pill) const {
        const TapDef& own = *l.area->Def().tap;
        constexpr int kColumns = 6, kRows = 3;
        for (int i = 0; i < kColumns; ++i)
            for (int j = 0; j < kRows; ++j) {
                const float x = pill.x + 1 + (pill.w - 2) * static_cast<float>(i) / (kColumns - 1);
                const float y = pill.y + 1 + (pill.h - 2) * static_cast<float>(j) / (kRows - 1);
                const Object* hit = HitAt(x, y);
                if (!hit || !hit->Def().tap || !(*hit->Def().tap == own)) return false;
            }
        return true;
    }

    bool Clear(const LabelItem& l, const TextBox& pill, const std::vector<TextBox>& strokes) const {
        for (const auto& t : texts_)
            if (Overlap(pill, t.box, kGap)) return false;
        for (const auto& b : strokes)
            if (Overlap(pill, b, kGap)) return false;
        for (const auto& p : placed_)
            if (Overlap(pill, p, kGap)) return false;
        return TapsItsArea(l, pill);
    }

    const Engine& engine_;
    std::vector<Catcher> catchers_;
    std::vector<Text> texts_;
    std::vector<TextBox> placed_;
};

void Paint(const LabelItem& l, std::vector<DrawItem>& out) {
    DrawItem outline;
    outline.kind = DrawItem::Kind::RectOutline;
    outline.x = l.x, outline.y = l.y, outline.w = l.w, outline.h = l.h;
    outline.r = 8, outline.width = 3, outline.color = kOutline;
    out.push_back(outline);
    if (!l.placed) return;
    DrawItem pill;
    pill.kind = DrawItem::Kind::Rect;
    pill.x = l.pill.x, pill.y = l.pill.y, pill.w = l.pill.w, pill.h = l.pill.h;
    pill.r = l.pill.h / 2, pill.color = kPill;
    out.push_back(pill);
    DrawItem caption;
    caption.kind = DrawItem::Kind::Text;
    caption.x = l.pill.x + l.pill.w / 2, caption.y = l.pill.y + l.pill.h / 2;
    caption.text = l.shown, caption.size = l.size, caption.color = kCaption;
    out.push_back(std::move(caption));
}

}  // namespace

void LayOutLabels(const Engine& engine, DrawList& list, const DrawOptions& options) {
    Layout layout(engine, list, options);
    std::erase_if(list.labels, [&](const LabelItem& l) {
        return !layout.Reachable(l) || layout.ReadsOnArea(l);
    });
    // The parts of one control (alike in label and tap, and touching one another) are
    // captioned once, on the first; alike controls apart from each other (a row of squares)
    // each have their own.
    const auto alike = [](const LabelItem& a, const LabelItem& b) {
        return a.text == b.text && *a.area->Def().tap == *b.area->Def().tap &&
               Overlap({a.x, a.y, a.w, a.h}, {b.x, b.y, b.w, b.h}, 0.5f);
    };
    std::vector<bool> part(list.labels.size(), false);
    std::vector<LabelItem> controls;
    for (std::size_t i = 0; i < list.labels.size(); ++i) {
        if (part[i]) continue;
        controls.push_back(list.labels[i]);
        // Every part reached from this one, through parts that touch.
        std::vector<std::size_t> reach{i};
        while (!reach.empty()) {
            const std::size_t at = reach.back();
            reach.pop_back();
            for (std::size_t j = i + 1; j < list.labels.size(); ++j)
                if (!part[j] && alike(list.labels[at], list.labels[j])) {
                    part[j] = true;
                    reach.push_back(j);
                }
        }
    }
    list.labels = std::move(controls);
    list.labelItems.clear();
    for (auto& l : list.labels) {
        layout.Place(l);
        Paint(l, list.labelItems);
    }
}

}  // namespace fd::engine
