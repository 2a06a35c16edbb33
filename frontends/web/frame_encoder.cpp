/*
 * Flattens draw items into one row of floats, a fixed header and then the values of the item's
 * kind. Records carry no length: a reader finds the next one from the kind and, for lines and
 * polygons, the point count written before the points. Any change to the order or number of values
 * here must therefore be made in the reader too. The frame and the list encoded apart share one
 * numbering of texts.
 */
#include "frontends/web/frame_encoder.h"

namespace fd::web {

using engine::DrawItem;

namespace {

void Header(std::vector<float>& d, int kind, engine::Color c, bool clipped,
            const engine::ClipRect& clip) {
    d.insert(d.end(), {static_cast<float>(kind), static_cast<float>(c.r), static_cast<float>(c.g),
                       static_cast<float>(c.b), static_cast<float>(c.a), clipped ? 1.0f : 0.0f,
                       clip.x, clip.y, clip.w, clip.h});
}

void Points(std::vector<float>& d, const std::vector<engine::Point>& points) {
    d.push_back(static_cast<float>(points.size()));
    for (const auto& p : points) d.insert(d.end(), {p.x, p.y});
}

}  // namespace

void FrameEncoder::AddTo(EncodedList& out, const std::vector<DrawItem>& items) {
    std::vector<float>& d = out.data;
    for (const auto& it : items) {
        const int begin = static_cast<int>(d.size());
        // A run opens with begin as its end too, and the end moves after each record. An object's
        // rect (15 numbers) and circle (13) at the start give {0, 15}, then {0, 28}. A record
        // without an owner closes the run, so the same object drawing again later opens a new
        // pair.
        if (it.owner && (d.empty() || it.owner != out.owner))
            out.objects.insert(out.objects.end(), {begin, begin});
        out.owner = it.owner;
        Header(d, static_cast<int>(it.kind), it.color, it.clipped, it.clip);
        switch (it.kind) {
            case DrawItem::Kind::Rect:
                d.insert(d.end(), {it.x, it.y, it.w, it.h, it.r});
                break;
            case DrawItem::Kind::RectOutline:
                d.insert(d.end(), {it.x, it.y, it.w, it.h, it.r, it.width});
                break;
            case DrawItem::Kind::Circle:
                d.insert(d.end(), {it.x, it.y, it.r});
                break;
            case DrawItem::Kind::CircleOutline:
                d.insert(d.end(), {it.x, it.y, it.r, it.width});
                break;
            case DrawItem::Kind::Line:
                d.push_back(it.width);
                Points(d, it.points);
                break;
            case DrawItem::Kind::Poly:
                Points(d, it.points);
                break;
            case DrawItem::Kind::Text:
                d.insert(d.end(), {it.x, it.y, it.size, static_cast<float>(it.align),
                                   it.bold ? 1.0f : 0.0f, TextId(it.text)});
                break;
        }
        if (it.owner) out.objects.back() = static_cast<int>(d.size());
    }
}

float FrameEncoder::TextId(const std::string& text) {
    // The number is the text's index in texts_: both containers grow together, so a new text gets
    // the next index and a repeated one its old number.
    auto [it, added] = ids_.try_emplace(text, static_cast<int>(texts_.size()));
    if (added) texts_.push_back(text);
    return static_cast<float>(it->second);
}

}  // namespace fd::web
