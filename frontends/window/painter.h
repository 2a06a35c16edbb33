// Paints the engine's draw list onto an SDL renderer: every kind of item in list order, with
// its colour and opacity, clipped to the game area (and to a strip's window), then the tap
// labels and the simulated ads on top. It knows nothing of windows or events, so it serves the
// window, the screenshots and the benchmark alike.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/draw/draw_list.h"
#include "frontends/common/letterbox.h"
#include "frontends/common/overlay.h"

namespace fd::window {

inline constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Japanese (and any text beyond Latin, Greek and Cyrillic): a font with their glyphs, made bold
// by SDL_ttf where asked, since it comes in one weight.
inline constexpr const char* kFontJapanese = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Whether a text needs the Japanese font: it holds a character from U+3000 on (in UTF-8 a
// lead byte of 0xE3 or above).
bool NeedsJapaneseFont(const std::string& text);

// Breaks a simple polygon (convex or not, either winding) into triangles by ear clipping.
// Returns indices into the points, three per triangle. Repeated points and a closing point
// equal to the first are allowed.
std::vector<int> Triangulate(const std::vector<engine::Point>& points);

// How polygons and lines are filled: as triangles (ear clipping) through SDL_RenderGeometry,
// or as one rectangle per pixel row. SDL's software rasteriser walks each triangle's bounding
// box, so the long thin triangles of ear clipping cost it far more than their area; row spans
// are exact and cheap there. GPU renderers take the triangles.
enum class PolygonFill { Triangles, Spans };

class Painter {
  public:
    // Without a choice, the software renderer fills polygons as spans, others as triangles.
    // `target` is the surface that a software renderer draws into, when the caller has it:
    // translucent fills and text are then blended straight into its pixels, many times faster
    // than SDL's per-pixel blenders (32-bit surfaces only; others are left to SDL).
    explicit Painter(SDL_Renderer* renderer, std::optional<PolygonFill> fill = std::nullopt,
                     SDL_Surface* target = nullptr);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Where the game area lies in the renderer's output, in output pixels.
    void SetLetterbox(const common::Letterbox& box) { box_ = box; }
    const common::Letterbox& Box() const { return box_; }

    // Starts a frame: the whole output black (the bars), the game area black too.
    void Clear();
    // The items in list order; the tap labels over them when `labels` is set.
    void Paint(const engine::DrawList& list, bool labels);
    // The simulated banner: a bar of that size (reference units) at the bottom or the top.
    void PaintBanner(float width, float height, bool top, const common::Translate& words = {});
    // The simulated rewarded video: a dark full-screen overlay with a countdown.
    void PaintVideo(double secondsLeft, const common::Translate& words = {});
    // Ends a frame: the clip rectangle is lifted and unused text textures are let go.
    void Finish();

    void Item(const engine::DrawItem& item);

  private:
    // The pixels [x0, x1) of row y.
    struct Span {
        int y, x0, x1;
    };
    struct TextKey {
        std::string text;
        int px;
        bool bold;
        int align;
        auto operator<=>(const TextKey&) const = default;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;  // drawn by the renderer
        std::vector<Uint8> coverage;     // or blended by hand: one byte of ink per pixel
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };

    void SetClip(const engine::DrawItem& item);
    bool ClipEmpty() const { return clip_.w <= 0 || clip_.h <= 0; }
    void FillRect(float x, float y, float w, float h, float r, SDL_Color c);
    void RectOutline(float x, float y, float w, float h, float r, float width, SDL_Color c);
    void FillCircle(float cx, float cy, float r, SDL_Color c);
    void CircleOutline(float cx, float cy, float r, float width, SDL_Color c);
    void Polyline(const std::vector<engine::Point>& points, float width, SDL_Color c);
    void FillPoly(const std::vector<engine::Point>& points, SDL_Color c);
    // Unlike the shapes above (output pixels), text is placed and sized in reference units.
    void Text(const std::string& text, float x, float y, float size, int align, bool bold,
              SDL_Color c);

    // A rounded rectangle in output pixels (a circle when r is half of w and h).
    struct Rounded {
        float x, y, w, h, r;
        // Where the horizontal line at height yc crosses it.
        bool Span(float yc, float& x0, float& x1) const {
            if (w <= 0 || h <= 0 || yc < y || yc >= y + h) return false;
            const float rr = std::min({r, w / 2, h / 2});
            float inset = 0;
            const float dy = yc < y + rr ? y + rr - yc : yc > y + h - rr ? yc - (y + h - rr) : 0;
            if (dy > 0) inset = rr - std::sqrt(std::max(0.0f, rr * rr - dy * dy));
            x0 = x + inset;
            x1 = x + w - inset;
            return x1 > x0;
        }
    };
    // Fills the outer shape, less the inner one when given, row by row.
    void Spans(const Rounded& outer, std::optional<Rounded> inner, SDL_Color c);
    // Row spans collected in rows_, then drawn in one call.
    void AddRoundedRows(const Rounded& outer, const std::optional<Rounded>& inner);
    void AddPolygonRows(std::span<const engine::Point> points);  // even-odd rule
    // The pixels whose centres lie inside [x0, x1) on that row, inside the clip rectangle.
    void AddRow(int row, float x0, float x1) {
        const int a = std::max(CeilToInt(x0 - 0.5f), clip_.x);
        const int b = std::min(CeilToInt(x1 - 0.5f), clip_.x + clip_.w);
        if (b > a) rows_.push_back({row, a, b});
    }
    // The smallest integer at or above v, for the coordinates of a picture (far ones clamped).
    static int CeilToInt(float v) {
        v = std::clamp(v, -1e8f, 1e8f);
        const int t = static_cast<int>(v);  // towards zero: the ceiling already when v < 0
        return t + (static_cast<float>(t) < v);
    }
    void RowRange(float top, float bottom, int& first, int& end) const;
    void FlushRows(SDL_Color c);
    // Into the target surface, inside the clip rectangle: kept, and painted in list order by
    // PaintDeferred (at the end of the frame, or before the renderer draws anything itself).
    void BlendRows(SDL_Color c);
    void KeepRows(const std::vector<Span>& rows, SDL_Color c);
    void BlendText(const TextEntry& e, int left, int top, SDL_Color c);
    void PaintDeferred();
    int CircleSegments(float r) const;
    void Submit(SDL_Color c);
    // Opaque colours are copied rather than blended, which the software renderer does faster.
    void BlendFor(SDL_Color c);

    TTF_Font* Font(int px, bool bold, bool japanese);
    const TextEntry* TextTexture(const std::string& text, int px, bool bold, int align);

    // A fill or a text kept for PaintDeferred.
    struct Deferred {
        Uint32 colour = 0;  // in the target's format, alpha byte 255
        Uint8 alpha = 255;
        int y0 = 1 << 30, y1 = -1;                 // the rows it touches
        std::size_t first = 0, next = 0, end = 0;  // a fill: its spans, sorted by row
        const TextEntry* text = nullptr;           // a text: its ink, where, and the columns shown
        int left = 0, top = 0, x0 = 0, x1 = 0;
    };

    SDL_Renderer* renderer_;
    SDL_Surface* target_;  // null: everything through the renderer
    std::vector<Span> spans_;
    std::vector<Deferred> deferred_;
    // What is left to paint of an item on a row: the pixels no later opaque fill covers.
    struct Piece {
        int op, y, x0, x1;
    };
    static constexpr int kBandRows = 32;
    std::vector<Piece> pieces_;  // of one band
    Uint32* Row(int y) const {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) +
                                         static_cast<std::ptrdiff_t>(y) * target_->pitch);
    }
    // The pixels of a row that later opaque fills paint over: one run, grown as they come.
    struct Cover {
        int x0 = 0, x1 = 0;
        bool Whole(int width) const { return x0 <= 0 && x1 >= width; }
        void Add(int a, int b);
    };
    // What of [x0, x1) the cover leaves to paint: the whole, or the one or two pieces beside it.
    void KeepVisible(int op, int y, int x0, int x1, const Cover& c) {
        if (c.x1 <= x0 || c.x0 >= x1 || c.x1 <= c.x0) {
            pieces_.push_back({op, y, x0, x1});
            return;
        }
        if (c.x0 > x0) pieces_.push_back({op, y, x0, c.x0});
        if (c.x1 < x1) pieces_.push_back({op, y, c.x1, x1});
    }
    void PaintText(const Deferred& op, int y, int x0, int x1);
    common::Letterbox box_;
    SDL_Rect clip_{};
    bool clipSet_ = false;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    std::vector<Span> rows_;
    std::vector<SDL_FRect> rects_;  // rows_ for the renderer
    struct Edge {
        int r0, r1;      // the rows whose centres it crosses
        float x0, step;  // where it crosses the centre of row r0; and then each row further
    };
    std::vector<Edge> edges_;
    // The rows of the shapes painted by hand, by what decides them; those not drawn in a frame
    // are let go once the cache has grown.
    struct ShapeEntry {
        std::vector<float> key;
        std::vector<Span> rows;
        std::uint64_t lastUsed = 0;
    };
    static constexpr std::size_t kShapeRowsSoftLimit = 400000;  // about 5 MB
    std::unordered_map<std::size_t, ShapeEntry> shapes_;
    std::size_t shapeRows_ = 0;
    std::vector<float> key_;
    std::size_t keyHash_ = 0;
    // The kept rows of that item's shape, if any; its key is left in key_ and keyHash_.
    const ShapeEntry* KeptShape(const engine::DrawItem& item);
    void RememberShape();  // rows_ as the rows of key_
    void ForgetUnusedShapes();
    std::vector<float> crossings_;
    PolygonFill fill_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
    std::map<TextKey, TextEntry> texts_;
    std::uint64_t frame_ = 0;
    bool ttf_ = false;
    bool fontWarned_ = false;
};

}  // namespace fd::window
