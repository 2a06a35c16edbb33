// Screenshots of the game's own main scene: what a player sees is drawn where it should be.
#include <string>

#include "window/shot_util.h"

namespace {

using namespace fd::window::shots;

// The doors' paint in content/MainScene/Hall.json.
constexpr Rgb kRedDoor{0xc0, 0x39, 0x2b};
constexpr Rgb kBlueDoor{0x2e, 0x6f, 0xd1};
// The scene fades in from black for 0.8 s; a turn of the hall takes 0.7 s.
constexpr double kFadeIn = 0.8, kTurn = 0.7;

class GameScreenshotTest : public ShotTest {
  protected:
    void SetUp() override {
        ShotTest::SetUp();
        content_ = FD_CONTENT_DIR;
        if (!fs::exists(fs::path(content_) / "MainScene" / "scene.json"))
            GTEST_SKIP() << "no main scene in " << content_;
    }
};

// Points on the face of the door in the middle of the hall, clear of its panels and knob.
constexpr float kDoorFace[][2] = {{540, 1000}, {355, 800}};

TEST_F(GameScreenshotTest, RedDoorFacesThePlayerAtTheStart) {
    const Picture pic(Shot("start", kFadeIn + 0.2));
    ASSERT_TRUE(pic.Ok());
    for (const auto& p : kDoorFace) EXPECT_TRUE(Looks(pic.Ref(p[0], p[1]), kRedDoor));
}

TEST_F(GameScreenshotTest, OneTurnRightBringsTheBlueDoor) {
    const fs::path script = Script(
        "wait 1\n"
        "tap KaitenScript.RightButton\n");
    const Picture pic(Shot("turned", kTurn + 0.05, "--script '" + script.string() + "'"));
    ASSERT_TRUE(pic.Ok());
    for (const auto& p : kDoorFace) EXPECT_TRUE(Looks(pic.Ref(p[0], p[1]), kBlueDoor));
}

}  // namespace
