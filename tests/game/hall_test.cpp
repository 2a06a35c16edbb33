/*
 * Checks how the player moves about: the hall's four doors through KaitenScript, then entering and
 * leaving rooms through RedScript and GreenScript. The hall tests set KaitenState::Basho, press a
 * button and look at the trigger fired, the new Basho and the doors shown. The room tests click
 * into a room and back out, and follow the view and the fade. Where the player stands is kept in
 * static state shared by the scripts, so each test starts from a reset.
 */
#include <gtest/gtest.h>

#include "game/navigation/kaiten_script.h"
#include "game/rooms/green/green_script.h"
#include "game/rooms/red/red_script.h"
#include "game/state/shared_state.h"
#include "support/fakes.h"

namespace fd::game {
namespace {

using testing::FakeAnimator;
using testing::FakeHost;
using testing::FakeObject;

class HallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAllSharedState();
        hall.AttachHost(host);
        hall.CoverObject = &cover;
        hall.KaitenAnimeObject = &layer;
        hall.KaitenAnimator = &animator;
        // Both lists run red, blue, yellow, green, the order in which Basho counts from 1, so a
        // door's index is Basho - 1. The turn test relies on this.
        SceneObject** closes[] = {&hall.RedCloseObject, &hall.BlueCloseObject,
                                  &hall.YellowCloseObject, &hall.GreenCloseObject};
        SceneObject** opens[] = {&hall.RedOpenObject, &hall.BlueOpenObject, &hall.YellowOpenObject,
                                 &hall.GreenOpenObject};
        for (int i = 0; i < 4; ++i) {
            *closes[i] = &close[i];
            *opens[i] = &open[i];
        }
        // Red's closed door starts out shown, so the door order test can see that opening takes it
        // down.
        close[0].active = true;
    }
    void TearDown() override { ResetAllSharedState(); }
    // Adds the flags of all eight door objects, so a door shown both open and closed counts as
    // two.
    int ShownDoors() const {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += close[i].active + open[i].active;
        return n;
    }

    FakeHost host;
    FakeObject cover, layer, close[4], open[4];
    FakeAnimator animator;
    KaitenScript hall;
};

TEST_F(HallTest, EightTurnsFireTheirTriggersAndLeaveTheNextDoorClosed) {
    struct Case {
        bool right;
        int from;
        const char* trigger;
        int to;
    };
    // Right adds one to Basho and left takes one away, wrapping at the ends: right from 4 goes to
    // 1, and left from 1 goes to 4.
    const Case cases[] = {
        {true, 1, "RedToBlue", 2},     {true, 2, "BlueToYellow", 3},
        {true, 3, "YellowToGreen", 4}, {true, 4, "GreenToRed", 1},
        {false, 1, "RedToGreen", 4},   {false, 2, "BlueToRed", 1},
        {false, 3, "YellowToBlue", 2}, {false, 4, "GreenToYellow", 3},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) close[i].active = open[i].active = false;
        open[c.from - 1].active = true;  // turning away from an open door closes nothing else
        KaitenState::Basho = c.from;
        animator.fired.clear();
        // Lowered before each turn, so that finding them up afterwards proves that this button
        // press raised them.
        cover.active = layer.active = false;
        c.right ? hall.RightButton() : hall.LeftButton();
        EXPECT_EQ(animator.fired, std::vector<std::string>{c.trigger});
        EXPECT_EQ(KaitenState::Basho, c.to);
        EXPECT_TRUE(close[c.to - 1].active) << c.trigger;
        // The new closed door is already known to be shown, so a total of 1 means that the open
        // door left behind was hidden and no other came up.
        EXPECT_EQ(ShownDoors(), 1) << c.trigger;
        EXPECT_TRUE(cover.active && layer.active);  // the clip's last event takes them down
    }
}

TEST_F(HallTest, TurningFromNowhereShowsTheCoverAndStops) {
    // With 7, outside the four views, no turn matches. The cover still goes up, but no trigger
    // fires and Basho keeps its value.
    KaitenState::Basho = 7;
    hall.RightButton();
    EXPECT_TRUE(cover.active);
    EXPECT_TRUE(animator.fired.empty());
    EXPECT_EQ(KaitenState::Basho, 7);
}

TEST_F(HallTest, DoorOrderIsRecordedOnlyWhileTheLensClueIsSeenAndThePillarIsIn) {
    struct Case {
        int renz, hasira;
        const char* expected;
    };
    // Only a lens flag of 1 with a pillar flag of 0 records letters. Each pass opens, closes and
    // opens again, so "RR" shows that opening adds a letter and closing adds none.
    const Case cases[] = {{0, 0, ""}, {1, 0, "RR"}, {1, 1, ""}, {0, 1, ""}};
    for (const auto& c : cases) {
        KaitenState::KaitenString.clear();
        ItemState::RenzHintMita = c.renz;
        ItemState::HasiraDeru = c.hasira;
        hall.DoorsOpenButtonClick("R");
        hall.DoorsCloseButtonClick();
        hall.DoorsOpenButtonClick("R");
        EXPECT_EQ(KaitenState::KaitenString, c.expected) << c.renz << c.hasira;
        // The door itself opens in all four cases; the two flags decide only about the recording.
        EXPECT_TRUE(open[0].active);
        EXPECT_FALSE(close[0].active);
    }
}

TEST_F(HallTest, ShortcutsChangeStoredStateAsTheyShould) {
    ItemState::KeyToru = 1;
    // Puts one key into the store, so that the empty store checked after Cut02 proves a deletion
    // and not just that nothing was written.
    host.prefs.memory["KeyToruSave"] = 1;
    hall.Cut01();
    EXPECT_TRUE(host.prefs.flushed.empty());
    EXPECT_EQ(ItemState::KeyToru, 1);
    hall.Cut02();
    EXPECT_EQ(ItemState::FrisbeeToru, 1);
    EXPECT_EQ(BlueState::FrisbeeNunber, 3);
    EXPECT_TRUE(host.prefs.memory.empty());  // in memory only
    hall.Cut03();
    // Exact equality: Cut03 writes its own key and does not carry along the frisbee values that
    // Cut02 left in memory.
    EXPECT_EQ(host.prefs.flushed, (std::map<std::string, std::int32_t>{{"PaperToru02Save", 4}}));
}

// Uses no fixture, so it resets the shared state itself and wires only the objects this path
// touches. Entering sets RedBasho to 1 even from 5, and going back from 1 hides the view and its
// button and sets 0.
TEST(RoomPattern, BackFromViewOneFadesBlackAndLeavesTheRoom) {
    ResetAllSharedState();
    FakeHost host;
    FakeObject view, back, overlay;
    FakeAnimator fade;
    RedScript red;
    red.AttachHost(host);
    red.InImage01 = &view;
    red.RedBackButton = &back;
    red.RedGradAnimeObject = &overlay;
    red.RedGradAnimator01 = &fade;
    RedState::RedBasho = 5;
    red.InRedClick();
    EXPECT_EQ(RedState::RedBasho, 1);
    EXPECT_TRUE(view.active && back.active && overlay.active);
    // One fade leaves two entries, a play from the start and then the trigger. That is why the
    // loop below expects a size of 2 for a single fade.
    EXPECT_EQ(fade.fired, (std::vector<std::string>{"play BlackToClear 0 0", "BlackToClear"}));
    fade.fired.clear();
    red.RedBackButtonClick();
    EXPECT_EQ(RedState::RedBasho, 0);
    EXPECT_FALSE(view.active || back.active);
    EXPECT_EQ(fade.fired, (std::vector<std::string>{"play BlackToClear 0 0", "BlackToClear"}));
    // A view id without a row only fades: outside the room, or seated (no back button there).
    for (auto [basho, fades] : {std::pair{0, 2u}, std::pair{4, 2u}}) {
        fade.fired.clear();
        RedState::RedBasho = basho;
        red.RedBackButtonClick();
        EXPECT_EQ(RedState::RedBasho, basho);
        EXPECT_EQ(fade.fired.size(), fades);
    }
}

TEST(RoomPattern, GreenEntryPicksTheVariantAndItsFadeFollowsTheLight) {
    struct Case {
        int jyabara, lever, hasira, shown;
        const char* backFade;
    };
    // The variant is settled in steps: without the bellows it is A, with the bellows but no lever
    // B, and with both the pillar picks C or D. The first two rows set the pillar to 1 to show
    // that it does not count yet. The fade for going back changes with the lever.
    const Case cases[] = {{0, 0, 1, 0, "BlackToClearShort"},
                          {1, 0, 1, 1, "BlackToClearShort"},
                          {1, 1, 0, 2, "GrayToClear"},
                          {1, 1, 1, 3, "GrayToClear"}};
    for (const auto& c : cases) {
        // State, fakes and script are all made afresh in each pass, so a view shown by one variant
        // cannot count for the next.
        ResetAllSharedState();
        FakeHost host;
        FakeObject views[4], overlay;
        FakeAnimator fade;
        GreenScript green;
        green.AttachHost(host);
        green.InImageA01 = &views[0];
        green.InImageB01 = &views[1];
        green.InImageC01 = &views[2];
        green.InImageD01 = &views[3];
        green.GreenGradAnimeObject = &overlay;
        green.GreenGradAnimator01 = &fade;
        ItemState::JyabaraOwaru = c.jyabara;
        ItemState::ReverOwaruGreenLightOn = c.lever;
        ItemState::HasiraDeru = c.hasira;
        green.InGreenClick();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(views[i].active, i == c.shown);
        // Drops whatever entering fired, so the last entry read below can only come from the back
        // button.
        fade.fired.clear();
        GreenState::GreenBasho = 2;  // no row yet: only the fade
        green.GreenBackButtonClick();
        EXPECT_EQ(fade.fired.back(), c.backFade);
    }
    ResetAllSharedState();
}

}  // namespace
}  // namespace fd::game
