/*
 * Turns draw items into pixels, either through an SDL renderer or by hand in the memory of a
 * 32-bit surface. Item sets the clip, maps reference units to pixels through box_ and breaks
 * shapes into pixel rows or triangles. With a target surface, rows and texts are queued in
 * deferred_, and PaintDeferred blends them later, so a frame runs Clear, Paint, perhaps the banner
 * or video, then Finish. Without one they go to SDL at once. Texts, fonts and shape rows are
 * cached across frames; frame_, advanced by Paint, tells which texts and shapes have gone unused.
 */
#include "frontends/window/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <numbers>
#include <optional>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FD_PAINT_AVX2
#include <immintrin.h>
#endif

#include "frontends/common/overlay.h"

namespace fd::window {

namespace {

using engine::DrawItem;
using engine::Point;

constexpr float kPi = std::numbers::pi_v<float>;
// Text textures not drawn for this many frames are dropped once the cache has grown.
constexpr std::uint64_t kTextUnusedFrames = 240;
// Up to this many texts stay cached however old they are. Above it Finish drops the stale ones
// only, so texts in current use can keep the cache larger.
constexpr std::size_t kTextCacheSoftLimit = 256;

SDL_Color ToSdl(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Twice the signed area of the triangle o, a, b: (0,0), (1,0), (0,1) gives 1, the opposite order
// gives -1, and three points on one line give 0.
float Cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Works for either winding, since only mixed signs mean outside. A point on an edge gives a zero,
// which counts as neither sign, and so is inside.
bool InTriangle(Point p, Point a, Point b, Point c) {
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// The four corners of a line segment of half width hw; none for a segment of no length.
std::optional<std::array<Point, 4>> SegmentQuad(Point a, Point b, float hw) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::hypot(dx, dy);
    // Also guards the division by len below.
    if (len < 1e-4f) return std::nullopt;
    // The unit normal scaled to hw: from (0,0) to (10,0) with hw 2 it is (0,2), so the corners are
    // (0,2), (10,2), (10,-2), (0,-2), in order round the quad.
    const float nx = -dy / len * hw, ny = dx / len * hw;
    return std::array<Point, 4>{Point{a.x + nx, a.y + ny}, Point{b.x + nx, b.y + ny},
                                Point{b.x - nx, b.y - ny}, Point{a.x - nx, a.y - ny}};
}

// The alpha of a rendered text, one byte per pixel; empty when it cannot be read.
std::vector<Uint8> Coverage(SDL_Surface* text) {
    // In this format the alpha is the top byte of each 32-bit pixel, whatever format the text was
    // rendered in.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return {};
    std::vector<Uint8> out(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    if (SDL_LockSurface(argb) == 0) {
        for (int y = 0; y < argb->h; ++y) {
            // Rows are stepped by pitch, which counts bytes and may include padding. The output is
            // packed, w bytes a row, as PaintText expects.
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                out[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w) +
                    static_cast<std::size_t>(x)] = static_cast<Uint8>(row[x] >> 24);
        }
        SDL_UnlockSurface(argb);
    } else {
        // Emptied because TextTexture takes an empty vector as failure; the zeros already in it
        // would be cached as a blank text.
        out.clear();
    }
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace

// Ear clipping: cuts off one convex corner at a time that holds no other point. The result is
// triples of indices into `in`, duplicates still counted, so the caller's vertices need no
// reordering. The square (0,0), (1,0), (1,1), (0,1) gives 3,0,1 and 1,2,3. With fewer than three
// points left after the duplicates go, the result is empty.
std::vector<int> Triangulate(const std::vector<Point>& in) {
    // Drop repeated points and a closing point.
    std::vector<int> idx;
    for (int i = 0; i < static_cast<int>(in.size()); ++i) {
        if (!idx.empty()) {
            const Point& q = in[static_cast<std::size_t>(idx.back())];
            const Point& p = in[static_cast<std::size_t>(i)];
            if (p.x == q.x && p.y == q.y) continue;
        }
        idx.push_back(i);
    }
    // A loop, since several copies of the first point may stand at the end.
    while (idx.size() > 1) {
        const Point& a = in[static_cast<std::size_t>(idx.front())];
        const Point& b = in[static_cast<std::size_t>(idx.back())];
        if (a.x != b.x || a.y != b.y) break;
        idx.pop_back();
    }
    std::vector<int> out;
    if (idx.size() < 3) return out;

    auto P = [&](int i) { return in[static_cast<std::size_t>(i)]; };
    // The shoelace sum, twice the signed area. Its sign is multiplied into every turn below, so
    // that a convex corner is positive for either winding.
    float area = 0;
    for (std::size_t i = 0; i < idx.size(); ++i) {
        const Point p = P(idx[i]), q = P(idx[(i + 1) % idx.size()]);
        area += p.x * q.y - q.x * p.y;
    }
    const float sign = area >= 0 ? 1.0f : -1.0f;

    while (idx.size() > 3) {
        const std::size_t n = idx.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n; ++i) {
            const int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            const Point a = P(ia), b = P(ib), c = P(ic);
            const float turn = Cross(a, b, c) * sign;
            if (turn < 0) continue;  // a reflex corner is no ear
            bool empty = true;
            // With a turn of zero there is no triangle to test; the corner is simply removed, so
            // points along a straight edge cannot stall the clipping.
            if (turn > 0) {
                for (std::size_t j = 0; j < n && empty; ++j) {
                    const int ij = idx[j];
                    if (ij == ia || ij == ib || ij == ic) continue;
                    const Point p = P(ij);
                    // An outline that touches itself has the same place under another index. Such
                    // a twin of a or c lies on the ear's rim and must not block it.
                    if ((p.x == a.x && p.y == a.y) || (p.x == c.x && p.y == c.y)) continue;
                    if (InTriangle(p, a, b, c)) empty = false;
                }
            }
            if (!empty) continue;
            if (turn > 0) out.insert(out.end(), {ia, ib, ic});  // a straight corner adds nothing
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The scan starts over because the erase has shifted idx and given the neighbours new
            // corners. Each round removes one point, so the outer loop ends.
            break;
        }
        if (!clipped) {
            // Not a simple polygon: fill the rest as a fan rather than leave a hole.
            for (std::size_t i = 1; i + 1 < idx.size(); ++i)
                out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
            return out;
        }
    }
    out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

// A target whose pixels are not four bytes wide is ignored, and everything then goes through the
// renderer. The fill mode is the caller's if given; otherwise rows for a software renderer and
// triangles for the rest, also when the renderer cannot be queried.
Painter::Painter(SDL_Renderer* renderer, std::optional<PolygonFill> fill, SDL_Surface* target)
    : renderer_(renderer),
      target_(target && target->format->BytesPerPixel == 4 ? target : nullptr),
      fill_(PolygonFill::Triangles) {
    SDL_RendererInfo info;
    if (fill)
        fill_ = *fill;
    else if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        fill_ = PolygonFill::Spans;
    // A failure is not fatal: shapes are still drawn and TextTexture returns null for every text.
    // The flag also keeps TTF_Quit paired with a successful TTF_Init.
    ttf_ = TTF_Init() == 0;
    if (!ttf_) std::cerr << "fourdoors: no text (" << TTF_GetError() << ")\n";
}

// Must run while the renderer still exists, because the textures belong to it; Offscreen resets
// its painter first for this reason. The fonts have to be closed before TTF_Quit.
Painter::~Painter() {
    for (auto& [key, entry] : texts_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttf_) TTF_Quit();
}

void Painter::Clear() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Makes the next SetClip apply its rectangle even if it equals the last one.
    clipSet_ = false;
    if (target_) {
        rows_.clear();
        for (int y = 0; y < target_->h; ++y) rows_.push_back({y, 0, target_->w});
        clip_ = {0, 0, target_->w, target_->h};
        // Queued like any opaque fill, not painted yet: PaintDeferred writes black only where no
        // later opaque fill is known to cover it.
        BlendRows({0, 0, 0, 255});
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // blend_ mirrors the renderer's mode so that BlendFor can skip needless calls; it has to
    // change together with the renderer's.
    blend_ = SDL_BLENDMODE_BLEND;
}

// Advances the frame number that the caches are marked with. The banner and the video do not, so
// what they draw counts as part of the preceding Paint.
void Painter::Paint(const engine::DrawList& list, bool labels) {
    ++frame_;
    for (const auto& item : list.items) Item(item);
    if (!labels) return;
    for (const auto& item : list.labelItems) Item(item);
}

// Items are layered in call order, so this lies over the game only when called after Paint.
void Painter::PaintBanner(float width, float height, bool top, const common::Translate& words) {
    for (const auto& item : common::BannerItems({width, height, top}, words)) Item(item);
}

void Painter::PaintVideo(double secondsLeft, const common::Translate& words) {
    for (const auto& item : common::VideoItems(secondsLeft, words)) Item(item);
}

void Painter::Finish() {
    // Has to come before texts are dropped below: queued texts hold pointers to entries of texts_.
    if (target_) PaintDeferred();
    ForgetUnusedShapes();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipSet_ = false;
    if (texts_.size() <= kTextCacheSoftLimit) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // Counted in Paint calls: at frame 1000 a text last used at 759 goes, one used at 760
        // stays.
        if (frame_ - it->second.lastUsed > kTextUnusedFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Painter::SetClip(const DrawItem& item) {
    // Everything stays inside the game area; a strip's cells also inside its window.
    float x0 = box_.x, y0 = box_.y, x1 = box_.x + box_.w, y1 = box_.y + box_.h;
    if (item.clipped) {
        x0 = std::max(x0, box_.X(item.clip.x));
        y0 = std::max(y0, box_.Y(item.clip.y));
        x1 = std::min(x1, box_.X(item.clip.x + item.clip.w));
        y1 = std::min(y1, box_.Y(item.clip.y + item.clip.h));
    }
    SDL_Rect r;
    r.x = static_cast<int>(std::lround(x0));
    r.y = static_cast<int>(std::lround(y0));
    // The width comes from the two rounded edges, not from a rounded width, so that neighbouring
    // windows meet without gap or overlap: edges 10.4 and 20.6 give x 10 and w 11. A window
    // outside the game area ends at 0 instead of a negative size.
    r.w = std::max(0, static_cast<int>(std::lround(x1)) - r.x);
    r.h = std::max(0, static_cast<int>(std::lround(y1)) - r.y);
    if (target_) {  // the painter's own rows never leave the picture
        SDL_Rect whole{0, 0, target_->w, target_->h}, inside{};
        if (!SDL_IntersectRect(&r, &whole, &inside)) inside = {0, 0, 0, 0};
        r = inside;
    }
    if (clipSet_ && r.x == clip_.x && r.y == clip_.y && r.w == clip_.w && r.h == clip_.h) return;
    clip_ = r;
    clipSet_ = true;
    // An empty clip is not passed on to SDL; Item returns before it draws anything with it.
    if (!ClipEmpty()) SDL_RenderSetClipRect(renderer_, &clip_);
}

void Painter::Item(const DrawItem& it) {
    // Must come first: the row builders cut to clip_, and the clip is part of the key under which
    // a shape's rows are kept.
    SetClip(it);
    if (ClipEmpty()) return;
    const SDL_Color c = ToSdl(it.color);
    // A shape painted by hand keeps its rows: the next frames mostly draw the same shapes.
    const bool keep = target_ && it.kind != DrawItem::Kind::Text && c.a != 0;
    // On a hit the kept rows are queued in the item's present colour and no geometry is worked
    // out. On a miss the lookup leaves key_ and keyHash_ ready for RememberShape.
    if (const ShapeEntry* kept = keep ? KeptShape(it) : nullptr) return KeepRows(kept->rows, c);
    // Without this a shape that adds no rows, such as one of zero width, would be remembered with
    // the rows of the shape before it.
    rows_.clear();
    // A stroke is at least one pixel wide, so thin lines do not vanish when the game area is
    // small.
    const float width = std::max(1.0f, box_.Len(it.width));
    switch (it.kind) {
        case DrawItem::Kind::Rect:
            FillRect(box_.X(it.x), box_.Y(it.y), box_.Len(it.w), box_.Len(it.h), box_.Len(it.r), c);
            break;
        case DrawItem::Kind::RectOutline:
            RectOutline(box_.X(it.x), box_.Y(it.y), box_.Len(it.w), box_.Len(it.h), box_.Len(it.r),
                        width, c);
            break;
        case DrawItem::Kind::Circle:
            FillCircle(box_.X(it.x), box_.Y(it.y), box_.Len(it.r), c);
            break;
        case DrawItem::Kind::CircleOutline:
            CircleOutline(box_.X(it.x), box_.Y(it.y), box_.Len(it.r), width, c);
            break;
        case DrawItem::Kind::Line:
        case DrawItem::Kind::Poly: {
            std::vector<Point> pts;
            pts.reserve(it.points.size());
            for (const auto& p : it.points) pts.push_back({box_.X(p.x), box_.Y(p.y)});
            if (it.kind == DrawItem::Kind::Line)
                Polyline(pts, width, c);
            else
                FillPoly(pts, c);
            break;
        }
        case DrawItem::Kind::Text:
            Text(it.text, it.x, it.y, it.size, it.align, it.bold, c);
            break;
    }
    // rows_ still holds this shape's rows here, because queueing them only copied them.
    if (keep) RememberShape();
}

void Painter::FillRect(float x, float y, float w, float h, float r, SDL_Color c) {
    if (w <= 0 || h <= 0 || c.a == 0) return;
    // Corners cannot take more than half the shorter side: a 40 x 10 bar asked for radius 8 gets
    // 5.
    r = std::min({r, w / 2, h / 2});
    // Corners this small would hardly show, so one plain SDL rectangle does. By hand even square
    // rectangles go through rows, to be queued with the rest.
    if (r < 0.75f && !target_) {
        BlendFor(c);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        const SDL_FRect rect{x, y, w, h};
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    Spans({x, y, w, h, r}, std::nullopt, c);
}

void Painter::RectOutline(float x, float y, float w, float h, float r, float width, SDL_Color c) {
    if (w <= 0 || h <= 0 || c.a == 0) return;
    // The stroke is centred on the frame's edge.
    const float hw = width / 2;
    r = std::min({r, w / 2, h / 2});
    // The radii grow and shrink by half the stroke, so the stroke keeps its width round the
    // corner. With x 10, w 100, r 8 and width 4, the outer shape runs from 8 to 112 with radius
    // 10, the inner from 12 to 108 with radius 6. A square corner stays square outside.
    const Rounded outer{x - hw, y - hw, w + width, h + width, r > 0 ? r + hw : 0};
    const Rounded inner{x + hw, y + hw, w - width, h - width, std::max(0.0f, r - hw)};
    Spans(outer, inner, c);
}

// A circle is a rounded rectangle whose radius is half its side: centre (50,50) and r 10 become
// the box 40, 40, 20, 20 with radius 10.
void Painter::FillCircle(float cx, float cy, float r, SDL_Color c) {
    if (r <= 0 || c.a == 0) return;
    Spans({cx - r, cy - r, 2 * r, 2 * r, r}, std::nullopt, c);
}

// The ring between two circles, with the stroke centred on r: r 10 and width 4 fill from radius 8
// to 12.
void Painter::CircleOutline(float cx, float cy, float r, float width, SDL_Color c) {
    if (r <= 0 || c.a == 0) return;
    const float ro = r + width / 2, ri = r - width / 2;
    Spans({cx - ro, cy - ro, 2 * ro, 2 * ro, ro}, Rounded{cx - ri, cy - ri, 2 * ri, 2 * ri, ri}, c);
}

void Painter::Polyline(const std::vector<Point>& pts, float width, SDL_Color c) {
    if (pts.size() < 2 || c.a == 0) return;
    vertices_.clear();
    indices_.clear();
    const float hw = width / 2;
    auto vertex = [&](float x, float y) {
        vertices_.push_back({{x, y}, c, {0, 0}});
        return static_cast<int>(vertices_.size()) - 1;
    };
    // A line that ends where it began needs a joint there too. With four points, an open line gets
    // joints at points 1 and 2, a closed one at 0, 1 and 2; point 3 is point 0 again.
    const bool closed = pts.front().x == pts.back().x && pts.front().y == pts.back().y;
    if (fill_ == PolygonFill::Spans) {
        rows_.clear();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            if (auto quad = SegmentQuad(pts[i], pts[i + 1], hw)) AddPolygonRows(*quad);
        }
        // Lines under three pixels wide get no joints, in either fill mode.
        if (hw >= 1.5f)
            for (std::size_t i = closed ? 0 : 1; i + 1 < pts.size(); ++i)
                AddRoundedRows({pts[i].x - hw, pts[i].y - hw, 2 * hw, 2 * hw, hw}, std::nullopt);
        FlushRows(c);
        return;
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        auto quad = SegmentQuad(pts[i], pts[i + 1], hw);
        if (!quad) continue;
        const auto& q = *quad;
        const int v0 = vertex(q[0].x, q[0].y), v1 = vertex(q[1].x, q[1].y);
        const int v2 = vertex(q[2].x, q[2].y), v3 = vertex(q[3].x, q[3].y);
        indices_.insert(indices_.end(), {v0, v1, v2, v0, v2, v3});
    }
    // Round joins where segments meet, so that thick bends have no notches.
    if (hw >= 1.5f) {
        // Half the segments of a full circle, but at least 8: hw 6 gives 12 / 2 = 6, raised to 8,
        // and hw 20 gives 41 / 2 = 20.
        const int n = std::max(8, CircleSegments(hw) / 2);
        for (std::size_t i = closed ? 0 : 1; i + 1 < pts.size(); ++i) {
            const int centre = vertex(pts[i].x, pts[i].y);
            const int first = static_cast<int>(vertices_.size());
            for (int k = 0; k < n; ++k) {
                const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
                vertex(pts[i].x + hw * std::cos(a), pts[i].y + hw * std::sin(a));
            }
            // A fan round the centre; the modulo joins the last triangle to the first rim point.
            for (int k = 0; k < n; ++k)
                indices_.insert(indices_.end(), {centre, first + k, first + (k + 1) % n});
        }
    }
    Submit(c);
}

void Painter::FillPoly(const std::vector<Point>& pts, SDL_Color c) {
    if (pts.size() < 3 || c.a == 0) return;
    if (fill_ == PolygonFill::Spans) {
        rows_.clear();
        AddPolygonRows(pts);
        FlushRows(c);
        return;
    }
    vertices_.clear();
    // One vertex for every point, repeated ones included, because the indices from Triangulate
    // count positions in pts.
    for (const auto& p : pts) vertices_.push_back({{p.x, p.y}, c, {0, 0}});
    indices_ = Triangulate(pts);
    Submit(c);
}

// y is the vertical middle of the text. x is its left edge for a negative align, its centre for 0
// and its right edge for a positive one.
void Painter::Text(const std::string& text, float x, float y, float size, int align, bool bold,
                   SDL_Color c) {
    if (text.empty() || c.a == 0) return;
    // Text is rendered at its final pixel size and never scaled, so each size on screen has its
    // own cache entry.
    const int px = static_cast<int>(std::lround(box_.Len(size)));
    if (px < 2) return;
    const TextEntry* e = TextTexture(text, px, bold, align);
    if (!e) return;
    const float w = static_cast<float>(e->w), h = static_cast<float>(e->h);
    float left = box_.X(x);
    if (align == 0)
        left -= w / 2;
    else if (align > 0)
        left -= w;
    // Whole pixels keep the glyphs sharp and make the casts to int below exact: a text 33 wide
    // centred on 100 starts at 83.5, rounded to 84.
    const SDL_FRect dst{std::round(left), std::round(box_.Y(y) - h / 2), w, h};
    // An entry made for painting by hand has coverage bytes instead of a texture.
    if (!e->texture) {
        BlendText(*e, static_cast<int>(dst.x), static_cast<int>(dst.y), c);
        return;
    }
    // The texture is white, so multiplying by the colour gives the colour itself. Set before every
    // draw, since items of different colours share one texture.
    SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e->texture, c.a);
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

void Painter::Spans(const Rounded& outer, std::optional<Rounded> inner, SDL_Color c) {
    // One rectangle per pixel row: exact edges, no overlaps (so translucent fills blend once),
    // and far cheaper for the software renderer than thin fan triangles.
    rows_.clear();
    AddRoundedRows(outer, inner);
    FlushRows(c);
}

// The range is half open. From 2.3 to 5.6 it gives rows 2 to 5, whose centres are 2.5 to 5.5, and
// end is 6. A shape starting at 5.6 begins with row 6, so two that share an edge never share a
// row. When nothing is inside, first is not below end.
void Painter::RowRange(float top, float bottom, int& first, int& end) const {
    // Rows whose centres lie inside, and inside the clip rectangle: nothing else is drawn.
    first = std::max(CeilToInt(top - 0.5f), clip_.y);
    end = std::min(CeilToInt(bottom - 0.5f), clip_.y + clip_.h);
}

void Painter::AddRoundedRows(const Rounded& outer, const std::optional<Rounded>& inner) {
    int first = 0, end = 0;
    RowRange(outer.y, outer.y + outer.h, first, end);
    for (int row = first; row < end; ++row) {
        const float yc = static_cast<float>(row) + 0.5f;
        float a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        if (!outer.Span(yc, a0, a1)) continue;
        // The hole leaves up to two strips of the row: an outer span of 8 to 112 around an inner
        // one of 12 to 108 adds 8 to 12 and 108 to 112. Rows above or below the hole are added
        // whole.
        if (inner && inner->Span(yc, b0, b1) && b0 < a1 && b1 > a0) {
            if (b0 > a0) AddRow(row, a0, b0);
            if (a1 > b1) AddRow(row, b1, a1);
        } else {
            AddRow(row, a0, a1);
        }
    }
}

void Painter::AddPolygonRows(std::span<const Point> pts) {
    const std::size_t n = pts.size();
    if (n < 3) return;
    // Each edge with the rows whose centres it spans: from its top (included) to its bottom.
    edges_.clear();
    // Starts as an empty range, so that a polygon with no edge in the clip runs no rows.
    int first = 1 << 30, end = -(1 << 30);
    for (std::size_t i = 0; i < n; ++i) {
        const Point a = pts[i], b = pts[(i + 1) % n];
        // A level edge crosses no row centre, and its slope would divide by zero.
        if (a.y == b.y) continue;
        int r0 = 0, r1 = 0;
        RowRange(std::min(a.y, b.y), std::max(a.y, b.y), r0, r1);
        if (r0 >= r1) continue;
        const float step = (b.x - a.x) / (b.y - a.y);
        // x is taken at the centre of the first row kept, which may lie far below the edge's top
        // after clipping. From (0,0) to (10,5) the step is 2 and x0 is 1, so row 3 crosses at 1 +
        // 3 * 2 = 7.
        edges_.push_back({r0, r1, a.x + (static_cast<float>(r0) + 0.5f - a.y) * step, step});
        first = std::min(first, r0);
        end = std::max(end, r1);
    }
    // Room for the worst row: an edge crosses a row at most once.
    crossings_.resize(edges_.size());
    float* const xs = crossings_.data();
    for (int row = first; row < end; ++row) {
        std::size_t count = 0;
        for (const Edge& e : edges_)
            if (row >= e.r0 && row < e.r1)
                xs[count++] = e.x0 + static_cast<float>(row - e.r0) * e.step;
        // Few crossings a row: sorted in place.
        for (std::size_t i = 1; i < count; ++i) {
            const float x = xs[i];
            std::size_t j = i;
            for (; j > 0 && xs[j - 1] > x; --j) xs[j] = xs[j - 1];
            xs[j] = x;
        }
        // Filled between the first and second crossing, the third and fourth, and so on, so areas
        // wound over twice stay empty. As edges include their top and exclude their bottom, a
        // corner on a row centre cannot leave an odd crossing over.
        for (std::size_t i = 0; i + 1 < count; i += 2) AddRow(row, xs[i], xs[i + 1]);
    }
}

// Sends rows_ on in one colour: into the frame's queue when painting by hand, otherwise to SDL in
// a single call as rectangles one pixel high. rows_ stays filled, which Item relies on.
void Painter::FlushRows(SDL_Color c) {
    if (rows_.empty()) return;
    if (target_) return BlendRows(c);
    rects_.clear();
    for (const Span& r : rows_)
        rects_.push_back({static_cast<float>(r.x0), static_cast<float>(r.y),
                          static_cast<float>(r.x1 - r.x0), 1});
    BlendFor(c);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectsF(renderer_, rects_.data(), static_cast<int>(rects_.size()));
}

namespace {

// The pixel `d` with colour `s` (alpha byte 255) laid over it at k/256: two channels at a time.
inline Uint32 Over(Uint32 d, Uint32 s, Uint32 k) {
    // Each masked channel has eight free bits above it, enough for the largest sum, 255 * 256.
    // Channels 100 and 200 at k 128 give (12800 + 25600) >> 8 = 150. Alpha and green are shifted
    // down before the sum, so their result already stands in the right place.
    const Uint32 ik = 256 - k;
    const Uint32 rb = (((d & 0x00ff00ffu) * ik + (s & 0x00ff00ffu) * k) >> 8) & 0x00ff00ffu;
    const Uint32 ag = (((d >> 8) & 0x00ff00ffu) * ik + ((s >> 8) & 0x00ff00ffu) * k) & 0xff00ff00u;
    return rb | ag;
}

#ifdef FD_PAINT_AVX2
// How many pixels from p to the next 32-byte boundary (at most n): the eight-pixel loops below
// start there, so that no store straddles two cache lines.
int ToAligned(const Uint32* p, int n) {
    const auto misaligned = reinterpret_cast<std::uintptr_t>(p) & 31;
    if (misaligned & 3) return n;  // pixels not even on 4 bytes: done one by one
    // Eight bytes past a boundary leaves 24 bytes, or 6 pixels; exactly on one, the mask turns 32
    // into 0.
    return std::min(n, static_cast<int>((32 - misaligned) & 31) / 4);
}

// Eight pixels at a time on CPUs that have AVX2 (chosen when the program runs); the same sums
// as OverRow below, so the same picture. Returns how many pixels it did.
__attribute__((target("avx2"))) int OverRowAvx2(Uint32* p, int n, Uint32 s, Uint32 k) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(256 - k));
    // The colour's share, s * k for each channel, is the same for every pixel and so is worked out
    // once.
    const __m256i add =
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(s)), zero),
                           _mm256_set1_epi16(static_cast<short>(k)));
    int i = ToAligned(p, n);
    for (int j = 0; j < i; ++j) p[j] = Over(p[j], s, k);
    for (; i + 8 <= n; i += 8) {
        // This aligned load and the store below fault on other addresses, which is why the pixels
        // up to the boundary were done singly.
        const __m256i d = _mm256_load_si256(reinterpret_cast<const __m256i*>(p + i));
        // Sums reach 65280 and use the lane's top bit, so the shift has to be the logical one.
        // Unpacking and packing both work within 128-bit halves, so the pixels come back in their
        // order.
        const __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep), add), 8);
        const __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep), add), 8);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// Like OverRowAvx2, returns how many pixels are done; the caller finishes the last few, fewer than
// eight. May only be called when kAvx2 is true.
__attribute__((target("avx2"))) int FillRowAvx2(Uint32* p, int n, Uint32 colour) {
    const __m256i c = _mm256_set1_epi32(static_cast<int>(colour));
    int i = ToAligned(p, n);
    std::fill(p, p + i, colour);
    for (; i + 8 <= n; i += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), c);
    return i;
}

// Decided once during static initialisation, which is why __builtin_cpu_init is called before the
// question is asked.
const bool kAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// n pixels of one colour.
void FillRow(Uint32* p, int n, Uint32 colour) {
    int i = 0;
#ifdef FD_PAINT_AVX2
    if (kAvx2) i = FillRowAvx2(p, n, colour);
#endif
    std::fill(p + i, p + n, colour);
}

// Over() along a row of n pixels; on x86 four pixels at a time, a channel in each 16-bit lane
// (d * (256 - k) + s * k never exceeds 255 * 256).
void OverRow(Uint32* p, int n, Uint32 s, Uint32 k) {
    int i = 0;
#ifdef FD_PAINT_AVX2
    if (kAvx2) i = OverRowAvx2(p, n, s, k);
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - k));
    const __m128i add =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(s)), zero),
                        _mm_set1_epi16(static_cast<short>(k)));
    // Carries on from wherever the AVX2 loop stopped, or from the start without it; the address
    // may then be unaligned, hence the unaligned load and store.
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), add), 8);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), add), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) p[i] = Over(p[i], s, k);
}

// An opacity 0..255 as a weight 0..256.
inline Uint32 Weight(Uint32 a) {
    // Adds one from 128 up: 0 stays 0, 127 stays 127, 128 becomes 129 and 255 becomes 256. Full
    // opacity thus replaces the pixel exactly instead of leaving a trace of the old one.
    return a + (a >> 7);
}

}  // namespace

// SDL's own fills write past the cache, which makes every blend after them wait for memory;
// and a picture of 1080 x 1920 is larger than the cache. So the fills and texts of a frame are
// kept and painted at its end in bands of rows, each band done with every item before the next.
void Painter::BlendRows(SDL_Color c) {
    // Line segments and their round joints come in several runs of rows.
    const auto byRow = [](const Span& a, const Span& b) { return a.y < b.y; };
    // Rows must rise in y: KeepRows reads the top and bottom from the ends of the list, and
    // PaintDeferred searches it by halving.
    if (!std::is_sorted(rows_.begin(), rows_.end(), byRow))
        std::stable_sort(rows_.begin(), rows_.end(), byRow);
    KeepRows(rows_, c);
}

void Painter::KeepRows(const std::vector<Span>& rows, SDL_Color c) {
    if (rows.empty()) return;
    Deferred op;
    // The colour is stored with alpha byte 255, as Over needs; the item's own opacity travels
    // separately in op.alpha.
    op.colour = SDL_MapRGBA(target_->format, c.r, c.g, c.b, 255);
    op.alpha = c.a;
    // next is a cursor that PaintDeferred moves on from band to band; the op's rows are the
    // stretch of spans_ from here to end.
    op.first = op.next = spans_.size();
    // The rows lie inside the clip rectangle, and so inside the picture (see SetClip).
    op.y0 = rows.front().y;
    op.y1 = rows.back().y + 1;
    spans_.insert(spans_.end(), rows.begin(), rows.end());
    op.end = spans_.size();
    deferred_.push_back(op);
}

const Painter::ShapeEntry* Painter::KeptShape(const DrawItem& it) {
    // Everything that decides a shape's rows, and nothing else (not its colour).
    std::vector<float>& k = key_;
    // Rows are kept in pixels and already clipped, so the clip and the placing of the game area
    // belong to the key: after a resize the old rows no longer match.
    k.assign({static_cast<float>(it.kind), it.x, it.y, it.w, it.h, it.r, it.width,
              static_cast<float>(clip_.x), static_cast<float>(clip_.y), static_cast<float>(clip_.w),
              static_cast<float>(clip_.h), box_.x, box_.y, box_.scale});
    for (const Point& p : it.points) k.insert(k.end(), {p.x, p.y});
    std::size_t h = k.size();
    for (float v : k) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
    }
    keyHash_ = h;
    const auto found = shapes_.find(h);
    // The whole key is compared, not just its hash, so a collision counts as a miss and cannot
    // give one shape the rows of another.
    if (found == shapes_.end() || found->second.key != k) return nullptr;
    found->second.lastUsed = frame_;
    return &found->second;
}

// Relies on key_ and keyHash_ from the KeptShape miss for the same item. If another shape had the
// same hash, its entry is overwritten, and its rows are taken off the total.
void Painter::RememberShape() {
    ShapeEntry& e = shapes_[keyHash_];
    shapeRows_ += rows_.size();
    shapeRows_ -= e.rows.size();
    e.key = key_;
    e.rows = rows_;
    e.lastUsed = frame_;
}

// Unlike texts, shapes get no grace period: once the total is over the limit, everything not drawn
// in this frame goes. Shapes in use stay even if they alone exceed it.
void Painter::ForgetUnusedShapes() {
    if (shapeRows_ <= kShapeRowsSoftLimit) return;
    for (auto it = shapes_.begin(); it != shapes_.end();) {
        if (it->second.lastUsed != frame_) {
            shapeRows_ -= it->second.rows.size();
            it = shapes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Queues the text's box cut to the clip and the picture; a box left empty is not queued. The uncut
// corner is kept too, since PaintText finds its place in the coverage from it.
void Painter::BlendText(const TextEntry& e, int left, int top, SDL_Color c) {
    Deferred op;
    op.text = &e;
    op.left = left;
    op.top = top;
    op.x0 = std::max(left, clip_.x);
    op.x1 = std::min(left + e.w, clip_.x + clip_.w);
    op.y0 = std::max({top, clip_.y, 0});
    op.y1 = std::min({top + e.h, clip_.y + clip_.h, target_->h});
    if (op.x0 >= op.x1 || op.y0 >= op.y1) return;
    op.colour = SDL_MapRGBA(target_->format, c.r, c.g, c.b, 255);
    op.alpha = c.a;
    deferred_.push_back(op);
}

// Remembers one covered stretch per row. From 0 to 100, adding 100 to 150 gives 0 to 150; adding
// 300 to 400 then changes nothing, being apart and narrower. Forgetting a stretch only means some
// pixels are painted needlessly, whereas claiming the gap as covered would leave holes.
void Painter::Cover::Add(int a, int b) {
    if (x1 <= x0) {
        x0 = a, x1 = b;
    } else if (a <= x1 && x0 <= b) {  // overlapping or touching
        x0 = std::min(x0, a), x1 = std::max(x1, b);
    } else if (b - a > x1 - x0) {  // apart from it and wider
        x0 = a, x1 = b;
    }
}

// Paints one row of a text from x0 up to but not including x1, which must lie within the op's cut
// box: the coverage is indexed without checks.
void Painter::PaintText(const Deferred& op, int y, int x0, int x1) {
    const Uint32 colour = op.colour, alpha = op.alpha;
    const TextEntry& e = *op.text;
    Uint32* line = Row(y) + x0;
    const Uint8* ink =
        e.coverage.data() + static_cast<std::ptrdiff_t>(y - op.top) * e.w + (x0 - op.left);
    const int n = x1 - x0;
    for (int i = 0; i < n; ++i) {
        // Most of a text's box is without ink: skipped eight pixels at a time.
        if (i + 8 <= n) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, ink + i, sizeof eight);
            if (eight == 0) {
                // Seven here and one from the loop's own step.
                i += 7;
                continue;
            }
        }
        // Ink and opacity multiply, rounded to the nearest: 128 and 128 give 64. Only full ink at
        // full opacity can overwrite the pixel without blending.
        const Uint32 a = ink[i];
        if (a == 255 && alpha == 255)
            line[i] = colour;  // inside a letter
        else if (a != 0)
            line[i] = Over(line[i], colour, Weight((a * alpha + 127) / 255));
    }
}

// Band by band, from the last item back to the first, each item's rows are cut down to what no
// later opaque fill paints over; then the pieces are painted in list order. A pixel under a
// panel or a full-screen fill is so painted once, not once for every layer beneath.
void Painter::PaintDeferred() {
    if (deferred_.empty()) return;
    // SDL batches its drawing, so what it still holds has to reach the surface before pixels are
    // blended over it.
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0) return;
    const int width = target_->w;
    std::vector<Cover> covers(kBandRows);
    for (int band = 0; band < target_->h; band += kBandRows) {
        const int bandEnd = std::min(target_->h, band + kBandRows);
        std::fill(covers.begin(), covers.end(), Cover{});
        // Rows of the band covered from edge to edge. Once all are, nothing further down the list
        // can show, and the remaining items are skipped.
        int wholeRows = 0;
        pieces_.clear();
        for (std::size_t i = deferred_.size(); i-- > 0;) {
            Deferred& op = deferred_[i];
            if (op.y1 <= band || op.y0 >= bandEnd) continue;
            const int index = static_cast<int>(i);
            if (op.text) {
                if (wholeRows == bandEnd - band) continue;
                for (int y = std::max(band, op.y0); y < std::min(bandEnd, op.y1); ++y)
                    KeepVisible(index, y, op.x0, op.x1, covers[static_cast<std::size_t>(y - band)]);
                continue;
            }
            const auto from = spans_.begin() + static_cast<std::ptrdiff_t>(op.next);
            const auto to = spans_.begin() + static_cast<std::ptrdiff_t>(op.end);
            // The rows of this band are found by binary search, starting where the previous band
            // stopped.
            const auto stop = std::partition_point(
                from, to, [bandEnd](const Span& sp) { return sp.y < bandEnd; });
            // Moved on even when the band is already fully covered; otherwise the next band would
            // start at this band's rows and index outside covers.
            op.next = static_cast<std::size_t>(stop - spans_.begin());
            if (wholeRows == bandEnd - band) continue;
            for (auto it = from; it != stop; ++it) {
                Cover& c = covers[static_cast<std::size_t>(it->y - band)];
                // Checked before the item's own span is added to the cover, or an opaque fill
                // would hide itself.
                KeepVisible(index, it->y, it->x0, it->x1, c);
                // Translucent fills cover nothing. Leaving early on a row already whole also keeps
                // it from being counted twice.
                if (op.alpha != 255 || c.Whole(width)) continue;
                c.Add(it->x0, it->x1);
                wholeRows += c.Whole(width);
            }
        }
        // Pieces were collected from the topmost item down, so they are walked backwards to paint
        // the lowest first.
        for (auto p = pieces_.rbegin(); p != pieces_.rend(); ++p) {
            const Deferred& op = deferred_[static_cast<std::size_t>(p->op)];
            if (op.text) {
                PaintText(op, p->y, p->x0, p->x1);
                continue;
            }
            Uint32* line = Row(p->y);
            if (op.alpha == 255)
                FillRow(line + p->x0, p->x1 - p->x0, op.colour);
            else
                OverRow(line + p->x0, p->x1 - p->x0, op.colour, Weight(op.alpha));
        }
    }
    if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
    deferred_.clear();
    // Emptied together with deferred_, whose ops hold positions in spans_.
    spans_.clear();
}

int Painter::CircleSegments(float r) const {
    // About three pixels per segment along the edge.
    return std::clamp(static_cast<int>(2 * kPi * r / 3), 12, 360);
}

// Opaque colours are drawn without blending, which gives the same pixels for less work.
void Painter::BlendFor(SDL_Color c) {
    const SDL_BlendMode mode = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (mode == blend_) return;
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    blend_ = mode;
}

void Painter::Submit(SDL_Color c) {
    if (indices_.empty()) return;
    // SDL's geometry does not join the queue, so the waiting fills and texts are painted now to
    // keep the list's order.
    if (target_) PaintDeferred();  // what came before goes first
    BlendFor(c);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

// In UTF-8 a byte of 0xE3 or more can only begin a character from U+3000 up, where kana and the
// common ideographs lie; following bytes stay below 0xC0. An accented Latin letter (0xC3) or an
// ellipsis (0xE2) does not trigger it, but an emoji (0xF0) does.
bool NeedsJapaneseFont(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
}

TTF_Font* Painter::Font(int px, bool bold, bool japanese) {
    auto key = std::make_tuple(px, bold, japanese);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(japanese ? kFontJapanese : bold ? kFontBold : kFontRegular, px);
    if (!font && japanese) font = TTF_OpenFont(bold ? kFontBold : kFontRegular, px);  // no CJK font
    // The Japanese font has no separate bold file here, so SDL_ttf thickens the glyphs itself.
    if (font && japanese && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (!font && !fontWarned_) {
        std::cerr << "fourdoors: cannot open the font (" << TTF_GetError()
                  << "); drawing without text\n";
        fontWarned_ = true;
    }
    // A null is stored too, so that a font that cannot be opened is tried once per size and style,
    // not for every text.
    fonts_.emplace(key, font);
    return font;
}

const Painter::TextEntry* Painter::TextTexture(const std::string& text, int px, bool bold,
                                               int align) {
    if (!ttf_) return nullptr;
    const bool multiline = text.find('\n') != std::string::npos;
    // Alignment shifts lines against each other only when there are several. A single line looks
    // the same for each align and so shares one entry.
    TextKey key{text, px, bold, multiline ? align : 0};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(px, bold, NeedsJapaneseFont(text));
    if (!font) return nullptr;
    // Rendered white; the item's colour and opacity are applied when it is drawn.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (multiline) {
        // The alignment is a setting of the font, which other texts share, so it is set anew
        // before each wrapped rendering.
        TTF_SetFontWrappedAlign(font, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER);
        // A wrap width of 0 breaks lines only at the newlines in the text.
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    if (!surface) return nullptr;
    TextEntry e;
    e.w = surface->w;
    e.h = surface->h;
    e.lastUsed = frame_;
    if (target_)
        e.coverage = Coverage(surface);
    else
        e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    // A failed text is not cached, so the next draw tries again.
    if (!e.texture && e.coverage.empty()) return nullptr;
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return &texts_.emplace(std::move(key), e).first->second;
}

}  // namespace fd::window
