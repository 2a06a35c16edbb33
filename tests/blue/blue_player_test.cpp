// The Blue room as a player meets it: the real program on the game's content, a prepared save,
// driver commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/driver_session.h"

namespace {

using fd::test::DriverSession;
using fd::test::WithSave;
using nlohmann::json;

// From the hall facing the red door into the room's first view, the black fade over.
const std::vector<std::string> kEnter{"wait 1",
                                      "tap KaitenScript.RightButton",
                                      "wait 1",
                                      "tap KaitenScript.DoorsOpenButtonClick B",
                                      "tap BlueScript.InBlueClick",
                                      "wait 1"};
// From view 1 down the corridor to the device (view 7).
const std::vector<std::string> kToTheDevice{"tap BlueScript.ForwardButtonClick01",   "wait 0.5",
                                            "tap BlueScript.ForwardButtonClick02",   "wait 0.5",
                                            "tap BlueScript.ForwardButtonClick03",   "wait 0.5",
                                            "tap BlueScript.BlueSoutiUpButtonClick", "wait 0.5"};
// The frisbee's rings on big 1, middle 3, small 2, then the frisbee selected.
const std::vector<std::string> kRingsOnTarget{"tap ItemScript.OnClickItem02",
                                              "tap ItemScript.OnClickItem02",
                                              "tap ItemScript.FrisbeeBigButtonClick",
                                              "tap ItemScript.FrisbeeMiddleButtonClick",
                                              "tap ItemScript.FrisbeeMiddleButtonClick",
                                              "tap ItemScript.FrisbeeMiddleButtonClick",
                                              "tap ItemScript.FrisbeeSmallButtonClick",
                                              "tap ItemScript.FrisbeeSmallButtonClick",
                                              "tap ItemScript.ItemCloseButton",
                                              "tap ItemScript.OnClickItem02"};

// One play of the game written as a script. Do and Ask queue commands, Run plays them all, and
// only then can the answers be read, through the indexes that Ask returned.
class Game {
  public:
    // The save holds the prefs the game starts from; args are further options for its command
    // line.
    explicit Game(const json& save = json::object(), std::vector<std::string> args = {})
        : session_(Options(save, std::move(args))) {}
    // Returns the game itself so that lists of commands can be chained; they are played in the
    // order in which they were added.
    Game& Do(const std::vector<std::string>& commands) {
        for (const auto& c : commands) session_.Send(c);
        return *this;
    }
    // Queues a command whose answer the test reads.
    std::size_t Ask(const std::string& command) { return session_.Send(command); }
    // Ends the script with quit and plays it, so it comes after all Do and Ask calls and before
    // the first look at an answer. Besides the exit code it checks that no command was answered
    // with an error, which also covers taps on things out of reach at that moment.
    void Run() {
        session_.Send("quit");
        session_.Run();
        ASSERT_EQ(session_.ExitCode(), 0) << session_.Stderr();
        // The last answer is left out. Written as i + 1 because size() - 1 would wrap to a huge
        // number if there were no answers.
        for (std::size_t i = 0; i + 1 < session_.Answers().size(); ++i)
            EXPECT_EQ(session_.Answers()[i].rfind("error", 0), std::string::npos)
                << "command " << i << ": " << session_.Answers()[i];
    }
    const std::string& Answer(std::size_t i) const { return session_.Answer(i); }
    // Text that is not JSON gives a discarded value instead of an exception.
    json Json(std::size_t i) const { return json::parse(Answer(i), nullptr, false); }
    std::filesystem::path SaveDir() const { return session_.SaveDir(); }
    // For answers that are lists of names. A whole entry must match, so Blue/InPaperImage01 is not
    // found in Blue/InPaperImage01_2.
    bool Has(std::size_t i, const std::string& name) const {
        for (const auto& e : Json(i))
            if (e == name) return true;
        return false;
    }

  private:
    // Static because it runs while session_ is still being built.
    static fd::test::DriverOptions Options(const json& save, std::vector<std::string> args) {
        // An empty save means starting with default options, without a prefs file prepared by the
        // test.
        fd::test::DriverOptions options =
            save.empty() ? fd::test::DriverOptions{} : WithSave(save.dump());
        options.args = std::move(args);
        return options;
    }

    DriverSession session_;
};

TEST(BluePlayer, ThePaperOverlayInViewsOneAndTwoFollowsTheTurnAndThePaper) {
    struct Case {
        json save;
        const char* one;  // the overlay of view 1; the one of view 2 adds "_2"
    };
    // The paper is still there while PaperToru01Save is missing; 1 and 4 both count as taken. An
    // empty string matches neither overlay name, so those cases expect none at all.
    const Case cases[] = {
        {json::object(), "InPaperImage01"},
        {{{"BlueKaitenOwaruSave", 1}}, "InPaperImage02"},
        {{{"BlueKaitenOwaruSave", 1}, {"PaperToru01Save", 1}}, ""},
        {{{"BlueKaitenOwaruSave", 1}, {"PaperToru01Save", 4}}, ""},
    };
    const std::string overlays[] = {"InPaperImage01", "InPaperImage02"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save.dump());
        Game game(c.save);
        game.Do(kEnter);
        const auto entry = game.Ask("shown");
        game.Do({"tap BlueScript.ForwardButtonClick01", "wait 0.5"});
        const auto forward = game.Ask("shown");
        // On to view 3 and back, so that each view is checked both when entered from the front and
        // when returned to.
        game.Do({"tap BlueScript.ForwardButtonClick02", "wait 0.5",
                 "tap BlueScript.BlueBackButtonClick", "wait 0.5"});
        const auto backToTwo = game.Ask("shown");
        game.Do({"tap BlueScript.BlueBackButtonClick", "wait 0.5"});
        const auto backToOne = game.Ask("shown");
        game.Run();
        for (const auto& o : overlays) {
            // The same name decides both views; view 2 only shows its own copy, with _2 at the
            // end.
            const bool inOne = o == c.one, inTwo = o == c.one;
            EXPECT_EQ(game.Has(entry, "Blue/" + o), inOne) << o;
            EXPECT_EQ(game.Has(backToOne, "Blue/" + o), inOne) << o;
            EXPECT_EQ(game.Has(forward, "Blue/" + o + "_2"), inTwo) << o;
            EXPECT_EQ(game.Has(backToTwo, "Blue/" + o + "_2"), inTwo) << o;
        }
        // The views' own pictures prove that the player is where the test believes, so a missing
        // overlay is not due to being elsewhere.
        EXPECT_TRUE(game.Has(entry, "Blue/InImage01"));
        EXPECT_TRUE(game.Has(backToTwo, "Blue/InImage02"));
    }
}

TEST(BluePlayer, TheTopDialsOpenTheDrawerAndTheChipsInItAreTaken) {
    Game game;
    game.Do(kEnter).Do(kToTheDevice).Do({"tap BlueScript.SoutiTopUpButtonClick", "wait 0.5"});
    // 0 3 4 1: the second dial three times, the third four times, the last once.
    for (int i = 0; i < 3; ++i) game.Do({"tap BlueScript.SoutiTopButtonClick 1"});
    // A tap moves a dial on by one from 0. The first dial is already right and is not touched.
    for (int i = 0; i < 4; ++i) game.Do({"tap BlueScript.SoutiTopButtonClick 2"});
    game.Do({"tap BlueScript.SoutiTopButtonClick 3"});
    // Asked with no wait after the last tap: the solution must be saved at once and not only when
    // the clip has ended.
    const auto solved = game.Ask("prefs");
    // Also at once, while the cover is up; an empty list means that nothing can be tapped.
    const auto waiting = game.Ask("taps");
    game.Do({"wait 1.1"});
    const auto clip = game.Ask("triggers");
    game.Do({"wait 2"});
    // The dial with index 2 was tapped four times and each tap moves the strip by 80, which gives
    // -320.
    const auto strips = game.Ask("rect Blue/SoutiTopDial03");
    const auto state = game.Ask("state");
    game.Do({"tap BlueScript.BlueBackButtonClick", "wait 0.5",
             "tap BlueScript.SoutiUnderUpButtonClick", "wait 0.5",
             "tap BlueScript.SoutiUnderOpenButtonClick"});
    const auto opening = game.Ask("triggers");
    // The first tap on the box finds the chips in the way and the view stays 9. After they are
    // taken, the same tap leads to view 10.
    game.Do({"wait 1.5", "tap BlueScript.SoutiInBoxButtonClick01"});
    const auto boxBlocked = game.Ask("state");
    game.Do({"tap ItemScript.PotachiToruButtonClick"});
    const auto taken = game.Ask("prefs");
    const auto slot = game.Ask("rect Items/ItemBox01");
    const auto drawer = game.Ask("shown");
    game.Do({"tap BlueScript.SoutiInBoxButtonClick01"});
    const auto box = game.Ask("state");
    game.Run();

    // The default of 0 turns a missing key into a failed comparison instead of an exception.
    EXPECT_EQ(game.Json(solved).value("BlueSoutiOwaruSave", 0), 1);
    EXPECT_EQ(game.Answer(waiting), "[]") << "the cover takes every tap";
    EXPECT_NE(game.Answer(clip).find("Blue/BlueAnimeObject01 SukosiAku"), std::string::npos);
    EXPECT_EQ(game.Answer(strips), "-320 0 0");
    EXPECT_EQ(game.Json(state)["BlueScript"]["SoutiTopNunber"], json({0, 3, 4, 1}));
    EXPECT_NE(game.Answer(opening).find("Blue/BlueAnimeObject01 SoutiOpen"), std::string::npos);
    EXPECT_EQ(game.Json(boxBlocked)["BlueScript"]["BlueBasho"], 9) << "the chips lie on the box";
    EXPECT_EQ(game.Json(taken).value("PotachiToruSave", 0), 1);
    EXPECT_EQ(game.Json(taken).value("SofarHintMitaSave", 0), 1);
    EXPECT_EQ(game.Answer(slot), "-110 0 0");
    EXPECT_FALSE(game.Has(drawer, "Blue/PotachiToruButton"));
    EXPECT_TRUE(game.Has(drawer, "Blue/BlueSoutiUnderImage02"));
    EXPECT_EQ(game.Json(box)["BlueScript"]["BlueBasho"], 10);
}

TEST(BluePlayer, BackFromTheBoxShowsTheOpenDrawer) {
    // The dials are solved and the chips taken before the game starts, so the drawer can be opened
    // and the box entered straight away.
    Game game({{"BlueSoutiOwaruSave", 1}, {"PotachiToruSave", 1}});
    game.Do(kEnter).Do(kToTheDevice);
    game.Do({"tap BlueScript.SoutiUnderUpButtonClick", "wait 0.5", "sounds",
             "tap BlueScript.SoutiUnderOpenButtonClick"});
    // Asked directly after the tap that opens the drawer. The sounds command queued before it goes
    // unread.
    const auto sound = game.Ask("sounds");
    game.Do({"tap BlueScript.SoutiInBoxButtonClick01", "wait 0.5",
             "tap BlueScript.BlueBackButtonClick", "wait 0.5"});
    const auto state = game.Ask("state");
    const auto shown = game.Ask("shown");
    game.Run();
    EXPECT_TRUE(game.Has(sound, "Blue/BlueOtoObject01")) << game.Answer(sound);
    EXPECT_EQ(game.Json(state)["BlueScript"]["BlueBasho"], 9);
    // The three images show the same drawer in different conditions; just one of them may be
    // visible after coming back.
    EXPECT_TRUE(game.Has(shown, "Blue/BlueSoutiUnderImage02"));
    EXPECT_FALSE(game.Has(shown, "Blue/BlueSoutiUnderImage01"));
    EXPECT_FALSE(game.Has(shown, "Blue/BlueSoutiUnderImage03"));
}

TEST(BluePlayer, ATapInViewThirteenWithNothingSelectedTurnsBackToViewFour) {
    // Both frisbees are in the player's hands but neither is selected, so the tap has nothing to
    // throw.
    Game game({{"FrisbeeToruSave", 1}, {"MikanFrisbeeToruSave", 1}});
    game.Do(kEnter)
        .Do(kToTheDevice)
        .Do({"tap BlueScript.FurinukuButtonClick", "wait 1", "triggers"});
    const auto turned = game.Ask("state");
    game.Do({"tap BlueScript.ModoruNageruButtonClick"});
    // Asked before any wait, to catch the fade as it starts. The state asked next already holds
    // view 4, so the view changes at the start of the fade and not at its end.
    const auto fade = game.Ask("triggers");
    const auto state = game.Ask("state");
    game.Do({"wait 2"});
    const auto shown = game.Ask("shown");
    const auto prefs = game.Ask("prefs");
    game.Run();
    EXPECT_EQ(game.Json(turned)["BlueScript"]["BlueBasho"], 13);
    EXPECT_TRUE(game.Has(fade, "Blue/BlueGradAnimeObject GrayToClearLong")) << game.Answer(fade);
    EXPECT_EQ(game.Json(state)["BlueScript"]["BlueBasho"], 4);
    EXPECT_TRUE(game.Has(shown, "Blue/InImage04"));
    EXPECT_TRUE(game.Has(shown, "Blue/BlueBackButton"));
    EXPECT_FALSE(game.Has(shown, "Blue/FurimuitaImage01"));
    // Compares the whole save: no throw was counted and neither frisbee was used up.
    EXPECT_EQ(game.Json(prefs), json({{"FrisbeeToruSave", 1}, {"MikanFrisbeeToruSave", 1}}));
}

TEST(BluePlayer, TheFrisbeeWithTheRightRingsGoesInAndTheRoomTurns) {
    Game game(json{{"FrisbeeToruSave", 1}});
    // The rings are set before the walk to the device, and that list ends with the frisbee
    // selected, so the tap in view 13 throws it.
    game.Do(kEnter).Do(kRingsOnTarget).Do(kToTheDevice);
    // The five seconds cover both the frisbee's clip and the turn of the room that follows it.
    game.Do({"tap BlueScript.FurinukuButtonClick", "wait 1",
             "tap BlueScript.ModoruNageruButtonClick", "wait 5"});
    const auto prefs = game.Ask("prefs");
    const auto slot = game.Ask("rect Items/ItemBox02");
    const auto shown = game.Ask("shown");
    // With the frisbee gone, the same tap turns the player back to view 4; two steps back from
    // there lead to view 2, where the overlay has changed.
    game.Do({"tap BlueScript.ModoruNageruButtonClick", "wait 2",
             "tap BlueScript.BlueBackButtonClick", "wait 0.5", "tap BlueScript.BlueBackButtonClick",
             "wait 0.5"});
    const auto viewTwo = game.Ask("shown");
    game.Run();
    // The value 4 marks the frisbee as used up. FrisbeeNunberSave is absent, so a hit is not
    // counted as a missed throw.
    EXPECT_EQ(game.Json(prefs), json({{"FrisbeeToruSave", 4}, {"BlueKaitenOwaruSave", 1}}));
    // All zeros is the slot's place without an item; a held item is seen at x -110.
    EXPECT_EQ(game.Answer(slot), "0 0 0");
    EXPECT_TRUE(game.Has(shown, "Blue/FurimukiMaile02")) << "the paper lies on the floor now";
    EXPECT_FALSE(game.Has(shown, "Blue/FurimukiMaile01"));
    EXPECT_FALSE(game.Has(shown, "Blue/BlueCover"));
    EXPECT_FALSE(game.Has(shown, "Blue/BlueFrisbeeAnimeObject"));
    EXPECT_TRUE(game.Has(viewTwo, "Blue/InPaperImage02_2"));
}

TEST(BluePlayer, AMissComesBackToTheHandAndCountsTheThrow) {
    // The rings are left as they are at the start, which is not the position that fits, so the
    // throw misses.
    Game game(json{{"FrisbeeToruSave", 1}});
    game.Do(kEnter).Do(kToTheDevice);
    game.Do({"tap BlueScript.FurinukuButtonClick", "wait 1", "tap ItemScript.OnClickItem02",
             "tap BlueScript.ModoruNageruButtonClick"});
    // Asked at the moment of the throw; after the wait that follows, the clip has ended and the
    // tap area must be free again.
    const auto thrown = game.Ask("triggers");
    game.Do({"wait 2.5"});
    const auto prefs = game.Ask("prefs");
    const auto slot = game.Ask("rect Items/ItemBox02");
    const auto taps = game.Ask("taps");
    game.Run();
    EXPECT_TRUE(game.Has(thrown, "Blue/BlueFrisbeeAnimeObject Frisbee0")) << game.Answer(thrown);
    // The frisbee keeps the value 1, meaning still held, and one throw has been counted.
    EXPECT_EQ(game.Json(prefs), json({{"FrisbeeToruSave", 1}, {"FrisbeeNunberSave", 1}}));
    // The second slot while its item is held: -110 across and 220 down. The third slot stands at
    // 440.
    EXPECT_EQ(game.Answer(slot), "-110 220 0");
    EXPECT_TRUE(game.Has(taps, "BlueScript.ModoruNageruButtonClick")) << "the cover is gone";
}

TEST(BluePlayer, TheMikanFrisbeeGoesInOnceTheSidePanelIsOpen) {
    // Starts with two throws already counted, so that a hit wrongly added to the count would show
    // as 3.
    Game game(
        {{"MikanFrisbeeToruSave", 1}, {"BlueSidePanelOwaruSave", 1}, {"FrisbeeNunberSave", 2}});
    game.Do(kEnter).Do(kToTheDevice);
    game.Do({"tap BlueScript.FurinukuButtonClick", "wait 1", "tap ItemScript.OnClickItem04",
             "tap BlueScript.ModoruNageruButtonClick", "wait 2.5"});
    const auto prefs = game.Ask("prefs");
    const auto slot = game.Ask("rect Items/ItemBox04");
    const auto taps = game.Ask("taps");
    game.Run();
    // The mikan frisbee is used up with the value 4 and the count is still 2.
    EXPECT_EQ(game.Json(prefs), json({{"MikanFrisbeeToruSave", 4},
                                      {"BlueSidePanelOwaruSave", 1},
                                      {"FrisbeeNunberSave", 2}}));
    EXPECT_EQ(game.Answer(slot), "0 0 0");
    EXPECT_TRUE(game.Has(taps, "BlueScript.ModoruNageruButtonClick"));
}

TEST(BluePlayer, TheSidePanelOpensAfterTheMikanFrisbeesBackHasBeenSeen) {
    // The frisbee is held, but its back has not been looked at yet.
    Game game(json{{"MikanFrisbeeToruSave", 1}});
    game.Do(kEnter)
        .Do(kToTheDevice)
        .Do({"tap BlueScript.SoutiSideButtonClick01", "wait 0.5",
             "tap BlueScript.SoutiSideButtonClick02", "wait 0.5"});
    // 7 2 6 0 on the dials.
    for (int i = 0; i < 7; ++i) game.Do({"tap BlueScript.SidePanelButtonClick 0"});
    // Dials 0, 1 and 2 get 7, 2 and 6 taps; the last one already stands at 0.
    for (int i = 0; i < 2; ++i) game.Do({"tap BlueScript.SidePanelButtonClick 1"});
    for (int i = 0; i < 6; ++i) game.Do({"tap BlueScript.SidePanelButtonClick 2"});
    // The digits are right at this point, yet the panel must stay shut because the clue on the
    // frisbee's back has not been seen.
    game.Do({"tap BlueScript.SidePanelHanteiButtonClick", "wait 1.5"});
    const auto before = game.Ask("shown");
    // The slot is tapped twice to open the frisbee's close-up, which is then turned over and
    // closed. The dials are not touched in between, so only having seen the back can make the
    // second try succeed.
    game.Do({"tap ItemScript.OnClickItem04", "tap ItemScript.OnClickItem04",
             "tap ItemScript.MikanFrisbeeUraOmoteButtonClick", "tap ItemScript.ItemCloseButton",
             "tap BlueScript.SidePanelHanteiButtonClick", "wait 1.5"});
    const auto after = game.Ask("shown");
    const auto prefs = game.Ask("prefs");
    // Six taps on the dial with index 2, each moving the strip by 120, give -720.
    const auto dial = game.Ask("rect Blue/SideDial03");
    game.Run();
    EXPECT_TRUE(game.Has(before, "Blue/SoutiSideImage02"));
    EXPECT_FALSE(game.Has(before, "Blue/SoutiSideImage03"));
    EXPECT_TRUE(game.Has(after, "Blue/SoutiSideImage03"));
    EXPECT_FALSE(game.Has(after, "Blue/BlueCover"));
    EXPECT_EQ(game.Json(prefs).value("BlueSidePanelOwaruSave", 0), 1);
    EXPECT_EQ(game.Answer(dial), "-720 0 0");
}

TEST(BluePlayer, ThePaperIsOutOfReachUntilTheRoomHasTurnedAndThenTaken) {
    {
        // A new game in which the room has not turned. The block ends this session before the
        // second one is made.
        Game game;
        game.Do(kEnter).Do({"tap BlueScript.ForwardButtonClick01", "wait 0.5",
                            "tap BlueScript.InPaperUpButtonClick01", "wait 0.5",
                            "tap BlueScript.TodokanaiButtonClick"});
        const auto reaching = game.Ask("triggers");
        // Long enough for the reaching clip to end and lift the cover again.
        game.Do({"wait 2.5"});
        const auto after = game.Ask("taps");
        const auto state = game.Ask("state");
        game.Run();
        EXPECT_TRUE(game.Has(reaching, "Blue/BlueAnimeObject01 Todokanai"));
        EXPECT_TRUE(game.Has(after, "BlueScript.BlueBackButtonClick")) << "the cover is gone";
        // Reaching in vain leaves the player in the close-up, view 6, with the paper not taken.
        EXPECT_EQ(game.Json(state)["BlueScript"]["BlueBasho"], 6);
        EXPECT_EQ(game.Json(state)["ItemScript"]["PaperToru01"], 0);
    }
    // Here the room has turned from the start, so the paper is reached from view 1 by the button
    // ending in 02.
    Game game(json{{"BlueKaitenOwaruSave", 1}});
    game.Do(kEnter).Do({"tap BlueScript.InPaperUpButtonClick02", "wait 0.5",
                        "tap ItemScript.PaperToruButtonClick"});
    const auto prefs = game.Ask("prefs");
    const auto slot = game.Ask("rect Items/ItemBox03");
    const auto closeUp = game.Ask("shown");
    game.Do({"tap BlueScript.BlueBackButtonClick", "wait 0.5"});
    const auto viewOne = game.Ask("shown");
    game.Run();
    // Taking the paper adds its own key and changes nothing else.
    EXPECT_EQ(game.Json(prefs), json({{"BlueKaitenOwaruSave", 1}, {"PaperToru01Save", 1}}));
    EXPECT_EQ(game.Answer(slot), "-110 440 0");
    EXPECT_TRUE(game.Has(closeUp, "Blue/PaperImage03"));
    EXPECT_FALSE(game.Has(closeUp, "Blue/PaperImage02"));
    EXPECT_TRUE(game.Has(viewOne, "Blue/InImage01"));
    // Neither the close-up nor the paper's overlay in view 1 may remain after the paper is taken.
    EXPECT_FALSE(game.Has(viewOne, "Blue/PaperImage03"));
    EXPECT_FALSE(game.Has(viewOne, "Blue/InPaperImage02"));
}

// The game ended through the back key's quit panel (which lies above the cover) while the
// frisbee's clip played, after the throw stored the frisbee used up and before the clip's end
// turned the room: the next start finds the room turned, and the paper it brings within reach
// can be taken.
TEST(BluePlayer, AGameEndedWhileTheFrisbeeGoesInComesBackWithTheRoomTurned) {
    // The second key has nothing to do with the frisbee; it is there to show later that restoring
    // the room leaves other progress alone.
    Game cutOff(json{{"FrisbeeToruSave", 1}, {"KyubanToYaToHimoToruSave", 4}},
                {"--platform", "android"});
    cutOff.Do(kEnter).Do(kRingsOnTarget).Do(kToTheDevice);
    // Half a second after the throw its result is stored, but the clip is still playing. A much
    // longer wait would let the room turn and leave nothing to restore.
    cutOff.Do({"tap BlueScript.FurinukuButtonClick", "wait 1",
               "tap BlueScript.ModoruNageruButtonClick", "wait 0.5", "key back"});
    const auto quitPanel = cutOff.Ask("taps");
    cutOff.Do({"tap MenuScript.QuitYesButton"});
    cutOff.Run();
    // Fatal, because without the quit panel the game did not end in the way this test is about.
    ASSERT_TRUE(cutOff.Has(quitPanel, "MenuScript.QuitYesButton")) << cutOff.Answer(quitPanel);
    std::ifstream file(cutOff.SaveDir() / "prefs.json");
    const json gap = json::parse(file, nullptr, false);
    // The state in question: the frisbee is used up, yet no key says that the room has turned. If
    // this does not hold, the second half would prove nothing.
    ASSERT_EQ(gap, json({{"FrisbeeToruSave", 4}, {"KyubanToYaToHimoToruSave", 4}}));

    // Starts from exactly the save the first game left behind.
    Game next(gap);
    // The first command of the session, so the missing key must have been restored at the start
    // and not by anything the player does.
    const auto restored = next.Ask("prefs");
    const auto state = next.Ask("state");
    next.Do(kEnter).Do({"tap BlueScript.InPaperUpButtonClick02", "wait 0.5",
                        "tap ItemScript.PaperToruButtonClick"});
    const auto taken = next.Ask("prefs");
    next.Run();
    // The expected save is the old one with a single key added; comparing it whole shows that
    // nothing else was touched.
    json turned = gap;
    turned["BlueKaitenOwaruSave"] = 1;
    EXPECT_EQ(next.Json(restored), turned);
    // The running game must know of the turn as well as the save, because the way to the paper
    // depends on it.
    EXPECT_EQ(next.Json(state)["ItemScript"]["BlueKaitenOwaru"], 1);
    turned["PaperToru01Save"] = 1;
    EXPECT_EQ(next.Json(taken), turned);
}

}  // namespace
