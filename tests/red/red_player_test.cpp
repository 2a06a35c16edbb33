// The Red room as a player meets it: the real program from a prepared save, played through the
// driver from the hall's red door.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/driver_session.h"
#include "support/json_answers.h"
#include "support/stand_in_scenes.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using fd::test::DriverSession;
using fd::test::Has;
using fd::test::Parsed;
using fd::test::WithSave;
using nlohmann::json;

// Past the scene's own fade, through the red door, into view 1 with its fade over.
void EnterTheRedRoom(DriverSession& game) {
    // The answers to the last two queries are dropped on purpose. A triggers query reports what
    // has fired since the previous one, so asking here keeps the entry's own fade out of the first
    // answer a test looks at.
    for (const char* c : {"wait 1", "tap KaitenScript.DoorsOpenButtonClick R",
                          "tap RedScript.InRedClick", "wait 1", "triggers", "sounds"})
        game.Send(c);
}

// One tap and what the player sees once its fade and animation are over.
struct Step {
    std::string tap;  // "RedScript.InRedClick02", "ItemScript.OnClickItem02", ...
    // The value RedBasho must have after the tap. It can equal the one before:
    // KeyHoleOpenButtonClick swaps a picture and stays in view 5.
    int basho;
    // Full object paths that must be in, or missing from, the answer to "shown". Objects in
    // neither list go unchecked, so a step names just the pictures that tell its view apart.
    std::vector<std::string> shown, hidden;
    // Entries looked for in the reports for this step alone. The defaults let a row stop early; a
    // row that needs a later list has to write {} for the ones before it.
    std::vector<std::string> triggers = {}, notTriggers = {}, sounds = {};
};

// The numbers Send returned for one step's commands. They are exchanged for text through Answer
// after Run, which is why sending and checking are two separate passes.
struct Answers {
    std::size_t tap, state, shown, triggers, sounds;
};

// Queues the commands of the whole walk and appends one Answers per step, in step order, so that
// Check can pair the two vectors by index. Two seconds pass before the state is asked for, which
// leaves room for the fade and for an animation that swaps pictures when it ends.
void Walk(DriverSession& game, const std::vector<Step>& steps, std::vector<Answers>& out) {
    for (const auto& s : steps) {
        Answers a;
        a.tap = game.Send("tap " + s.tap);
        game.Send("wait 2");
        a.state = game.Send("state");
        a.shown = game.Send("shown");
        a.triggers = game.Send("triggers");
        a.sounds = game.Send("sounds");
        out.push_back(a);
    }
}

// Needs a session that has already run and one entry in answers for each step, since both vectors
// are read with the same index.
void Check(const DriverSession& game, const std::vector<Step>& steps,
           const std::vector<Answers>& answers) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const Answers& a = answers[i];
        // Counts from 1 and repeats the tap, because RedBackButtonClick occurs several times in
        // one walk and its name alone would not identify the failing row.
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + s.tap);
        EXPECT_EQ(game.Answer(a.tap), "ok");
        EXPECT_EQ(Parsed(game.Answer(a.state))["RedScript"]["RedBasho"], s.basho);
        const json shown = Parsed(game.Answer(a.shown));
        for (const auto& name : s.shown) EXPECT_TRUE(Has(shown, name)) << name;
        for (const auto& name : s.hidden) EXPECT_FALSE(Has(shown, name)) << name;
        // Whatever the step did, the cover, the animation object and the fade object must be gone
        // by now. One left up would mean that the end of an animation or fade was not handled.
        for (const char* gone : {"Red/RedCover", "Red/RedAnimeObject01", "Red/RedGradAnimeObject"})
            EXPECT_FALSE(Has(shown, gone)) << gone << " is still up";
        const json triggers = Parsed(game.Answer(a.triggers));
        for (const auto& t : s.triggers) EXPECT_TRUE(Has(triggers, t)) << t << " in " << triggers;
        for (const auto& t : s.notTriggers)
            EXPECT_FALSE(Has(triggers, t)) << t << " in " << triggers;
        const json sounds = Parsed(game.Answer(a.sounds));
        for (const auto& t : s.sounds) EXPECT_TRUE(Has(sounds, t)) << t << " in " << sounds;
    }
}

// Plays one whole walk in a single run of the program, so every step starts from the view the
// previous step left. A wrong view early in the list therefore makes later rows fail as well; read
// the first failure first.
void PlayWalk(const std::string& save, const std::vector<Step>& steps) {
    DriverSession game(WithSave(save));
    EnterTheRedRoom(game);
    std::vector<Answers> answers;
    Walk(game, steps, answers);
    game.Send("quit");
    game.Run();
    // A run that ended badly may lack answers, so checking stops here. ASSERT leaves PlayWalk but
    // not the calling test, which goes on with its next case.
    ASSERT_EQ(game.ExitCode(), 0) << game.Stderr();
    Check(game, steps, answers);
}

// Written the way the triggers answer lists them: object path, a space, trigger name. The gray
// fade goes with moves inside the room, the black one with the way back to the hall.
const std::string kGray = "Red/RedGradAnimeObject GrayToClear";
const std::string kBlack = "Red/RedGradAnimeObject BlackToClear";

// The save has the sofa clue, which view 5 needs, and the chips but not the bellows, so on the
// seat PotachiDeruButton must show and JabaraDeruButton must not. RedYukaAnaOwaruSave is absent,
// which gives the long way over the carpet: turning it back is animated and the next tap leads to
// view 7.
TEST(RedRoom, EveryViewWhileTheHoleIsClosedAndBackToTheHall) {
    PlayWalk(
        R"({"SofarHintMitaSave": 1, "PotachiToruSave": 1})",
        {
            {"RedScript.InRedClick02", 2, {"Red/InImage02"}, {"Red/InImage01"}, {kGray}},
            {"RedScript.SofarUpButtonClick01", 3, {"Red/SofarImage01"}, {"Red/InImage02"}},
            {"RedScript.SofarUpButtonClick02",
             4,
             {"Red/SofarImage02", "Red/PotachiDeruButton"},
             {"Red/SofarImage01", "Red/RedBackButton", "Red/JabaraDeruButton"},
             {"Red/RedAnimeObject01 Suwaru"}},
            {"RedScript.TatuButtonClick",
             3,
             {"Red/SofarImage01", "Red/RedBackButton"},
             {"Red/SofarImage02", "Red/PotachiDeruButton"},
             {"Red/RedAnimeObject01 Tatu"}},
            {"RedScript.SofarUpButtonClick03", 5, {"Red/SofarImage01", "Red/SofarImage03"}, {}},
            {"RedScript.KeyHoleOpenButtonClick", 5, {"Red/SofarImage04"}, {"Red/SofarImage03"}},
            {"RedScript.RedBackButtonClick", 3, {"Red/SofarImage01"}, {"Red/SofarImage04"}},
            {"RedScript.RedBackButtonClick", 2, {"Red/InImage02"}, {"Red/SofarImage01"}},
            {"RedScript.CarpetUpButtonClick", 6, {"Red/CarpetImage01"}, {"Red/InImage02"}},
            {"RedScript.CarpetMekuruButtonClick",
             6,
             {"Red/CarpetImage02"},
             {"Red/CarpetImage01"},
             {kGray, "Red/RedAnimeObject01 Mekuru"}},
            {"RedScript.CarpetSoutiUpButtonClick",
             7,
             {"Red/CarpetSoutiImage01"},
             {"Red/CarpetImage02"}},
            {"RedScript.RedBackButtonClick", 6, {"Red/CarpetImage02"}, {"Red/CarpetSoutiImage01"}},
            {"RedScript.RedBackButtonClick", 2, {"Red/InImage02"}, {"Red/CarpetImage02"}},
            {"RedScript.RedBackButtonClick", 1, {"Red/InImage01"}, {"Red/InImage02"}},
            {"RedScript.RedBackButtonClick",
             0,
             {"Hall/RedOpenObject"},
             {"Red/InImage01", "Red/RedBackButton"},
             {kBlack}},
        });
}

// With the hole open, the two carpet taps swap pictures with a sound and without a fade, and view
// 7 is skipped: CarpetSoutiUpButtonClick stays in view 6 and shows CarpetImage03. The absent
// triggers are listed as well, because the pictures alone would not reveal an animation that still
// played.
TEST(RedRoom, OnceTheHoleIsOpenTheCarpetLeadsStraightToItAndDownIntoIt) {
    PlayWalk(R"({"RedYukaAnaOwaruSave": 1})",
             {
                 {"RedScript.InRedClick02", 2, {"Red/InImage02"}, {}},
                 {"RedScript.CarpetUpButtonClick", 6, {"Red/CarpetImage01"}, {}},
                 {"RedScript.CarpetMekuruButtonClick",
                  6,
                  {"Red/CarpetImage02"},
                  {"Red/CarpetImage01"},
                  {},
                  {kGray, "Red/RedAnimeObject01 Mekuru"},
                  {"Red/RedOtoObject01"}},
                 {"RedScript.CarpetSoutiUpButtonClick",
                  6,
                  {"Red/CarpetImage03"},
                  {"Red/CarpetImage02", "Red/CarpetSoutiImage01"},
                  {},
                  {kGray},
                  {"Red/RedOtoObject02"}},
                 {"RedScript.AnaNozokuButtonClick",
                  8,
                  {"Red/AnaImage01"},
                  {"Red/CarpetImage03"},
                  {kGray, "Red/RedAnimeObject01 Nozoku"}},
                 {"RedScript.AnaHintButtonClick",
                  9,
                  {"Red/AnaHintImage01"},
                  {},
                  {"Red/RedAnimeObject01 HintMiru"}},
                 {"RedScript.RedBackButtonClick",
                  8,
                  {"Red/AnaImage01"},
                  {"Red/AnaHintImage01"},
                  {"Red/RedAnimeObject01 HintMiruKaeru"},
                  {kGray}},
                 {"RedScript.RedBackButtonClick", 6, {"Red/CarpetImage03"}, {"Red/AnaImage01"}},
                 {"RedScript.RedBackButtonClick", 2, {"Red/InImage02"}, {"Red/CarpetImage03"}},
             });
}

// Coming back from view 9 has to choose between two pictures of the hole. FrisbeeToruSave decides:
// without it AnaImage01 returns, with 1 it is AnaImage02, and the other one must stay hidden.
TEST(RedRoom, BackFromTheClueShowsTheHoleAsTheFrisbeeLeftIt) {
    struct Case {
        const char* save;
        // The picture expected in views 8 and 9 and again after going back. It stays visible
        // behind AnaHintImage01 while the clue is up.
        const char* hole;
        const char* other;
    };
    const Case cases[] = {
        {R"({"RedYukaAnaOwaruSave": 1})", "Red/AnaImage01", "Red/AnaImage02"},
        {R"({"RedYukaAnaOwaruSave": 1, "FrisbeeToruSave": 1})", "Red/AnaImage02", "Red/AnaImage01"},
    };
    // The first four steps have empty lists since they just lead to the hole; their view numbers
    // are still checked, so a wrong turn shows up where it happens.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hole);
        PlayWalk(c.save,
                 {
                     {"RedScript.InRedClick02", 2, {}, {}},
                     {"RedScript.CarpetUpButtonClick", 6, {}, {}},
                     {"RedScript.CarpetMekuruButtonClick", 6, {}, {}},
                     {"RedScript.CarpetSoutiUpButtonClick", 6, {}, {}},
                     {"RedScript.AnaNozokuButtonClick", 8, {c.hole}, {c.other}},
                     {"RedScript.AnaHintButtonClick", 9, {"Red/AnaHintImage01", c.hole}, {}},
                     {"RedScript.RedBackButtonClick",
                      8,
                      {c.hole},
                      {"Red/AnaHintImage01", c.other},
                      {"Red/RedAnimeObject01 HintMiruKaeru"},
                      {kGray}},
                 });
    }
}

// The same tap is made with and without SofarHintMitaSave. The spot is tappable in both runs and
// answers "ok"; the difference lies in what the script does with the tap, 3 meaning it stayed at
// the sofa and 5 that it moved on.
TEST(RedRoom, TheSofaSpotWaitsForTheSofaClue) {
    struct Case {
        const char* save;
        int basho;
    };
    for (const Case& c : {Case{"{}", 3}, Case{R"({"SofarHintMitaSave": 1})", 5}}) {
        SCOPED_TRACE(c.save);
        DriverSession game(WithSave(c.save));
        EnterTheRedRoom(game);
        // The closing "triggers" takes away the gray fades of the two moves before it. Without it
        // the check for kGray would find one of those and the run without the clue would fail.
        for (const char* t : {"tap RedScript.InRedClick02", "wait 1",
                              "tap RedScript.SofarUpButtonClick01", "wait 1", "triggers"})
            game.Send(t);
        const auto tap = game.Send("tap RedScript.SofarUpButtonClick03");
        const auto triggers = game.Send("triggers");
        const auto state = game.Send("state");
        game.Run();
        EXPECT_EQ(game.Answer(tap), "ok");
        EXPECT_EQ(Parsed(game.Answer(state))["RedScript"]["RedBasho"], c.basho);
        // Before the clue the tap does nothing at all, not even the fade.
        EXPECT_EQ(Has(Parsed(game.Answer(triggers)), kGray), c.basho == 5);
    }
}

// Sitting down and taking out the chips both start an animation, and the list of tappable things
// must be empty during each. Between the two it must fill again, slot bar included, or the first
// check would pass on a screen that is stuck.
TEST(RedRoom, NothingCanBeTappedDuringARoomAnimationNotEvenTheSlotBar) {
    DriverSession game(WithSave(R"({"PotachiToruSave": 1})"));  // a slot that could be selected
    EnterTheRedRoom(game);
    for (const char* t :
         {"tap RedScript.InRedClick02", "wait 1", "tap RedScript.SofarUpButtonClick01", "wait 1"})
        game.Send(t);
    // No wait follows this tap, so the next two commands meet the animation while it is still
    // running.
    const auto sit = game.Send("tap RedScript.SofarUpButtonClick02");
    const auto during = game.Send("taps");
    const auto slot = game.Send("tap ItemScript.OnClickItem01");
    game.Send("wait 1");
    const auto after = game.Send("taps");
    const auto chips = game.Send("tap RedScript.PotachiDeruButtonClick");
    const auto duringChips = game.Send("taps");
    game.Run();
    EXPECT_EQ(game.Answer(sit), "ok");
    EXPECT_EQ(game.Answer(during), "[]");
    // Searching from the end with start position 0 can match at index 0 alone, so this is a prefix
    // test. The rest of the message may change without breaking it.
    EXPECT_EQ(game.Answer(slot).rfind("error: not tappable", 0), 0u) << game.Answer(slot);
    const json free = Parsed(game.Answer(after));
    EXPECT_TRUE(Has(free, "RedScript.TatuButtonClick")) << free;
    EXPECT_TRUE(Has(free, "ItemScript.OnClickItem01")) << free;
    EXPECT_EQ(game.Answer(chips), "ok");
    EXPECT_EQ(game.Answer(duringChips), "[]");
}

// The ten letters, tapped from left to right, that open the hole once the floor clue has been
// seen. The string is used as the argument of ten separate taps.
const char* const kSolution = "SDUDDUSSUD";

// The right letters alone are not enough; RedYukaHintMitaSave must be 1 as well. The third case
// taps DDSU first, 14 letters in all, and still opens, because the last ten letters count and a
// false start needs no reset.
TEST(RedRoom, TenRightSquaresOpenTheHoleOnlyAfterTheFloorClue) {
    struct Case {
        const char* save;
        std::string taps;
        bool opens;
    };
    const Case cases[] = {
        {"{}", kSolution, false},
        {R"({"RedYukaHintMitaSave": 1})", kSolution, true},
        {R"({"RedYukaHintMitaSave": 1})", std::string("DDSU") + kSolution, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save + (" " + c.taps));
        DriverSession game(WithSave(c.save));
        EnterTheRedRoom(game);
        // The walk ends in view 7, where the squares are. The last query empties the sound list,
        // so RedOtoObject02 found later must come from the opening.
        for (const char* t :
             {"tap RedScript.InRedClick02", "wait 1", "tap RedScript.CarpetUpButtonClick", "wait 1",
              "tap RedScript.CarpetMekuruButtonClick", "wait 1",
              "tap RedScript.CarpetSoutiUpButtonClick", "wait 1", "sounds"})
            game.Send(t);
        std::vector<std::size_t> taps;
        for (char l : c.taps)
            taps.push_back(game.Send(std::string("tap RedScript.UpDownSquareButtonClick ") + l));
        // The opening is delayed by 1.5 seconds after the tenth letter. This query comes at once
        // and the next one a second later, both inside the pause; after another second, 2 in all,
        // the hole must be open and the state can be read.
        const auto paused = game.Send("taps");
        // Asked during the pause: the flag has to be stored with the tenth letter, so that
        // quitting before the picture changes does not lose the opened hole.
        const auto prefs = game.Send("prefs");
        game.Send("wait 1");
        const auto stillPaused = game.Send("taps");
        game.Send("wait 1");
        const auto state = game.Send("state");
        const auto shown = game.Send("shown");
        const auto sounds = game.Send("sounds");
        game.Run();

        for (auto t : taps) EXPECT_EQ(game.Answer(t), "ok");
        EXPECT_EQ(Parsed(game.Answer(prefs)).value("RedYukaAnaOwaruSave", 0), c.opens ? 1 : 0);
        // Without an opening the squares stay tappable, so the list must not be empty then. The
        // comparison covers both outcomes in one line.
        EXPECT_EQ(game.Answer(paused) == "[]", c.opens);
        EXPECT_EQ(game.Answer(stillPaused) == "[]", c.opens);
        const json state_ = Parsed(game.Answer(state));
        EXPECT_EQ(state_["RedScript"]["RedBasho"], c.opens ? 6 : 7);
        // Letters are kept after a match and wrong ones are not dropped, so the third case ends
        // with all 14.
        EXPECT_EQ(state_["RedScript"]["UDSquareString"], c.taps);
        const json on = Parsed(game.Answer(shown));
        EXPECT_EQ(Has(on, "Red/CarpetImage03"), c.opens);
        EXPECT_EQ(Has(on, "Red/CarpetSoutiImage01"), !c.opens);
        EXPECT_FALSE(Has(on, "Red/RedCover"));
        EXPECT_EQ(Has(Parsed(game.Answer(sounds)), "Red/RedOtoObject02"), c.opens);
    }
}

// Back from view 7 must empty UDSquareString, otherwise letters from an earlier visit would count
// towards the ten of the next.
TEST(RedRoom, LeavingTheSquaresForgetsTheLettersTappedSoFar) {
    DriverSession game(WithSave(R"({"RedYukaHintMitaSave": 1})"));
    EnterTheRedRoom(game);
    for (const char* t :
         {"tap RedScript.InRedClick02", "wait 1", "tap RedScript.CarpetUpButtonClick", "wait 1",
          "tap RedScript.CarpetMekuruButtonClick", "wait 1",
          "tap RedScript.CarpetSoutiUpButtonClick", "wait 1",
          "tap RedScript.UpDownSquareButtonClick S", "tap RedScript.UpDownSquareButtonClick D"})
        game.Send(t);
    const auto before = game.Send("state");
    game.Send("tap RedScript.RedBackButtonClick");
    // Asked straight after the tap with no wait: the string and the view number change within the
    // tap itself, while the fade is still running.
    const auto after = game.Send("state");
    game.Run();
    EXPECT_EQ(Parsed(game.Answer(before))["RedScript"]["UDSquareString"], "SD");
    EXPECT_EQ(Parsed(game.Answer(after))["RedScript"]["UDSquareString"], "");
    EXPECT_EQ(Parsed(game.Answer(after))["RedScript"]["RedBasho"], 6);
}

// Slot 2 is selected first and the tool is then used on the hole from view 8. Using it ends in
// view 6 with the carpet picture and the hole's picture gone, and the save records both the
// frisbee and the changed state of the tool.
TEST(RedRoom, TheJoinedToolFishesTheFrisbeeOutOfTheHole) {
    DriverSession game(WithSave(R"({"RedYukaAnaOwaruSave": 1, "KyubanToYaToHimoToruSave": 1})"));
    EnterTheRedRoom(game);
    for (const char* t :
         {"tap RedScript.InRedClick02", "wait 1", "tap RedScript.CarpetUpButtonClick", "wait 1",
          "tap RedScript.CarpetMekuruButtonClick", "wait 1",
          "tap RedScript.CarpetSoutiUpButtonClick", "wait 1", "tap RedScript.AnaNozokuButtonClick",
          "wait 1", "tap ItemScript.OnClickItem02"})
        game.Send(t);
    const auto use = game.Send("tap ItemScript.FrisbeeButtonClick");
    const auto during = game.Send("taps");
    game.Send("wait 3");
    const auto state = game.Send("state");
    const auto shown = game.Send("shown");
    const auto slot = game.Send("rect Items/ItemBox02");
    const auto prefs = game.Send("prefs");
    // One more tap after the animation shows that control really came back: from view 6 the back
    // button has to lead to view 2.
    const auto back = game.Send("tap RedScript.RedBackButtonClick");
    const auto afterBack = game.Send("state");
    game.Run();

    EXPECT_EQ(game.Answer(use), "ok");
    EXPECT_EQ(game.Answer(during), "[]");
    EXPECT_EQ(Parsed(game.Answer(state))["RedScript"]["RedBasho"], 6);
    const json on = Parsed(game.Answer(shown));
    EXPECT_TRUE(Has(on, "Red/CarpetImage03")) << on;
    EXPECT_FALSE(Has(on, "Red/AnaImage01")) << on;
    EXPECT_FALSE(Has(on, "Items/ItemCover")) << on;
    // Compared as plain text, so the position of slot 2 must match exactly, including the order
    // and spacing of the numbers.
    EXPECT_EQ(game.Answer(slot), "-110 220 0");
    const json saved = Parsed(game.Answer(prefs));
    EXPECT_EQ(saved.value("FrisbeeToruSave", 0), 1);
    // The tool's value goes from the 1 of the prepared save to 4 through its use.
    EXPECT_EQ(saved.value("KyubanToYaToHimoToruSave", 0), 4);
    EXPECT_EQ(game.Answer(back), "ok");
    EXPECT_EQ(Parsed(game.Answer(afterBack))["RedScript"]["RedBasho"], 2);
}

// The bellows on the seat: the mikan comes with the first play after the score went in, by a
// pull at once or by a push through the end of its animation; an armed long pull likewise.
TEST(RedRoom, TheBellowsHandOutTheMikanAndPlayTheLongPull) {
    // The bellows come out pushed together: a first pull opens them for a push.
    const std::vector<std::string> openThem = {"tap RedScript.JabaraPlayButtonClick 1", "wait 1"};
    // The score goes into the bellows through their close-up, while seated.
    std::vector<std::string> scoreIn = openThem;
    // Follows the pull in openThem. The close-up is shut at the end, because the play that comes
    // next is a tap on the seat. The order counts: the answer to every tap in this list must be
    // "ok", so one made too early fails the case.
    for (const char* t :
         {"tap ItemScript.OnClickItem03", "tap ItemScript.OnClickItem03",
          "tap ItemScript.JyabaraUpButtonClick", "tap ItemScript.OnClickItem05",
          "tap ItemScript.JyabaraUpButtonClick", "wait 2", "tap ItemScript.ItemCloseButton"})
        scoreIn.push_back(t);
    // The first pull comes before the arming. An armed pull would play the long pull itself and
    // leave nothing for the push this case is about.
    std::vector<std::string> armed = openThem;
    armed.push_back("tap RedScript.JyabaraLongNumButtonClick");
    struct Case {
        const char* what;
        const char* save;
        std::vector<std::string> before;
        const char* play;
        // The complete list in firing order, not a selection. A push that leads to something more
        // has two entries, its own animation and the one started when that ends.
        std::vector<std::string> triggers;
        const char* slot5;  // the mikan's slot afterwards
        int mikanSaved;
    };
    const Case cases[] = {
        {"pull with the score in",
         R"({"JyabaraToruSave": 1, "GakufuToruSave": 4})",
         {},
         "1",
         {"Red/RedAnimeObject01 MiaknMorau"},
         "-110 990 0",
         1},
        {"push with the score in",
         R"({"JyabaraToruSave": 1, "GakufuToruSave": 1})",
         scoreIn,
         "2",
         {"Red/RedAnimeObject01 JabaraOsu", "Red/RedAnimeObject01 MiaknMorau"},
         "-110 990 0",
         1},
        {"armed push",
         R"({"JyabaraToruSave": 1, "MikanToruSave": 1})",
         armed,
         "2",
         {"Red/RedAnimeObject01 JabaraOsu", "Red/RedAnimeObject01 JyabaraLong"},
         "-110 990 0",  // held from before
         1},
        {"plain pull",
         R"({"JyabaraToruSave": 1})",
         {},
         "1",
         {"Red/RedAnimeObject01 JabaraHiku"},
         "0 0 0",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DriverSession game(WithSave(c.save));
        EnterTheRedRoom(game);
        // Leads to the seat, view 4, and takes the bellows out; the play button is of use only
        // there.
        for (const char* t :
             {"tap RedScript.InRedClick02", "wait 1", "tap RedScript.SofarUpButtonClick01",
              "wait 1", "tap RedScript.SofarUpButtonClick02", "wait 1",
              "tap RedScript.JabaraDeruButtonClick", "wait 1"})
            game.Send(t);
        std::vector<std::size_t> before;
        for (const auto& t : c.before) before.push_back(game.Send(t));
        // Drops what the walk and the preparing taps fired, which the exact comparison of the
        // trigger list depends on.
        game.Send("triggers");
        const auto play = game.Send(std::string("tap RedScript.JabaraPlayButtonClick ") + c.play);
        // Long enough for a push and for the animation that follows it, one after the other.
        game.Send("wait 3");
        const auto triggers = game.Send("triggers");
        const auto state = game.Send("state");
        const auto shown = game.Send("shown");
        const auto slot = game.Send("rect Items/ItemBox05");
        const auto prefs = game.Send("prefs");
        const auto taps = game.Send("taps");
        game.Run();

        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(game.Answer(before[i]), "ok") << c.before[i];
        EXPECT_EQ(game.Answer(play), "ok");
        EXPECT_EQ(Parsed(game.Answer(triggers)), json(c.triggers));
        // Zero in every case: the armed push has used up its arming by the end, and the others
        // were not armed.
        EXPECT_EQ(Parsed(game.Answer(state))["RedScript"]["JyabaraLongNum"], 0);
        const json on = Parsed(game.Answer(shown));
        // Holds for the pushes too, since the animation that follows a push in these cases pulls
        // the bellows out again.
        EXPECT_TRUE(Has(on, "Red/SuwaruJabaraImage02")) << "the bellows end pulled out";
        EXPECT_FALSE(Has(on, "Red/SuwaruJabaraImage01"));
        EXPECT_FALSE(Has(on, "Red/RedCover"));
        EXPECT_EQ(game.Answer(slot), c.slot5);
        EXPECT_EQ(Parsed(game.Answer(prefs)).value("MikanToruSave", 0), c.mikanSaved);
        // The seat must be playable again afterwards; a cover that stayed up would empty this
        // list.
        EXPECT_TRUE(Has(Parsed(game.Answer(taps)), "RedScript.JabaraPlayButtonClick 2"));
    }
}

// A tap area on the bellows that passes anything but 1 or 2 is a mistake in the content.
TEST(RedRoom, ContentThatPlaysTheBellowsWithAnythingButPullOrPushDoesNotLoad) {
    // Both runs use the same content but for one number. The run with 2 proves that the content is
    // otherwise valid, so the failure with 3 can be put down to the argument.
    for (const auto& [arg, loads] : {std::pair{"2", true}, std::pair{"3", false}}) {
        SCOPED_TRACE(arg);
        const fd::test::TempFolder folder("fd_red_bellows");
        const fs::path& dir = folder.path();
        // Must come before the writes below: an ofstream does not create missing folders and would
        // fail without a word.
        fs::create_directories(dir / "MainScene");
        fd::test::WriteStandInScenes(dir);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk before the program starts.
        std::ofstream(dir / "MainScene" / "scene.json") << R"({"areas": ["Red.json"]})";
        std::ofstream(dir / "MainScene" / "Red.json")
            << R"({"name": "Red", "components": [{"type": "RedScript"}], "children": [
                 {"name": "Bellows", "rect": [0, 0, 100, 100], "label": "Bellows",
                  "tap": {"call": "RedScript.JabaraPlayButtonClick", "arg": )"
            << arg << "}}]}";
        fd::test::DriverOptions options;
        options.args = {"--content '" + dir.string() + "'"};
        DriverSession game(options);
        // Lets the run with valid content end by itself with code 0. With the bad argument the
        // program is expected to stop with code 2 while loading.
        game.Send("quit");
        game.Run();
        EXPECT_EQ(game.ExitCode(), loads ? 0 : 2) << game.Stderr();
        if (!loads) {
            // The message has to name both the object and the call, so that whoever edits the
            // content can find the faulty area.
            EXPECT_NE(game.Stderr().find("Bellows"), std::string::npos) << game.Stderr();
            EXPECT_NE(game.Stderr().find("JabaraPlayButtonClick"), std::string::npos)
                << game.Stderr();
        }
    }
}

}  // namespace
