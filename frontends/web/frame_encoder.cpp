#include "frontends/web/frame_encoder.h"

namespace fd::web {

using engine::DrawItem;

void FrameEncoder::Add(const std::vector<DrawItem>& items) {
    for (const auto& it : items) {
        Header(static_cast<int>(it.kind), it.color, it.clipped, it.clip);
        switch (it.kind) {
            case DrawItem::Kind::Rect:
                data_.insert(data_.end(), {it.x, it.y, it.w, it.h, it.r});
                break;
            case DrawItem::Kind::RectOutline:
                data_.insert(data_.end(), {it.x, it.y, it.w, it.h, it.r, it.width});
                break;
            case DrawItem::Kind::Circle:
                data_.insert(data_.end(), {it.x, it.y, it.r});
                break;
            case DrawItem::Kind::CircleOutline:
                data_.insert(data_.end(), {it.x, it.y, it.r, it.width});
                break;
            case DrawItem::Kind::Line:
                data_.push_back(it.width);
                Points(it.points);
                break;
            case DrawItem::Kind::Poly:
                Points(it.points);
                break;
            case DrawItem::Kind::Text:
                data_.insert(data_.end(), {it.x, it.y, it.size, static_cast<float>(it.align),
                                           it.bold ? 1.0f : 0.0f, TextId(it.text)});
                break;
        }
    }
}

void FrameEncoder::Header(int kind, engine::Color c, bool clipped, const engine::ClipRect& clip) {
    data_.insert(data_.end(),
                 {static_cast<float>(kind), static_cast<float>(c.r), static_cast<float>(c.g),
                  static_cast<float>(c.b), static_cast<float>(c.a), clipped ? 1.0f : 0.0f, clip.x,
                  clip.y, clip.w, clip.h});
}

void FrameEncoder::Points(const std::vector<engine::Point>& points) {
    data_.push_back(static_cast<float>(points.size()));
    for (const auto& p : points) data_.insert(data_.end(), {p.x, p.y});
}

float FrameEncoder::TextId(const std::string& text) {
    auto [it, added] = ids_.try_emplace(text, static_cast<int>(texts_.size()));
    if (added) texts_.push_back(text);
    return static_cast<float>(it->second);
}

}  // namespace fd::web
