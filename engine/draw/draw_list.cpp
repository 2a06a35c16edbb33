/*
 * Turns the engine's current scene into a flat list of items in drawing order. BuildDrawList sends
 * one Builder over the root objects once per layer; Builder::Object settles visibility, opacity
 * and the cut on the way down, Own turns an object's content into items, and Push applies the cut
 * and drops what cannot be seen. The state carried between these steps is the list, the current
 * cut and the current owner. The functions at the end use the same Builder to work out what would
 * be drawn if a hidden object were shown or an area pressed.
 */
#include "engine/draw/draw_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/runtime/engine.h"

namespace fd::engine {

namespace {

// Only pictures count: a fill, shapes, a strip, or a shown descendant that has one. Captions and
// opacity play no part.
bool DrawsSomething(const Object& obj) {
    if (!obj.ShownSelf()) return false;
    const ObjectDef& d = obj.Def();
    if (d.fill || !d.shapes.empty() || d.strip) return true;
    return std::any_of(obj.Children().begin(), obj.Children().end(),
                       [](const Object* child) { return DrawsSomething(*child); });
}

}  // namespace

// A caption that is set wins even if it is empty, so an empty one keeps the label from being used.
// The reference points into `def`.
const std::string& CaptionOf(const ObjectDef& def) {
    return def.caption ? *def.caption : def.label;
}

// Asks about the content, not about what is on screen: hidden objects count too.
bool HoldsACaption(const Object& obj) {
    const ObjectDef& d = obj.Def();
    if (d.tap && !CaptionOf(d).empty()) return true;
    return std::any_of(obj.Children().begin(), obj.Children().end(),
                       [](const Object* child) { return HoldsACaption(*child); });
}

// shownToo is treated as if its own flag were set. With shownInstead, that object is treated so
// too, and its siblings that draw something are left out, while siblings without a picture stay as
// they are.
bool ShownSelf(const Object& obj, const DrawOptions& options) {
    if (&obj == options.shownToo) return obj.WhenHolds();
    const Object* instead = options.shownInstead;
    if (!instead || obj.Parent() != instead->Parent()) return obj.ShownSelf();
    if (&obj == instead) return obj.WhenHolds();
    return obj.ShownSelf() && !DrawsSomething(obj);
}

bool ShownInHierarchy(const Object& obj, const DrawOptions& options) {
    for (const Object* o = &obj; o; o = o->Parent())
        if (!ShownSelf(*o, options)) return false;
    return true;
}

namespace {

// The product is cut down, not rounded: alpha 235 at opacity 0.5 gives 117. The clamp keeps the
// result within a byte.
Color Faded(Color c, float opacity) {
    c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * std::clamp(opacity, 0.0f, 1.0f));
    return c;
}

// A tapped area lights up at once and goes out within a third of a second.
constexpr double kPressHold = 0.12, kPressSeconds = 0.3;
constexpr Color kPressFill{255, 255, 255, 90}, kPressEdge{255, 224, 102, 235};

// Full until 0.12 s, then falling evenly to 0 at 0.3 s: at 0.21 s it is 0.09 / 0.18 = 0.5.
float PressStrength(double age) {
    if (age < kPressHold) return 1;
    return static_cast<float>(std::max(0.0, (kPressSeconds - age) / (kPressSeconds - kPressHold)));
}

class Builder {
  public:
    Builder(const Engine& engine, DrawOptions options) : engine_(engine), options_(options) {
        if (const auto press = engine.LastPress(); press && options.pressed) {
            pressed_ = press->area;
            pressStrength_ = PressStrength(press->age);
        }
    }

    // Draws what of this subtree lies on the given layer; the layers are drawn one after another.
    // A pressed tap area is lit over its own picture, under whatever lies above it. `shown`:
    // the object is drawn as if its own flag were set.
    void Object(const fd::engine::Object& obj, float parentOpacity, int layer, bool shown = false) {
        // Only the object asked for is forced: the recursion below leaves `shown` false, so
        // children go by their own state.
        if (!(shown ? obj.WhenHolds() : engine::ShownSelf(obj, options_))) return;
        const float opacity = parentOpacity * obj.Opacity();
        if (opacity <= 0.001f) return;
        const ObjectDef& d = obj.Def();
        // Nothing in this subtree reaches the layer. This relies on topLayer being the highest
        // layer found in it.
        if (d.topLayer < layer) return;
        // The cut applies to this subtree only. The returns above come before clip_ changes, so
        // they have nothing to restore.
        const std::optional<ClipRect> outer = clip_;
        // Done even if the object itself is on another layer, since its children on this one must
        // be cut too.
        CutInside(obj);
        if (d.layer == layer) Own(obj, opacity);
        for (const auto* child : obj.Children()) Object(*child, opacity, layer);
        if (d.layer == layer && &obj == pressed_ && pressStrength_ > 0)
            Pressed(obj, opacity * pressStrength_);
        clip_ = outer;
    }

    DrawList Take() { return std::move(list_); }

    // Lights the tap area as a press does in its first moments, inside the cuts it is drawn
    // within, as Object draws it.
    void FreshPress(const fd::engine::Object& obj, float opacity) {
        CutAsAbove(obj);
        CutInside(obj);
        Pressed(obj, opacity);
    }

    // Draws, from here on, inside the cuts of the objects above `obj`.
    void CutAsAbove(const fd::engine::Object& obj) {
        std::vector<const fd::engine::Object*> above;
        // The cuts are gathered going up and applied going down, outermost first, in the order in
        // which Object meets them.
        for (const auto* p = obj.Parent(); p; p = p->Parent()) above.push_back(p);
        for (auto it = above.rbegin(); it != above.rend(); ++it) CutInside(**it);
    }

    // Draws, from here on, inside the object's frame too, if it cuts its drawing to it.
    void CutInside(const fd::engine::Object& obj) {
        if (!obj.Def().clip) return;
        const Engine::Frame2D f = engine_.WorldFrame(obj);
        clip_ = Within(clip_, ClipRect{f.x, f.y, f.w, f.h});
    }

  private:
    void Own(const fd::engine::Object& obj, float opacity) {
        owner_ = &obj;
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
        const std::string& caption = CaptionOf(d);
        if (d.tap && !caption.empty()) {
            LabelItem label;
            label.x = f.x, label.y = f.y, label.w = f.w, label.h = f.h;
            label.text = engine_.Translate(caption);
            label.area = &obj;
            list_.labels.push_back(std::move(label));
        }
    }

    // The highlight follows the area's own outline: its filled frame, or the circle or rounded
    // rectangle that its picture starts with, or else its frame.
    void Pressed(const fd::engine::Object& obj, float opacity) {
        owner_ = nullptr;
        const ObjectDef& d = obj.Def();
        const Engine::Frame2D f = engine_.WorldFrame(obj);
        DrawItem item;
        item.kind = DrawItem::Kind::Rect;
        item.x = f.x, item.y = f.y, item.w = f.w, item.h = f.h;
        // Without a fill the corner radius is 12 units, unless the first shape gives its own
        // below.
        item.r = d.fill ? d.radius * f.scale : 12 * f.scale;
        if (!d.fill && !d.shapes.empty()) {
            const Shape& s = d.shapes[0];
            if (s.kind == Shape::Kind::Circle) {
                item.kind = DrawItem::Kind::Circle;
                item.x = f.x + s.x * f.scale, item.y = f.y + s.y * f.scale, item.r = s.r * f.scale;
            } else if (s.kind == Shape::Kind::Rect && (s.fill || s.stroke)) {
                item.x = f.x + s.x * f.scale, item.y = f.y + s.y * f.scale;
                item.w = s.w * f.scale, item.h = s.h * f.scale, item.r = s.r * f.scale;
            }
        }
        item.width = std::max(4.0f, 6 * f.scale);
        const bool circle = item.kind == DrawItem::Kind::Circle;
        // Fill takes a copy, so the same item serves for the inside and then for the edge over it.
        Fill(item, item.kind, kPressFill, opacity, std::nullopt);
        Fill(item, circle ? DrawItem::Kind::CircleOutline : DrawItem::Kind::RectOutline, kPressEdge,
             opacity, std::nullopt);
    }

    // The window shows one cell; the sheet lies at (-x, y) of the local position.
    void Strip(const fd::engine::Object& obj, const Engine::Frame2D& f, float opacity) {
        const StripDef& s = *obj.Def().strip;
        // One cell spans the frame's width. With cells 100 wide in a frame of 200, k is 2; at
        // pos.x = -100, column 1 lands at f.x + (100 - 100) * 2 = f.x and so fills the window's
        // width.
        const float k = f.w / s.cellW;
        const Vec3 pos = obj.LocalPosition();
        ClipRect clip{f.x, f.y, f.w, f.h};
        for (const auto& cell : s.cells) {
            float cx = f.x + (static_cast<float>(cell.col) * s.cellW + pos.x) * k;
            float cy = f.y + (static_cast<float>(cell.row) * s.cellH - pos.y) * k;
            // A cell that only touches the window's edge is skipped too; one partly inside is kept
            // and cut by `clip`.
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
                    item.points.reserve(s.points.size() + 1);
                    for (const auto& p : s.points)
                        item.points.push_back({ox + p.x * k, oy + p.y * k});
                    if (s.kind == Shape::Kind::Line) {
                        // Read without a test: CheckShape refuses a line without a stroke, and
                        // likewise a text without a fill.
                        Fill(std::move(item), DrawItem::Kind::Line, *s.stroke, opacity, clip);
                    } else if (!s.stroke) {
                        if (s.fill)
                            Fill(std::move(item), DrawItem::Kind::Poly, *s.fill, opacity, clip);
                    } else {
                        // The outline closes the polygon: its points, the first again.
                        if (s.fill) Fill(item, DrawItem::Kind::Poly, *s.fill, opacity, clip);
                        // Added after the fill took its copy, so only the outline has the extra
                        // point: a triangle becomes a line of 4 points.
                        item.points.push_back(item.points.front());
                        Fill(std::move(item), DrawItem::Kind::Line, *s.stroke, opacity, clip);
                    }
                    break;
                case Shape::Kind::Text:
                    item.x = ox + s.x * k, item.y = oy + s.y * k;
                    item.text = engine_.Translate(s.text), item.size = s.size * k,
                    item.align = s.align;
                    item.bold = s.bold;
                    Fill(std::move(item), DrawItem::Kind::Text, *s.fill, opacity, clip);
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

    // The part of `inner` that lies within `outer`, if there is an outer cut.
    static ClipRect Within(std::optional<ClipRect> outer, ClipRect inner) {
        // Spans of 0 to 100 and 80 to 130 leave 80 to 100, a width of 20. Frames that do not meet
        // give a width or height of 0, which is still a cut, whereas an empty optional would mean
        // drawing uncut.
        if (!outer) return inner;
        const float x0 = std::max(inner.x, outer->x), y0 = std::max(inner.y, outer->y);
        const float x1 = std::min(inner.x + inner.w, outer->x + outer->w);
        const float y1 = std::min(inner.y + inner.h, outer->y + outer->h);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    void Push(DrawItem item, std::optional<ClipRect> clip) {
        if (item.color.a == 0) return;
        // Inside an object that cuts its drawing to its frame, so is every item.
        if (clip_) clip = clip ? Within(clip_, *clip) : *clip_;
        item.owner = owner_;
        if (clip) {
            item.clipped = true;
            item.clip = *clip;
        }
        // Nothing drawn before an opaque fill of the whole screen can be seen.
        if (HidesTheScreen(item)) list_.items.clear();
        list_.items.push_back(std::move(item));
    }

    // Each condition rules out something that would still show: a cut, a see-through colour,
    // rounded corners or a frame short of the screen. Alpha must be exactly 255, so a fade at
    // 0.999, which gives 254, clears nothing.
    static bool HidesTheScreen(const DrawItem& item) {
        return item.kind == DrawItem::Kind::Rect && !item.clipped && item.color.a == 255 &&
               item.r <= 0 && item.x <= 0 && item.y <= 0 && item.x + item.w >= kReferenceWidth &&
               item.y + item.h >= kReferenceHeight;
    }

    const Engine& engine_;
    const DrawOptions options_;
    DrawList list_;
    const fd::engine::Object* owner_ = nullptr;
    std::optional<ClipRect> clip_;  // the cut of the innermost clipping object being drawn
    const fd::engine::Object* pressed_ = nullptr;
    float pressStrength_ = 0;
};

}  // namespace

DrawList BuildDrawList(const Engine& engine, DrawOptions options) {
    Builder b(engine, options);
    // Layers are the outer loop, so a layer is finished across all roots before the next one is
    // drawn over it.
    for (int layer : engine.Current().Layers())
        for (const auto* root : engine.Current().Roots()) b.Object(*root, 1, layer);
    return b.Take();
}

namespace {

// Looks through the children of a shown object.
void CollectOneShowAway(const Object& obj, PicturesAhead& out) {
    // Goes down only through shown children. A child counts as one show away if its own flag alone
    // keeps it hidden; with an animator it goes to animations, otherwise to neighbours, and then
    // only if a child of the same parent draws something now.
    const auto& children = obj.Children();
    const bool showsAChild = std::any_of(children.begin(), children.end(), [](const Object* child) {
        return DrawsSomething(*child);
    });
    for (const auto* child : children) {
        if (child->ShownSelf()) {
            CollectOneShowAway(*child, out);
        } else if (!child->ActiveSelf() && child->WhenHolds()) {
            if (child->GetAnimator())
                out.animations.push_back(child);
            else if (showsAChild)
                out.neighbours.push_back(child);
        }
    }
}

// The opacity the objects above `obj` give it.
float OpacityAbove(const Object& obj) {
    float opacity = 1;
    for (const auto* p = obj.Parent(); p; p = p->Parent()) opacity *= p->Opacity();
    return opacity;
}

}  // namespace

PicturesAhead PicturesOneShowAway(const Engine& engine) {
    PicturesAhead found;
    for (const auto* root : engine.Current().Roots())
        if (DrawsSomething(*root)) CollectOneShowAway(*root, found);
    // Done after the whole walk, since a neighbour may be found before the animation beside it. An
    // ending stays in neighbours as well.
    for (const auto* neighbour : found.neighbours) {
        const bool besideAnAnimation = std::any_of(
            found.animations.begin(), found.animations.end(),
            [&](const Object* animation) { return animation->Parent() == neighbour->Parent(); });
        if (besideAnAnimation) found.endings.push_back(neighbour);
    }
    return found;
}

std::vector<DrawItem> DrawnIfShown(const Engine& engine, const Object& obj) {
    Builder b(engine, DrawOptions{.pressed = false});
    const float opacity = OpacityAbove(obj);
    // Object adds only the cuts from `obj` down, so those above must be in place first. Whether
    // the objects above are shown is not asked.
    b.CutAsAbove(obj);
    for (int layer : engine.Current().Layers()) b.Object(obj, opacity, layer, true);
    return b.Take().items;
}

std::vector<DrawItem> LabelsIfShown(const Engine& engine, const Object& obj) {
    const DrawOptions options{.pressed = false, .shownInstead = &obj};
    DrawList list = BuildDrawList(engine, options);
    LayOutLabels(engine, list, options);
    // labelItems is a member of a local, not itself a local, so a plain return would copy it.
    return std::move(list.labelItems);
}

std::vector<DrawItem> PressDrawn(const Engine& engine, const Object& area) {
    Builder b(engine, DrawOptions{.pressed = false});
    // FreshPress goes straight to Pressed, past the multiplication in Object, so the area's own
    // opacity is put in here.
    b.FreshPress(area, OpacityAbove(area) * area.Opacity());
    return b.Take().items;
}

}  // namespace fd::engine
