// The Yellow room's component against fakes: the views and their guards, the zoom chains, the
// knob, the dials, the lever, the left device, the lens and the picture push.
#include "game/rooms/yellow/yellow_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/state/shared_state.h"
#include "support/fakes.h"

namespace fd::game {
namespace {

using testing::FakeAnimator;
using testing::FakeHost;
using testing::FakeObject;
using Items = ItemState;

// Wires one room to a fake host, named fake objects and two animators, so a test clicks a room
// method and then reads what became visible, which triggers fired and what was stored. The game
// state lives in statics outside the fixture, which is why it is reset on both sides of a test.
class YellowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAllSharedState();
        room.AttachHost(host);
        // Pairs a name with a pointer to the room's member, so tests can speak of objects by
        // string and a new object needs just one row here. A member left out of the table is not
        // wired by the loop below.
        const std::pair<const char*, SceneObject * YellowScript::*> objects[] = {
            {"InImage01", &YellowScript::InImage01},
            {"InImage02", &YellowScript::InImage02},
            {"InImage03", &YellowScript::InImage03},
            {"InImage03_2", &YellowScript::InImage03_2},
            {"InImage04", &YellowScript::InImage04},
            {"InImage05", &YellowScript::InImage05},
            {"KabeDoorImage01", &YellowScript::KabeDoorImage01},
            {"KabeMaruImage01", &YellowScript::KabeMaruImage01},
            {"KabeMaruImage02", &YellowScript::KabeMaruImage02},
            {"KabeMaruImage03", &YellowScript::KabeMaruImage03},
            {"NobuButton", &YellowScript::NobuButton},
            {"NobuButtonDammy", &YellowScript::NobuButtonDammy},
            {"KakeraImage01", &YellowScript::KakeraImage01},
            {"KakeraImage02", &YellowScript::KakeraImage02},
            {"KakeraImage03", &YellowScript::KakeraImage03},
            {"KakeraImage04", &YellowScript::KakeraImage04},
            {"KakeraImage05", &YellowScript::KakeraImage05},
            {"KakeraImage06", &YellowScript::KakeraImage06},
            {"UpForwardImage01", &YellowScript::UpForwardImage01},
            {"UpForwardImage02", &YellowScript::UpForwardImage02},
            {"UpForwardImage03", &YellowScript::UpForwardImage03},
            {"UpForwardImage04", &YellowScript::UpForwardImage04},
            {"UpForwardImage05", &YellowScript::UpForwardImage05},
            {"RoomUpImage", &YellowScript::RoomUpImage},
            {"ThankImage", &YellowScript::ThankImage},
            {"MikanImage", &YellowScript::MikanImage},
            {"RightSoutiImage01", &YellowScript::RightSoutiImage01},
            {"RightSoutiImage02", &YellowScript::RightSoutiImage02},
            {"RightReverImage01", &YellowScript::RightReverImage01},
            {"RightReverImage02", &YellowScript::RightReverImage02},
            {"ButtonButton", &YellowScript::ButtonButton},
            {"LeftSoutiImage01", &YellowScript::LeftSoutiImage01},
            {"ButtonImage01", &YellowScript::ButtonImage01},
            {"FrisbeeImage01", &YellowScript::FrisbeeImage01},
            {"FrisbeeImage02", &YellowScript::FrisbeeImage02},
            {"MikanFrisbeeImage01", &YellowScript::MikanFrisbeeImage01},
            {"MikanFrisbeeImage02", &YellowScript::MikanFrisbeeImage02},
            {"YellowDoorImage", &YellowScript::YellowDoorImage},
            {"RedDoorImage", &YellowScript::RedDoorImage},
            {"YellowBackButton", &YellowScript::YellowBackButton},
            {"YellowCover", &YellowScript::YellowCover},
            {"YellowAnimeObject01", &YellowScript::YellowAnimeObject01},
            {"YellowGradAnimeObject", &YellowScript::YellowGradAnimeObject},
        };
        // Indexing creates the fake on first use. A std::map does not move its nodes on later
        // inserts, so the addresses handed to the room stay good.
        for (const auto& [name, member] : objects) room.*member = &object[name];
        room.YellowAnimator01 = &animator;
        // The fade has its own animator, so its triggers do not mix with the scene's and a test
        // can check that one log stayed empty while the other grew.
        room.YellowGradAnimator01 = &fade;
        // One fake serves wherever the room slides a picture strip: the dial tests read a dial's
        // offset from it, the push test the lens's slot.
        room.YellowRectObject01 = &strip;
    }
    void TearDown() override { ResetAllSharedState(); }

    // Indexing inserts a missing name instead of failing, so a misspelled name in a check for
    // something hidden would go unnoticed.
    bool Shown(const std::string& name) { return object[name].active; }
    // The names come out in the map's alphabetical order, so an expected list compared with this
    // must be sorted the same way.
    std::vector<std::string> ShownNow() {
        std::vector<std::string> names;
        for (const auto& [name, o] : object)
            if (o.active) names.push_back(name);
        return names;
    }
    // Puts the room at a view as a transition would have left it.
    void At(int view, std::initializer_list<const char*> shown) {
        // This adds to what is visible and hides nothing. Tests that loop over cases and compare
        // the full list therefore switch the objects off first.
        YellowState::YellowBasho = view;
        for (const char* name : shown) object[name].active = true;
    }
    // An empty string means nothing fired. Since this sees just the newest trigger, tests that
    // must rule out a repeat compare the size or count of the log instead.
    std::string LastTrigger() const { return animator.fired.empty() ? "" : animator.fired.back(); }
    std::string LastFade() const { return fade.fired.empty() ? "" : fade.fired.back(); }
    // Gives -1 for a key that was not flushed, which keeps "not stored" apart from a stored 0.
    int Stored(const std::string& key) const {
        auto it = host.prefs.flushed.find(key);
        return it == host.prefs.flushed.end() ? -1 : it->second;
    }

    // The fakes are declared before the room, so they are destroyed after it and the pointers it
    // holds outlast it.
    FakeHost host;
    std::map<std::string, FakeObject> object;
    FakeAnimator animator, fade;
    FakeObject strip;
    YellowScript room;
};

using Names = std::vector<std::string>;

// --- The views. ---

TEST_F(YellowTest, EntryShowsViewOneWithTheFragmentOnlyOnceTheKnobIsSolved) {
    for (int lock : {0, 1}) {
        SCOPED_TRACE(lock);
        for (auto& [name, o] : object) o.active = false;
        Items::YellowLockOwaru = lock;
        room.InYellowClick();
        EXPECT_EQ(YellowState::YellowBasho, 1);
        EXPECT_EQ(LastFade(), "BlackToClear");
        Names expected = {"InImage01", "YellowBackButton", "YellowGradAnimeObject"};
        if (lock) expected.push_back("KakeraImage01");
        // The fragment is pushed last but sorts between InImage01 and YellowBackButton, so the
        // list is put in the map's order before comparing.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ShownNow(), expected);
    }
}

TEST_F(YellowTest, ViewSixFollowsTheKnobTheKeyAndTheLever) {
    struct Case {
        int lock, key, lever;
        const char* picture;
    };
    // The knob outranks the rest: with lock 0 the first picture shows even with key 4 and lever 1.
    // With the lock open, key 0 gives the second picture whatever the lever says, and a nonzero
    // key lets the lever choose between the third and fourth.
    const Case cases[] = {
        {0, 0, 0, "UpForwardImage01"}, {0, 4, 1, "UpForwardImage01"}, {1, 0, 0, "UpForwardImage02"},
        {1, 0, 1, "UpForwardImage02"}, {1, 1, 0, "UpForwardImage03"}, {1, 4, 0, "UpForwardImage03"},
        {1, 4, 1, "UpForwardImage04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        for (auto& [name, o] : object) o.active = false;
        Items::YellowLockOwaru = c.lock;
        Items::KeyToru = c.key;
        Items::ReverOwaruGreenLightOn = c.lever;
        At(2, {"InImage02"});
        room.UpForwardButton01Click();
        EXPECT_EQ(YellowState::YellowBasho, 6);
        // Comparing the full list also proves that InImage02 went away and that no second wall
        // picture is left on top.
        EXPECT_EQ(ShownNow(), (Names{c.picture, "YellowGradAnimeObject"}));
    }
}

TEST_F(YellowTest, TheFirstLooksAtTheWallAheadAndTheWhiteboardAreStoredOnce) {
    At(2, {"InImage02"});
    room.UpForwardButton01Click();
    EXPECT_EQ(Stored("RedYukaHintMitaSave"), 1);
    // The flush count runs through the whole test: 1 after the wall, still 1 after looking again,
    // then 2 once the whiteboard clue is added.
    EXPECT_EQ(host.prefs.flushes, 1);
    room.YellowBackButtonClick();
    room.UpForwardButton01Click();
    EXPECT_EQ(host.prefs.flushes, 1) << "seen before: nothing stored again";

    Items::MikanToru = 0;
    At(7, {"UpForwardImage05"});
    room.NozokuButtonClick02();
    EXPECT_EQ(Stored("PanelHintMitaWhitBordSave"), 1);
    EXPECT_TRUE(Shown("MikanImage"));
    EXPECT_FALSE(Shown("ThankImage"));
    room.YellowBackButtonClick();
    // Changing the value between two looks shows that the picture is chosen on entry: 0 gives
    // MikanImage, 4 gives ThankImage, and the one from the earlier look must be gone.
    Items::MikanToru = 4;
    room.NozokuButtonClick02();
    EXPECT_EQ(host.prefs.flushes, 2);
    EXPECT_TRUE(Shown("ThankImage"));
    EXPECT_FALSE(Shown("MikanImage"));
}

TEST_F(YellowTest, LookingUpMovesBetweenTheWallsBehindTheCoverButNotBackOnceTheWallHasTurned) {
    At(3, {"InImage03"});
    room.MiageruButtonClick01();
    EXPECT_EQ(LastTrigger(), "Miageru01");
    // The cover has to be up during the move, while the view number and the pictures have already
    // changed by the time the click returns.
    EXPECT_TRUE(Shown("YellowCover"));
    EXPECT_TRUE(Shown("InImage04"));
    EXPECT_FALSE(Shown("InImage03"));
    EXPECT_EQ(YellowState::YellowBasho, 4);

    room.MiageruButtonClick02();
    EXPECT_EQ(LastTrigger(), "Miageru02");
    EXPECT_EQ(YellowState::YellowBasho, 3);

    Items::YellowMawaru = 1;
    At(4, {"InImage04"});
    // The last trigger is already Miageru02, so a wrongly repeated one would look the same.
    // Comparing the log's size catches it.
    const auto fired = animator.fired.size();
    room.MiageruButtonClick02();
    EXPECT_EQ(animator.fired.size(), fired);
    EXPECT_EQ(YellowState::YellowBasho, 4);
    EXPECT_TRUE(Shown("InImage04"));
}

TEST_F(YellowTest, TheTurnedWallShowsWheneverViewThreeIsEntered) {
    Items::YellowMawaru = 1;
    At(1, {"InImage01"});
    // View three is entered twice here, from view one and again from the door side, because both
    // ways in must choose the turned picture over InImage03.
    room.RightButtonClick01();
    EXPECT_TRUE(Shown("InImage03_2"));
    EXPECT_FALSE(Shown("InImage03"));
    room.DoorSideMoveButtonClick();
    EXPECT_FALSE(Shown("InImage03_2"));
    room.ModoruRightButtonClick();
    EXPECT_TRUE(Shown("InImage03_2"));
    EXPECT_EQ(YellowState::YellowBasho, 3);
}

TEST_F(YellowTest, TheDoorSideHasNoBackButtonAndShowsTheFrisbeesLyingOut) {
    Items::FrisbeeDeta = 1;
    // The back button is made visible first, so the check below proves that the move hides it.
    At(4, {"InImage04", "YellowBackButton"});
    room.DoorSideMoveButtonClick();
    EXPECT_EQ(YellowState::YellowBasho, 5);
    EXPECT_FALSE(Shown("YellowBackButton"));
    EXPECT_TRUE(Shown("FrisbeeImage01"));
    EXPECT_FALSE(Shown("MikanFrisbeeImage01"));

    const auto fades = fade.fired.size();
    room.YellowBackButtonClick();  // no row for view 5: the fade only
    // One click adds two triggers to the fade log, so the count rises by two even though the view
    // stays the same.
    EXPECT_EQ(fade.fired.size(), fades + 2);
    EXPECT_EQ(YellowState::YellowBasho, 5);
    EXPECT_TRUE(Shown("InImage05"));
}

TEST_F(YellowTest, TheSideWayComesOutInTheHallFacingTheClosedRedDoor) {
    // Starts from a value other than 1, so the check on the hall's position can pass only if
    // leaving the room writes it.
    KaitenState::Basho = 3;
    object["YellowDoorImage"].active = true;
    // Both frisbees and the yellow door are put on screen although the way out shows neither, so
    // the exact list at the end fails if one of them is left behind.
    At(5, {"InImage05", "FrisbeeImage01", "MikanFrisbeeImage01"});
    room.DeruButtonClick();
    EXPECT_EQ(LastFade(), "BlackToClear");
    EXPECT_EQ(YellowState::YellowBasho, 0);
    EXPECT_EQ(KaitenState::Basho, 1);
    EXPECT_EQ(ShownNow(), (Names{"RedDoorImage", "YellowGradAnimeObject"}));
}

TEST_F(YellowTest, TheWallCircleOpensOnlyAfterTheShadowClueFadeIncluded) {
    At(3, {"InImage03"});
    room.KabeMaruUpButtonClick();
    // The guard has to come before the fade. Checking the view alone would miss a fade that plays
    // and leads nowhere.
    EXPECT_TRUE(fade.fired.empty());
    EXPECT_EQ(YellowState::YellowBasho, 3);
    Items::KageHintoMita = 1;
    room.KabeMaruUpButtonClick();
    EXPECT_EQ(LastFade(), "GrayToClear");
    EXPECT_EQ(YellowState::YellowBasho, 16);
    EXPECT_TRUE(Shown("KabeMaruImage01"));
}

TEST_F(YellowTest, BothZoomChainsWalkForwardAndBackToWhereTheyBegan) {
    struct Case {
        int start;
        const char* view;
        std::vector<int> forward, back;
    };
    // Both chains use the same zoom pictures, so the view number has to remember the starting
    // wall: 13 leads back to view 1, while 130 leads back to view 4. The first chain goes from 15
    // to 17 because 16 is the wall circle.
    const Case cases[] = {
        {1, "InImage01", {13, 14, 15, 17}, {15, 14, 13, 1}},
        {4, "InImage04", {130, 140, 150, 170}, {150, 140, 130, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        for (auto& [name, o] : object) o.active = false;
        // With the knob solved the fragment shows on the wall, so the walk back can also be
        // checked for restoring it.
        Items::YellowLockOwaru = 1;
        At(c.start, {c.view});
        for (int step = 1; step <= 4; ++step) {
            // Steps count from 1 and the expected views from 0. From view 1, step 4 reads
            // forward[3], which is 17.
            room.KakeraUpButtonClick(step);
            EXPECT_EQ(YellowState::YellowBasho, c.forward[static_cast<std::size_t>(step - 1)]);
        }
        EXPECT_TRUE(Shown("KakeraImage05"));
        for (int view : c.back) {
            room.YellowBackButtonClick();
            EXPECT_EQ(YellowState::YellowBasho, view);
        }
        EXPECT_TRUE(Shown(c.view));
        // The fragment on the wall has its own picture for each starting point, unlike the zooms
        // in between.
        EXPECT_TRUE(Shown(c.start == 1 ? "KakeraImage01" : "KakeraImage06"));
        for (const char* zoom :
             {"KakeraImage02", "KakeraImage03", "KakeraImage04", "KakeraImage05"})
            EXPECT_FALSE(Shown(zoom)) << zoom;
    }
}

TEST_F(YellowTest, TheLastZoomStoresTheFragmentClueOnlyTheFirstTime) {
    for (int round = 0; round < 2; ++round) {
        // The second round starts again from view 15 without a reset, so the click runs in full
        // and just the stored clue can hold back another flush.
        At(15, {"KakeraImage04"});
        room.KakeraUpButtonClick(4);
    }
    EXPECT_EQ(Stored("PanelHintMitaKakeraSave"), 1);
    EXPECT_EQ(host.prefs.flushes, 1);
}

TEST_F(YellowTest, AZoomNumberOutsideOneToFourPlaysOnlyTheFade) {
    // Tries the values just outside the range, 0 and 5, and a negative one. The view and its
    // picture must survive, though the fade still runs, unlike at the guarded wall circle.
    for (int n : {0, 5, -1}) {
        At(1, {"InImage01"});
        room.KakeraUpButtonClick(n);
        EXPECT_EQ(YellowState::YellowBasho, 1);
        EXPECT_EQ(LastFade(), "GrayToClear");
        EXPECT_EQ(ShownNow(), (Names{"InImage01", "YellowGradAnimeObject"}));
    }
}

TEST_F(YellowTest, LeavingTheKnobOrTheCircleForgetsItsInput) {
    // Three turns are a half-finished answer. If leaving kept them, the remaining four on a later
    // visit would complete the seven.
    YellowState::NobuString = "RRL";
    At(12, {"KabeDoorImage01", "NobuButton"});
    room.YellowBackButtonClick();
    EXPECT_EQ(YellowState::NobuString, "");
    EXPECT_EQ(YellowState::YellowBasho, 4);

    // This string belongs to the hall's state, yet stepping back from the circle clears it, so the
    // doors have to be opened in order again before a push can succeed.
    KaitenState::KaitenString = "RGB";
    At(16, {"KabeMaruImage02"});
    room.YellowBackButtonClick();
    EXPECT_EQ(KaitenState::KaitenString, "");
    EXPECT_EQ(YellowState::YellowBasho, 3);
    EXPECT_TRUE(Shown("InImage03"));
    EXPECT_FALSE(Shown("KabeMaruImage02"));
}

TEST_F(YellowTest, TheKnobIsLiveOnlyWithItsClueSeenAndTheLockClosed) {
    struct Case {
        int lock, hint;
        const char* knob;
    };
    // Just one of the four combinations gives the live knob: clue seen and lock still closed. The
    // other three show NobuButtonDammy in its place.
    const Case cases[] = {{0, 1, "NobuButton"},
                          {0, 0, "NobuButtonDammy"},
                          {1, 1, "NobuButtonDammy"},
                          {1, 0, "NobuButtonDammy"}};
    for (const Case& c : cases) {
        for (auto& [name, o] : object) o.active = false;
        Items::YellowLockOwaru = c.lock;
        Items::NobuSawaruHintmita = c.hint;
        At(4, {"InImage04"});
        room.KabeDoorUpButtonClick01();
        EXPECT_EQ(ShownNow(), (Names{"KabeDoorImage01", c.knob, "YellowGradAnimeObject"}))
            << c.lock << c.hint;
    }
}

// --- The knob. ---

TEST_F(YellowTest, TheKnobSolvesOnlyOnALeftTurnEndingTheSevenWithItsClueSeen) {
    struct Case {
        const char* turns;
        int hint;
        bool solves;
    };
    // A left turn compares the end of the string with RRLRRRL. In LLRRLRRRL the last seven match
    // once the leading LL is passed over, while RLRRRL is one turn short. The early left turns
    // also compare while fewer than seven have been entered, which must not match or read out of
    // bounds.
    const Case cases[] = {
        {"RRLRRRL", 1, true},
        {"LLRRLRRRL", 1, true},  // wrong turns before the seven do not matter
        {"RRLRRRLR", 1, true},   // solved on the seventh; the right turn after it changes nothing
        {"RRLRRRR", 1, false},   // six right ones and a right turn
        {"RRLRRR", 1, false},
        {"RRLRRRL", 0, false},  // the clue not seen: a left turn never compares
        {"RLRRRL", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turns);
        // The turns build up in a static string, so without this reset one case's ending would
        // join the next one's beginning, and a solved lock would carry over.
        ResetAllSharedState();
        host.prefs = {};
        animator.fired.clear();
        Items::NobuSawaruHintmita = c.hint;
        for (const char* t = c.turns; *t; ++t) {
            // Lowered before each turn, so the check after it proves that this turn raised the
            // cover and not an earlier one.
            object["YellowCover"].active = false;
            if (*t == 'L')
                room.NobuSawaruButtonClickL();
            else
                room.NobuSawaruButtonClickR();
            EXPECT_TRUE(Shown("YellowCover"));
            EXPECT_TRUE(Shown("YellowAnimeObject01"));
        }
        // The string keeps the whole history: it is neither cut to seven nor emptied on solving,
        // as the nine-turn and eight-turn cases show.
        EXPECT_EQ(YellowState::NobuString, c.turns);
        EXPECT_EQ(Items::YellowLockOwaru, c.solves ? 1 : 0);
        EXPECT_EQ(Stored("YellowLockOwaruSave"), c.solves ? 1 : -1);
        // Counting finds the solving trigger even when a right turn follows it, where the last
        // trigger would be a different one.
        const auto solved =
            std::count(animator.fired.begin(), animator.fired.end(), "NobuSawaruOwaru");
        EXPECT_EQ(solved, c.solves ? 1 : 0);
        EXPECT_EQ(std::count(animator.fired.begin(), animator.fired.end(), "NobuSawaruR"),
                  std::count(c.turns, c.turns + std::strlen(c.turns), 'R'));
    }
}

// --- The right device. ---

TEST_F(YellowTest, ADialGoesRoundItsSevenFacesAndMovesOnlyItsOwnStrip) {
    for (int tap = 1; tap <= 8; ++tap) {
        room.RightSoutiButtonClick(1);
        // The faces run 0 to 6 and the strip moves 200 per face. Tap 6 puts it at -1200, tap 7
        // brings face and offset back to 0, and tap 8 shows face 1 at -200 again.
        const int face = tap % 7;
        EXPECT_EQ(YellowState::RightButtonNunber[1], face) << tap;
        EXPECT_EQ(YellowState::RightButtonX[1], -200 * face) << tap;
        EXPECT_EQ(strip.pos, (Vec3{-200.0f * static_cast<float>(face), 0, 0})) << tap;
    }
    EXPECT_EQ(YellowState::RightButtonNunber[0], 0);
    EXPECT_EQ(YellowState::RightButtonNunber[2], 0);
}

TEST_F(YellowTest, DialIndexesOutsideTheDeviceDoNothing) {
    // An unusual starting position is used because a stray write of zero would not show against a
    // strip already at zero.
    strip.pos = {7, 7, 7};
    for (int index : {-1, 3, 100}) room.RightSoutiButtonClick(index);
    EXPECT_EQ(YellowState::RightButtonNunber, (std::array<int, 3>{}));
    EXPECT_EQ(strip.pos, (Vec3{7, 7, 7}));
    EXPECT_TRUE(animator.fired.empty());
}

// Builds the integer argument that an operation's Accepts check expects, with the kind set to
// match the field that is filled.
OpArg IntArg(int value) {
    OpArg arg;
    arg.kind = ArgKind::Int;
    arg.i = value;
    return arg;
}

TEST_F(YellowTest, DialIndexesOutsideTheDeviceAreRefusedInContent) {
    const Operation* dial = YellowScript::Type().FindOp("RightSoutiButtonClick");
    ASSERT_NE(dial, nullptr);
    // The same limits are enforced in two places: here the operation table refuses the argument,
    // while the test before this one calls the method directly and relies on its own guard.
    for (int index : {0, 1, 2}) EXPECT_TRUE(dial->Accepts(IntArg(index))) << index;
    for (int index : {-1, 3}) EXPECT_FALSE(dial->Accepts(IntArg(index))) << index;
    const Operation* zoom = YellowScript::Type().FindOp("KakeraUpButtonClick");
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->Accepts(IntArg(4)));
    EXPECT_FALSE(zoom->Accepts(IntArg(5)));
}

TEST_F(YellowTest, TheAnswerSetBeforeTheStarClueOpensOnlyAfterADialGoesRoundOnceMore) {
    // 1, 6, 5 dialled while the star clue is still unseen: nothing opens.
    for (int dial = 0; dial < 3; ++dial)
        for (int step = 0; step < YellowState::RightButtonNunberAnswer[dial]; ++step)
            room.RightSoutiButtonClick(dial);
    // Twelve taps leave the dials at 1, 6 and 5, the right answer, yet the unseen clue keeps the
    // device shut.
    EXPECT_EQ(Items::RightSoutiOwaru, 0);
    EXPECT_TRUE(animator.fired.empty());

    // Seeing the clue opens nothing by itself, because the comparison is made on a dial tap.
    Items::StarHintMita = 1;
    object["RightSoutiImage02"].active = true;
    // Dial 0 stands at 1, so the taps take it through 2, 3, 4, 5, 6 and 0, and the seventh returns
    // it to 1. Just that tap completes the answer again.
    for (int step = 1; step <= 7; ++step) {
        room.RightSoutiButtonClick(0);
        EXPECT_EQ(Items::RightSoutiOwaru, step == 7 ? 1 : 0) << step;
    }
    // The full log is compared: none of the eighteen taps before the last may fire a trigger, and
    // the lid opens once.
    EXPECT_EQ(animator.fired, (std::vector<std::string>{"FutaAku"}));
    EXPECT_TRUE(Shown("YellowCover"));
    EXPECT_FALSE(Shown("RightSoutiImage02"));
    EXPECT_TRUE(Shown("RightReverImage01"));
    EXPECT_TRUE(Shown("ButtonButton"));
    EXPECT_EQ(Stored("RightSoutiOwaruSave"), 1);
}

TEST_F(YellowTest, ASolvedDeviceShowsTheLidAsItStandsInsteadOfTurningTheDial) {
    struct Case {
        int lever, button;
        const char* lid;
        bool buttonShown;
    };
    // The lever alone picks the lid picture and the button's own value decides whether it shows.
    // Both 1 and 4 hide it, so the test is for zero and not for one particular value.
    const Case cases[] = {{0, 0, "RightReverImage01", true},
                          {1, 0, "RightReverImage02", true},
                          {1, 4, "RightReverImage02", false},
                          {0, 1, "RightReverImage01", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lid);
        for (auto& [name, o] : object) o.active = false;
        Items::RightSoutiOwaru = 1;
        Items::ReverOwaruGreenLightOn = c.lever;
        Items::ButtonToru = c.button;
        YellowState::RightButtonNunber = {1, 6, 5};
        At(11, {"RightSoutiImage02"});
        room.RightSoutiButtonClick(2);
        // The dials must stay on the answer, since a tap on the solved device goes to the lid
        // instead of the counter.
        EXPECT_EQ(YellowState::RightButtonNunber, (std::array<int, 3>{1, 6, 5}));
        EXPECT_TRUE(Shown(c.lid));
        EXPECT_TRUE(Shown("RightSoutiImage02"));
        EXPECT_EQ(Shown("ButtonButton"), c.buttonShown);
    }
}

TEST_F(YellowTest, TheLeverSavesAtOnceAndAnimatesASecondLaterBehindTheCover) {
    room.ReverPull();
    EXPECT_TRUE(Shown("YellowCover"));
    EXPECT_FALSE(Shown("YellowAnimeObject01"));
    EXPECT_TRUE(animator.fired.empty());
    // The fake host records the delayed call but does not run it, so the test makes the second
    // step by hand below. The value is stored in the first step and does not depend on the delayed
    // one taking place.
    EXPECT_EQ(host.invoked, (std::vector<std::pair<std::string, float>>{{"ReverPull02", 1.0f}}));
    EXPECT_EQ(Stored("ReverOwaruGreenLightOnSave"), 1);

    room.ReverPull02();
    EXPECT_TRUE(Shown("YellowAnimeObject01"));
    EXPECT_EQ(LastTrigger(), "Rever");
}

// --- The left device. ---

TEST_F(YellowTest, TheLeftDeviceGivesOutTheFirstThingThatApplies) {
    struct Case {
        const char* name;
        int mikanNageta, mikanFrisbee, lens, frisbee, frisbeeOut, mikanFrisbeeOut;
        const char* trigger;
        std::map<std::string, int> stored;
    };
    // The order matters where several things could come out. The third row differs from the lens
    // row just in MikanNageta, 1 against 2, and the mikan wins. Storing 2 in that branch is what
    // lets the next press move on to the lens. Likewise FrisbeeDeta 1 alone turns the FrisbeeDeru
    // row into a plain OsuDake.
    const Case cases[] = {
        {"nothing to give", 0, 0, 0, 0, 0, 0, "OsuDake", {}},
        {"the mikan put in",
         1,
         0,
         0,
         0,
         0,
         0,
         "MikanFrisbeeDeru",
         {{"MikanNagetaSave", 2}, {"MikanFrisbeeDetaSave", 1}}},
        {"the mikan first, though the frisbee could come",
         1,
         4,
         0,
         4,
         0,
         0,
         "MikanFrisbeeDeru",
         {{"MikanNagetaSave", 2}, {"MikanFrisbeeDetaSave", 1}}},
        {"the lens after the mikan frisbee went in",
         2,
         4,
         0,
         4,
         0,
         0,
         "RenzDeru",
         {{"RenzToruSave", 1}}},
        {"the frisbee after the lens", 2, 4, 1, 4, 0, 0, "FrisbeeDeru", {{"FrisbeeDetaSave", 1}}},
        {"the frisbee while the lens is used up",
         2,
         4,
         4,
         4,
         0,
         0,
         "FrisbeeDeru",
         {{"FrisbeeDetaSave", 1}}},
        {"the frisbee already lying out", 2, 4, 1, 4, 1, 0, "OsuDake", {}},
        {"the mikan frisbee lying out", 2, 1, 0, 4, 0, 1, "OsuDake", {}},
        {"the frisbee not gone in", 2, 4, 1, 1, 0, 0, "OsuDake", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAllSharedState();
        host.prefs = {};
        animator.fired.clear();
        object["YellowCover"].active = false;
        Items::MikanNageta = c.mikanNageta;
        Items::MikanFrisbeeToru = c.mikanFrisbee;
        Items::RenzToru = c.lens;
        Items::FrisbeeToru = c.frisbee;
        Items::FrisbeeDeta = c.frisbeeOut;
        Items::MikanFrisbeeDeta = c.mikanFrisbeeOut;
        room.FrisbeeSoutiButtonClick();
        EXPECT_TRUE(Shown("YellowCover"));
        EXPECT_TRUE(Shown("YellowAnimeObject01"));
        // Comparing the whole log proves that one press gives one thing, even when a later branch
        // would apply as well.
        EXPECT_EQ(animator.fired, (std::vector<std::string>{c.trigger}));
        EXPECT_EQ(host.prefs.flushed, c.stored);
        // The mikan row writes two keys but flushes once, so both reach storage together. A press
        // that gives nothing must not flush.
        EXPECT_EQ(host.prefs.flushes, c.stored.empty() ? 0 : 1);
    }
}

// --- The wall circle. ---

TEST_F(YellowTest, TheLensShowsThePictureOnlyWhileItIsInHand) {
    // The value 1 is what the left device stores when the lens comes out and 4 is what a
    // successful push leaves, so neither counts as holding it. Just 2 does.
    for (int lens : {0, 1, 3, 4}) {
        At(16, {"KabeMaruImage01"});
        Items::RenzToru = lens;
        room.RenzMiruButtonClcik();
        EXPECT_FALSE(Shown("YellowCover")) << lens;
        EXPECT_TRUE(Shown("KabeMaruImage01"));
        EXPECT_EQ(Items::RenzHintMita, 0);
    }
    EXPECT_TRUE(animator.fired.empty());

    Items::RenzToru = 2;
    for (int look = 1; look <= 2; ++look) {
        room.RenzMiruButtonClcik();
        // Looking again stores again, unlike the fragment and whiteboard clues, which are written
        // on the first look.
        EXPECT_EQ(host.prefs.flushes, look) << "stored on every look";
    }
    EXPECT_EQ(LastTrigger(), "RenzMiru");
    EXPECT_TRUE(Shown("YellowCover"));
    EXPECT_FALSE(Shown("KabeMaruImage01"));
    EXPECT_TRUE(Shown("KabeMaruImage02"));
    EXPECT_EQ(Stored("RenzHintMitaSave"), 1);
}

TEST_F(YellowTest, ThePushChecksTheLastFiveDoorsOpenedInTheHall) {
    struct Case {
        const char* doors;
        bool opens;
    };
    // The last five letters must be exactly RGBRY. BBRGBRY passes because its first two are
    // ignored, but RGBRYR fails since its last five are GBRYR. Strings shorter than five, the
    // empty one included, must fail without reading before their start, and both order and letter
    // case count.
    const Case cases[] = {{"", false},       {"RGBR", false},  {"GBRY", false},
                          {"RGBRY", true},   {"YRGBRY", true}, {"BBRGBRY", true},
                          {"RGBRYR", false}, {"RGRBY", false}, {"rgbry", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doors);
        ResetAllSharedState();
        host.prefs = {};
        animator.fired.clear();
        for (auto& [name, o] : object) o.active = false;
        At(16, {"KabeMaruImage02"});
        KaitenState::KaitenString = c.doors;
        Items::RenzToru = 2;
        // The strip starts away from the origin, so the later check at zero proves that the push
        // moved it.
        strip.pos = {-220, 1210, 0};
        room.PictPushButtonClick();
        EXPECT_TRUE(Shown("YellowCover"));
        EXPECT_EQ(LastTrigger(), c.opens ? "RenzPushHasiraDeru" : "RenzPush");
        EXPECT_EQ(Items::HasiraDeru, c.opens ? 1 : 0);
        EXPECT_EQ(Shown("KabeMaruImage03"), c.opens);
        EXPECT_EQ(Shown("KabeMaruImage02"), !c.opens);
        if (c.opens) {
            EXPECT_EQ(Items::RenzToru, 4);
            EXPECT_EQ(strip.pos, (Vec3{0, 0, 0})) << "the lens's slot shows empty";
            EXPECT_EQ(host.prefs.flushed,
                      (std::map<std::string, int>{{"HasiraDeruSave", 1}, {"RenzToruSave", 4}}));
            EXPECT_EQ(host.prefs.flushes, 1);
        } else {
            // A wrong push costs nothing: the lens stays in hand, the picture stays up and storage
            // is untouched, so the player can try again.
            EXPECT_EQ(Items::RenzToru, 2);
            EXPECT_EQ(host.prefs.flushes, 0);
        }
    }
}

}  // namespace
}  // namespace fd::game
