// The Blue room's component against fakes: the view machine with its paper overlays, the two
// dial panels, the drawer and the box, and every branch of the two throws.
#include "game/rooms/blue/blue_script.h"

#include <gtest/gtest.h>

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
using I = ItemState;
using Keys = std::map<std::string, std::int32_t>;

// A fade leaves two records on the fake animator, first the play call and then the trigger of the
// same name. Tests compare the whole vector, so a second fade or a stray trigger fails them just
// as a missing one does.
const std::vector<std::string> kBlackFade{"play BlackToClear 0 0", "BlackToClear"};
const std::vector<std::string> kGrayFade{"play GrayToClear 0 0", "GrayToClear"};
const std::vector<std::string> kLongGrayFade{"play GrayToClearLong 0 0", "GrayToClearLong"};

// Fixture with one room under test, whose pictures, strips and animators are fakes that log what
// happens to them. Tests that need a second BlueScript wire it to dialHost, so that a save or a
// delayed call can be traced to the instance that made it. The room is declared after the fakes
// and is therefore destroyed before the objects it points to.
class BlueTest : public ::testing::Test {
  protected:
    using Ref = SceneObject* BlueScript::*;
    // ItemState and BlueState are static and outlive a test, so they are reset before anything is
    // wired. The two slot strips are set here and not in Wire, which lets a second instance be
    // given a strip of its own. The flush counts go to zero last, so a test counts only its own
    // saves.
    void SetUp() override {
        ResetAllSharedState();
        Wire(room, host);
        room.BlueRectObject01 = &slot2;
        room.BlueRectObject02 = &slot4;
        for (auto* o : {&host, &dialHost}) o->prefs.flushes = 0;
    }
    // Resets again so that the last test of this suite leaves no item or view state to other
    // suites in the same process.
    void TearDown() override { ResetAllSharedState(); }

    // Every picture and object of the room, each wired to one fake shared by all instances,
    // as the scene wires them.
    void Wire(BlueScript& s, FakeHost& h) {
        s.AttachHost(h);
        // The position of a field in Refs() is also the index of its fake in objects, and Of
        // relies on the same pairing. The list has 32 entries and the array 32 slots, so a new
        // entry needs a larger array or this loop takes addresses past its end.
        for (std::size_t i = 0; i < Refs().size(); ++i) s.*Refs()[i] = &objects[i];
        s.BlueAnimator01 = &anim;
        s.BlueFrisbeeAnimator = &throwAnim;
        s.BlueGradAnimator01 = &fade;
    }
    static const std::vector<Ref>& Refs() {
        using S = BlueScript;
        // Built on the first call and shared from then on. The order carries no meaning beyond
        // tying an entry to its fake, but it must not change between Wire and a later lookup,
        // hence one constant list for both.
        static const std::vector<Ref> refs{&S::InImage01,
                                           &S::InImage02,
                                           &S::InImage03,
                                           &S::InImage04,
                                           &S::InPaperImage01,
                                           &S::InPaperImage01_2,
                                           &S::InPaperImage02,
                                           &S::InPaperImage02_2,
                                           &S::PaperImage01,
                                           &S::PaperImage02,
                                           &S::PaperImage03,
                                           &S::BlueSoutiImage,
                                           &S::SoutiTopImage01,
                                           &S::BlueSoutiUnderImage01,
                                           &S::BlueSoutiUnderImage02,
                                           &S::PotachiToruButton,
                                           &S::BlueSoutiUnderImage03,
                                           &S::BlueSoutiUnderImage04,
                                           &S::HimoToYaButton,
                                           &S::SoutiSideImage01,
                                           &S::SoutiSideImage02,
                                           &S::SoutiSideImage03,
                                           &S::FurimuitaImage01,
                                           &S::FurimukiMaile01,
                                           &S::FurimukiMaile02,
                                           &S::BlueBackButton,
                                           &S::BlueOtoObject01,
                                           &S::BlueOtoObject02,
                                           &S::BlueCover,
                                           &S::BlueAnimeObject01,
                                           &S::BlueFrisbeeAnimeObject,
                                           &S::BlueGradAnimeObject};
        return refs;
    }
    // Finds the fake behind a field by comparing member pointers one after another, so tests can
    // name the picture instead of an index.
    FakeObject& Of(Ref field) {
        for (std::size_t i = 0; i < Refs().size(); ++i)
            if (Refs()[i] == field) return objects[i];
        // A field missing from Refs() fails the test without stopping it. The first object is
        // returned only because a reference must refer to something, so results after this message
        // mean little.
        ADD_FAILURE() << "not wired";
        return objects[0];
    }
    bool Shown(Ref field) { return Of(field).active; }
    // Empties the logs between the cases of one test. Saved preferences, the shown flags of the
    // objects and everything on dialHost are left as they are, and a case that depends on those
    // has to reset them itself.
    void ClearRecords() {
        anim.fired.clear();
        throwAnim.fired.clear();
        fade.fired.clear();
        host.invoked.clear();
    }
    // What the last flush wrote, key by key.
    Keys Flushed() const { return host.prefs.flushed; }

    FakeHost host, dialHost;
    FakeObject objects[32];
    FakeObject slot2, slot4;
    FakeAnimator anim, throwAnim, fade;
    BlueScript room;
};

// --- Views -------------------------------------------------------------------------------

TEST_F(BlueTest, ThePaperOverlayFollowsTheTurnAndThePaperOnEveryWayIntoViewsOneAndTwo) {
    // One combination of turn and paper with the overlay it should give in each view. A null
    // member pointer stands for no overlay. The rows with paper 1 and paper 4 expect the same, so
    // a paper value of 4 hides the overlay just as 1 does.
    struct Case {
        int kaiten, paper;
        SceneObject* BlueScript::*one;  // the overlay of view 1, or none
        SceneObject* BlueScript::*two;
    };
    const Case cases[] = {
        {0, 0, &BlueScript::InPaperImage01, &BlueScript::InPaperImage01_2},
        {1, 0, &BlueScript::InPaperImage02, &BlueScript::InPaperImage02_2},
        {1, 1, nullptr, nullptr},
        {1, 4, nullptr, nullptr},
    };
    SceneObject* BlueScript::*overlays[] = {
        &BlueScript::InPaperImage01, &BlueScript::InPaperImage02, &BlueScript::InPaperImage01_2,
        &BlueScript::InPaperImage02_2};
    // Checks the four overlays together: the wanted one must show and the others must not. With a
    // null argument no entry compares equal, so the same loop then demands that all four are
    // hidden.
    auto expectOverlay = [&](SceneObject* BlueScript::*want, const char* how) {
        for (auto o : overlays) EXPECT_EQ(Shown(o), o == want) << how;
    };
    auto hideOverlays = [&] {
        for (auto o : overlays) Of(o).active = false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "turned " << c.kaiten << " paper " << c.paper);
        I::BlueKaitenOwaru = c.kaiten;
        I::PaperToru01 = c.paper;
        // Overlays left over from the previous combination would otherwise be able to pass for
        // ones that the entry switched on.
        hideOverlays();
        // From here one walk goes through views 1, 2, 3, 2 and 1 without touching the state in
        // between, so each step also has to clear the overlay that the step before it put up.
        room.InBlueClick();
        expectOverlay(c.one, "entry");
        room.ForwardButtonClick01();
        expectOverlay(c.two, "forward to 2");
        room.ForwardButtonClick02();
        expectOverlay(nullptr, "forward to 3");
        room.BlueBackButtonClick();
        expectOverlay(c.two, "back from 3");
        room.BlueBackButtonClick();
        expectOverlay(c.one, "back from 2");
        EXPECT_EQ(BlueState::BlueBasho, 1);
        // Views 5 and 6 are the paper seen from view 1 and from view 2, so back subtracts 4: 5
        // leads to 1 and 6 to 2. The view number is set directly here, and the overlays are hidden
        // first so that only the back click can bring one up.
        for (int from : {5, 6}) {
            hideOverlays();
            BlueState::BlueBasho = from;
            room.BlueBackButtonClick();
            expectOverlay(from == 5 ? c.one : c.two, "back from the paper");
            EXPECT_EQ(BlueState::BlueBasho, from - 4);
        }
    }
}

// The view number itself remembers where the player came from: 1 becomes 5 and 2 becomes 6. Both
// paper buttons are tried from both views, since they differ in the paper picture they show but
// not in the way back.
TEST_F(BlueTest, ThePaperSeenFromViewOneOrTwoComesBackToIt) {
    for (int from : {1, 2}) {
        for (bool reachable : {false, true}) {
            BlueState::BlueBasho = from;
            // Both flags are assigned on every pass, so exactly the starting view shows, whatever
            // the previous pass left behind.
            Of(&BlueScript::InImage01).active = from == 1;
            Of(&BlueScript::InImage02).active = from == 2;
            Of(&BlueScript::InPaperImage01).active = true;
            reachable ? room.InPaperUpButtonClick02() : room.InPaperUpButtonClick01();
            EXPECT_EQ(BlueState::BlueBasho, from == 1 ? 5 : 6);
            EXPECT_FALSE(Shown(&BlueScript::InImage01) || Shown(&BlueScript::InImage02) ||
                         Shown(&BlueScript::InPaperImage01));
            EXPECT_TRUE(Shown(reachable ? &BlueScript::PaperImage02 : &BlueScript::PaperImage01));
            Of(&BlueScript::PaperImage03).active = true;  // the paper has been taken meanwhile
            room.BlueBackButtonClick();
            EXPECT_EQ(BlueState::BlueBasho, from);
            EXPECT_TRUE(Shown(from == 1 ? &BlueScript::InImage01 : &BlueScript::InImage02));
            EXPECT_FALSE(Shown(&BlueScript::PaperImage01) || Shown(&BlueScript::PaperImage02) ||
                         Shown(&BlueScript::PaperImage03));
        }
    }
}

TEST_F(BlueTest, EveryForwardMoveFadesGrayAndSwapsItsPictures) {
    // One move: the method, the view and picture it leaves, and the picture and view it enters.
    // View 7 is a junction with three ways on, to 8, 9 and 11, which is why it is the start of
    // three rows.
    struct Case {
        void (BlueScript::*op)();
        int from;
        SceneObject* BlueScript::*left;
        SceneObject* BlueScript::*entered;
        int to;
    };
    using S = BlueScript;
    const Case cases[] = {
        {&S::ForwardButtonClick02, 2, &S::InImage02, &S::InImage03, 3},
        {&S::ForwardButtonClick03, 3, &S::InImage03, &S::InImage04, 4},
        {&S::BlueSoutiUpButtonClick, 4, &S::InImage04, &S::BlueSoutiImage, 7},
        {&S::SoutiTopUpButtonClick, 7, &S::BlueSoutiImage, &S::SoutiTopImage01, 8},
        {&S::SoutiUnderUpButtonClick, 7, &S::BlueSoutiImage, &S::BlueSoutiUnderImage01, 9},
        {&S::SoutiSideButtonClick01, 7, &S::BlueSoutiImage, &S::SoutiSideImage01, 11},
        {&S::SoutiSideButtonClick02, 11, &S::SoutiSideImage01, &S::SoutiSideImage02, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // The fade is compared as a complete log, so the records of the previous move have to go
        // first.
        ClearRecords();
        BlueState::BlueBasho = c.from;
        Of(c.left).active = true;
        (room.*c.op)();
        EXPECT_EQ(BlueState::BlueBasho, c.to);
        EXPECT_FALSE(Shown(c.left));
        EXPECT_TRUE(Shown(c.entered));
        EXPECT_EQ(fade.fired, kGrayFade);
        // Puts the entered picture away, so that the next case starts with no view picture showing
        // but the one it turns on itself.
        Of(c.entered).active = false;
    }
}

// With PotachiToru at 0 the tap must change nothing at all. The same tap is then repeated with the
// value at 1 and leads from view 9 to view 10, which shows that this one value makes the
// difference.
TEST_F(BlueTest, TheBoxInTheDrawerIsOutOfReachWhileTheChipsLieOnIt) {
    BlueState::BlueBasho = 9;
    Of(&BlueScript::BlueSoutiUnderImage02).active = true;
    room.SoutiInBoxButtonClick01();
    EXPECT_EQ(BlueState::BlueBasho, 9);
    EXPECT_TRUE(Shown(&BlueScript::BlueSoutiUnderImage02));
    EXPECT_TRUE(fade.fired.empty()) << "not even the fade";
    I::PotachiToru = 1;
    room.SoutiInBoxButtonClick01();
    EXPECT_EQ(BlueState::BlueBasho, 10);
    EXPECT_TRUE(Shown(&BlueScript::BlueSoutiUnderImage03));
    EXPECT_FALSE(Shown(&BlueScript::BlueSoutiUnderImage02));
}

TEST_F(BlueTest, BackFollowsTheMapAndFadesBlackOnlyOnTheWayOut) {
    // One way back: every picture that may be showing in the view, the picture that should replace
    // them, and the view number afterwards. The left list holds alternatives as well, such as the
    // closed and the open drawer of view 9, because back has to hide whichever is up.
    struct Case {
        int from;
        std::vector<SceneObject * BlueScript::*> left;
        SceneObject* BlueScript::*entered;  // none for the hall
        int to;
    };
    using S = BlueScript;
    const Case cases[] = {
        {1,
         {&S::InImage01, &S::InPaperImage01, &S::InPaperImage02, &S::BlueBackButton},
         nullptr,
         0},
        {4, {&S::InImage04}, &S::InImage03, 3},
        {7, {&S::BlueSoutiImage}, &S::InImage04, 4},
        {8, {&S::SoutiTopImage01}, &S::BlueSoutiImage, 7},
        {9, {&S::BlueSoutiUnderImage01, &S::BlueSoutiUnderImage02}, &S::BlueSoutiImage, 7},
        {10,
         {&S::BlueSoutiUnderImage03, &S::BlueSoutiUnderImage04, &S::HimoToYaButton},
         &S::BlueSoutiUnderImage02,  // the open drawer, not the closed one
         9},
        {11, {&S::SoutiSideImage01}, &S::BlueSoutiImage, 7},
        {12, {&S::SoutiSideImage02, &S::SoutiSideImage03}, &S::SoutiSideImage01, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ClearRecords();
        // Everything is hidden before the pictures of this view are turned on, so a picture found
        // showing afterwards was shown by the back click.
        for (auto& o : objects) o.active = false;
        for (auto l : c.left) Of(l).active = true;
        BlueState::BlueBasho = c.from;
        room.BlueBackButtonClick();
        EXPECT_EQ(BlueState::BlueBasho, c.to);
        for (auto l : c.left) EXPECT_FALSE(Shown(l));
        if (c.entered) {
            EXPECT_TRUE(Shown(c.entered));
        }
        // The closed drawer is the picture most easily confused with the right one, since view 10
        // returns to view 9 with the drawer still open. In the row for view 9 it is one of the
        // pictures left behind, so it must be hidden there too.
        EXPECT_FALSE(Shown(&S::BlueSoutiUnderImage01)) << "nothing else appears";
        EXPECT_EQ(fade.fired, c.from == 1 ? kBlackFade : kGrayFade);
    }
    // Views without a way back only fade.
    for (int view : {13, 0, 42}) {
        // View 13 is left by its own button, 0 is the hall and 42 is no view of the room. In these
        // the view number has to stay as it was and no picture may appear, while the gray fade
        // still plays.
        ClearRecords();
        for (auto& o : objects) o.active = false;
        BlueState::BlueBasho = view;
        room.BlueBackButtonClick();
        EXPECT_EQ(BlueState::BlueBasho, view);
        EXPECT_EQ(fade.fired, kGrayFade);
        Of(&BlueScript::BlueGradAnimeObject).active = false;  // the fade's own overlay
        for (auto& o : objects) EXPECT_FALSE(o.active);
    }
}

// The turn is looked at before the paper. With the turn at 0 the first clip plays whatever the
// paper says, turn 1 with paper 0 gives the second, and the remaining rows, turn 2 with paper 0
// among them, give the third.
TEST_F(BlueTest, TurningAroundPicksItsClipByTheTurnAndThePaper) {
    struct Case {
        int kaiten, paper;
        const char* trigger;
    };
    const Case cases[] = {{0, 0, "Furimuku01"}, {0, 1, "Furimuku01"}, {1, 0, "Furimuku02"},
                          {1, 1, "Furimuku03"}, {1, 4, "Furimuku03"}, {2, 0, "Furimuku03"}};
    for (const Case& c : cases) {
        ClearRecords();
        I::BlueKaitenOwaru = c.kaiten;
        I::PaperToru01 = c.paper;
        BlueState::BlueBasho = 7;
        Of(&BlueScript::BlueSoutiImage).active = Of(&BlueScript::BlueBackButton).active = true;
        room.FurinukuButtonClick();
        EXPECT_EQ(anim.fired, std::vector<std::string>{c.trigger});
        EXPECT_EQ(BlueState::BlueBasho, 13);
        EXPECT_TRUE(Shown(&BlueScript::BlueCover) && Shown(&BlueScript::BlueAnimeObject01) &&
                    Shown(&BlueScript::FurimuitaImage01));
        EXPECT_FALSE(Shown(&BlueScript::BlueSoutiImage) || Shown(&BlueScript::BlueBackButton));
        // Turning around is covered by its clip, so unlike the other moves it must not start a
        // fade.
        EXPECT_TRUE(fade.fired.empty());
    }
}

TEST_F(BlueTest, WithNoFrisbeeInHandTheTapInViewThirteenTurnsBack) {
    // Held is not selected: both frisbees in their slots, neither highlighted.
    for (int held : {0, 1, 3, 4}) {
        ClearRecords();
        I::FrisbeeToru = I::MikanFrisbeeToru = held;
        BlueState::BlueBasho = 13;
        for (auto f : {&BlueScript::FurimuitaImage01, &BlueScript::FurimukiMaile01,
                       &BlueScript::FurimukiMaile02})
            Of(f).active = true;
        room.ModoruNageruButtonClick();
        EXPECT_EQ(BlueState::BlueBasho, 4);
        EXPECT_EQ(fade.fired, kLongGrayFade);
        EXPECT_TRUE(Shown(&BlueScript::InImage04) && Shown(&BlueScript::BlueBackButton));
        EXPECT_FALSE(Shown(&BlueScript::FurimuitaImage01) || Shown(&BlueScript::FurimukiMaile01) ||
                     Shown(&BlueScript::FurimukiMaile02));
        EXPECT_TRUE(throwAnim.fired.empty());
        EXPECT_EQ(host.prefs.flushes, 0) << "the return stores nothing";
    }
}

// The clip runs over the paper view without leaving it, so the view number has to be 5 before and
// after.
TEST_F(BlueTest, TodokanaiPlaysUnderTheCoverAndStaysInItsView) {
    BlueState::BlueBasho = 5;
    room.TodokanaiButtonClick();
    EXPECT_EQ(anim.fired, std::vector<std::string>{"Todokanai"});
    EXPECT_TRUE(Shown(&BlueScript::BlueCover) && Shown(&BlueScript::BlueAnimeObject01));
    EXPECT_EQ(BlueState::BlueBasho, 5);
}

// --- Dials -------------------------------------------------------------------------------

TEST_F(BlueTest, DialsCycleThroughTheirFacesAndMoveOnlyTheTappedInstancesStrip) {
    // One dial turned a number of times from zero. A top dial has 5 faces 80 units apart and a
    // side dial has 10 faces 120 units apart, and the strip moves left by value times step. Twelve
    // taps on a side dial give 12 - 10 = 2 and an offset of -240.
    struct Case {
        bool top;
        int taps, value, offset;
    };
    const Case cases[] = {{true, 1, 1, -80}, {true, 4, 4, -320},  {true, 5, 0, 0},
                          {true, 6, 1, -80}, {false, 1, 1, -120}, {false, 9, 9, -1080},
                          {false, 10, 0, 0}, {false, 12, 2, -240}};
    I::BlueSoutiOwaru = 1;  // keeps the top check quiet
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message() << (c.top ? "top " : "side ") << i << " x" << c.taps);
            ResetAllSharedState();
            // Has to be set again after the reset, which has just cleared it.
            I::BlueSoutiOwaru = 1;
            // The digits and offsets are static and shared by all instances, while the strip
            // belongs to one. A fresh instance with its own strip, next to the fixture's room with
            // slot2, shows that a tap moves only the strip of the dial that was tapped.
            BlueScript dial;
            FakeObject strip;
            Wire(dial, dialHost);
            dial.BlueRectObject01 = &strip;
            slot2.pos = {};
            for (int t = 0; t < c.taps; ++t)
                c.top ? dial.SoutiTopButtonClick(i) : dial.SidePanelButtonClick(i);
            const auto& values = c.top ? BlueState::SoutiTopNunber : BlueState::SideNunber;
            const auto& offsets = c.top ? BlueState::SoutiTopX : BlueState::SideX;
            // The three dials that were not tapped must still be at 0, in the values as well as in
            // the offsets.
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(values[k], static_cast<int>(k) == i ? c.value : 0);
                EXPECT_EQ(offsets[k], static_cast<int>(k) == i ? c.offset : 0);
            }
            EXPECT_EQ(strip.pos, (Vec3{static_cast<float>(c.offset), 0, 0}));
            EXPECT_EQ(slot2.pos, Vec3{}) << "the room's own strip stays";
        }
    }
}

// Tries the index just below the range, the one just above it and one far away. The strip starts
// at 7, 7, 7 rather than at zero, so that even a write of a zero offset would be noticed.
TEST_F(BlueTest, ADialIndexOutsideThePanelDoesNothing) {
    FakeObject strip;
    strip.pos = {7, 7, 7};
    room.BlueRectObject01 = &strip;
    // Starting one step from the answer makes a clamped index visible: if 4 or 99 were treated as
    // the last dial, the digits would become 0 3 4 1 and the panel would unlock.
    BlueState::SoutiTopNunber = {0, 3, 4, 0};  // one tap on dial 4 from the answer
    for (int bad : {-1, 4, 99}) {
        room.SoutiTopButtonClick(bad);
        room.SidePanelButtonClick(bad);
    }
    EXPECT_EQ(BlueState::SoutiTopNunber, (std::array<int, 4>{0, 3, 4, 0}));
    EXPECT_EQ(BlueState::SideNunber, (std::array<int, 4>{}));
    EXPECT_EQ(BlueState::SoutiTopX, (std::array<int, 4>{}));
    EXPECT_EQ(strip.pos, (Vec3{7, 7, 7}));
    EXPECT_EQ(I::BlueSoutiOwaru, 0);
    EXPECT_TRUE(host.invoked.empty());
}

TEST_F(BlueTest, TheTopDialsUnlockOnceOnTheTapThatCompletesTheAnswer) {
    BlueScript dial;
    FakeObject strip;
    Wire(dial, dialHost);
    dial.BlueRectObject01 = &strip;
    BlueState::SoutiTopNunber = {0, 3, 4, 0};
    // The offsets belonging to the digits above, at -80 for each step: 3 gives -240 and 4 gives
    // -320.
    BlueState::SoutiTopX = {0, -240, -320, 0};
    EXPECT_FALSE(dial.TopHikaku());
    // Dials are counted from 0, so index 3 is the fourth one. This single tap has to save the
    // solved flag, raise the cover and schedule the continuation, all through the tapped
    // instance's own host.
    dial.SoutiTopButtonClick(3);  // 0 3 4 1
    EXPECT_TRUE(dial.TopHikaku());
    EXPECT_EQ(I::BlueSoutiOwaru, 1);
    EXPECT_EQ(dialHost.prefs.flushed, (Keys{{"BlueSoutiOwaruSave", 1}}));
    EXPECT_EQ(dialHost.prefs.flushes, 1);
    EXPECT_TRUE(Shown(&BlueScript::BlueCover));
    // The continuation waits a second on the tapped dial's own instance.
    EXPECT_EQ(dialHost.invoked,
              (std::vector<std::pair<std::string, float>>{{"BlueSoutiTopHantei02", 1.0f}}));
    EXPECT_TRUE(anim.fired.empty());

    // Away from the answer and back: nothing again.
    Of(&BlueScript::BlueCover).active = false;
    // Five taps take the last dial once round, 1 2 3 4 0 1, and so complete the answer a second
    // time. As the panel already counts as solved, there must be no further save, delayed call or
    // cover.
    for (int t = 0; t < 5; ++t) dial.SoutiTopButtonClick(3);
    EXPECT_EQ(BlueState::SoutiTopNunber, (std::array<int, 4>{0, 3, 4, 1}));
    EXPECT_EQ(dialHost.invoked.size(), 1u);
    EXPECT_EQ(dialHost.prefs.flushes, 1);
    EXPECT_FALSE(Shown(&BlueScript::BlueCover));

    // The fake host has only recorded the delayed call, so the test makes it by hand. Until then
    // no clip may have started, which is checked above.
    dial.BlueSoutiTopHantei02();
    EXPECT_EQ(fade.fired, kGrayFade);
    EXPECT_TRUE(Shown(&BlueScript::BlueAnimeObject01));
    EXPECT_EQ(anim.fired, std::vector<std::string>{"SukosiAku"});
}

TEST_F(BlueTest, TheSidePanelCountsOnlyAfterTheHintAndOpensAtOnceOnceSolved) {
    // The solved flag is looked at first: once set, the panel opens at once, even with wrong
    // digits or without the hint. Otherwise the hint has to be exactly 1 and the digits 7 2 6 0. A
    // hint of 2 with the right digits still does nothing.
    struct Case {
        int hint, solved;
        bool right;
        const char* expect;  // "later", "now" or "nothing"
    };
    const Case cases[] = {
        {0, 0, true, "nothing"}, {1, 0, false, "nothing"}, {1, 0, true, "later"},
        {0, 1, false, "now"},    {1, 1, true, "now"},      {2, 0, true, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "hint " << c.hint << " solved " << c.solved << " right " << c.right);
        ResetAllSharedState();
        ClearRecords();
        // Fresh preferences bring the flush count back to 0, so that the cases expecting nothing
        // can check that nothing was saved.
        host.prefs = {};
        for (auto& o : objects) o.active = false;
        Of(&BlueScript::SoutiSideImage02).active = true;
        I::MikanFrisbeeHintMita = c.hint;
        I::BlueSidePanelOwaru = c.solved;
        BlueState::SideNunber =
            c.right ? std::array<int, 4>{7, 2, 6, 0} : std::array<int, 4>{7, 2, 6, 1};
        room.SidePanelHanteiButtonClick();
        const std::string expect = c.expect;
        EXPECT_EQ(Shown(&BlueScript::SoutiSideImage03), expect == "now");
        EXPECT_EQ(Shown(&BlueScript::SoutiSideImage02), expect != "now");
        EXPECT_EQ(Shown(&BlueScript::BlueCover), expect == "later");
        if (expect == "later") {
            EXPECT_EQ(I::BlueSidePanelOwaru, 1);
            EXPECT_EQ(host.prefs.flushed, (Keys{{"BlueSidePanelOwaruSave", 1}}));
            EXPECT_EQ(host.invoked, (std::vector<std::pair<std::string, float>>{
                                        {"SidePanelHanteiButtonClick02", 1.0f}}));
            // The second half of the opening, called directly in place of the one-second delay. It
            // has to take the cover down again, or the room would stay blocked, and only now does
            // the open panel replace the closed one.
            room.SidePanelHanteiButtonClick02();
            EXPECT_FALSE(Shown(&BlueScript::BlueCover));
            EXPECT_FALSE(Shown(&BlueScript::SoutiSideImage02));
            EXPECT_TRUE(Shown(&BlueScript::SoutiSideImage03));
        } else {
            EXPECT_EQ(host.prefs.flushes, 0);
            EXPECT_TRUE(host.invoked.empty());
        }
    }
}

// The digits stay as they are between the two presses and only the hint changes. The check is thus
// made anew at each press, and a player who dialled the answer too early need not dial it again.
TEST_F(BlueTest, ThePanelsRightDigitsWaitForTheHint) {
    BlueState::SideNunber = {7, 2, 6, 0};
    room.SidePanelHanteiButtonClick();
    EXPECT_EQ(I::BlueSidePanelOwaru, 0);
    I::MikanFrisbeeHintMita = 1;  // the mikan frisbee's back has been looked at since
    room.SidePanelHanteiButtonClick();
    EXPECT_EQ(I::BlueSidePanelOwaru, 1);
}

// --- Drawer and box ----------------------------------------------------------------------

TEST_F(BlueTest, TheDrawerFollowsTheTopDialsAndTheChips) {
    // What a tap on the closed drawer does. Unsolved, it only plays the refusal clip and the chips
    // make no difference. Solved, the first opening plays a clip under the cover and offers the
    // chips, while with the chips at 1 or 4 it opens without a clip and turns on a sound object
    // instead.
    struct Case {
        int solved, chips;
        const char* trigger;  // none: no animation
        bool opens, pickup, sound;
    };
    const Case cases[] = {
        {0, 0, "Akanai", false, false, false},  {0, 1, "Akanai", false, false, false},
        {1, 0, "SoutiOpen", true, true, false}, {1, 1, nullptr, true, false, true},
        {1, 4, nullptr, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.solved << " " << c.chips);
        ClearRecords();
        for (auto& o : objects) o.active = false;
        Of(&BlueScript::BlueSoutiUnderImage01).active = true;
        I::BlueSoutiOwaru = c.solved;
        I::PotachiToru = c.chips;
        room.SoutiUnderOpenButtonClick();
        EXPECT_EQ(anim.fired,
                  c.trigger ? std::vector<std::string>{c.trigger} : std::vector<std::string>{});
        EXPECT_EQ(Shown(&BlueScript::BlueCover), c.trigger != nullptr);
        EXPECT_EQ(Shown(&BlueScript::BlueAnimeObject01), c.trigger != nullptr);
        EXPECT_EQ(Shown(&BlueScript::BlueSoutiUnderImage01), !c.opens);
        EXPECT_EQ(Shown(&BlueScript::BlueSoutiUnderImage02), c.opens);
        EXPECT_EQ(Shown(&BlueScript::PotachiToruButton), c.pickup);
        EXPECT_EQ(Shown(&BlueScript::BlueOtoObject01), c.sound);
        EXPECT_EQ(host.prefs.flushes, 0);
    }
}

TEST_F(BlueTest, TheBoxOpensOnceTheKeyHasBeenTurned) {
    // Only a key value of exactly 1 opens the box, so both 0 and 4 leave it shut. With the arrow
    // at 0 the opening is animated under the cover and the pickup button appears, and with 1 or 4
    // the picture is simply swapped.
    struct Case {
        int key, arrow;
        bool opens, animated;
    };
    const Case cases[] = {{0, 0, false, false},
                          {4, 0, false, false},
                          {1, 0, true, true},
                          {1, 1, true, false},
                          {1, 4, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.arrow);
        ClearRecords();
        for (auto& o : objects) o.active = false;
        Of(&BlueScript::BlueSoutiUnderImage03).active = true;
        I::KeySasita = c.key;
        I::YaToHimoToru = c.arrow;
        room.SoutiInBoxButtonClick02();
        EXPECT_EQ(Shown(&BlueScript::BlueSoutiUnderImage03), !c.opens);
        EXPECT_EQ(Shown(&BlueScript::BlueSoutiUnderImage04), c.opens);
        EXPECT_EQ(Shown(&BlueScript::HimoToYaButton), c.animated);
        EXPECT_EQ(Shown(&BlueScript::BlueCover), c.animated);
        EXPECT_EQ(anim.fired,
                  c.animated ? std::vector<std::string>{"UnderOpen"} : std::vector<std::string>{});
    }
}

// --- Throws ------------------------------------------------------------------------------

struct ThrowCase {
    int kaiten, counter;
    bool ringsOn;
    const char* trigger;
    int counterAfter, itemAfter;
    Keys stored;
    Vec3 strip;  // the slot strip afterwards (it starts at the highlighted frisbee)
};

class BlueThrowTest : public BlueTest {
  protected:
    // Sets up the complete state for one throw, performs it and checks the result. Since the
    // counter comes from the case and not from the throw before, calls can stand alone or be
    // chained by passing the previous counterAfter.
    void Throw(const ThrowCase& c) {
        ClearRecords();
        host.prefs = {};
        I::FrisbeeToru = 2;
        I::BlueKaitenOwaru = c.kaiten;
        BlueState::FrisbeeNunber = c.counter;
        // The rings are on target at 1, 3 and 2. A case with the rings off changes the big one
        // alone, which is enough to spoil the combination.
        I::FrisbeeNunberBig = c.ringsOn ? 1 : 0;
        I::FrisbeeNunberMiddle = 3;
        I::FrisbeeNunberSmall = 2;
        slot2.pos = kSelected;
        BlueState::BlueBasho = 13;
        room.ModoruNageruButtonClick();
        EXPECT_EQ(throwAnim.fired, std::vector<std::string>{c.trigger});
        EXPECT_EQ(BlueState::FrisbeeNunber, c.counterAfter);
        EXPECT_EQ(I::FrisbeeToru, c.itemAfter);
        // Memory and flushed are both compared: the first shows that no other key was written, the
        // second that the writes came before the flush. The flush count of 1 rules out a separate
        // save for each key.
        EXPECT_EQ(host.prefs.memory, c.stored) << "exactly these keys";
        EXPECT_EQ(host.prefs.flushed, c.stored);
        EXPECT_EQ(host.prefs.flushes, 1);
        EXPECT_EQ(slot2.pos, c.strip);
        EXPECT_TRUE(Shown(&BlueScript::BlueCover) && Shown(&BlueScript::BlueFrisbeeAnimeObject));
        EXPECT_EQ(BlueState::BlueBasho, 13);
        EXPECT_TRUE(anim.fired.empty());
    }
    // Strip positions of the plain frisbee's slot, selected and merely held. They differ only in
    // x, by one step of 110.
    static constexpr Vec3 kSelected{-220, 220, 0};
    static constexpr Vec3 kHeldPos{-110, 220, 0};
};

// Before the turn the rings alone decide, and the counter only picks the miss clip. It runs 0, 1,
// 2 and back to 0. A counter of 3, which this cycle never produces, plays the first clip again and
// leaves 1.
TEST_F(BlueThrowTest, BeforeTheTurnOnlyTheRightRingsGoInAndMissesCycle) {
    const ThrowCase cases[] = {
        // Rings on target: in, the counter neither changes nor is stored, the strip stays.
        {0, 0, true, "FrisbeeIn", 0, 4, {{"FrisbeeToruSave", 4}}, kSelected},
        {0, 2, true, "FrisbeeIn", 2, 4, {{"FrisbeeToruSave", 4}}, kSelected},
        {0, 3, true, "FrisbeeIn", 3, 4, {{"FrisbeeToruSave", 4}}, kSelected},
        // Off target: the three misses in turn, back in hand, only the counter stored.
        {0, 0, false, "Frisbee0", 1, 1, {{"FrisbeeNunberSave", 1}}, kHeldPos},
        {0, 1, false, "Frisbee1", 2, 1, {{"FrisbeeNunberSave", 2}}, kHeldPos},
        {0, 2, false, "Frisbee2", 0, 1, {{"FrisbeeNunberSave", 0}}, kHeldPos},
        {0, 3, false, "Frisbee0", 1, 1, {{"FrisbeeNunberSave", 1}}, kHeldPos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "counter " << c.counter << " rings " << c.ringsOn);
        Throw(c);
    }
}

TEST_F(BlueThrowTest, EachRingMustBeOnItsOwnMark) {
    // The first three rows spoil one ring each, and the last two have the right numbers on the
    // wrong rings. In 2 3 1 the middle ring is even correct, so a check of the set of numbers, or
    // of one ring alone, would not pass.
    const int combos[][3] = {{0, 3, 2}, {1, 0, 2}, {1, 3, 0}, {3, 2, 1}, {2, 3, 1}};
    for (const auto& rings : combos) {
        ClearRecords();
        I::FrisbeeToru = 2;
        I::FrisbeeNunberBig = rings[0];
        I::FrisbeeNunberMiddle = rings[1];
        I::FrisbeeNunberSmall = rings[2];
        // The miss of the previous row has moved the counter on to 1, so it is put back for every
        // row to expect the same first clip.
        BlueState::FrisbeeNunber = 0;
        room.ModoruNageruButtonClick();
        EXPECT_EQ(throwAnim.fired, std::vector<std::string>{"Frisbee0"});
    }
}

// After the turn the counter is no longer a cycle of three but counts up to 3, and the throw made
// at 3 goes in. That throw resets the counter, so two keys are stored, and the strip moves to the
// held position, which it does not do for a hit before the turn.
TEST_F(BlueThrowTest, AfterTheTurnTheFourthThrowOfASeriesGoesInWhateverTheRings) {
    for (bool rings : {false, true}) {
        const ThrowCase cases[] = {
            {1, 0, rings, "Frisbee0", 1, 1, {{"FrisbeeNunberSave", 1}}, kHeldPos},
            {1, 1, rings, "Frisbee1", 2, 1, {{"FrisbeeNunberSave", 2}}, kHeldPos},
            {1, 2, rings, "Frisbee2", 3, 1, {{"FrisbeeNunberSave", 3}}, kHeldPos},
            {1,
             3,
             rings,
             "FrisbeeIn",
             0,
             4,
             {{"FrisbeeToruSave", 4}, {"FrisbeeNunberSave", 0}},
             kHeldPos},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "counter " << c.counter << " rings " << rings);
            Throw(c);
        }
    }
}

// Each call passes on the counter the one before it left. The hit before the turn leaves the
// counter at 2 and does not store it, so after the turn a single miss is enough to reach 3 and the
// next throw goes in.
TEST_F(BlueThrowTest, ASeriesStartedBeforeTheTurnGoesOnAfterIt) {
    // Two misses, then the rings are set right: in, and the room turns.
    Throw({0, 0, false, "Frisbee0", 1, 1, {{"FrisbeeNunberSave", 1}}, kHeldPos});
    Throw({0, 1, false, "Frisbee1", 2, 1, {{"FrisbeeNunberSave", 2}}, kHeldPos});
    Throw({0, 2, true, "FrisbeeIn", 2, 4, {{"FrisbeeToruSave", 4}}, kSelected});
    // Picked up again after the turn: the series goes on from 2.
    Throw({1, 2, true, "Frisbee2", 3, 1, {{"FrisbeeNunberSave", 3}}, kHeldPos});
    Throw({1,
           3,
           true,
           "FrisbeeIn",
           0,
           4,
           {{"FrisbeeToruSave", 4}, {"FrisbeeNunberSave", 0}},
           kHeldPos});
}

TEST_F(BlueThrowTest, ACounterNoThrowLeavesBehindStartsANewSeries) {
    // A hand-edited save: without this the cover would stay up with no clip to release it.
    Throw({0, 7, false, "Frisbee0", 1, 1, {{"FrisbeeNunberSave", 1}}, kHeldPos});
    // Both rules need the guard, so a value too high is tried before the turn and a negative one
    // after it. Either is taken as 0: the first miss clip plays and 1 is stored.
    Throw({1, -2, false, "Frisbee0", 1, 1, {{"FrisbeeNunberSave", 1}}, kHeldPos});
}

// This frisbee ignores the rings and the turn. With the side panel closed it misses in the same
// cycle of three, and with the panel open it goes in at any counter, which is then neither changed
// nor stored.
TEST_F(BlueThrowTest, TheMikanFrisbeeGoesInOnceTheSidePanelIsOpen) {
    struct Case {
        int panel, counter;
        const char* trigger;
        int counterAfter, itemAfter;
        Keys stored;
    };
    const Case cases[] = {
        {0, 0, "MikanFrisbee0", 1, 1, {{"FrisbeeNunberSave", 1}}},
        {0, 1, "MikanFrisbee1", 2, 1, {{"FrisbeeNunberSave", 2}}},
        {0, 2, "MikanFrisbee2", 0, 1, {{"FrisbeeNunberSave", 0}}},
        {0, 3, "MikanFrisbee0", 1, 1, {{"FrisbeeNunberSave", 1}}},
        {1, 0, "MikanFrisbeeIn", 0, 4, {{"MikanFrisbeeToruSave", 4}}},
        {1, 3, "MikanFrisbeeIn", 3, 4, {{"MikanFrisbeeToruSave", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "panel " << c.panel << " counter " << c.counter);
        ClearRecords();
        host.prefs = {};
        I::FrisbeeToru = 1;  // held, not selected
        I::MikanFrisbeeToru = 2;
        I::BlueSidePanelOwaru = c.panel;
        // The room counts as turned in every case, so the fourth-throw rule of the plain frisbee
        // would apply if it were used here. The row with the panel closed and the counter at 3
        // expects a miss and so tells the two rules apart.
        I::BlueKaitenOwaru = 1;
        // The mikan frisbee has no counter of its own: it advances the same one that the plain
        // frisbee uses.
        BlueState::FrisbeeNunber = c.counter;
        slot2.pos = {-110, 220, 0};
        slot4.pos = {-220, 1100, 0};
        room.ModoruNageruButtonClick();
        EXPECT_EQ(throwAnim.fired, std::vector<std::string>{c.trigger});
        EXPECT_EQ(BlueState::FrisbeeNunber, c.counterAfter);
        EXPECT_EQ(I::MikanFrisbeeToru, c.itemAfter);
        EXPECT_EQ(I::FrisbeeToru, 1);
        EXPECT_EQ(host.prefs.memory, c.stored);
        EXPECT_EQ(host.prefs.flushes, 1);
        // The slot strip returns to the held position on a hit as well as on a miss. The plain
        // frisbee is only held here, so its item value and its strip must not move.
        EXPECT_EQ(slot4.pos, (Vec3{-110, 1100, 0}));
        EXPECT_EQ(slot2.pos, (Vec3{-110, 220, 0}));
        EXPECT_TRUE(Shown(&BlueScript::BlueCover) && Shown(&BlueScript::BlueFrisbeeAnimeObject));
    }
}

}  // namespace
}  // namespace fd::game
