// The driver's answer forms, each met once over the real main scene: ok, plain values, JSON
// arrays and objects, errors, and silence after quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/driver_session.h"

namespace {

using fd::test::DriverSession;
using nlohmann::json;

// Plays one scripted session over the real scene and checks the form of its answers, then a second
// one for input that must stay unanswered. Send hands over a command and gives back the place of
// its answer, Run plays the script, and only then does Answer look an answer up by its place. The
// commands act on one shared game, so their order is part of the test.
TEST(DriverProtocol, EveryCommandAnswersInItsOwnFormAndQuitEndsTheSession) {
    DriverSession game;
    const auto wait = game.Send("wait 1");
    const auto scene = game.Send("scene");
    const auto rect = game.Send("rect Items/ItemBox01");
    const auto taps = game.Send("taps");
    // No wait follows this tap, so the turn is still running when sounds, state and shown are
    // asked; a wait here would take away the cover that shown is expected to list.
    const auto tap = game.Send("tap KaitenScript.RightButton");
    const auto unbound = game.Send("tap KaitenScript.Cut01");
    const auto triggers = game.Send("triggers");
    const auto sounds = game.Send("sounds");
    const auto state = game.Send("state");
    const auto shown = game.Send("shown");
    const auto prefs = game.Send("prefs");
    const auto log = game.Send("log");
    const auto ads = game.Send("ads");
    const auto urls = game.Send("urls");
    const auto unknown = game.Send("frobnicate now");
    const auto quit = game.Send("quit");
    game.Send("scene");  // never read
    game.Run();

    EXPECT_EQ(game.ExitCode(), 0) << game.Stderr();
    EXPECT_EQ(game.Answer(wait), "ok");
    EXPECT_EQ(game.Answer(scene), "MainScene");
    EXPECT_EQ(game.Answer(rect), "0 0 0");
    const json tappable = json::parse(game.Answer(taps));
    ASSERT_TRUE(tappable.is_array());
    for (const char* t : {"KaitenScript.DoorsOpenButtonClick R", "KaitenScript.LeftButton",
                          "KaitenScript.RightButton"})
        EXPECT_NE(std::find(tappable.begin(), tappable.end(), t), tappable.end()) << t;
    EXPECT_EQ(std::find(tappable.begin(), tappable.end(), "KaitenScript.DoorsOpenButtonClick B"),
              tappable.end())
        << "only the door in front opens";
    EXPECT_EQ(game.Answer(tap), "ok");
    EXPECT_EQ(game.Answer(unbound),
              "error: not tappable: no tap area is bound to KaitenScript.Cut01");
    // The scene's own fade is still listed because triggers was not asked before; the turn comes
    // second, in the order they were set off.
    EXPECT_EQ(
        json::parse(game.Answer(triggers)),
        json({"Load/NextSceneAimeAnimator NextBlackToClear", "Hall/KaitenAnimeObject RedToBlue"}));
    // The turn's footsteps: clip 0 of the sound player on the turning layer.
    EXPECT_EQ(json::parse(game.Answer(sounds)), json({"Hall/KaitenAnimeObject#0"}));
    const json s = json::parse(game.Answer(state));
    // Basho already holds the new place while the turn still plays: 1 at the red door, 2 after one
    // turn to the right.
    EXPECT_EQ(s["KaitenScript"]["Basho"], 2);
    EXPECT_EQ(s["KaitenScript"]["KaitenStringAnswer"], "RGBRY");
    EXPECT_TRUE(s["BlueScript"]["SoutiTopNunber"].is_array());
    const json on = json::parse(game.Answer(shown));
    ASSERT_TRUE(on.is_array());
    EXPECT_NE(std::find(on.begin(), on.end(), "Hall/CoverObject"), on.end()) << "the turn is on";
    EXPECT_EQ(json::parse(game.Answer(prefs)), json::object());
    EXPECT_TRUE(json::parse(game.Answer(log)).is_array());
    const json a = json::parse(game.Answer(ads));
    EXPECT_TRUE(a["banner"].is_string());
    EXPECT_TRUE(a["video"].is_string());
    EXPECT_EQ(json::parse(game.Answer(urls)), json::array());
    EXPECT_EQ(game.Answer(unknown), "error: unknown command: frobnicate");
    EXPECT_EQ(game.Answer(quit), "ok");
    // Places count from 0: quit is the sixteenth command, at place 15, so there must be 16
    // answers; one more for the scene sent after it would make 17.
    EXPECT_EQ(game.Answers().size(), quit + 1) << "nothing is read after quit";
}

}  // namespace

TEST(DriverProtocol, BlankLinesAndCommentsOnStandardInputGetNoAnswer) {
    DriverSession game;
    game.SendUnanswered("# a script may start with a comment");
    game.Send("scene");
    for (const char* line : {"", "   ", "\t", "\r", "  # an indented comment", "#"})
        game.SendUnanswered(line);
    game.Send("  scene\t");
    game.Send("scene\r");  // a line ended the Windows way
    game.SendUnanswered("# and end with one");
    game.Send("quit");
    game.Run();
    EXPECT_EQ(game.ExitCode(), 0) << game.Stderr();
    // The whole list is compared, so an answer to a blank line or a comment would show up as an
    // extra entry.
    EXPECT_EQ(game.Answers(),
              (std::vector<std::string>{"MainScene", "MainScene", "MainScene", "ok"}));
}
