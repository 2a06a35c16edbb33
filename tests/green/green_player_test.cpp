// The Green room as a player meets it: the real program from a prepared save, driven through
// the headless driver, in all four variants, from the door to the ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/driver_session.h"
#include "support/json_answers.h"

namespace {

using fd::test::DriverSession;
using fd::test::Has;
using fd::test::Parsed;
using fd::test::WithSave;
using nlohmann::json;

// Takes the view number out of the answer to a "state" command. A missing entry makes get<int>
// throw, which fails the test instead of passing as view 0.
int Basho(const std::string& state) {
    return Parsed(state)["GreenScript"]["GreenBasho"].get<int>();
}

// The four saves build on each other, one more flag each time, and lead to the picture sets A, B,
// C and D in this order.
const char* const kDark = R"({"JyabaraOwaruSave": 0})";
const char* const kMirror = R"({"JyabaraOwaruSave": 1})";
const char* const kLit = R"({"JyabaraOwaruSave": 1, "ReverOwaruGreenLightOnSave": 1})";
const char* const kPillar =
    R"({"JyabaraOwaruSave": 1, "ReverOwaruGreenLightOnSave": 1, "HasiraDeruSave": 1})";

// A tap, then the time its fade or clip needs before the next tap gets through.
void Tap(DriverSession& game, const std::string& what, const char* wait = "wait 0.7") {
    // Send only queues the command and returns its index; answers can be read after Run. The index
    // is dropped here, so a refused tap shows up only through a later check. A test that must know
    // keeps the index itself and gives it to ExpectAllOk.
    game.Send("tap " + what);
    game.Send(wait);
}

// From the start at the red door: one turn left, open the green door, step in.
void EnterGreen(DriverSession& game) {
    game.Send("wait 1");
    Tap(game, "KaitenScript.LeftButton", "wait 1");
    // The opened door takes the next tap straight away, so no wait stands between opening it and
    // stepping in.
    game.Send("tap KaitenScript.DoorsOpenButtonClick G");
    Tap(game, "GreenScript.InGreenClick");
}

// Ends with GreenBasho at 3, the view from which the stand, the hole and the pillar are reached.
// Which of their taps are offered there depends on the save.
void ToView3(DriverSession& game) {
    EnterGreen(game);
    Tap(game, "GreenScript.InButtonClick01");
    Tap(game, "GreenScript.InButtonClick02");
}

// Every answer of a run that should have been "ok" was.
void ExpectAllOk(const DriverSession& game, const std::vector<std::size_t>& taps) {
    // The indexes must come from the same session, and Run must have finished before this is
    // called.
    for (auto i : taps) EXPECT_EQ(game.Answer(i), "ok") << "command " << i;
}

TEST(GreenPlayer, EachVariantIsEnteredWithItsOwnPicturesAndSpots) {
    struct Case {
        const char* save;
        const char* view1;
        const char* view3;
        bool walls;
        const char* standTap;
    };
    const Case cases[] = {
        {kDark, "Green/InImageA01", "Green/InImageA03", false, "GreenScript.DaiUpButtonClick01"},
        {kMirror, "Green/InImageB01", "Green/InImageB03", false, "GreenScript.DaiUpButtonClick02"},
        {kLit, "Green/InImageC01", "Green/InImageC03", true,
         "GreenScript.LightOnDaiUpButtonClick01"},
        {kPillar, "Green/InImageD01", "Green/InImageD03", true,
         "GreenScript.HasiraUpButtonClick01"},
    };
    // The variant comes from the save a session starts with, so each case needs a session of its
    // own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view1);
        DriverSession game(WithSave(c.save));
        EnterGreen(game);
        // The queries are queued between the moves, so each one catches the room at that moment of
        // the run although the answers are compared only after Run.
        const auto shown1 = game.Send("shown");
        const auto taps1 = game.Send("taps");
        Tap(game, "GreenScript.InButtonClick01");
        const auto taps2 = game.Send("taps");
        Tap(game, "GreenScript.InButtonClick02");
        const auto shown3 = game.Send("shown");
        const auto taps3 = game.Send("taps");
        const auto state3 = game.Send("state");
        game.Run();

        EXPECT_TRUE(Has(game.Answer(shown1), c.view1)) << game.Answer(shown1);
        EXPECT_TRUE(Has(game.Answer(shown1), "Green/GreenBackButton"));
        EXPECT_TRUE(Has(game.Answer(taps1), "GreenScript.InButtonClick01"));
        // View 1 offers walls 0 to 3 and view 2 walls 4 to 7: wall 1 stands for "KabeUpButtonClick
        // 1" in the first list and "KabeUpButtonClick 5" in the second. Comparing with c.walls
        // also proves that the two unlit variants offer none of them.
        for (int wall = 0; wall < 4; ++wall) {
            EXPECT_EQ(
                Has(game.Answer(taps1), "GreenScript.KabeUpButtonClick " + std::to_string(wall)),
                c.walls);
            EXPECT_EQ(Has(game.Answer(taps2),
                          "GreenScript.KabeUpButtonClick " + std::to_string(wall + 4)),
                      c.walls);
        }
        EXPECT_TRUE(Has(game.Answer(shown3), c.view3)) << game.Answer(shown3);
        EXPECT_TRUE(Has(game.Answer(taps3), c.standTap)) << game.Answer(taps3);
        // The hole above follows the same rule as the walls: it can be tapped in the two lit
        // variants and in neither of the others.
        EXPECT_EQ(Has(game.Answer(taps3), "GreenScript.UpHoleButtonClick"), c.walls);
        EXPECT_EQ(Basho(game.Answer(state3)), 3);
    }
}

// The pictures of the Green room seen through its open door, one for each variant.
const char* const kDoorways[] = {"Hall/GreenDoorwayA", "Hall/GreenDoorwayB", "Hall/GreenDoorwayC",
                                 "Hall/GreenDoorwayD"};

// Exactly the doorway picture of that variant is shown, none of the other three.
void ExpectDoorwayOf(const json& shown, char variant) {
    for (const char* doorway : kDoorways) {
        // The last letter of the path names the variant, so "Hall/GreenDoorwayC" is wanted for
        // 'C'. A character that ends none of the four paths, such as '-', asks for no doorway at
        // all.
        const bool wanted = std::string(doorway).back() == variant;
        EXPECT_EQ(Has(shown, doorway), wanted) << doorway << " in " << shown;
    }
}

TEST(GreenPlayer, TheOpenDoorShowsTheRoomAsItIsEnteredDarkOrLit) {
    struct Case {
        const char* save;
        char variant;
    };
    const Case cases[] = {{kDark, 'A'}, {kMirror, 'B'}, {kLit, 'C'}, {kPillar, 'D'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        DriverSession game(WithSave(c.save));
        game.Send("wait 1");
        Tap(game, "KaitenScript.LeftButton", "wait 1");
        // Asked while facing the door but before it is opened, to prove that the doorway picture
        // comes with the opening and not with the turn.
        const auto shut = game.Send("shown");
        game.Send("tap KaitenScript.DoorsOpenButtonClick G");
        const auto open = game.Send("shown");
        const auto words = game.Send("describe");
        Tap(game, "GreenScript.InGreenClick");
        const auto inside = game.Send("shown");
        game.Run();

        // Nothing of the room is seen through the shut door; the open one shows the view that
        // the room then shows, and the hall's words stay those of an open door.
        ExpectDoorwayOf(Parsed(game.Answer(shut)), '-');
        ExpectDoorwayOf(Parsed(game.Answer(open)), c.variant);
        // Ties the doorway to the room: for variant 'C' the door shows GreenDoorwayC, and the step
        // inside must show "Green/InImageC01".
        EXPECT_TRUE(Has(game.Answer(inside), std::string("Green/InImage") + c.variant + "01"))
            << game.Answer(inside);
        EXPECT_NE(game.Answer(words).find("You face the green door; it stands open."),
                  std::string::npos)
            << game.Answer(words);
    }
}

TEST(GreenPlayer, TheLeverInTheYellowRoomLightsTheOpenDoorWithoutARestart) {
    // The Yellow room's device is solved and its button taken: the lever is left to pull.
    DriverSession game(WithSave(
        R"({"StarHintMitaSave": 1, "JyabaraOwaruSave": 1, "RightSoutiOwaruSave": 1, "ButtonToruSave": 1})"));
    // Collects the taps whose answers must be "ok". On a route this long, one refused tap would
    // leave the later ones in the wrong place, and the command number then shows where it went
    // off.
    std::vector<std::size_t> taps;
    game.Send("wait 1");
    Tap(game, "KaitenScript.LeftButton", "wait 1");
    taps.push_back(game.Send("tap KaitenScript.DoorsOpenButtonClick G"));
    // The save has no light flag yet, so this first look must give doorway B. It is the base that
    // the look after the lever is compared with.
    const auto before = game.Send("shown");
    // Left to the yellow door, in, and to the lever on the right device.
    Tap(game, "KaitenScript.LeftButton", "wait 1");
    taps.push_back(game.Send("tap KaitenScript.DoorsOpenButtonClick Y"));
    for (const char* step :
         {"YellowScript.InYellowClick", "YellowScript.RightButtonClick01",
          "YellowScript.DoorSideMoveButtonClick", "YellowScript.RightSoutiUpButtonClick01",
          "YellowScript.RightSoutiUpButtonClick02"}) {
        taps.push_back(game.Send(std::string("tap ") + step));
        game.Send("wait 0.7");
    }
    taps.push_back(game.Send("tap YellowScript.RightSoutiButtonClick 0"));
    taps.push_back(game.Send("tap YellowScript.ReverPull"));
    // The pull needs far longer than a step between views, so the way back starts only after this
    // wait.
    game.Send("wait 3.5");
    // Back by the side way, which comes out facing the red door; left to the green one.
    for (const char* step :
         {"YellowScript.YellowBackButtonClick", "YellowScript.YellowBackButtonClick",
          "YellowScript.DeruButtonClick"}) {
        taps.push_back(game.Send(std::string("tap ") + step));
        game.Send("wait 1");
    }
    Tap(game, "KaitenScript.LeftButton", "wait 1");
    taps.push_back(game.Send("tap KaitenScript.DoorsOpenButtonClick G"));
    // Still the same session: the doorway has to follow the flag as the lever sets it, not as the
    // save gave it at the start.
    const auto after = game.Send("shown");
    const auto prefs = game.Send("prefs");
    game.Run();

    ExpectAllOk(game, taps);
    ExpectDoorwayOf(Parsed(game.Answer(before)), 'B');
    EXPECT_EQ(Parsed(game.Answer(prefs))["ReverOwaruGreenLightOnSave"], 1);
    ExpectDoorwayOf(Parsed(game.Answer(after)), 'C');
}

TEST(GreenPlayer, TheMirrorsBackShowsItsStarsAndIsLeftThroughItsOwnStrip) {
    DriverSession game(WithSave(kMirror));
    ToView3(game);
    std::vector<std::size_t> taps;
    taps.push_back(game.Send("tap GreenScript.DaiUpButtonClick02"));
    game.Send("wait 1");
    const auto shown5 = game.Send("shown");
    const auto taps5 = game.Send("taps");
    // Lights the top star first and the right one after it, so that the next "shown" can prove
    // that the second tap puts the first star out.
    taps.push_back(game.Send("tap GreenScript.UraUpImageButtonClick U"));
    taps.push_back(game.Send("tap GreenScript.UraUpImageButtonClick R"));
    const auto shownR = game.Send("shown");
    taps.push_back(game.Send("tap GreenScript.UpUpImageButtonClick R"));
    game.Send("wait 1");
    const auto shown6 = game.Send("shown");
    const auto prefs6 = game.Send("prefs");
    taps.push_back(game.Send("tap GreenScript.GreenBackButtonClick"));
    game.Send("wait 1");
    const auto shownBack5 = game.Send("shown");
    const auto tapsBack5 = game.Send("taps");
    // Taps the strip by its object path instead of naming an operation, which proves that this
    // very object leads out of the mirror's back.
    taps.push_back(game.Send("tap-object Green/MirrorStepBack"));
    game.Send("wait 1.5");
    const auto shown3 = game.Send("shown");
    const auto state3 = game.Send("state");
    game.Run();

    ExpectAllOk(game, taps);
    EXPECT_TRUE(Has(game.Answer(shown5), "Green/KagamiUraImage01"));
    // The mirror's back is left through its own strip, so the common back button must be gone here
    // and must return in the close look and in view 3.
    EXPECT_FALSE(Has(game.Answer(shown5), "Green/GreenBackButton"));
    for (const char* letter : {"U", "R", "L"})
        EXPECT_TRUE(
            Has(game.Answer(taps5), std::string("GreenScript.UraUpImageButtonClick ") + letter));
    // The list may name the strip by its object or by the operation it calls; either entry shows
    // that the way out is offered.
    EXPECT_TRUE(Has(game.Answer(taps5), "@Green/MirrorStepBack") ||
                Has(game.Answer(taps5), "GreenScript.GreenBackButtonClick"));
    EXPECT_TRUE(Has(game.Answer(shownR), "Green/KagamiUraImage03"));
    EXPECT_FALSE(Has(game.Answer(shownR), "Green/KagamiUraImage02"));

    EXPECT_TRUE(Has(game.Answer(shown6), "Green/UraRightImage"));
    EXPECT_TRUE(Has(game.Answer(shown6), "Green/GreenBackButton"));
    // The right star's overlay is still switched on, but it lies inside the hidden back of the
    // mirror, and "shown" leaves out what a hidden parent covers.
    for (const char* overlay : {"Green/KagamiUraImage01", "Green/KagamiUraImage03"})
        EXPECT_FALSE(Has(game.Answer(shown6), overlay)) << overlay;
    EXPECT_EQ(Parsed(game.Answer(prefs6))["StarHintMitaSave"], 1);

    EXPECT_TRUE(Has(game.Answer(shownBack5), "Green/KagamiUraImage01"));
    EXPECT_FALSE(Has(game.Answer(shownBack5), "Green/GreenBackButton"));
    // The close look leaves the lit star's overlay on inside the mirror's back: it is lit again.
    EXPECT_TRUE(Has(game.Answer(tapsBack5), "GreenScript.UpUpImageButtonClick R"));

    EXPECT_TRUE(Has(game.Answer(shown3), "Green/InImageB03"));
    EXPECT_TRUE(Has(game.Answer(shown3), "Green/GreenBackButton"));
    EXPECT_EQ(Basho(game.Answer(state3)), 3);
}

TEST(GreenPlayer, ThePanelOpensAtOnceOnceSolvedAndBackLeadsToTheOpenStand) {
    DriverSession game(WithSave(
        R"({"JyabaraOwaruSave": 1, "ReverOwaruGreenLightOnSave": 1, "LightOnDaiPanelOwaruSave": 1})"));
    ToView3(game);
    std::vector<std::size_t> taps;
    taps.push_back(game.Send("tap GreenScript.LightOnDaiUpButtonClick01"));
    game.Send("wait 0.7");
    taps.push_back(game.Send("tap GreenScript.DaiOpenButtonClick"));
    game.Send("wait 1");
    taps.push_back(game.Send("tap GreenScript.DaiPnelUpButtonClick"));
    game.Send("wait 0.7");
    // One tap on the dial with index 2 moves PanelDial03 by one face, to -170. It also leaves the
    // dials off the answer, so the panel opens below only because it was solved before.
    taps.push_back(game.Send("tap GreenScript.PanelButtonClick 2"));
    const auto dial = game.Send("rect Green/PanelDial03");
    taps.push_back(game.Send("tap GreenScript.OkButtonClick01"));
    // No wait after OK: a panel solved earlier opens in the same step, whereas a first solution
    // waits behind the cover.
    const auto shownOpen = game.Send("shown");
    taps.push_back(game.Send("tap ItemScript.GakufuToruButtonClick"));
    const auto slot5 = game.Send("rect Items/ItemBox05");
    const auto shownTaken = game.Send("shown");
    taps.push_back(game.Send("tap GreenScript.GreenBackButtonClick"));
    game.Send("wait 0.7");
    const auto shown7 = game.Send("shown");
    const auto state7 = game.Send("state");
    const auto prefs = game.Send("prefs");
    game.Run();

    ExpectAllOk(game, taps);
    EXPECT_EQ(game.Answer(dial), "-170 0 0");
    EXPECT_TRUE(Has(game.Answer(shownOpen), "Green/LightOnDaiUpImage04"));
    EXPECT_TRUE(Has(game.Answer(shownOpen), "Green/GakufuButton"));
    EXPECT_EQ(game.Answer(slot5), "-110 1430 0");
    EXPECT_FALSE(Has(game.Answer(shownTaken), "Green/GakufuButton"));
    EXPECT_EQ(Parsed(game.Answer(prefs))["GakufuToruSave"], 1);
    // Back from the open panel must lead to the opened stand, picture 02 in view 7, and not on to
    // view 3.
    EXPECT_TRUE(Has(game.Answer(shown7), "Green/LightOnDaiUpImage02"));
    EXPECT_FALSE(Has(game.Answer(shown7), "Green/LightOnDaiUpImage04"));
    EXPECT_EQ(Basho(game.Answer(state7)), 7);
}

TEST(GreenPlayer, TheBellowsTunePlayedWithTheOpenedPaperGivesTheBellowsAndTheMirror) {
    // The opened paper lies in slot 3, as the save gives it back.
    DriverSession game(WithSave(R"({"PaperToru01Save": 4, "PaperToru02Save": 1})"));
    ToView3(game);
    Tap(game, "GreenScript.DaiUpButtonClick01", "wait 1");
    const auto slotBefore = game.Send("rect Items/ItemBox03");
    std::vector<std::size_t> taps;
    // B pull, C push, pull, push, B pull, A push, pull, push.
    for (const char* move : {"B", "M", "C", "M", "M", "M", "B", "M", "A", "M", "M", "M"}) {
        // Wrapping move in std::string makes == compare the text; two char pointers would be
        // compared by address. "M" stands for one move of the bellows, and the last branch takes
        // what is left, the button C.
        const std::string op = std::string(move) == "M"   ? "GreenScript.JyabaraButtonClick"
                               : std::string(move) == "A" ? "GreenScript.DaiButtonClick01"
                               : std::string(move) == "B" ? "GreenScript.DaiButtonClick02"
                                                          : "GreenScript.DaiButtonClick03";
        taps.push_back(game.Send("tap " + op));
        game.Send("wait 0.6");  // the bellows' clip and its cover
    }
    const auto sounds = game.Send("sounds");
    // Has to come before the next wait. The solved tune holds the second cover for two seconds, of
    // which only the 0.6 after the last move have passed.
    const auto waiting = game.Send("taps");
    game.Send("wait 2");
    game.Send("wait 1.5");  // the bellows on their way to the slot
    const auto slotAfter = game.Send("rect Items/ItemBox03");
    const auto shown = game.Send("shown");
    const auto prefs = game.Send("prefs");
    taps.push_back(game.Send("tap GreenScript.GreenBackButtonClick"));
    game.Send("wait 0.7");
    const auto shown3 = game.Send("shown");
    game.Run();

    ExpectAllOk(game, taps);
    EXPECT_EQ(game.Answer(slotBefore), "-110 550 0");
    // Proves that each of these four notes was heard, but neither how often nor in which order.
    for (const char* note : {"Green/GreenJyabaraOto04", "Green/GreenJyabaraOto05",
                             "Green/GreenJyabaraOto06", "Green/GreenJyabaraOto01"})
        EXPECT_NE(game.Answer(sounds).find(note), std::string::npos) << note;
    EXPECT_EQ(game.Answer(waiting), "[]") << "the second cover waits over everything";
    // The reading for slot 3 goes from 550, with the opened paper in it, to 330, with the bellows
    // in its place.
    EXPECT_EQ(game.Answer(slotAfter), "-110 330 0");
    EXPECT_TRUE(Has(game.Answer(shown), "Green/KagamiImage"));
    EXPECT_FALSE(Has(game.Answer(shown), "Green/JyabaraObject"));
    EXPECT_FALSE(Has(game.Answer(shown), "Green/GreenCover"));
    EXPECT_FALSE(Has(game.Answer(shown), "Green/GreenCover02"));
    const json saved = Parsed(game.Answer(prefs));
    EXPECT_EQ(saved["JyabaraToruSave"], 1);
    EXPECT_EQ(saved["JyabaraOwaruSave"], 1);
    // The paper goes from 1, opened, to 4, used up, in the same save that records the bellows.
    EXPECT_EQ(saved["PaperToru02Save"], 4);
    EXPECT_TRUE(Has(game.Answer(shown3), "Green/InImageB03"));
    EXPECT_FALSE(Has(game.Answer(shown3), "Green/KagamiImage"));
}

TEST(GreenPlayer, TheSwitchRowAfterTheLettersFadesOutIntoTheEnding) {
    DriverSession game(WithSave(
        R"({"JyabaraOwaruSave": 1, "ReverOwaruGreenLightOnSave": 1, "HasiraDeruSave": 1})"));
    ToView3(game);
    std::vector<std::size_t> taps;
    // Round the pillar to its back and the letters D B A D C B.
    taps.push_back(game.Send("tap GreenScript.HasiraLeftButtonClick"));
    // The route through the views is 3, 16, 15, 17 for the letters, then 15, 14 and 3 back to the
    // front, and 12 and 13 up to the switches. Each tap exists only in its own view, so the order
    // cannot be changed.
    game.Send("wait 0.7");
    taps.push_back(game.Send("tap GreenScript.HasiraBackButtonClick01"));
    game.Send("wait 0.7");
    taps.push_back(game.Send("tap GreenScript.HasiraBackButtonClick02"));
    game.Send("wait 0.7");
    for (const char* letter : {"D", "B", "A", "D", "C", "B"})
        taps.push_back(game.Send(std::string("tap GreenScript.HasiraUraButtonClick ") + letter));
    // Read before the wait, directly after the sixth letter. The letters themselves follow each
    // other without a wait because a single letter plays no clip.
    const auto rumble = game.Send("triggers");
    game.Send("wait 2.5");
    // Back to the front and up to the switches: 1 1 0 0 0 1 1 1.
    taps.push_back(game.Send("tap GreenScript.GreenBackButtonClick"));
    game.Send("wait 0.7");
    taps.push_back(game.Send("tap GreenScript.HasiraRightButtonClick"));
    game.Send("wait 0.7");
    taps.push_back(game.Send("tap GreenScript.HasiraFrontButtonClick"));
    game.Send("wait 0.7");
    taps.push_back(game.Send("tap GreenScript.HasiraUpButtonClick01"));
    game.Send("wait 0.7");
    taps.push_back(game.Send("tap GreenScript.HasiraUpButtonClick02"));
    game.Send("wait 0.7");
    // Only the switches that must show 1 are tapped. The row starts with zeros, and a second tap
    // would turn a switch back.
    for (int i : {0, 1, 5, 6, 7})
        taps.push_back(game.Send("tap GreenScript.HasiraButtonClick " + std::to_string(i)));
    const auto closing = game.Send("triggers");
    // Between the last switch and the end scene nothing may be tapped, so this query belongs
    // before the long wait.
    const auto during = game.Send("taps");
    const auto prefs = game.Send("prefs");
    game.Send("wait 3.5");
    const auto scene = game.Send("scene");
    const auto shownEnd = game.Send("shown");
    game.Send("quit");
    game.Run();

    ExpectAllOk(game, taps);
    EXPECT_TRUE(Has(game.Answer(rumble), "Green/GreenAnimeObject01 YellowMawaru"))
        << game.Answer(rumble);
    EXPECT_TRUE(Has(game.Answer(closing), "Green/GreenGradAnimeObject EndGrad"))
        << game.Answer(closing);
    EXPECT_EQ(game.Answer(during), "[]");
    const json saved = Parsed(game.Answer(prefs));
    EXPECT_EQ(saved["YellowMawaruSave"], 1);
    EXPECT_EQ(saved["HasiraOwaruSave"], 1);
    EXPECT_EQ(game.Answer(scene), "EndScene");
    EXPECT_TRUE(Has(game.Answer(shownEnd), "End/OpenEndObject01")) << game.Answer(shownEnd);
    EXPECT_FALSE(Has(game.Answer(shownEnd), "Green/HasiraImage02")) << "the main scene is gone";
}

}  // namespace
