// Screenshots of the game's own main scene: what a player sees is drawn where it should be.
#include <string>

#include "window/shot_util.h"

namespace {

using namespace fd::window::shots;

// The doors' paint in content/MainScene/Hall.json.
constexpr Rgb kRedDoor{0xc0, 0x39, 0x2b};
constexpr Rgb kBlueDoor{0x2e, 0x6f, 0xd1};
// In content/MainScene/Items.json: an empty slot, and the backing of a selected item's cell.
constexpr Rgb kSlot{0x3a, 0x41, 0x58};
constexpr Rgb kSelected{0xff, 0xe4, 0x5c};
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

TEST_F(GameScreenshotTest, SelectedItemShowsItsHighlightedCellInTheSlot) {
    // The first slot holds the chips, as a saved game brings them back.
    fs::create_directories(dir_ / "save");
    std::ofstream(dir_ / "save" / "prefs.json") << R"({"PotachiToruSave": 1})";
    struct Case {
        const char* what;
        const char* script;
        Rgb want;
    };
    const Case cases[] = {
        {"held", "wait 1\n", kSlot},
        {"selected", "wait 1\ntap ItemScript.OnClickItem01\n", kSelected},
    };
    // The slot's window is 150 units wide at (75, 1570) and shows one 110-unit cell; the
    // selected cell's backing shows left of the chips, at cell point (9, 55).
    const float k = 150.0f / 110;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path script = Script(c.script);
        // After the tap's brief highlight has gone out.
        const Picture pic(Shot(c.what, 0.4, "--script '" + script.string() + "'"));
        ASSERT_TRUE(pic.Ok());
        EXPECT_TRUE(Looks(pic.Ref(75 + 9 * k, 1570 + 55 * k), c.want));
    }
}

// Through the open green door the Green room is seen as the room itself shows it: its back
// wall dark at first, and lit once the light has been switched on (Green.json's view 1 at
// the doorway's scale, 420 units wide, standing on the sill at 1330).
TEST_F(GameScreenshotTest, TheOpenGreenDoorShowsTheGreenRoomDarkOrLitAsItIs) {
    constexpr Rgb kDarkBackWall{0x0c, 0x1b, 0x11}, kLitBackWall{0x4f, 0x8f, 0x5a};
    struct Case {
        const char* what;
        const char* save;
        Rgb want;
    };
    const Case cases[] = {
        {"dark", "{}", kDarkBackWall},
        {"mirror", R"({"JyabaraOwaruSave": 1})", kDarkBackWall},
        {"lit", R"({"JyabaraOwaruSave": 1, "ReverOwaruGreenLightOnSave": 1})", kLitBackWall},
        {"pillar",
         R"({"JyabaraOwaruSave": 1, "ReverOwaruGreenLightOnSave": 1, "HasiraDeruSave": 1})",
         kLitBackWall},
    };
    // The room's back wall left of the stand, at view point (282, 557).
    const float k = 420.0f / 1080, x = 330 + 282 * k, y = 1330 - 1920 * k + 557 * k;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(dir_ / "save");
        std::ofstream(dir_ / "save" / "prefs.json") << c.save;
        const fs::path script = Script(
            "wait 1\n"
            "tap KaitenScript.LeftButton\n"
            "wait 1\n"
            "tap KaitenScript.DoorsOpenButtonClick G\n");
        const Picture pic(Shot(c.what, 0.5, "--script '" + script.string() + "'"));
        ASSERT_TRUE(pic.Ok());
        EXPECT_TRUE(Looks(pic.Ref(x, y), c.want, 4));
    }
}

}  // namespace
