// The inventory as a player meets it: the real program, a prepared save, driver commands.
//
// Each case runs on two contents: the game's own, and a stage of our own (the items' area with a
// stand-in for the rooms and the menu, tests/data/inventory) that keeps the inventory's cases
// apart from whatever the rooms put on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/driver_session.h"
#include "support/stand_in_scenes.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Both paths rest on macros that must expand to string literals when this test is compiled. They
// are read here alone, so a moved content folder needs no change in the cases.
const fs::path kGameContent = FD_CONTENT_DIR;
const fs::path kStage = fs::path(FD_TEST_DATA_DIR) / "inventory";

// The stage's scene with the items' area as the game has it, in `dir`.
fs::path StageContent(const fs::path& dir) {
    fs::create_directories(dir / "MainScene");
    // copy_file throws when its target exists. So `dir` has to start without these files, and the
    // stage's own MainScene must not hold an Items.json, or the copy after this loop would fail.
    // The iterator does not descend, so the stage's scene files have to lie flat.
    for (const auto& e : fs::directory_iterator(kStage / "MainScene"))
        fs::copy_file(e.path(), dir / "MainScene" / e.path().filename());
    fs::copy_file(kGameContent / "MainScene" / "Items.json", dir / "MainScene" / "Items.json");
    fd::test::WriteStandInScenes(dir);
    return dir;
}

// Runs the game on a save holding `save`; answers one line per command.
std::vector<std::string> Play(const fs::path& content, const json& save,
                              const std::vector<std::string>& commands) {
    fd::test::DriverOptions options = fd::test::WithSave(save.dump());
    options.args = {"--content '" + content.string() + "'"};
    fd::test::DriverSession game(options);
    // The whole script is sent before Run, so no command can depend on an earlier answer. A case
    // that needs a decision halfway has to be split into two plays.
    for (const auto& c : commands) game.Send(c);
    game.Send("quit");
    game.Run();
    // EXPECT and not ASSERT, because a function that returns a value cannot use gtest's fatal
    // checks. The code therefore goes on after a failure and the answers still have to be made fit
    // for indexing.
    EXPECT_EQ(game.ExitCode(), 0) << game.Stderr();
    std::vector<std::string> answers = game.Answers();
    EXPECT_EQ(answers.size(), commands.size() + 1) << game.Stderr();  // and the quit
    // Pads a short list with empty strings, so that a run that broke off early fails the callers'
    // comparisons instead of making them read past the end of the vector.
    answers.resize(commands.size() + 1);
    return answers;
}

// Looks for an element equal to the whole name, so "Items/UpKyuban" does not match
// "Items/UpKyubanToHimoToYa". Parsing runs with exceptions off: text that is not JSON becomes a
// discarded value, which is no array, and counts as "not there".
bool Has(const std::string& jsonArray, const std::string& name) {
    const json shown = json::parse(jsonArray, nullptr, false);
    if (!shown.is_array()) return false;
    for (const auto& e : shown)
        if (e == name) return true;
    return false;
}

// Runs every TEST_P once per content. gtest builds a new fixture for each run, so each gets its
// own stage folder, and each call of Play is a new game started from the save it is given.
class ItemPlayerTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // The parameter is a C string; wrapping one side in std::string compares the text, not the
        // pointers. Any parameter other than "game" selects the stage.
        content_ = GetParam() == std::string("game") ? kGameContent : StageContent(stage_.path());
    }
    // Takes the commands by value because it puts a wait in front of them. The wait's answer is
    // dropped again, so a[i] belongs to the i-th command the case wrote and the last element
    // answers the quit.
    std::vector<std::string> Play(const json& save, std::vector<std::string> commands) {
        // The scene's opening fade lets taps through once it is over.
        commands.insert(commands.begin(), "wait 2");
        // The `::` is needed: inside the class the plain name finds this member and hides the free
        // function.
        auto answers = ::Play(content_, save, commands);
        answers.erase(answers.begin());
        return answers;
    }
    // Made for both contents, though just the stage fills it. As a member it outlives every play
    // of the case, which the content path depends on.
    fd::test::TempFolder stage_{"fd_items_stage"};
    fs::path content_;
};

// The x of a slot's strip tells the selection and the y tells the item: -110 is held or open, -220
// is selected. The heights checked in these tests are multiples of 110, one row per item, and 880
// / 110 = 8 is the suction cup's row. So the strip goes -110, -220, and back to -110 once the
// second tap opens the close-up.
TEST_P(ItemPlayerTest, TheSuctionCupIsSelectedThenOpened) {
    const auto a =
        Play({{"KyubanToruSave", 1}},
             {"rect Items/ItemBox02", "tap ItemScript.OnClickItem02", "rect Items/ItemBox02",
              "tap ItemScript.OnClickItem02", "shown", "rect Items/ItemBox02", "sounds"});
    EXPECT_EQ(a[0], "-110 880 0");  // restored into its slot
    EXPECT_EQ(a[1], "ok");
    EXPECT_EQ(a[2], "-220 880 0");
    EXPECT_EQ(a[3], "ok");
    EXPECT_TRUE(Has(a[4], "Items/UpKyuban")) << a[4];
    EXPECT_TRUE(Has(a[4], "Items/ItemUpCloseButton")) << a[4];
    EXPECT_FALSE(Has(a[4], "Menu/MenuButton")) << a[4];
    EXPECT_EQ(a[5], "-110 880 0");
    EXPECT_FALSE(Has(a[6], "Items/WinOpenOtoObject")) << a[6];  // the suction cup opens silently
}

TEST_P(ItemPlayerTest, TheFoldedPaperOpensInItsCloseUp) {
    const auto a = Play({{"PaperToru01Save", 1}},
                        {"tap ItemScript.OnClickItem03", "tap ItemScript.OnClickItem03",
                         "tap ItemScript.PaperHirakeButtonClick", "prefs", "rect Items/ItemBox03",
                         "shown", "state", "tap ItemScript.ItemCloseButton", "shown"});
    EXPECT_EQ(a[2], "ok");
    const json prefs = json::parse(a[3]);
    // The default of -1 keeps a key that was never stored apart from a stored 0.
    EXPECT_EQ(prefs.value("PaperToru01Save", -1), 4);
    EXPECT_EQ(prefs.value("PaperToru02Save", -1), 1);
    EXPECT_EQ(a[4], "-110 550 0");
    EXPECT_TRUE(Has(a[5], "Items/UpPaper02")) << a[5];
    EXPECT_FALSE(Has(a[5], "Items/UpPaper01")) << a[5];
    // The running game has the opened paper at 3, close-up open, while the save above holds 1,
    // merely held. A reloaded game thus starts with the paper in its slot and no close-up.
    EXPECT_EQ(json::parse(a[6])["ItemScript"]["PaperToru02"], 3);
    EXPECT_FALSE(Has(a[8], "Items/UpPaper02")) << a[8];
    EXPECT_TRUE(Has(a[8], "Menu/MenuButton")) << a[8];
}

// The two taps on slot 2 open the suction cup, and the tap on slot 3 then selects the arrow behind
// the open picture, so the join finds one part in hand and the other held. Slot 2 moves from row
// 880 to row 770 and slot 3 falls back to 0 0 0, the empty position.
TEST_P(ItemPlayerTest, TheSuctionCupAndTheArrowJoin) {
    const auto a =
        Play({{"KyubanToruSave", 1}, {"YaToHimoToruSave", 1}},
             {"tap ItemScript.OnClickItem02", "tap ItemScript.OnClickItem02",
              "tap ItemScript.OnClickItem03", "tap ItemScript.YaToHimoToKyubanAwaseButtonClick",
              "prefs", "rect Items/ItemBox02", "rect Items/ItemBox03", "shown", "sounds"});
    EXPECT_EQ(a[3], "ok");
    const json prefs = json::parse(a[4]);
    EXPECT_EQ(prefs.value("KyubanToruSave", -1), 4);
    EXPECT_EQ(prefs.value("YaToHimoToruSave", -1), 4);
    EXPECT_EQ(prefs.value("KyubanToYaToHimoToruSave", -1), 1);
    EXPECT_EQ(a[5], "-110 770 0");
    EXPECT_EQ(a[6], "0 0 0");
    EXPECT_TRUE(Has(a[7], "Items/UpKyubanToHimoToYa")) << a[7];
    EXPECT_FALSE(Has(a[7], "Items/UpKyuban")) << a[7];
    EXPECT_TRUE(Has(a[8], "Items/ItemGetOtoObject")) << a[8];
}

TEST_P(ItemPlayerTest, TheSuctionCupAloneDoesNotJoinOverItsOwnCloseUp) {
    // Open the suction cup, select the chips, then the suction cup again: its picture stays.
    const auto a = Play({{"KyubanToruSave", 1}, {"PotachiToruSave", 1}},
                        {"tap ItemScript.OnClickItem02", "tap ItemScript.OnClickItem02",
                         "tap ItemScript.OnClickItem01", "tap ItemScript.OnClickItem02",
                         "tap ItemScript.YaToHimoToKyubanAwaseButtonClick", "prefs", "shown",
                         "rect Items/ItemBox02"});
    EXPECT_EQ(a[4], "ok");
    // Compares the whole store with the starting save, so a join that wrote anything, even an
    // extra key, would fail here. The "ok" before it says no more than that the tap was carried
    // out. The extra parentheses keep the commas of the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(json::parse(a[5]), (json{{"KyubanToruSave", 1}, {"PotachiToruSave", 1}}));
    EXPECT_TRUE(Has(a[6], "Items/UpKyuban")) << a[6];
    EXPECT_EQ(a[7], "-220 880 0");
}

TEST_P(ItemPlayerTest, EachRingOfTheFrisbeeTurnsThroughItsFourMarks) {
    struct Case {
        const char* op;
        const char* strip;
        const char* afterFive;
    };
    const Case cases[] = {{"FrisbeeBigButtonClick", "Items/FrisbeeBigRing", "-560 0 0"},
                          {"FrisbeeMiddleButtonClick", "Items/FrisbeeMiddleRing", "-400 0 0"},
                          {"FrisbeeSmallButtonClick", "Items/FrisbeeSmallRing", "-240 0 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        std::vector<std::string> commands = {"tap ItemScript.OnClickItem02",
                                             "tap ItemScript.OnClickItem02"};
        for (int i = 0; i < 4; ++i) commands.push_back(std::string("tap ItemScript.") + c.op);
        commands.push_back(std::string("rect ") + c.strip);
        commands.push_back(std::string("tap ItemScript.") + c.op);
        commands.push_back(std::string("rect ") + c.strip);
        // A new game per ring, so no ring starts from the turns of the one before. Answers 0 and 1
        // open the frisbee, 2 to 5 are four turns, 6 is the strip, 7 the fifth turn and 8 the
        // strip again, now one step from the start since 5 mod 4 = 1.
        const auto a = Play({{"FrisbeeToruSave", 1}}, commands);
        EXPECT_EQ(a[5], "ok");
        EXPECT_EQ(a[6], "0 0 0");  // four turns: back at the first mark
        EXPECT_EQ(a[8], c.afterFive);
    }
}

INSTANTIATE_TEST_SUITE_P(Contents, ItemPlayerTest, ::testing::Values("stage", "game"));

// The item animations play to their end and give the screen back; these need the stage's spots.
TEST(ItemAnimations, EachAnimationFillsItsSlotAndTakesTheCoverAway) {
    struct Case {
        const char* what;
        json save;
        std::vector<std::string> taps;
        float seconds;
        const char* strip;
        const char* at;
        const char* layer;
    };
    // The last case is the longest: two taps open the bellows, the first lid tap lifts the lid,
    // slot 5 puts the score in hand and the second lid tap takes it in. It is also the one that
    // plays on the second animation layer.
    const Case cases[] = {
        {"key taken",
         json::object(),
         {"KeyToruButtonClick"},
         1.2f,
         "Items/ItemBox03",
         "-110 110 0",
         "Items/ItemAnimeObject01"},
        {"key used",
         {{"KeyToruSave", 1}},
         {"OnClickItem03", "KeySasuButtonClick"},
         1.6f,
         "Items/ItemBox03",
         "0 0 0",
         "Items/ItemAnimeObject01"},
        {"frisbee pulled out",
         {{"KyubanToYaToHimoToruSave", 1}},
         {"OnClickItem02", "FrisbeeButtonClick"},
         2.1f,
         "Items/ItemBox02",
         "-110 220 0",
         "Items/ItemAnimeObject01"},
        {"mikan put in",
         {{"MikanToruSave", 1}},
         {"OnClickItem05", "MikanInButtonClick"},
         1.5f,
         "Items/ItemBox05",
         "0 0 0",
         "Items/ItemAnimeObject01"},
        {"chips eaten",
         {{"PotachiToruSave", 1}},
         {"PotachiEatButtonClick"},
         1.2f,
         "Items/ItemBox02",
         "0 0 0",
         "Items/ItemAnimeObject01"},
        {"score put in",
         {{"JyabaraToruSave", 1}, {"GakufuToruSave", 1}},
         {"OnClickItem03", "OnClickItem03", "JyabaraUpButtonClick", "OnClickItem05",
          "JyabaraUpButtonClick"},
         1.5f,
         "Items/ItemBox05",
         "0 0 0",
         "Items/ItemAnimeObject02"},
    };
    // One folder serves all cases, since the content is the same for each; what differs is the
    // save handed to each play.
    const fd::test::TempFolder stage("fd_items_stage");
    const fs::path content = StageContent(stage.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> commands;
        for (const auto& t : c.taps) commands.push_back("tap ItemScript." + t);
        commands.push_back("shown");
        commands.push_back("taps");  // the cover lies over everything, slot bar included
        commands.push_back("wait " + std::to_string(c.seconds));
        commands.push_back("shown");
        commands.push_back(std::string("rect ") + c.strip);
        // This is the free Play, without the fixture's opening wait, so the answers line up with
        // `commands` directly. With n taps, a[n] is the first "shown", n + 1 "taps", n + 2 the
        // wait, n + 3 the second "shown" and n + 4 the strip.
        const auto a = Play(content, c.save, commands);
        const std::size_t n = c.taps.size();
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(a[i], "ok") << c.taps[i];
        EXPECT_TRUE(Has(a[n], "Items/ItemCover")) << a[n];
        EXPECT_TRUE(Has(a[n], c.layer)) << a[n];
        EXPECT_EQ(a[n + 1], "[]");
        EXPECT_FALSE(Has(a[n + 3], "Items/ItemCover")) << a[n + 3];
        EXPECT_FALSE(Has(a[n + 3], c.layer)) << a[n + 3];
        EXPECT_EQ(a[n + 4], c.at);
    }
}

// The first two eats are waited out because the cover leaves nothing to tap while an animation
// plays. The third is not, so prefs and strip are read in the middle of it: the save is already
// written while slot 2 is still empty, and the strip moves during the 2.3 seconds that follow.
TEST(ItemAnimations, TheThirdHandfulOfChipsBringsTheSuctionCup) {
    const fd::test::TempFolder stage("fd_items_stage");
    const auto a = Play(
        StageContent(stage.path()), {{"PotachiToruSave", 1}},
        {"tap ItemScript.PotachiEatButtonClick", "wait 1.2", "tap ItemScript.PotachiEatButtonClick",
         "wait 1.2", "tap ItemScript.PotachiEatButtonClick", "prefs", "rect Items/ItemBox02",
         "wait 2.3", "rect Items/ItemBox02", "shown", "triggers"});
    EXPECT_EQ(a[4], "ok");
    EXPECT_EQ(json::parse(a[5]).value("KyubanToruSave", -1), 1);  // saved at once
    EXPECT_EQ(a[6], "0 0 0");                                     // pictured by the animation
    EXPECT_EQ(a[8], "-110 880 0");
    EXPECT_FALSE(Has(a[9], "Items/ItemCover")) << a[9];
    // The list also holds the triggers of the two earlier eats, so the last entry is the one to
    // look at.
    EXPECT_EQ(json::parse(a[10]).back(), "Items/ItemAnimeObject01 KyubanToru");
}

}  // namespace
