#include "frontends/common/letterbox.h"

#include <gtest/gtest.h>

#include <optional>

namespace fd::window {
namespace {

struct FitCase {
    int w, h;
    float scale, x, y;
};

TEST(Letterbox, GameAreaKeepsItsShapeAndIsCentred) {
    const FitCase cases[] = {
        {540, 960, 0.5f, 0, 0},               // exact shape
        {1080, 960, 0.5f, 270, 0},            // wide: bars left and right
        {540, 1920, 0.5f, 0, 480},            // tall: bars above and below
        {2160, 3840, 2.0f, 0, 0},             // a high-DPI output of the default window
        {1001, 1920, 1001.0f / 1080, 0, 70},  // offsets are whole pixels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        const common::Letterbox b = common::FitPortrait(c.w, c.h);
        EXPECT_FLOAT_EQ(b.scale, c.scale);
        EXPECT_FLOAT_EQ(b.x, c.x);
        EXPECT_FLOAT_EQ(b.y, c.y);
        EXPECT_NEAR(b.w / b.h, 1080.0 / 1920.0, 1e-5);
        EXPECT_LE(b.x + b.w, static_cast<float>(c.w) + 1e-3f);
        EXPECT_LE(b.y + b.h, static_cast<float>(c.h) + 1e-3f);
    }
}

TEST(Letterbox, OnAPhoneTheGameRestsOnTheBottomInsetAndTheSpareHeightGoesOnTop) {
    struct Case {
        int w, h, top, bottom;
        float scale, x, bottomEdge;
    };
    const Case cases[] = {
        {1170, 2532, 0, 0, 1170.0f / 1080, 0, 2532},      // a tall phone: spare height above
        {1170, 2532, 141, 102, 1170.0f / 1080, 0, 2430},  // above the home bar's inset
        {1080, 1920, 0, 60, 1860.0f / 1920, 16, 1860},    // the inset shrinks a 9:16 screen's game
        {2532, 1170, 0, 0, 1170.0f / 1920, 936, 1170},    // landscape: bars left and right
        {400, 300, 500, 500, 1.0f / 1920, 199, 300},      // insets larger than the screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.w << "x" << c.h << " insets " << c.top << "/" << c.bottom);
        const common::Letterbox b = common::FitPortraitAboveInsets(c.w, c.h, c.top, c.bottom);
        EXPECT_FLOAT_EQ(b.scale, c.scale);
        EXPECT_FLOAT_EQ(b.x, c.x);
        EXPECT_NEAR(b.y + b.h, c.bottomEdge, 1.0);
        EXPECT_GE(b.y, static_cast<float>(std::min(c.top, c.h - 1)) - 1e-3f);
    }
}

struct TapCase {
    int w, h;
    float px, py;
    std::optional<engine::Point> ref;  // nothing: the point lies in a bar
};

TEST(Letterbox, PixelsMapToReferenceUnitsAndBarsAreRejected) {
    const TapCase cases[] = {
        {540, 960, 0, 0, engine::Point{0, 0}},
        {540, 960, 270, 480, engine::Point{540, 960}},
        {540, 960, 539, 959, engine::Point{1078, 1918}},
        {540, 960, 540, 480, std::nullopt},   // one past the right edge
        {1080, 960, 100, 480, std::nullopt},  // left bar
        {1080, 960, 900, 480, std::nullopt},  // right bar
        {1080, 960, 270, 0, engine::Point{0, 0}},
        {1080, 960, 540, 480, engine::Point{540, 960}},
        {540, 1920, 270, 100, std::nullopt},   // top bar
        {540, 1920, 270, 1800, std::nullopt},  // bottom bar
        {540, 1920, 270, 960, engine::Point{540, 960}},
        {2160, 3840, 2000, 3000, engine::Point{1000, 1500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.px << "," << c.py);
        const auto got = common::ToReference(common::FitPortrait(c.w, c.h), c.px, c.py);
        ASSERT_EQ(got.has_value(), c.ref.has_value());
        if (!got) continue;
        EXPECT_NEAR(got->x, c.ref->x, 1e-3);
        EXPECT_NEAR(got->y, c.ref->y, 1e-3);
    }
}

}  // namespace
}  // namespace fd::window
