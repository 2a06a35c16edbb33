/*
 * Checks polygon triangulation by area and point probes, and checks the painter by reading back
 * the pixels it leaves in a small memory surface. The fixture owns the surface, a software
 * renderer drawing into it and the painter under test; a test builds a draw list in reference
 * units, paints it and probes output pixels. The comparison tests paint one list twice, first
 * through the renderer's blending and then with a painter that blends into the surface itself, and
 * allow a few levels of difference. The first picture must be copied out before the painter is
 * swapped, because both use the same surface.
 */
#include "frontends/window/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fd::window {
namespace {

using engine::DrawItem;
using engine::Point;

// Half the cross product of the edges from a, so the sign tells the winding: (0,0), (10,0), (0,10)
// gives 50, and swapping the last two gives -50. Covered needs the sign; the area sum below takes
// the absolute value so that winding does not matter.
float Area(Point a, Point b, Point c) {
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

// The indices are read in threes, so the size of tri must be a multiple of three or the last round
// reads past its end.
bool Covered(const std::vector<Point>& pts, const std::vector<int>& tri, Point p) {
    for (std::size_t i = 0; i < tri.size(); i += 3) {
        const Point a = pts[static_cast<std::size_t>(tri[i])];
        const Point b = pts[static_cast<std::size_t>(tri[i + 1])];
        const Point c = pts[static_cast<std::size_t>(tri[i + 2])];
        const float d1 = Area(a, b, p), d2 = Area(b, c, p), d3 = Area(c, a, p);
        // A point is inside when it lies on the same side of all three edges, whichever way the
        // triangle winds. For (0,0), (10,0), (0,10) the point (2,2) gives 10, 30, 10, but (8,8)
        // gives 40, -30, 40. A zero passes either way, so a point on an edge counts as covered.
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

// Probe points should keep clear of the edges, since Covered counts an edge as inside.
struct PolyCase {
    const char* name;
    std::vector<Point> points;
    float area;
    std::vector<Point> inside, outside;
};

// The area and the probes need each other: a triangle laid across a notch could make up for a gap
// in the sum, and a few probes alone could miss a small hole or an overlap.
TEST(Triangulate, CoversExactlyThePolygon) {
    // A 30 x 10 foot plus a 10 x 20 upright makes the area 500; the reflex corner at (10,10) is
    // what a plain fan of triangles can get wrong.
    const std::vector<Point> L{{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}};
    std::vector<Point> reversedL(L.rbegin(), L.rend());
    std::vector<Point> closedL = L;
    // The first point again at the end, as a closed outline would give it; the extra point must
    // not change the area.
    closedL.push_back(L.front());
    // The arrow's 800 is a 20 x 20 shaft, 400, plus a head 40 wide at its base and 20 long,
    // another 400.
    const PolyCase cases[] = {
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 50, {{2, 2}}, {{8, 8}}},
        {"square with a repeated point",
         {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}},
         100,
         {{5, 5}},
         {{11, 5}}},
        {"L", L, 500, {{5, 25}, {25, 5}}, {{20, 20}, {12, 12}}},
        {"L the other way round", reversedL, 500, {{5, 25}, {25, 5}}, {{20, 20}}},
        {"L closed", closedL, 500, {{5, 25}}, {{20, 20}}},
        {"arrow",
         {{0, 10}, {20, 10}, {20, 0}, {40, 20}, {20, 40}, {20, 30}, {0, 30}},
         800,
         {{5, 20}, {35, 20}},
         {{30, 5}, {30, 35}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tri = Triangulate(c.points);
        // Fatal, because the loops below and Covered read whole triples.
        ASSERT_EQ(tri.size() % 3, 0u);
        float sum = 0;
        for (std::size_t i = 0; i < tri.size(); i += 3)
            sum += std::abs(Area(c.points[static_cast<std::size_t>(tri[i])],
                                 c.points[static_cast<std::size_t>(tri[i + 1])],
                                 c.points[static_cast<std::size_t>(tri[i + 2])]));
        EXPECT_NEAR(sum, c.area, 1e-3);
        for (const auto& p : c.inside) EXPECT_TRUE(Covered(c.points, tri, p)) << p.x << "," << p.y;
        for (const auto& p : c.outside)
            EXPECT_FALSE(Covered(c.points, tri, p)) << p.x << "," << p.y;
    }
}

TEST(Triangulate, TooFewPointsGiveNothing) {
    EXPECT_TRUE(Triangulate({}).empty());
    EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}}).empty());
    // Three points, but the last repeats the first, so only two distinct corners remain.
    EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}, {0, 0}}).empty());
}

// Paints onto a 108 x 192 surface: one output pixel is ten reference units.
class PainterTest : public ::testing::Test {
  protected:
    // The surface has exactly the 1080 x 1920 shape, so the letterbox has scale 0.1 and no bars,
    // and reference (540, 960) lands on pixel (54, 96).
    void SetUp() override {
        // RGBA32 puts the bytes in memory as red, green, blue, alpha on any byte order, which At
        // relies on.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        painter_ = std::make_unique<Painter>(renderer_);
        painter_->SetLetterbox(common::FitPortrait(108, 192));
    }
    // Reverse order of creation: the painter uses the renderer, and the renderer draws into the
    // surface, so each goes before what it depends on.
    void TearDown() override {
        painter_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // The letterbox belongs to the painter, so a new painter needs it set again before it paints.
    void UseFill(PolygonFill fill) {
        painter_ = std::make_unique<Painter>(renderer_, fill);
        painter_->SetLetterbox(common::FitPortrait(108, 192));
    }
    // Translucent fills and text blended by the painter itself, straight into the surface;
    // which starts magenta, so that a pixel the painter leaves out cannot pass for painted.
    void BlendIntoTheSurface() {
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 255, 0, 255));
        painter_ = std::make_unique<Painter>(renderer_, std::nullopt, surface_);
        painter_->SetLetterbox(common::FitPortrait(108, 192));
    }
    // Row by row from the top, so pixel (x, y) is at y * 108 + x and two pictures can be compared
    // index by index. The result is a copy that later painting leaves alone.
    std::vector<engine::Color> Pixels() const {
        std::vector<engine::Color> out;
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x) out.push_back(At(x, y));
        return out;
    }
    void Paint(const engine::DrawList& list) {
        painter_->Clear();
        painter_->Paint(list, false);
        painter_->Finish();
        // SDL may hold draw commands back in a batch; without the flush, reading the surface
        // directly could show an older picture.
        SDL_RenderFlush(renderer_);
    }
    // Takes output pixels, not reference units, and does not check the range. Alpha is reported as
    // 255 whatever the surface holds, so comparisons look at colour only.
    engine::Color At(int x, int y) const {
        // The pitch is the length of a row in bytes and may include padding, so it is used instead
        // of the width times four.
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], 255};
    }
    // A square-cornered, unclipped box in reference units; tests that need rounding or a clip set
    // those fields on the returned copy.
    static DrawItem Rect(float x, float y, float w, float h, engine::Color c) {
        DrawItem d;
        d.kind = DrawItem::Kind::Rect;
        d.x = x, d.y = y, d.w = w, d.h = h;
        d.color = c;
        return d;
    }

    // The two raw pointers are owned here and freed in TearDown; the painter may be replaced in
    // the middle of a test while they stay the same.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

TEST_F(PainterTest, LaterItemsBlendOverEarlierOnes) {
    engine::DrawList list;
    list.items.push_back(Rect(0, 0, 1080, 1920, {0, 0, 255, 255}));
    list.items.push_back(Rect(0, 0, 540, 1920, {255, 0, 0, 128}));
    Paint(list);
    const auto half = At(20, 100), blue = At(80, 100);
    // Alpha 128 is 128/255, about 0.502: red gives 255 * 0.502 = 128 and the blue beneath keeps
    // the remaining 127. The margin of 3 leaves room for rounding.
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.b, 127, 3);
    EXPECT_EQ(blue, (engine::Color{0, 0, 255, 255}));
}

TEST_F(PainterTest, ClippedItemsStayInsideTheirWindow) {
    engine::DrawList list;
    DrawItem d = Rect(0, 0, 1080, 1920, {0, 255, 0, 255});
    d.clipped = true;
    // Position and size, not two corners: the window covers columns 20 to 59 and rows 30 to 79.
    // The probes below sit in its middle and then just left, right, above and below it.
    d.clip = {200, 300, 400, 500};
    list.items.push_back(d);
    Paint(list);
    EXPECT_EQ(At(40, 55), (engine::Color{0, 255, 0, 255}));
    for (auto [x, y] : {std::pair{15, 55}, {65, 55}, {40, 25}, {40, 85}})
        EXPECT_EQ(At(x, y), (engine::Color{0, 0, 0, 255})) << x << "," << y;
}

TEST_F(PainterTest, OutlinesAreHollowAndRoundedCornersCut) {
    engine::DrawList list;
    DrawItem ring;
    ring.kind = DrawItem::Kind::CircleOutline;
    // In pixels the centre is (54, 50), the radius 30 and the stroke 6 wide, so the first probe
    // lies one radius to the right of the centre.
    ring.x = 540, ring.y = 500, ring.r = 300, ring.width = 60;
    ring.color = {255, 255, 255, 255};
    list.items.push_back(ring);
    DrawItem round = Rect(100, 1000, 800, 800, {255, 255, 0, 255});
    round.r = 400;  // a circle
    list.items.push_back(round);
    Paint(list);
    EXPECT_EQ(At(54 + 30, 50), (engine::Color{255, 255, 255, 255}));  // on the ring
    EXPECT_EQ(At(54, 50), (engine::Color{0, 0, 0, 255}));             // its hollow middle
    EXPECT_EQ(At(50, 140), (engine::Color{255, 255, 0, 255}));
    // Pixel (12, 102) is inside the 80-pixel square that starts at (10, 100), but some 54 pixels
    // from its centre, well beyond the radius of 40.
    EXPECT_EQ(At(12, 102), (engine::Color{0, 0, 0, 255}));  // the cut corner
}

TEST_F(PainterTest, SimulatedAdsLieOverTheGame) {
    engine::DrawList list;
    list.items.push_back(Rect(0, 0, 1080, 1920, {255, 0, 0, 255}));
    struct Case {
        const char* what;
        bool video;
        int x, y;
        engine::Color want;
    };
    const Case cases[] = {
        {"banner bar at the bottom", false, 30, 188, {236, 236, 236, 255}},
        {"game above the banner", false, 30, 170, {255, 0, 0, 255}},
        {"video overlay, opaque: nothing of the game shows", true, 3, 3, {8, 8, 12, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a cleared picture, so the banner of one cannot show up in the
        // next; the ad is painted after the game and before Finish.
        painter_->Clear();
        painter_->Paint(list, false);
        if (c.video) {
            painter_->PaintVideo(2.5);
        } else {
            // A height of 169 units puts the bar's top at 1920 - 169 = 1751, near row 175, between
            // the probes at rows 170 and 188.
            painter_->PaintBanner(1080, 169, false);
        }
        painter_->Finish();
        SDL_RenderFlush(renderer_);
        const engine::Color got = At(c.x, c.y);
        EXPECT_NEAR(got.r, c.want.r, 4);
        EXPECT_NEAR(got.g, c.want.g, 4);
        EXPECT_NEAR(got.b, c.want.b, 4);
    }
}

TEST_F(PainterTest, TrianglesAndSpansFillTheSameShapes) {
    // A concave polygon (rows cross it four times) and a thick bent line, filled both ways.
    engine::DrawList list;
    DrawItem poly;
    poly.kind = DrawItem::Kind::Poly;
    // Between y = 100 and 800 a row meets the outline at x = 100, 300, 700 and 900, so a span fill
    // must pair the crossings and leave the middle pair's gap empty.
    poly.points = {{100, 100}, {300, 100}, {300, 800},  {700, 800},
                   {700, 100}, {900, 100}, {900, 1200}, {100, 1200}};  // a U
    poly.color = {255, 0, 255, 255};
    list.items.push_back(poly);
    DrawItem line;
    line.kind = DrawItem::Kind::Line;
    line.points = {{500, 1300}, {900, 1500}, {600, 1850}};
    line.width = 60;
    line.color = {0, 255, 255, 255};
    list.items.push_back(line);

    std::vector<engine::Color> painted[2];
    const PolygonFill fills[] = {PolygonFill::Triangles, PolygonFill::Spans};
    for (int i = 0; i < 2; ++i) {
        UseFill(fills[i]);
        Paint(list);
        for (auto [x, y] : {std::pair{20, 40}, {80, 40}, {50, 100}})  // both arms and the base
            EXPECT_EQ(At(x, y), (engine::Color{255, 0, 255, 255})) << x << "," << y;
        EXPECT_EQ(At(50, 40), (engine::Color{0, 0, 0, 255}));       // between the arms
        EXPECT_EQ(At(90, 150), (engine::Color{0, 255, 255, 255}));  // on the line's bend
        painted[i] = Pixels();
    }
    // They may differ only along edges: a pixel here and there, not a shape.
    int inked = 0, differ = 0;
    for (std::size_t i = 0; i < painted[0].size(); ++i) {
        inked += painted[0][i] != engine::Color{0, 0, 0, 255};
        differ += painted[0][i] != painted[1][i];
    }
    // Guards against two blank pictures agreeing. The U alone covers 600000 square units, about
    // 6000 pixels, so the limit below allows a few hundred differing ones.
    EXPECT_GT(inked, 1500);
    EXPECT_LT(differ, inked / 20);
}

// The largest difference of a channel between the renderer's picture and the painter's own,
// for the same list painted onto the same starting picture.
int WorstDifference(const std::vector<engine::Color>& a, const std::vector<engine::Color>& b) {
    // Both pictures must have the same size, since a's length drives the loop.
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max({worst, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g),
                          std::abs(a[i].b - b[i].b)});
    return worst;
}

TEST_F(PainterTest, PanelsOverADimmedViewLookAsTheRenderersBlending) {
    // As a menu over a view: shapes of every kind, a translucent full-screen dim, an opaque
    // panel hiding part of them, more over the panel; the painter leaves out what lies under
    // the panel and must still give the renderer's picture.
    DrawItem poly;
    poly.kind = DrawItem::Kind::Poly;
    poly.points = {{50, 100}, {1000, 300}, {600, 1700}, {300, 900}};
    poly.color = {200, 120, 40, 255};
    DrawItem line;
    line.kind = DrawItem::Kind::Line;
    line.points = {{0, 0}, {1080, 1920}, {0, 1900}};
    line.width = 70;
    line.color = {30, 220, 90, 160};
    DrawItem ring;
    ring.kind = DrawItem::Kind::CircleOutline;
    ring.x = 700, ring.y = 600, ring.r = 250, ring.width = 60;
    ring.color = {255, 255, 255, 255};
    DrawItem disc;
    disc.kind = DrawItem::Kind::Circle;
    disc.x = 300, disc.y = 1400, disc.r = 200;
    disc.color = {0, 0, 255, 120};
    // The rounded corners matter: there the dimmed view still shows, so the panel's bounding box
    // may not be treated as hiding everything beneath it.
    DrawItem panel = Rect(140, 250, 800, 1250, {240, 230, 200, 255});
    panel.r = 60;
    DrawItem outline;
    outline.kind = DrawItem::Kind::RectOutline;
    outline.x = 200, outline.y = 420, outline.w = 680, outline.h = 140, outline.r = 24;
    outline.width = 20;
    outline.color = {0, 0, 0, 64};
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.x = 540, text.y = 800, text.size = 160, text.bold = true;
    text.text = "Menu";
    text.color = {20, 20, 20, 255};
    DrawItem over = Rect(0, 1000, 1080, 400, {255, 0, 0, 255});  // whole rows
    // Two bars apart on the same rows, the gap between them left showing what lies under it.
    const DrawItem between = Rect(400, 1550, 280, 300, {0, 200, 200, 255});
    const DrawItem left = Rect(0, 1500, 300, 400, {90, 90, 90, 255});
    const DrawItem right = Rect(780, 1500, 300, 400, {90, 90, 90, 255});
    const DrawItem view = Rect(0, 0, 1080, 1920, {20, 60, 200, 255});
    const DrawItem dim = Rect(0, 0, 1080, 1920, {0, 0, 0, 144});
    // Order is depth. The line and the text come twice, once under the dim and once above the
    // panel, so the same shape is both hidden and visible in one frame.
    engine::DrawList list;
    list.items = {view,  poly,    line, ring, disc, text, between, dim,
                  panel, outline, text, over, line, left, right};

    Paint(list);
    // Copied now, because the next call floods the surface with magenta.
    const auto byRenderer = Pixels();
    BlendIntoTheSurface();
    Paint(list);
    EXPECT_LE(WorstDifference(byRenderer, Pixels()), 3);
}

TEST_F(PainterTest, ShapesThatMoveOrChangeArePaintedAsTheyAreNow) {
    // The painter keeps each shape's rows from frame to frame; a shape that moved, changed
    // colour or size, or whose window moved, must not come back as it was.
    DrawItem poly;
    poly.kind = DrawItem::Kind::Poly;
    poly.points = {{100, 100}, {500, 150}, {300, 700}};
    poly.color = {255, 0, 0, 255};
    DrawItem line;
    line.kind = DrawItem::Kind::Line;
    line.points = {{100, 900}, {900, 1100}};
    line.width = 40;
    line.color = {0, 255, 0, 200};
    DrawItem clipped = Rect(0, 1200, 1080, 600, {255, 255, 0, 255});
    clipped.clipped = true;
    clipped.clip = {100, 1300, 300, 300};
    DrawItem ring;
    ring.kind = DrawItem::Kind::CircleOutline;
    ring.x = 800, ring.y = 400, ring.r = 150, ring.width = 30;
    ring.color = {255, 255, 255, 255};
    engine::DrawList before;
    before.items = {poly, line, clipped, ring};
    // The first list holds its own copies, so these edits affect only the second. The polygon
    // moves from x 100-500 to 500-900 and the clip window from 100-400 to 600-900, clear of their
    // old places.
    for (auto& p : poly.points) p.x += 400;
    line.color = {0, 0, 255, 120};
    clipped.clip.x = 600;
    ring.r = 250;
    engine::DrawList after;
    after.items = {poly, line, clipped, ring};

    // One painter paints both lists in turn, so rows kept from the first could wrongly turn up in
    // the second; only the second picture is returned.
    const auto paintBoth = [&] {
        Paint(before);
        Paint(after);
        return Pixels();
    };
    const auto byRenderer = paintBoth();
    BlendIntoTheSurface();
    const auto byHand = paintBoth();
    EXPECT_LE(WorstDifference(byRenderer, byHand), 3);
    // These probes read the surface as the painter's own blending left it. Both lie inside the old
    // shapes and outside the new ones, so black means nothing stale was drawn.
    EXPECT_EQ(At(20, 20), (engine::Color{0, 0, 0, 255}));   // where the polygon was
    EXPECT_EQ(At(25, 145), (engine::Color{0, 0, 0, 255}));  // where the window was
}

TEST_F(PainterTest, RowsThatNothingCoversKeepThePicture) {
    // Without a clear first, what the list does not paint over stays as it was, band after band.
    engine::DrawList first;
    first.items = {Rect(0, 0, 1080, 1920, {90, 30, 160, 255})};
    DrawItem stripe = Rect(0, 300, 1080, 500, {255, 255, 0, 100});
    DrawItem part = Rect(300, 1000, 300, 800, {0, 255, 0, 255});
    engine::DrawList second;
    second.items = {stripe, part};
    const auto paintBoth = [&] {
        Paint(first);
        // Calls the painter directly because the fixture's Paint would clear the first picture.
        painter_->Paint(second, false);
        painter_->Finish();
        SDL_RenderFlush(renderer_);
        return Pixels();
    };
    const auto byRenderer = paintBoth();
    BlendIntoTheSurface();
    const auto byHand = paintBoth();
    EXPECT_LE(WorstDifference(byRenderer, byHand), 3);
    // Row 150 is covered only from column 30 to 59, so the painter must keep the rest of a row it
    // partly paints.
    EXPECT_EQ(At(10, 150), (engine::Color{90, 30, 160, 255}));  // beside the green part
    EXPECT_EQ(At(40, 150), (engine::Color{0, 255, 0, 255}));
}

TEST_F(PainterTest, BlendingIntoTheSurfaceLooksAsTheRenderersBlending) {
    // Translucent shapes over one another and over opaque ones, a clipped one, and text.
    engine::DrawList list;
    list.items.push_back(Rect(0, 0, 1080, 1920, {20, 60, 200, 255}));
    list.items.push_back(Rect(0, 0, 1080, 1920, {0, 0, 0, 150}));
    DrawItem round = Rect(100, 200, 800, 600, {255, 200, 0, 90});
    round.r = 120;
    list.items.push_back(round);
    DrawItem ring;
    ring.kind = DrawItem::Kind::CircleOutline;
    ring.x = 540, ring.y = 1300, ring.r = 300, ring.width = 80;
    ring.color = {255, 255, 255, 200};
    list.items.push_back(ring);
    DrawItem clipped = Rect(0, 1000, 1080, 900, {255, 0, 0, 128});
    clipped.clipped = true;
    // The window is columns 30 to 59 and rows 110 to 139, which takes in a piece of the ring, so
    // clipped blending also falls on an already blended shape.
    clipped.clip = {300, 1100, 300, 300};
    list.items.push_back(clipped);
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.x = 540, text.y = 960, text.size = 200, text.bold = true;
    text.text = "Four Doors";
    text.color = {255, 255, 255, 180};
    list.items.push_back(text);

    Paint(list);
    const auto byRenderer = Pixels();
    BlendIntoTheSurface();
    Paint(list);
    const auto byHand = Pixels();
    // Only worst and inked decide the result; differ goes into the failure message to tell a few
    // stray pixels from a whole shape.
    int worst = 0, differ = 0, inked = 0;
    for (std::size_t i = 0; i < byHand.size(); ++i) {
        const auto& a = byRenderer[i];
        const auto& b = byHand[i];
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        worst = std::max(worst, d);
        differ += d > 0;
        // White at alpha 200 over the dimmed view, whose red is about 8, comes to about 202, so
        // the ring passes the threshold only narrowly; a fainter ring or a darker view would need
        // a lower one.
        inked += a.r > 200 && a.g > 200 && a.b > 200;  // the text and the ring
    }
    EXPECT_GT(inked, 300);
    EXPECT_LE(worst, 3) << differ << " pixels differ";
}

}  // namespace
}  // namespace fd::window
