// The Yellow room as a player meets it: the real program from a prepared save, driven through
// the headless driver with the taps a player can make.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/driver_session.h"
#include "support/json_answers.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using fd::test::DriverOptions;
using fd::test::DriverSession;
using fd::test::Has;
using fd::test::Parsed;
using fd::test::WithSave;
using nlohmann::json;

// A room move plays a fade that takes taps until it is over.
void Move(DriverSession& game, const std::string& tap) {
    // The answer's index is dropped here. A test that wants to check the tap itself sends it
    // directly and keeps the index.
    game.Send("tap " + tap);
    game.Send("wait 0.6");
}

// From the start in the hall: two left turns to the yellow door, open it, walk in.
void EnterFromTheStart(DriverSession& game) {
    // Each wait lets the step before it finish, the start included; a turn gets a whole second,
    // longer than the moves inside the room.
    game.Send("wait 1");
    for (int i = 0; i < 2; ++i) {
        game.Send("tap KaitenScript.LeftButton");
        game.Send("wait 1");
    }
    game.Send("tap KaitenScript.DoorsOpenButtonClick Y");
    // Opening the door needs no wait, so walking in follows at once; the last wait covers the
    // entry.
    game.Send("tap YellowScript.InYellowClick");
    game.Send("wait 1");
}

// The view number inside the room, taken from the answer to a `state` command; the index must
// belong to one. Back in the hall the tests expect 0.
int YellowBasho(const DriverSession& game, std::size_t answer) {
    return Parsed(game.Answer(answer))["YellowScript"]["YellowBasho"].get<int>();
}

// The index in the message tells which of a test's many commands was refused.
void ExpectOk(const DriverSession& game, std::size_t answer) {
    EXPECT_EQ(game.Answer(answer), "ok") << "answer " << answer;
}

TEST(YellowPlayer, BothZoomChainsGoForwardAndWalkBackToWhereTheyBegan) {
    struct Case {
        const char* side;  // the way from view 1 to the view the chain starts in; empty: view 1
        std::vector<int> forward, back;
    };
    // The second chain has ten times the numbers of the first and starts from view 4, one left
    // turn from view 1. Walking back passes the same views in reverse and ends where the chain
    // began, so each list has four entries for four taps.
    const Case cases[] = {
        {"", {13, 14, 15, 17}, {15, 14, 13, 1}},
        {"YellowScript.LeftButtonClick01", {130, 140, 150, 170}, {150, 140, 130, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        DriverSession game(WithSave(R"({"YellowLockOwaruSave": 1})"));
        EnterFromTheStart(game);
        // An empty side means the chain starts in view 1, where entering the room already puts the
        // player.
        if (*c.side) Move(game, c.side);
        std::vector<std::size_t> taps, views;
        for (int step = 1; step <= 4; ++step) {
            // Both chains use the same taps with steps 1 to 4; the starting view decides the
            // outcome. Step 1 leads to 13 from view 1 and to 130 from view 4.
            taps.push_back(
                game.Send("tap YellowScript.KakeraUpButtonClick " + std::to_string(step)));
            game.Send("wait 0.6");
            views.push_back(game.Send("state"));
        }
        // Asked at the deepest view, before the walk back takes the clue off the screen.
        const auto clue = game.Send("shown");
        const auto saved = game.Send("prefs");
        for (std::size_t i = 0; i < c.back.size(); ++i) {
            taps.push_back(game.Send("tap YellowScript.YellowBackButtonClick"));
            game.Send("wait 0.6");
            views.push_back(game.Send("state"));
        }
        const auto end = game.Send("shown");
        // The commands are all sent first, Run plays them, and only then are the answers read, by
        // the indexes that Send returned.
        game.Run();

        for (auto t : taps) ExpectOk(game, t);
        // Forward and back views joined in the order they were recorded: index 3 is the deepest
        // view, 17 in the first chain, and index 4 the first one back, 15.
        std::vector<int> expected = c.forward;
        expected.insert(expected.end(), c.back.begin(), c.back.end());
        for (std::size_t i = 0; i < views.size(); ++i)
            EXPECT_EQ(YellowBasho(game, views[i]), expected[i]) << "step " << i;
        EXPECT_TRUE(Has(Parsed(game.Answer(clue)), "Yellow/KakeraImage05"));
        EXPECT_EQ(Parsed(game.Answer(saved))["PanelHintMitaKakeraSave"], 1);
        const json shown = Parsed(game.Answer(end));
        // The number alone would not show a picture left behind by the zoom, so the view's own
        // images are checked too.
        EXPECT_TRUE(Has(shown, *c.side ? "Yellow/InImage04" : "Yellow/InImage01")) << shown;
        EXPECT_TRUE(Has(shown, *c.side ? "Yellow/KakeraImage06" : "Yellow/KakeraImage01")) << shown;
    }
}

TEST(YellowPlayer, TheSideWayComesOutInTheHallFacingTheRedDoorClosed) {
    DriverSession game;
    EnterFromTheStart(game);
    Move(game, "YellowScript.RightButtonClick01");
    Move(game, "YellowScript.DoorSideMoveButtonClick");
    // Sent directly and not through Move, because its answer is checked and leaving the room gets
    // a full second.
    const auto out = game.Send("tap YellowScript.DeruButtonClick");
    game.Send("wait 1");
    const auto state = game.Send("state");
    const auto shown = game.Send("shown");
    const auto taps = game.Send("taps");
    game.Run();

    ExpectOk(game, out);
    const json s = Parsed(game.Answer(state));
    EXPECT_EQ(s["KaitenScript"]["Basho"], 1);
    EXPECT_EQ(s["YellowScript"]["YellowBasho"], 0);
    const json on = Parsed(game.Answer(shown));
    EXPECT_TRUE(Has(on, "Hall/RedCloseObject")) << on;
    EXPECT_FALSE(Has(on, "Hall/YellowOpenObject")) << on;
    // A search backwards from position 0 can only match at the start of the name, so a result of 0
    // means an object of the yellow room is still shown.
    for (const auto& name : on) EXPECT_NE(name.get<std::string>().rfind("Yellow/", 0), 0u) << name;
    // The closed red door must also be offered for opening, which shows that the hall takes taps
    // again.
    EXPECT_TRUE(Has(Parsed(game.Answer(taps)), "KaitenScript.DoorsOpenButtonClick R"));
}

TEST(YellowPlayer, NothingCanBeTappedWhileTheRoomAnimatesNotEvenTheSlotBarOrTheMenu) {
    DriverSession game;
    EnterFromTheStart(game);
    Move(game, "YellowScript.ForwardButtonClick01");
    Move(game, "YellowScript.UpForwardButton01Click");
    // This tap starts the animation, and the tap list is read straight after it with no wait
    // between, while the animation is still running.
    const auto locked = game.Send("tap YellowScript.KeyTorenaiButtpnClick");
    const auto during = game.Send("taps");
    game.Send("wait 1.5");
    const auto after = game.Send("taps");
    game.Run();

    ExpectOk(game, locked);
    // Compared as text with the empty list, so a single tap left over from the room, the slots or
    // the menu fails it.
    EXPECT_EQ(game.Answer(during), "[]");
    const json free = Parsed(game.Answer(after));
    // The tap that started the animation is offered again, so the lock was temporary and the
    // attempt can be repeated.
    EXPECT_TRUE(Has(free, "YellowScript.KeyTorenaiButtpnClick")) << free;
    EXPECT_TRUE(Has(free, "ItemScript.OnClickItem01")) << free;
}

TEST(YellowPlayer, TheDialsOpenTheLidOnTheirOwnStripsThenTheButtonAndTheLever) {
    DriverSession game(WithSave(R"({"StarHintMitaSave": 1})"));
    EnterFromTheStart(game);
    Move(game, "YellowScript.RightButtonClick01");
    Move(game, "YellowScript.DoorSideMoveButtonClick");
    Move(game, "YellowScript.RightSoutiUpButtonClick01");
    Move(game, "YellowScript.RightSoutiUpButtonClick02");
    std::vector<std::size_t> dials;
    // Taps for each dial. One tap moves a strip by 200 units, so 1, 6 and 5 taps give the -200,
    // -1200 and -1000 expected below.
    const int answer[] = {1, 6, 5};
    for (int dial = 0; dial < 3; ++dial)
        for (int step = 0; step < answer[dial]; ++step)
            dials.push_back(
                game.Send("tap YellowScript.RightSoutiButtonClick " + std::to_string(dial)));
    // A braced list is evaluated left to right, so the three commands go out in strip order.
    const std::size_t strips[] = {game.Send("rect Yellow/RightDialStrip01"),
                                  game.Send("rect Yellow/RightDialStrip02"),
                                  game.Send("rect Yellow/RightDialStrip03")};
    // No confirming tap is sent: the last dial step itself sets the lid off, and this list is read
    // before any time passes.
    const auto coverUp = game.Send("taps");
    game.Send("wait 2");
    const auto open = game.Send("shown");
    // The item is taken before the lever is pulled, and its slot is read straight away to see it
    // put in place.
    const auto take = game.Send("tap ItemScript.ButtonToruButtonClick");
    const auto slot = game.Send("rect Items/ItemBox04");
    const auto pull = game.Send("tap YellowScript.ReverPull");
    // Half a second falls within the lever's wait, so the next two answers show the room locked
    // while the result is already in the save.
    game.Send("wait 0.5");
    const auto waiting = game.Send("taps");
    const auto savedAtOnce = game.Send("prefs");
    // Three seconds after the pull in all, enough for the lever's clip to end and the cover to go.
    game.Send("wait 2.5");
    const auto pulled = game.Send("shown");
    const auto state = game.Send("state");
    game.Run();

    for (auto d : dials) ExpectOk(game, d);
    EXPECT_EQ(game.Answer(strips[0]), "-200 0 0");
    EXPECT_EQ(game.Answer(strips[1]), "-1200 0 0");
    EXPECT_EQ(game.Answer(strips[2]), "-1000 0 0");
    EXPECT_EQ(game.Answer(coverUp), "[]") << "the lid opens behind the cover";
    const json lid = Parsed(game.Answer(open));
    EXPECT_TRUE(Has(lid, "Yellow/RightReverImage01")) << lid;
    EXPECT_TRUE(Has(lid, "Yellow/ButtonButton")) << lid;
    ExpectOk(game, take);
    EXPECT_EQ(game.Answer(slot), "-110 1320 0");
    ExpectOk(game, pull);
    EXPECT_EQ(game.Answer(waiting), "[]") << "the cover is up during the lever's wait";
    EXPECT_EQ(Parsed(game.Answer(savedAtOnce))["ReverOwaruGreenLightOnSave"], 1);
    const json lever = Parsed(game.Answer(pulled));
    EXPECT_TRUE(Has(lever, "Yellow/RightReverImage02")) << lever;
    // The second lever image has to replace the first; both on screen at once would be a failure.
    EXPECT_FALSE(Has(lever, "Yellow/RightReverImage01")) << lever;
    EXPECT_FALSE(Has(lever, "Yellow/YellowCover")) << lever;
    const json s = Parsed(game.Answer(state));
    EXPECT_EQ(s["ItemScript"]["RightSoutiOwaru"], 1);
    EXPECT_EQ(s["ItemScript"]["ButtonToru"], 1);
}

TEST(YellowPlayer, TheButtonAndTheMikanGoIntoTheLeftDeviceInEitherOrderAndItGivesTheMikanFrisbee) {
    // The same play in both orders with the same expectations, so neither part may depend on the
    // other being in first.
    for (bool buttonFirst : {true, false}) {
        SCOPED_TRACE(buttonFirst ? "button first" : "mikan first");
        // The save already holds both items, which leaves only their use to be played.
        DriverSession game(WithSave(R"({"ButtonToruSave": 1, "MikanToruSave": 1})"));
        EnterFromTheStart(game);
        Move(game, "YellowScript.RightButtonClick01");
        Move(game, "YellowScript.DoorSideMoveButtonClick");
        Move(game, "YellowScript.FrisbeeSoutiUpButtonClick");
        std::vector<std::size_t> taps;
        // Both helpers select an item in its slot first and then tap the device, as the device tap
        // uses the selected item.
        auto attach = [&] {
            taps.push_back(game.Send("tap ItemScript.OnClickItem04"));
            taps.push_back(game.Send("tap ItemScript.SoutiButtonTukeruButtonClick"));
        };
        auto putIn = [&] {
            taps.push_back(game.Send("tap ItemScript.OnClickItem05"));
            taps.push_back(game.Send("tap ItemScript.MikanInButtonClick"));
            // Putting the mikan in gets two seconds before the next tap; attaching the button is
            // followed directly by whatever comes next.
            game.Send("wait 2");
        };
        if (buttonFirst) {
            attach();
            putIn();
        } else {
            putIn();
            attach();
        }
        taps.push_back(game.Send("tap YellowScript.FrisbeeSoutiButtonClick"));
        game.Send("wait 2");
        const auto out = game.Send("shown");
        taps.push_back(game.Send("tap ItemScript.MikanFrisbeeToruButtonClick"));
        const auto slot = game.Send("rect Items/ItemBox04");
        const auto saved = game.Send("prefs");
        // Pushed once more with the frisbee already taken: the clip that fires must be the plain
        // push, so the device does not give a second one.
        taps.push_back(game.Send("tap YellowScript.FrisbeeSoutiButtonClick"));
        const auto pushedAgain = game.Send("triggers");
        game.Run();

        for (auto t : taps) ExpectOk(game, t);
        EXPECT_TRUE(Has(Parsed(game.Answer(out)), "Yellow/MikanFrisbeeImage02"));
        EXPECT_EQ(game.Answer(slot), "-110 1100 0");
        const json p = Parsed(game.Answer(saved));
        EXPECT_EQ(p["MikanNagetaSave"], 2);
        // Taken is set and the flag for lying ready is cleared again, so the saved state agrees
        // with the frisbee being in the player's hands.
        EXPECT_EQ(p["MikanFrisbeeToruSave"], 1);
        EXPECT_EQ(p["MikanFrisbeeDetaSave"], 0);
        EXPECT_EQ(p["ButtonTuketaSave"], 1);
        const json fired = Parsed(game.Answer(pushedAgain));
        EXPECT_TRUE(Has(fired, "Yellow/YellowAnimeObject01 OsuDake")) << fired;
    }
}

TEST(YellowPlayer, TheLensTheDoorsOpenedInOrderAndThePushBringOutThePillar) {
    DriverSession game(WithSave(R"({"KageHintoMitaSave": 1, "RenzToruSave": 1})"));
    EnterFromTheStart(game);
    Move(game, "YellowScript.RightButtonClick01");
    Move(game, "YellowScript.KabeMaruUpButtonClick");
    std::vector<std::size_t> taps;
    // The lens has to be selected in its slot for this first look. The second look, after the
    // doors, goes without this tap.
    taps.push_back(game.Send("tap ItemScript.OnClickItem05"));
    taps.push_back(game.Send("tap YellowScript.RenzMiruButtonClcik"));
    game.Send("wait 2");
    // Out through the side way: the hall faces the red door.
    Move(game, "YellowScript.YellowBackButtonClick");
    Move(game, "YellowScript.DoorSideMoveButtonClick");
    taps.push_back(game.Send("tap YellowScript.DeruButtonClick"));
    game.Send("wait 1");
    // Red, green, blue, red, then in through yellow; turning left goes red, green, yellow, blue.
    const char* const walk[] = {"R", "<", "G", "<", "<", "B", "<", "R", "<", "<"};
    for (const char* step : walk) {
        if (*step == '<') {
            taps.push_back(game.Send("tap KaitenScript.LeftButton"));
            game.Send("wait 1");
        } else {
            taps.push_back(game.Send(std::string("tap KaitenScript.DoorsOpenButtonClick ") + step));
            // Closed again before turning on; the last door, yellow, is left open to walk through.
            taps.push_back(game.Send("tap KaitenScript.DoorsCloseButtonClick"));
        }
    }
    taps.push_back(game.Send("tap KaitenScript.DoorsOpenButtonClick Y"));
    // Read between opening the yellow door and walking in, so it shows the door order as it stands
    // at the threshold.
    const auto order = game.Send("state");
    taps.push_back(game.Send("tap YellowScript.InYellowClick"));
    game.Send("wait 1");
    Move(game, "YellowScript.RightButtonClick01");
    Move(game, "YellowScript.KabeMaruUpButtonClick");
    taps.push_back(game.Send("tap YellowScript.RenzMiruButtonClcik"));
    game.Send("wait 2");
    // The push comes after the second look through the lens, which in turn needs the door order
    // above.
    taps.push_back(game.Send("tap YellowScript.PictPushButtonClick"));
    game.Send("wait 3");
    const auto state = game.Send("state");
    const auto saved = game.Send("prefs");
    const auto slot = game.Send("rect Items/ItemBox05");
    const auto shown = game.Send("shown");
    game.Run();

    for (auto t : taps) ExpectOk(game, t);
    EXPECT_EQ(Parsed(game.Answer(order))["KaitenScript"]["KaitenString"], "RGBRY");
    const json s = Parsed(game.Answer(state));
    EXPECT_EQ(s["ItemScript"]["HasiraDeru"], 1);
    EXPECT_EQ(s["ItemScript"]["RenzToru"], 4);
    const json p = Parsed(game.Answer(saved));
    EXPECT_EQ(p["HasiraDeruSave"], 1);
    // Live state and save are both checked, so progress that exists only in memory does not pass.
    EXPECT_EQ(p["RenzToruSave"], 4);
    EXPECT_EQ(p["RenzHintMitaSave"], 1);
    EXPECT_EQ(game.Answer(slot), "0 0 0");
    const json on = Parsed(game.Answer(shown));
    EXPECT_TRUE(Has(on, "Yellow/KabeMaruImage03")) << on;
    EXPECT_FALSE(Has(on, "Yellow/YellowCover")) << on;
}

// A content file whose dial passes an index the device does not have is refused at start-up.
TEST(YellowPlayer, ADialIndexOutsideTheDeviceIsALoadError) {
    const fd::test::TempFolder folder("fd_yellow_bad_dial");
    const fs::path content = folder.path() / "content";
    // Works on a full copy in a temporary folder, so the change below cannot touch the content
    // other tests read.
    fs::copy(FD_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path yellow = content / "MainScene" / "Yellow.json";
    json area = json::parse(std::ifstream(yellow));
    bool changed = false;
    // A std::function because the walk calls itself, which a plain lambda cannot do by name.
    std::function<void(json&)> walk = [&](json& o) {
        if (o.value("name", "") == "RightDial03") {
            // The three dials are numbered 0 to 2, so 3 is the first index past the end.
            o["tap"]["arg"] = 3;
            changed = true;
        }
        if (o.contains("children"))
            for (auto& c : o["children"]) walk(c);
    };
    walk(area);
    // If the dial is ever renamed the test stops here, instead of starting the game on unchanged
    // content.
    ASSERT_TRUE(changed);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(yellow) << area.dump(1);

    DriverOptions options;
    options.args = {"--content '" + content.string() + "'"};
    DriverSession game(options);
    // Lets a game that wrongly accepts the content end by itself, so the exit code tells the two
    // cases apart.
    game.Send("quit");
    game.Run();

    EXPECT_EQ(game.ExitCode(), 2);
    // The message must name the object, so whoever edits the content can find the wrong entry.
    EXPECT_NE(game.Stderr().find("RightDial03"), std::string::npos) << game.Stderr();
}

}  // namespace
