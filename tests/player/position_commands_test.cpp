// Playing by position, as a person who sees only the screen does: `frame` says where an object
// is on screen, `click` taps a point as the window's mouse would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/driver_session.h"

namespace {

using fd::test::DriverOptions;
using fd::test::DriverSession;
using nlohmann::json;

// A board of our own: a panel over the upper part only, a button that hides a marker, a tap
// area inside a scaled group that shows it again, a lid on a higher layer over a tap area that
// comes later in the tree, and a moved object.
DriverOptions OnTheBoard() {
    DriverOptions o;
    const auto board = std::filesystem::path(FD_TEST_DATA_DIR) / "player" / "board";
    o.args = {"--content '" + board.string() + "'"};
    return o;
}

bool MarkerShown(const std::string& shown) {
    const json on = json::parse(shown, nullptr, false);
    return on.is_array() && std::find(on.begin(), on.end(), "Board/Marker") != on.end();
}

TEST(PositionCommands, FrameAnswersWhereAnObjectIsOnScreen) {
    struct Case {
        const char* object;
        const char* answer;
    };
    const Case cases[] = {
        {"Board", "0 0 1080 1920"},           // an area without a rect covers the screen
        {"Board/Button", "100 100 200 100"},  // as authored
        {"Board/Inner", "250 650 100 100"},   // inside a group scaled by a half
        {"Board/Moved", "900 500 100 100"},   // moved by its local position (50, 100), y up
        {"Board/Missing", "error: no object Board/Missing"},
    };
    DriverSession game(OnTheBoard());
    std::vector<std::size_t> asked;
    for (const auto& c : cases) asked.push_back(game.Send(std::string("frame ") + c.object));
    game.Send("quit");
    game.Run();
    ASSERT_EQ(game.ExitCode(), 0) << game.Stderr();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(game.Answer(asked[i]), cases[i].answer) << cases[i].object;
}

TEST(PositionCommands, ClickTapsTheTopMostShownCatcherAtThePoint) {
    struct Case {
        const char* click;
        const char* answer;
        bool markerAfter;  // the marker, which Button hides and Inner shows
    };
    const Case cases[] = {
        {"150 150", "ok", false},      // Button
        {"150 1300", "ok", false},     // the lid takes it, not UnderLid below it
        {"300 700", "ok", true},       // Inner, where its frame says
        {"300 150", "ok", true},       // just right of Button: the panel takes it
        {"299.5 199.5", "ok", false},  // Button's last point
        {"350 700", "ok", true},       // just right of Inner: a finger's reach of it
        {"150 150", "ok", false},      // Button again
        {"370 700", "ok", false},      // past Inner's finger-sized square: the panel
        {"250 650", "ok", true},       // Inner's first point
        {"540 1700", "error: nothing to tap at 540 1700", true},
        {"1080 100", "error: nothing to tap at 1080 100", true},  // off the screen
        {"-0.5 100", "error: nothing to tap at -0.5 100", true},
        {"5", "error: click needs X Y in reference units", true},
        {"5 5 5", "error: click needs X Y in reference units", true},
        {"five 5", "error: click needs X Y in reference units", true},
        {"150 150", "ok", false},  // Button again
        {"900 1640", "ok", true},  // on nothing, but a finger's reach of Loose
        {"150 150", "ok", false},  // Button again
        {"950 1640", "error: nothing to tap at 950 1640", false},  // past Loose's square
    };
    DriverSession game(OnTheBoard());
    std::vector<std::pair<std::size_t, std::size_t>> asked;  // the click's answer, then shown's
    for (const auto& c : cases) {
        const auto click = game.Send(std::string("click ") + c.click);
        asked.emplace_back(click, game.Send("shown"));
    }
    game.Send("quit");
    game.Run();
    ASSERT_EQ(game.ExitCode(), 0) << game.Stderr();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("click ") + cases[i].click);
        EXPECT_EQ(game.Answer(asked[i].first), cases[i].answer);
        EXPECT_EQ(MarkerShown(game.Answer(asked[i].second)), cases[i].markerAfter);
    }
}

// The banner lies over the game as in the window: a tap area under its bar is left out of
// `taps`, `tap-object` says why, and a click on the bar is swallowed.
TEST(PositionCommands, TheBannerOnScreenTakesTheTapsOnItsBar) {
    DriverOptions o;
    const auto strip = std::filesystem::path(FD_TEST_DATA_DIR) / "player" / "banner";
    o.args = {"--content '" + strip.string() + "'"};
    DriverSession game(o);
    const auto before = game.Send("taps");
    game.Send("wait 1");
    const auto ads = game.Send("ads");
    const auto taps = game.Send("taps");
    const auto tapOnBar = game.Send("tap-object Strip/OnBar");
    const auto click = game.Send("click 200 1830");
    const auto shown = game.Send("shown");
    const auto tapAbove = game.Send("tap-object Strip/AboveBar");
    game.Send("quit");
    game.Run();
    ASSERT_EQ(game.ExitCode(), 0) << game.Stderr();
    EXPECT_EQ(game.Answer(before), R"(["@Strip/AboveBar","@Strip/OnBar"])");
    EXPECT_EQ(game.Answer(ads), R"({"banner":"shown","video":"idle"})");
    EXPECT_EQ(game.Answer(taps), R"(["@Strip/AboveBar"])");
    EXPECT_EQ(game.Answer(tapOnBar), "error: not tappable: Strip/OnBar lies under the banner");
    EXPECT_EQ(game.Answer(click), "ok");
    const json on = json::parse(game.Answer(shown), nullptr, false);
    EXPECT_NE(std::find(on.begin(), on.end(), "Strip/Marker"), on.end())
        << "the bar let it through";
    EXPECT_EQ(game.Answer(tapAbove), "ok");
}

}  // namespace
