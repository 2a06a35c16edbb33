// Runs the built game with --screenshot on a small fixture content and reads the PNG back.
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "window/shot_util.h"

namespace {

using namespace fd::window::shots;
using ScreenshotTest = ShotTest;
constexpr Rgb kBack{0x20, 0x30, 0x40};  // the fixture's background

struct Probe {
    const char* what;
    float x, y;  // reference units
    Rgb want;
};

TEST_F(ScreenshotTest, EveryShapeIsDrawnWhereAndAsTheContentSays) {
    const Picture pic(Shot("shapes", 2.5));
    ASSERT_TRUE(pic.Ok());
    ASSERT_EQ(pic.W(), 540);
    ASSERT_EQ(pic.H(), 960);
    const Probe probes[] = {
        {"filled rect", 230, 180, {255, 0, 0}},
        {"rounded rect", 610, 180, {0, 0xc0, 0}},
        {"rounded rect's cut corner", 468, 88, kBack},
        {"circle", 200, 520, {255, 255, 0}},
        {"outside the circle, inside its square", 100, 420, kBack},
        {"concave polygon", 450, 600, {255, 0, 255}},
        {"concave polygon's notch", 600, 570, kBack},
        {"thick line", 880, 520, {0, 255, 255}},
        {"strip: the cell left in its window", 650, 1100, {255, 0x80, 0}},
        {"strip: the cell right in its window", 750, 1100, {0, 255, 0}},
        {"strip: clipped left of the window", 560, 1100, kBack},
        {"strip: clipped right of the window", 840, 1100, kBack},
        {"rect outline", 230, 1720, {255, 255, 255}},
        {"inside the rect outline", 230, 1800, kBack},
        {"circle outline", 780, 1800, {255, 255, 0}},
        {"inside the circle outline", 700, 1800, kBack},
        {"hidden object", 700, 1580, kBack},
        {"fade finished", 230, 1450, {255, 255, 255}},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(Looks(pic.Ref(p.x, p.y), p.want));
    }
}

TEST_F(ScreenshotTest, TextIsDrawnCentredOnItsAnchor) {
    const Picture pic(Shot("text", 0));
    ASSERT_TRUE(pic.Ok());
    // "Hi" of size 120 centred on (540, 800): white pixels around there and nowhere else nearby.
    long n = 0, sx = 0, sy = 0;
    for (int y = 740 / 2; y < 860 / 2; ++y)
        for (int x = 0; x < 540; ++x)
            if (Near(pic.Pixel(x, y), {255, 255, 255}, 30)) ++n, sx += x, sy += y;
    ASSERT_GT(n, 200);
    EXPECT_NEAR(static_cast<double>(sx) / n, 270, 12);
    EXPECT_NEAR(static_cast<double>(sy) / n, 400, 12);
}

TEST_F(ScreenshotTest, LabelsShowOnlyWhereATapWouldReach) {
    const Picture pic(Shot("labels", 0));
    ASSERT_TRUE(pic.Ok());
    // Each label's outline crosses the row through its middle near x = 80; the second tap
    // area lies under an invisible cover, so a tap would not reach it.
    auto outlined = [&](float ry) {
        for (int x = 36; x <= 44; ++x)
            if (!Near(pic.Pixel(x, static_cast<int>(ry / 2)), kBack, 4)) return true;
        return false;
    };
    EXPECT_TRUE(outlined(950));
    EXPECT_FALSE(outlined(1100));
}

TEST_F(ScreenshotTest, FadeHalfWayLiesBetweenItsStartAndEnd) {
    const fs::path files[] = {Shot("start", 0), Shot("half", 1.0), Shot("end", 2.5)};
    std::vector<int> grey;
    for (const auto& f : files) {
        const Picture pic(f);
        ASSERT_TRUE(pic.Ok());
        grey.push_back(pic.Ref(230, 1450).g);
    }
    EXPECT_LT(grey[0], 20);         // black cover over the white box
    EXPECT_NEAR(grey[1], 128, 25);  // half transparent
    EXPECT_GT(grey[2], 235);        // gone
}

TEST_F(ScreenshotTest, ScriptedTapsChangeThePicture) {
    const fs::path script = Script(
        "# show the blue box, hide the red one\n"
        "\n"
        "tap-object Hall/ShowButton\n"
        "tap-object Hall/NoSuchObject\n"
        "tap-object Hall/HideButton\n");
    const fs::path png = dir_ / "tapped.png";
    const Result r =
        Game("--screenshot '" + png.string() + "' --after 0 --script '" + script.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    // One answer per command; the failing one also on stderr, and the script goes on.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("ok\nerror: [^\n]*\nok\n"))) << r.out;
    EXPECT_NE(r.err.find("script.txt:4: tap-object Hall/NoSuchObject: error:"), std::string::npos)
        << r.err;  // the line counts the comment and the blank line above it
    const Picture pic(png);
    ASSERT_TRUE(pic.Ok());
    EXPECT_TRUE(Looks(pic.Ref(700, 1580), (Rgb{0, 0, 255})));  // shown by the first tap
    EXPECT_TRUE(Looks(pic.Ref(230, 180), kBack));              // hidden by the last
}

// A script may play by position, as a person looking at the picture would.
TEST_F(ScreenshotTest, ScriptedClicksLandWhereTheFramesSay) {
    const fs::path script = Script(
        "frame Hall/ShowButton\n"
        "click 700 1360\n");  // its centre
    const fs::path png = dir_ / "clicked.png";
    const Result r =
        Game("--screenshot '" + png.string() + "' --after 0 --script '" + script.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "600 1300 200 120\nok\n");
    const Picture pic(png);
    ASSERT_TRUE(pic.Ok());
    EXPECT_TRUE(Looks(pic.Ref(700, 1580), (Rgb{0, 0, 255})));  // shown by the click
}

TEST_F(ScreenshotTest, WideWindowKeepsThePortraitShapeBetweenBars) {
    const Picture pic(Shot("wide", 2.5, "--size 800x960"));
    ASSERT_TRUE(pic.Ok());
    ASSERT_EQ(pic.W(), 800);
    // The game area is 540 x 960 at x = 130.
    EXPECT_TRUE(Looks(pic.Pixel(20, 480), (Rgb{0, 0, 0})));
    EXPECT_TRUE(Looks(pic.Pixel(780, 480), (Rgb{0, 0, 0})));
    EXPECT_TRUE(Looks(pic.Ref(5, 5, 0.5f, 130), kBack));
    EXPECT_TRUE(Looks(pic.Ref(230, 180, 0.5f, 130), (Rgb{255, 0, 0})));
    EXPECT_TRUE(Looks(pic.Ref(750, 1100, 0.5f, 130), (Rgb{0, 255, 0})));
}

TEST_F(ScreenshotTest, FailuresExitWithOneAndSayWhy) {
    struct Case {
        const char* what;
        std::string prefix, args, message;
    };
    const Case cases[] = {
        {"unwritable picture", "", "--screenshot /nonexistent-dir/x.png --after 0",
         "/nonexistent-dir/x.png"},
        {"no display for a window", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "",
         "--headless"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Game(c.args, c.prefix);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(ScreenshotTest, BenchPrintsTheTimePerFrame) {
    const Result r = Game("--bench-frames 3");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::regex_match(r.out, std::regex("frame: [0-9]+\\.[0-9]{3} ms\n"))) << r.out;
}

}  // namespace
