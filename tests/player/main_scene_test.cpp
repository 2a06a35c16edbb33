// The main scene as a player meets it, played through the driver: the hall at the start, the
// turns, the cover during a turn, the way into each room and back, and a saved game coming back.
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

// Plays the main scene from the outside: each test queues its driver commands, calls Run once and
// then reads the answers by the places Send returned. A session is one game, so every case in a
// table gets a session of its own, started fresh or from a save. A game starts at the red door,
// and a turn or a fade needs a wait after it before the next tap or look at the screen. Turning
// right leads from red to blue, yellow and green, turning left the other way round.
const char* const kDoors[] = {"Red", "Blue", "Yellow", "Green"};

TEST(MainScene, AFreshGameFacesTheRedDoorClosedWithEverySlotEmpty) {
    DriverSession game;
    // The wait lets the fade-in end first; the check at the end of this test needs its overlay
    // gone from shown.
    game.Send("wait 1");
    const auto shown = game.Send("shown");
    const auto triggers = game.Send("triggers");
    std::vector<std::size_t> slots;
    for (int i = 1; i <= 5; ++i)
        slots.push_back(game.Send("rect Items/ItemBox0" + std::to_string(i)));
    game.Run();

    const json on = Parsed(game.Answer(shown));
    EXPECT_TRUE(Has(on, "Hall/RedCloseObject")) << on;
    for (const char* door : kDoors) {
        EXPECT_FALSE(Has(on, std::string("Hall/") + door + "OpenObject")) << door;
        // The closed red door is the one picture expected, so it is left out here; that no door
        // stands open was checked for all four.
        if (std::string(door) != "Red") {
            EXPECT_FALSE(Has(on, std::string("Hall/") + door + "CloseObject")) << door;
        }
    }
    // The scene came in through its fade from black, which is gone again.
    EXPECT_TRUE(Has(Parsed(game.Answer(triggers)), "Load/NextSceneAimeAnimator NextBlackToClear"));
    // triggers tells what was set off, shown what is on the screen now, so the finished fade is in
    // the first answer and not in the second.
    EXPECT_FALSE(Has(on, "Load/NextSceneAimeAnimator"));
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(game.Answer(slots[i]), "0 0 0") << "slot " << i + 1;
}

TEST(MainScene, FourTurnsOneWayGoRoundTheHallBackToTheRedDoor) {
    struct Case {
        const char* button;
        std::vector<std::string> turns;
    };
    const Case cases[] = {
        {"KaitenScript.RightButton",
         {"Hall/KaitenAnimeObject RedToBlue", "Hall/KaitenAnimeObject BlueToYellow",
          "Hall/KaitenAnimeObject YellowToGreen", "Hall/KaitenAnimeObject GreenToRed"}},
        {"KaitenScript.LeftButton",
         {"Hall/KaitenAnimeObject RedToGreen", "Hall/KaitenAnimeObject GreenToYellow",
          "Hall/KaitenAnimeObject YellowToBlue", "Hall/KaitenAnimeObject BlueToRed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        DriverSession game;
        game.Send("wait 1");
        // Asking empties the list of the fade-in, so the later triggers answer holds the four
        // turns alone and can be compared whole, order included.
        game.Send("triggers");  // the scene's own fade-in
        std::vector<std::size_t> taps;
        // Each tap needs its own wait: while the hall turns, a second tap is refused and the round
        // would come out short.
        for (int i = 0; i < 4; ++i) {
            taps.push_back(game.Send(std::string("tap ") + c.button));
            game.Send("wait 1");  // the turn ends and takes its cover away
        }
        const auto triggers = game.Send("triggers");
        const auto state = game.Send("state");
        const auto shown = game.Send("shown");
        game.Run();

        for (auto t : taps) EXPECT_EQ(game.Answer(t), "ok");
        EXPECT_EQ(Parsed(game.Answer(triggers)), json(c.turns));
        // Basho goes round with the hall: it starts at 1 by the red door, and the fourth turn must
        // bring it back to 1 instead of counting on to 5.
        EXPECT_EQ(Parsed(game.Answer(state))["KaitenScript"]["Basho"], 1);
        const json on = Parsed(game.Answer(shown));
        EXPECT_TRUE(Has(on, "Hall/RedCloseObject")) << on;
        EXPECT_FALSE(Has(on, "Hall/CoverObject"));
        EXPECT_FALSE(Has(on, "Hall/KaitenAnimeObject"));
    }
}

TEST(MainScene, NothingCanBeTappedWhileTheHallTurnsNotEvenTheSlotBarOrTheMenu) {
    DriverSession game(WithSave(R"({"PotachiToruSave": 1})"));  // a slot that could be selected
    game.Send("wait 1");
    const auto first = game.Send("tap KaitenScript.RightButton");
    const auto during = game.Send("taps");
    // A braced list is evaluated from left to right, so these taps go out in the order written,
    // all before the wait that ends the turn. Door B is the one this turn leads to.
    const std::vector<std::size_t> refused = {game.Send("tap KaitenScript.RightButton"),
                                              game.Send("tap KaitenScript.LeftButton"),
                                              game.Send("tap KaitenScript.DoorsOpenButtonClick B")};
    game.Send("wait 1");
    const auto after = game.Send("tap KaitenScript.LeftButton");
    game.Run();

    EXPECT_EQ(game.Answer(first), "ok");
    EXPECT_EQ(game.Answer(during), "[]");
    // rfind from position 0 can match only at the very start, so this checks the prefix and leaves
    // the reason after it open.
    for (auto r : refused)
        EXPECT_EQ(game.Answer(r).rfind("error: not tappable: ", 0), 0u) << game.Answer(r);
    EXPECT_EQ(game.Answer(after), "ok");
}

TEST(MainScene, EachRoomIsEnteredThroughItsOpenDoorAndLeftByItsBackButton) {
    struct Case {
        const char* room;
        int leftTurns;  // from the red door
        const char* tag;
        const char* firstView;
    };
    // The rows follow the left-hand round, so the number of turns is also the row's index: none
    // for red, three for blue.
    const Case cases[] = {{"Red", 0, "R", "Red/InImage01"},
                          {"Green", 1, "G", "Green/InImageA01"},
                          {"Yellow", 2, "Y", "Yellow/InImage01"},
                          {"Blue", 3, "B", "Blue/InImage01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        // The commands are built from the room's name alone: Red gives RedScript, RedBasho and the
        // tap RedScript.InRedClick. A room that breaks this naming cannot be a row here.
        const std::string room = c.room, script = room + "Script", basho = room + "Basho";
        DriverSession game;
        game.Send("wait 1");
        for (int i = 0; i < c.leftTurns; ++i) {
            game.Send("tap KaitenScript.LeftButton");
            game.Send("wait 1");
        }
        // The tag must be that of the door in front, which is why the turns come first. No wait is
        // needed before entering: the doorway takes taps as soon as the door is open.
        const auto open = game.Send(std::string("tap KaitenScript.DoorsOpenButtonClick ") + c.tag);
        const auto enter = game.Send("tap " + script + ".In" + room + "Click");
        // Asked before the wait on purpose: the room's Basho must be 1 at once, not only when the
        // fade is over.
        const auto inside = game.Send("state");
        game.Send("wait 1");  // the fade from black ends
        const auto shownInside = game.Send("shown");
        const auto back = game.Send("tap " + script + "." + room + "BackButtonClick");
        const auto outside = game.Send("state");
        game.Send("wait 1");
        const auto shownOutside = game.Send("shown");
        const auto tapsOutside = game.Send("taps");
        game.Run();

        EXPECT_EQ(game.Answer(open), "ok");
        EXPECT_EQ(game.Answer(enter), "ok");
        EXPECT_EQ(Parsed(game.Answer(inside))[script][basho], 1);
        const json in = Parsed(game.Answer(shownInside));
        EXPECT_TRUE(Has(in, c.firstView)) << in;
        EXPECT_TRUE(Has(in, room + "/" + room + "BackButton")) << in;
        EXPECT_FALSE(Has(in, room + "/" + room + "GradAnimeObject")) << "the fade is over";

        EXPECT_EQ(game.Answer(back), "ok");
        EXPECT_EQ(Parsed(game.Answer(outside))[script][basho], 0);
        const json out = Parsed(game.Answer(shownOutside));
        // Leaving does not shut the door, so the hall shows it open and offers the button that
        // closes it.
        EXPECT_TRUE(Has(out, "Hall/" + room + "OpenObject")) << out;
        EXPECT_FALSE(Has(out, c.firstView));
        EXPECT_FALSE(Has(out, room + "/" + room + "BackButton"));
        // The hall takes taps again: the door can be closed or walked through once more.
        EXPECT_TRUE(Has(Parsed(game.Answer(tapsOutside)), "KaitenScript.DoorsCloseButtonClick"));
    }
}

TEST(MainScene, ASavedGameBringsHeldItemsBackIntoTheirSlots) {
    struct Case {
        const char* prefs;
        const char* slot;
        const char* position;
    };
    // A key in the save does not by itself move a slot: with FrisbeeToruSave at 4, ItemBox02 stays
    // at 0 0 0, where a fresh game has it, while KyubanToruSave at 1 moves the same slot.
    const Case cases[] = {
        {R"({"PaperToru01Save": 4, "PaperToru02Save": 1})", "Items/ItemBox03", "-110 550 0"},
        {R"({"PotachiToruSave": 1})", "Items/ItemBox01", "-110 0 0"},
        {R"({"KyubanToruSave": 1})", "Items/ItemBox02", "-110 880 0"},
        {R"({"FrisbeeToruSave": 4})", "Items/ItemBox02", "0 0 0"},
        {R"({"ButtonToruSave": 1})", "Items/ItemBox04", "-110 1320 0"},
        {R"({"GakufuToruSave": 1})", "Items/ItemBox05", "-110 1430 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        DriverSession game(WithSave(c.prefs));
        // There is no wait before this, so the slots must be in place as soon as the scene answers
        // its first command.
        const auto rect = game.Send(std::string("rect ") + c.slot);
        game.Run();
        EXPECT_EQ(game.Answer(rect), c.position);
    }
}

TEST(MainScene, PrefsReadsTheSaveFileBackAsWritten) {
    const char* const saves[] = {"", R"({"PaperToru01Save": 4, "PaperToru02Save": 1})",
                                 R"({"HintMitaNoSave": 7, "KeyToruSave": 1})"};
    for (const char* save : saves) {
        SCOPED_TRACE(save);
        DriverSession game(WithSave(save));
        const auto prefs = game.Send("prefs");
        game.Run();
        // Both sides are compared as parsed JSON, so spacing and the order of keys do not matter,
        // but a missing, added or changed value does.
        EXPECT_EQ(Parsed(game.Answer(prefs)), *save ? json::parse(save) : json::object());
    }
}

}  // namespace
