#include "engine/draw/draw_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/runtime/engine.h"

namespace fd::engine {

namespace {

Color Faded(Color c, float opacity) {
    c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * std::clamp(opacity, 0.0f, 1.0f));
    return c;
}

class Builder {
  public:
    explicit Builder(const Engine& engine) : engine_(engine) {}

    // Draws what of this subtree lies on the given layer; the layers are drawn one after another.
    void Object(const fd::engine::Object& obj, float parentOpacity, int layer) {
        if (!obj.ActiveSelf()) return;
        const float opacity = parentOpacity * obj.Opacity();
        if (opacity <= 0.001f) return;
        const ObjectDef& d = obj.Def();
        if (d.topLayer < layer) return;
        if (d.layer == layer) Own(obj, opacity);
        for (const auto* child : obj.Children()) Object(*child, opacity, layer);
    }

    DrawList Take() { return std::move(list_); }

  private:
    void Own(const fd::engine::Object& obj, float opacity) {
        const ObjectDef& d = obj.Def();
        const Engine::Frame2D f = engine_.WorldFrame(obj);
        if (d.fill) {
            DrawItem item;
            item.kind = DrawItem::Kind::Rect;
            item.x = f.x, item.y = f.y, item.w = f.w, item.h = f.h;
            item.r = d.radius * f.scale;
            item.color = Faded(*d.fill, opacity);
            Push(std::move(item), std::nullopt);
        }
        Shapes(d.shapes, f.x, f.y, f.scale, opacity, std::nullopt);
        if (d.strip) Strip(obj, f, opacity);
        if (d.tap && !d.label.empty() && !WritesItsLabel(d))
            list_.labels.push_back({f.x, f.y, f.w, f.h, engine_.Translate(d.label)});
    }

    // The window shows one cell; the sheet lies at (-x, y) of the local position.
    void Strip(const fd::engine::Object& obj, const Engine::Frame2D& f, float opacity) {
        const StripDef& s = *obj.Def().strip;
        const float k = f.w / s.cellW;
        const Vec3 pos = obj.LocalPosition();
        ClipRect clip{f.x, f.y, f.w, f.h};
        for (const auto& cell : s.cells) {
            float cx = f.x + (static_cast<float>(cell.col) * s.cellW + pos.x) * k;
            float cy = f.y + (static_cast<float>(cell.row) * s.cellH - pos.y) * k;
            if (cx >= f.x + f.w || cy >= f.y + f.h || cx + s.cellW * k <= f.x ||
                cy + s.cellH * k <= f.y)
                continue;
            Shapes(cell.shapes, cx, cy, k, opacity, clip);
        }
    }

    void Shapes(const std::vector<Shape>& shapes, float ox, float oy, float k, float opacity,
                std::optional<ClipRect> clip) {
        for (const auto& s : shapes) {
            DrawItem item;
            item.width = s.width * k;
            switch (s.kind) {
                case Shape::Kind::Rect:
                    item.x = ox + s.x * k, item.y = oy + s.y * k;
                    item.w = s.w * k, item.h = s.h * k, item.r = s.r * k;
                    if (s.fill) Fill(item, DrawItem::Kind::Rect, *s.fill, opacity, clip);
                    if (s.stroke) Fill(item, DrawItem::Kind::RectOutline, *s.stroke, opacity, clip);
                    break;
                case Shape::Kind::Circle:
                    item.x = ox + s.x * k, item.y = oy + s.y * k, item.r = s.r * k;
                    if (s.fill) Fill(item, DrawItem::Kind::Circle, *s.fill, opacity, clip);
                    if (s.stroke)
                        Fill(item, DrawItem::Kind::CircleOutline, *s.stroke, opacity, clip);
                    break;
                case Shape::Kind::Line:
                case Shape::Kind::Poly:
                    for (const auto& p : s.points)
                        item.points.push_back({ox + p.x * k, oy + p.y * k});
                    if (s.kind == Shape::Kind::Line) {
                        Fill(item, DrawItem::Kind::Line, *s.stroke, opacity, clip);
                    } else {
                        if (s.fill) Fill(item, DrawItem::Kind::Poly, *s.fill, opacity, clip);
                        if (s.stroke) {
                            item.points.push_back(item.points.front());
                            Fill(item, DrawItem::Kind::Line, *s.stroke, opacity, clip);
                        }
                    }
                    break;
                case Shape::Kind::Text:
                    item.x = ox + s.x * k, item.y = oy + s.y * k;
                    item.text = engine_.Translate(s.text), item.size = s.size * k,
                    item.align = s.align;
                    item.bold = s.bold;
                    Fill(item, DrawItem::Kind::Text, *s.fill, opacity, clip);
                    break;
            }
        }
    }

    void Fill(DrawItem item, DrawItem::Kind kind, Color c, float opacity,
              std::optional<ClipRect> clip) {
        item.kind = kind;
        item.color = Faded(c, opacity);
        Push(std::move(item), clip);
    }

    void Push(DrawItem item, std::optional<ClipRect> clip) {
        if (item.color.a == 0) return;
        if (clip) {
            item.clipped = true;
            item.clip = *clip;
        }
        // Nothing drawn before an opaque fill of the whole screen can be seen.
        if (HidesTheScreen(item)) list_.items.clear();
        list_.items.push_back(std::move(item));
    }

    // A button that already reads as its label needs no caption under it.
    static bool WritesItsLabel(const ObjectDef& d) {
        return std::any_of(d.shapes.begin(), d.shapes.end(), [&d](const Shape& s) {
            return s.kind == Shape::Kind::Text && s.text == d.label;
        });
    }

    static bool HidesTheScreen(const DrawItem& item) {
        return item.kind == DrawItem::Kind::Rect && !item.clipped && item.color.a == 255 &&
               item.r <= 0 && item.x <= 0 && item.y <= 0 && item.x + item.w >= kReferenceWidth &&
               item.y + item.h >= kReferenceHeight;
    }

    const Engine& engine_;
    DrawList list_;
};

}  // namespace

DrawList BuildDrawList(const Engine& engine) {
    Builder b(engine);
    for (int layer : engine.Current().Layers())
        for (const auto* root : engine.Current().Roots()) b.Object(*root, 1, layer);
    return b.Take();
}

void KeepReachableLabels(const Engine& engine, DrawList& list) {
    std::erase_if(list.labels, [&engine](const LabelItem& l) {
        const Object* hit = engine.HitTest(l.x + l.w / 2, l.y + l.h / 2);
        if (!hit || !hit->Def().tap || engine.Translate(hit->Def().label) != l.text) return true;
        const auto f = engine.WorldFrame(*hit);
        return std::abs(f.x - l.x) > 0.5f || std::abs(f.y - l.y) > 0.5f;
    });
}

}  // namespace fd::engine
