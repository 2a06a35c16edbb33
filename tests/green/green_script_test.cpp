// GreenScript with fakes: the variants, every way forward and back, the bellows, the panel, the
// pillar's letters and switches.
#include "game/rooms/green/green_script.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "game/state/shared_state.h"
#include "support/fakes.h"

namespace fd::game {
namespace {

using testing::FakeAnimator;
using testing::FakeHost;
using testing::FakeObject;
using Names = std::set<std::string>;
using I = ItemState;
using G = GreenState;

// The names serve twice: as field names that Wire looks up in GreenScript and as keys of the
// fixture's map. A name without a field of that type makes SetUp fail.
constexpr const char* kObjects[] = {
    "InImageA01",          "InImageA02",          "InImageA03",          "InImageB01",
    "InImageB02",          "InImageB03",          "InImageC01",          "InImageC02",
    "InImageC03",          "InImageD01",          "InImageD02",          "InImageD03",
    "JyabaraObject",       "DaiUpImage01",        "DaiUpImage02",        "KagamiImage",
    "KagamiUraImage01",    "KagamiUraImage02",    "KagamiUraImage03",    "KagamiUraImage04",
    "UraUpImage",          "UraRightImage",       "UraLeftImage",        "KabeUpUpImage",
    "KabeUpRightImage",    "KabeUpLeftImage",     "KabeUpUnderImage",    "UpHoleImage",
    "LightOnDaiUpImage01", "LightOnDaiUpImage02", "LightOnDaiUpImage03", "LightOnDaiUpImage04",
    "GakufuButton",        "HasiraImage01",       "HasiraImage02",       "HasiraRightImage01",
    "HasiraLeftImage01",   "HasiraBackImage01",   "HasiraBackImage02",   "GreenBackButton",
    "GreenOtoObject01",    "GreenOtoObject02",    "GreenCover",          "GreenCover02",
    "GreenAnimeObject01",  "GreenGradAnimeObject"};
constexpr const char* kRects[] = {"GreenRectObject01", "GreenRectObject02", "GreenRectObject03"};

// The pictures that show where the player is; covers, overlays and sounds are looked at apart.
bool IsPicture(const std::string& name) {
    // The three strips of kRects pass this test as well. At therefore switches them off with the
    // pictures, and ShownPictures has to drop them by their prefix.
    return name != "GreenCover" && name != "GreenCover02" && name != "GreenAnimeObject01" &&
           name != "GreenGradAnimeObject";
}

// The three values that choose the picture set. The light counts on top of the solved bellows and
// the pillar on top of the light, so kA to kD each add one flag.
struct Flags {
    int jyabaraOwaru = 0, lightOn = 0, hasiraDeru = 0;
};
constexpr Flags kA{0, 0, 0}, kB{1, 0, 0}, kC{1, 1, 0}, kD{1, 1, 1};

// Everything a handler could touch, to tell "did nothing at all" from anything else.
struct Snapshot {
    // Stores whether the object is active and where its strip stands, since a handler may change
    // either one alone.
    std::map<std::string, std::pair<bool, Vec3>> objects;
    std::vector<std::string> fired, grad;
    std::map<std::string, std::int32_t> memory;
    int flushes = 0;
    std::vector<SharedValue> shared;
    std::size_t invoked = 0;
    // The default comparison takes in each member, so a new member is compared without further
    // work, but it proves nothing until Take fills it.
    bool operator==(const Snapshot&) const = default;
};

// One GreenScript whose objects, animators and host are fakes that record what happens to them. A
// test sets the flags and the view, calls a handler directly and reads the fakes and the shared
// state. Waiting calls are only recorded by the host, so the second half of a delayed step is
// called by hand.
class GreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        room.AttachHost(host);
        // operator[] creates the fake, and its address goes into the room. A std::map never moves
        // its elements, so the pointers stay good while later names are added.
        for (const char* name : kObjects) Wire(name, &objects[name]);
        for (const char* name : kRects) Wire(name, &objects[name]);
        Wire("GreenAnimator01", &anim);
        Wire("GreenGradAnimator01", &grad);
        Fresh();
    }
    // A new game with the scene as authored: everything hidden but the pushed-in bellows,
    // which lies inside its (hidden) stand.
    void Fresh() {
        // The views, the inputs and the item flags are shared by all instances and outlive the
        // fixture, so they are reset apart from the fakes. Tests that loop over cases call Fresh
        // for each one, or the last case would leak into the next.
        ResetAllSharedState();
        // Assigns into the existing fakes. Clearing the map instead would leave the room with
        // pointers to destroyed objects.
        for (auto& [name, o] : objects) o = FakeObject{};
        Obj("DaiUpImage01").active = true;
        anim.fired.clear();
        grad.fired.clear();
        host.prefs.memory.clear();
        host.prefs.flushed.clear();
        host.prefs.flushes = 0;
        host.invoked.clear();
    }
    // Leaves the shared state at its defaults for whichever test runs next in the same program.
    void TearDown() override { ResetAllSharedState(); }

    template <class Target>
    void Wire(const std::string& name, Target* target) {
        // Uses the type's own field table, the names content refers to, so a renamed field is
        // caught here. The ASSERT leaves only this function, not the test.
        const Field* field = GreenScript::Type().FindField(name);
        ASSERT_NE(field, nullptr) << name;
        std::visit(
            [&](const auto& set) {
                using Set = std::decay_t<decltype(set)>;
                // A field's setter is one of several kinds. Only a setter that can be called with
                // this target type runs; for the other kinds the branch compiles to nothing, which
                // lets one template wire both objects and animators.
                if constexpr (std::is_invocable_v<Set, Component&, Target*>) set(room, target);
            },
            field->set);
    }
    // A second instance on a dial or switch: its own strip, the room's covers and fade.
    void WireDial(GreenScript& dial, FakeObject& strip) {
        // Gives the dial its own strip but the room's cover, overlay and fade animator. The
        // numbers behind the strips are shared by all GreenScript instances, so a tap here counts
        // for the room too.
        dial.AttachHost(host);
        dial.GreenRectObject01 = &strip;
        dial.GreenCover = &Obj("GreenCover");
        dial.GreenGradAnimeObject = &Obj("GreenGradAnimeObject");
        dial.GreenGradAnimator01 = &grad;
    }

    void Given(Flags f) {
        // Sets the shared flags directly and saves nothing. It has to come after Fresh, which
        // would reset them.
        I::JyabaraOwaru = f.jyabaraOwaru;
        I::ReverOwaruGreenLightOn = f.lightOn;
        I::HasiraDeru = f.hasiraDeru;
    }
    // Puts the player in a view as its forward row leaves it.
    void At(int view, Names shown) {
        G::GreenBasho = view;
        // DaiUpImage01 keeps its state because it belongs to the stand and not to a view: its
        // parent hides it, and it must already be active when the stand opens.
        for (auto& [name, o] : objects)
            if (IsPicture(name) && name != "DaiUpImage01") o.active = false;
        for (const auto& name : shown) Obj(name).active = true;
        // Forgets earlier triggers, so that what the next call plays can be told from what led up
        // to this view.
        grad.fired.clear();
        anim.fired.clear();
    }

    // Uses at, so a misspelt name throws; operator[] would quietly add a fake that the room knows
    // nothing about.
    FakeObject& Obj(const std::string& name) { return objects.at(name); }
    // Reports each object by its own active flag, with one correction for the bellows. A mirror
    // overlay that stays on inside its hidden parent is therefore still listed, unlike in the
    // driver's "shown".
    Names ShownPictures() {
        Names shown;
        for (const auto& [name, o] : objects)
            if (IsPicture(name) && o.active && name.rfind("GreenRect", 0) != 0) shown.insert(name);
        // The pushed-in bellows lies inside the stand: only seen while the stand is.
        if (!Obj("JyabaraObject").active) shown.erase("DaiUpImage01");
        return shown;
    }
    // The fade a move played: the state played from the start and the trigger of that name.
    std::string Fade() {
        // A fade leaves two entries, "play GrayToClear 0 0" and then "GrayToClear", and the last
        // one is its name. A single entry gives "?", as it is a trigger without the restart. When
        // two fades were played, only the second is returned.
        if (grad.fired.size() < 2) return grad.fired.empty() ? "none" : "?";
        const std::string& trigger = grad.fired.back();
        EXPECT_EQ(grad.fired[grad.fired.size() - 2], "play " + trigger + " 0 0");
        // A fade played on a hidden overlay would not be seen, so the handler must also have
        // switched the object on.
        EXPECT_TRUE(Obj("GreenGradAnimeObject").active);
        return trigger;
    }
    // Copies the fakes and reads the shared fields of both types through their tables, so a new
    // shared field is included once it is registered there. Of the waiting calls only the number
    // is kept.
    Snapshot Take() {
        Snapshot s;
        for (const auto& [name, o] : objects) s.objects[name] = {o.active, o.pos};
        s.fired = anim.fired;
        s.grad = grad.fired;
        s.memory = host.prefs.memory;
        s.flushes = host.prefs.flushes;
        for (const auto& f : GreenScript::Type().SharedFields()) s.shared.push_back(f.get());
        for (const auto& f : ItemState::Shared()) s.shared.push_back(f.get());
        s.invoked = host.invoked.size();
        return s;
    }

    FakeHost host;
    std::map<std::string, FakeObject> objects;
    FakeAnimator anim, grad;
    // Declared after the fakes, so it is destroyed before them and never outlives an object it
    // points to.
    GreenScript room;
};

// ---- Variants and fades ----

TEST_F(GreenTest, EntryAndEveryStepOfViewsOneToThreeKeepTheVariantThatTheFlagsGive) {
    struct Case {
        Flags flags;
        const char *view1, *view2, *view3, *forwardFade;
    };
    const Case cases[] = {
        {kA, "InImageA01", "InImageA02", "InImageA03", "BlackToClearShort"},
        {kB, "InImageB01", "InImageB02", "InImageB03", "BlackToClearShort"},
        {kC, "InImageC01", "InImageC02", "InImageC03", "GrayToClear"},
        {kD, "InImageD01", "InImageD02", "InImageD03", "GrayToClear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view1);
        Fresh();
        Given(c.flags);
        room.InGreenClick();
        // Stepping in from the hall uses the long black fade in all four variants; the flags
        // choose the fade only for the steps inside the room.
        EXPECT_EQ(Fade(), "BlackToClear");
        EXPECT_EQ(ShownPictures(), (Names{c.view1, "GreenBackButton"}));
        EXPECT_EQ(G::GreenBasho, 1);

        // Emptied before each step whose fade is checked. If a handler played nothing, Fade would
        // otherwise return the name left by the step before.
        grad.fired.clear();
        room.InButtonClick01();
        EXPECT_EQ(Fade(), c.forwardFade);
        EXPECT_EQ(ShownPictures(), (Names{c.view2, "GreenBackButton"}));
        EXPECT_EQ(G::GreenBasho, 2);

        grad.fired.clear();
        room.InButtonClick02();
        EXPECT_EQ(Fade(), c.forwardFade);
        EXPECT_EQ(ShownPictures(), (Names{c.view3, "GreenBackButton"}));
        EXPECT_EQ(G::GreenBasho, 3);

        grad.fired.clear();
        room.GreenBackButtonClick();
        EXPECT_EQ(Fade(), c.forwardFade);
        EXPECT_EQ(ShownPictures(), (Names{c.view2, "GreenBackButton"}));
        room.GreenBackButtonClick();
        EXPECT_EQ(ShownPictures(), (Names{c.view1, "GreenBackButton"}));

        grad.fired.clear();
        room.GreenBackButtonClick();
        EXPECT_EQ(Fade(), "BlackToClear");
        // Leaving view 1 hides the back button as well, so nothing of the room is left on the
        // screen, and view 0 stands for the hall.
        EXPECT_EQ(ShownPictures(), Names{});
        EXPECT_EQ(G::GreenBasho, 0);
    }
}

TEST_F(GreenTest, TheChoiceFadesGrayOnceTheLightIsOnAndShortBlackBefore) {
    struct Case {
        int lightOn;
        const char* fade;
    };
    // The value 2 is there to show that each value other than 0 counts as light on, not just 1.
    for (const Case& c :
         {Case{0, "BlackToClearShort"}, Case{1, "GrayToClear"}, Case{2, "GrayToClear"}}) {
        I::ReverOwaruGreenLightOn = c.lightOn;
        grad.fired.clear();
        room.GradationChoice();
        EXPECT_EQ(Fade(), c.fade) << c.lightOn;
    }
    // Called twice, a fade restarts from the start each time.
    grad.fired.clear();
    room.GradationTrueBlack();
    room.GradationTrueBlack();
    EXPECT_EQ(grad.fired, (std::vector<std::string>{"play BlackToClear 0 0", "BlackToClear",
                                                    "play BlackToClear 0 0", "BlackToClear"}));
}

// ---- Every forward row ----

TEST_F(GreenTest, EveryForwardRowHidesWhatItLeavesShowsWhatItEntersAndSetsTheView) {
    // from and before must describe the same view, because the handlers read the number and hide
    // the pictures separately. after is compared as a whole set, so a picture left on by mistake
    // fails just like a missing one.
    struct Case {
        const char* what;
        Flags flags;
        int from;
        Names before;
        std::function<void(GreenScript&)> tap;
        const char* fade;
        Names after;
        int to;
    };
    // Walls 0 to 3 belong to view 1 and lead to view 8; 4 to 7 belong to view 2 and lead to view
    // 9, with the same four pictures in the order up, right, left, under. Wall 5 is thus the
    // second of its group and shows KabeUpRightImage. Two walls from each group are tried,
    // covering the four pictures once. The views at the pillar's sides and its back carry no
    // GreenBackButton, which is why it is missing from those sets.
    const Case cases[] = {
        {"wall 0 from view 1",
         kC,
         1,
         {"InImageC01", "GreenBackButton"},
         [](GreenScript& g) { g.KabeUpButtonClick(0); },
         "GrayToClear",
         {"KabeUpUpImage", "GreenBackButton"},
         8},
        {"wall 3 from view 1, pillar out",
         kD,
         1,
         {"InImageD01", "GreenBackButton"},
         [](GreenScript& g) { g.KabeUpButtonClick(3); },
         "GrayToClear",
         {"KabeUpUnderImage", "GreenBackButton"},
         8},
        {"wall 5 from view 2",
         kC,
         2,
         {"InImageC02", "GreenBackButton"},
         [](GreenScript& g) { g.KabeUpButtonClick(5); },
         "GrayToClear",
         {"KabeUpRightImage", "GreenBackButton"},
         9},
        {"wall 6 from view 2",
         kD,
         2,
         {"InImageD02", "GreenBackButton"},
         [](GreenScript& g) { g.KabeUpButtonClick(6); },
         "GrayToClear",
         {"KabeUpLeftImage", "GreenBackButton"},
         9},
        {"the hole above",
         kD,
         3,
         {"InImageD03", "GreenBackButton"},
         [](GreenScript& g) { g.UpHoleButtonClick(); },
         "GrayToClear",
         {"UpHoleImage", "GreenBackButton"},
         10},
        {"the stand with the bellows",
         kA,
         3,
         {"InImageA03", "GreenBackButton"},
         [](GreenScript& g) { g.DaiUpButtonClick01(); },
         "BlackToClearShort",
         {"JyabaraObject", "DaiUpImage01", "GreenBackButton"},
         4},
        {"the back of the mirror",
         kB,
         3,
         {"InImageB03", "GreenBackButton"},
         [](GreenScript& g) { g.DaiUpButtonClick02(); },
         "BlackToClear",
         {"KagamiUraImage01"},
         5},
        {"the mirror's top star",
         kB,
         5,
         {"KagamiUraImage01", "KagamiUraImage02"},
         [](GreenScript& g) { g.UpUpImageButtonClick("U"); },
         "BlackToClear",
         {"UraUpImage", "GreenBackButton"},
         6},
        {"the mirror's right star",
         kC,
         5,
         {"KagamiUraImage01", "KagamiUraImage03"},
         [](GreenScript& g) { g.UpUpImageButtonClick("R"); },
         "BlackToClear",
         // the overlay lies inside the hidden back of the mirror
         {"UraRightImage", "KagamiUraImage03", "GreenBackButton"},
         6},
        {"the mirror's left star",
         kB,
         5,
         {"KagamiUraImage01", "KagamiUraImage04"},
         [](GreenScript& g) { g.UpUpImageButtonClick("L"); },
         "BlackToClear",
         {"UraLeftImage", "KagamiUraImage04", "GreenBackButton"},
         6},
        {"the lit stand",
         kC,
         3,
         {"InImageC03", "GreenBackButton"},
         [](GreenScript& g) { g.LightOnDaiUpButtonClick01(); },
         "GrayToClear",
         {"LightOnDaiUpImage01", "GreenBackButton"},
         7},
        {"the panel",
         kC,
         7,
         {"LightOnDaiUpImage02", "GreenBackButton"},
         [](GreenScript& g) { g.DaiPnelUpButtonClick(); },
         "GrayToClear",
         {"LightOnDaiUpImage03", "GreenBackButton"},
         11},
        {"the pillar",
         kD,
         3,
         {"InImageD03", "GreenBackButton"},
         [](GreenScript& g) { g.HasiraUpButtonClick01(); },
         "GrayToClear",
         {"HasiraImage01", "GreenBackButton"},
         12},
        {"the switches",
         kD,
         12,
         {"HasiraImage01", "GreenBackButton"},
         [](GreenScript& g) { g.HasiraUpButtonClick02(); },
         "GrayToClear",
         {"HasiraImage02", "GreenBackButton"},
         13},
        {"right from view 3",
         kD,
         3,
         {"InImageD03", "GreenBackButton"},
         [](GreenScript& g) { g.HasiraRightButtonClick(); },
         "GrayToClear",
         {"HasiraRightImage01"},
         14},
        {"left from the pillar",
         kD,
         12,
         {"HasiraImage01", "GreenBackButton"},
         [](GreenScript& g) { g.HasiraLeftButtonClick(); },
         "GrayToClear",
         {"HasiraLeftImage01"},
         16},
        {"right from the back",
         kD,
         15,
         {"HasiraBackImage01"},
         [](GreenScript& g) { g.HasiraRightButtonClick(); },
         "GrayToClear",
         {"HasiraRightImage01"},
         14},
        {"on to the back from the right",
         kD,
         14,
         {"HasiraRightImage01"},
         [](GreenScript& g) { g.HasiraBackButtonClick01(); },
         "GrayToClear",
         {"HasiraBackImage01"},
         15},
        {"on to the back from the left",
         kD,
         16,
         {"HasiraLeftImage01"},
         [](GreenScript& g) { g.HasiraBackButtonClick01(); },
         "GrayToClear",
         {"HasiraBackImage01"},
         15},
        {"the letter buttons",
         kD,
         15,
         {"HasiraBackImage01"},
         [](GreenScript& g) { g.HasiraBackButtonClick02(); },
         "GrayToClear",
         {"HasiraBackImage02", "GreenBackButton"},
         17},
        {"the front from the left",
         kD,
         16,
         {"HasiraLeftImage01"},
         [](GreenScript& g) { g.HasiraFrontButtonClick(); },
         "GrayToClear",
         {"InImageD03", "GreenBackButton"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The order matters: Fresh resets the shared flags, Given sets those of the case, and At
        // comes last because it sets the view and clears the recorded triggers.
        Given(c.flags);
        At(c.from, c.before);
        c.tap(room);
        EXPECT_EQ(Fade(), c.fade);
        EXPECT_EQ(ShownPictures(), c.after);
        EXPECT_EQ(G::GreenBasho, c.to);
    }
}

TEST_F(GreenTest, TheStandWithTheBellowsAndTheLitStandOpenBehindTheCover) {
    Given(kA);
    At(3, {"InImageA03", "GreenBackButton"});
    room.DaiUpButtonClick01();
    // The grip on the bellows plays on the room's animator, beside the fade on the overlay's own.
    // The cover keeps taps away meanwhile.
    EXPECT_EQ(anim.fired, std::vector<std::string>{"Tukamu"});
    EXPECT_TRUE(Obj("GreenCover").active);
    EXPECT_TRUE(Obj("GreenAnimeObject01").active);

    Fresh();
    Given(kC);
    At(7, {"LightOnDaiUpImage01", "GreenBackButton"});
    room.DaiOpenButtonClick();
    EXPECT_EQ(anim.fired, std::vector<std::string>{"DaiOpen"});
    EXPECT_TRUE(Obj("GreenCover").active);
    EXPECT_TRUE(Obj("GreenAnimeObject01").active);
    // Opening the stand changes the picture within view 7. The clip carries the change, so neither
    // a fade nor a new view number may appear.
    EXPECT_EQ(Fade(), "none");
    EXPECT_EQ(ShownPictures(), (Names{"LightOnDaiUpImage02", "GreenBackButton"}));
    EXPECT_EQ(G::GreenBasho, 7);
}

TEST_F(GreenTest, TheMirrorsStarsLightOneAtATimeAndTheFirstCloseLookIsStoredOnce) {
    Given(kB);
    At(5, {"KagamiUraImage01"});
    // The list ends with "U" again to show that a star can be lit a second time after the others.
    // Comparing the whole set proves that the previous overlay went out with each tap.
    const std::pair<const char*, const char*> taps[] = {{"U", "KagamiUraImage02"},
                                                        {"R", "KagamiUraImage03"},
                                                        {"L", "KagamiUraImage04"},
                                                        {"U", "KagamiUraImage02"}};
    for (const auto& [letter, overlay] : taps) {
        room.UraUpImageButtonClick(letter);
        EXPECT_EQ(ShownPictures(), (Names{"KagamiUraImage01", overlay})) << letter;
    }
    EXPECT_EQ(Fade(), "none");
    EXPECT_EQ(G::GreenBasho, 5);

    room.UpUpImageButtonClick("U");
    EXPECT_EQ(I::StarHintMita, 1);
    // flushed holds what has really been written out, so a flag that was only set in memory would
    // not be enough here.
    EXPECT_EQ(host.prefs.flushed.at("StarHintMitaSave"), 1);
    EXPECT_EQ(host.prefs.flushes, 1);
    // Returns from view 6 to the mirror's back, where another star can be chosen; the second close
    // look must find the flag set and skip the write.
    room.GreenBackButtonClick();
    room.UraUpImageButtonClick("R");
    room.UpUpImageButtonClick("R");
    EXPECT_EQ(host.prefs.flushes, 1) << "a later visit writes nothing";
}

// ---- Every back row ----

TEST_F(GreenTest, EveryBackRowReturnsToTheViewItCameFrom) {
    struct Case {
        const char* what;
        Flags flags;
        int from;
        Names before;
        const char* fade;
        Names after;
        int to;
    };
    // A back step takes its picture from the flags at that moment, not from the picture the player
    // came through: view 4 leads to InImageA03 before the bellows are solved and to InImageB03
    // right after. View 8 returns to view 1 and view 9 to view 2. Views 14 and 15 and the hall
    // have no row, so only the fade plays while pictures and number stay as they were.
    const Case cases[] = {
        {"view 4 before the bellows",
         kA,
         4,
         {"JyabaraObject", "DaiUpImage02", "GreenBackButton"},
         "BlackToClearShort",
         {"InImageA03", "GreenBackButton"},
         3},
        {"view 4 right after the bellows",
         kB,
         4,
         {"KagamiImage", "GreenBackButton"},
         "BlackToClearShort",
         {"InImageB03", "GreenBackButton"},
         3},
        {"view 5, dark",
         kB,
         5,
         {"KagamiUraImage01", "KagamiUraImage03"},
         "BlackToClear",
         {"InImageB03", "GreenBackButton"},
         3},
        {"view 5, lit",
         kC,
         5,
         {"KagamiUraImage01", "KagamiUraImage04"},
         "BlackToClear",
         {"InImageB03", "GreenBackButton"},
         3},
        {"view 6",
         kB,
         6,
         {"UraLeftImage", "GreenBackButton"},
         "BlackToClearShort",
         {"KagamiUraImage01"},
         5},
        {"view 7 open",
         kC,
         7,
         {"LightOnDaiUpImage02", "GreenBackButton"},
         "GrayToClear",
         {"InImageC03", "GreenBackButton"},
         3},
        {"view 8",
         kC,
         8,
         {"KabeUpRightImage", "GreenBackButton"},
         "GrayToClear",
         {"InImageC01", "GreenBackButton"},
         1},
        {"view 8, pillar out",
         kD,
         8,
         {"KabeUpUpImage", "GreenBackButton"},
         "GrayToClear",
         {"InImageD01", "GreenBackButton"},
         1},
        {"view 9",
         kC,
         9,
         {"KabeUpLeftImage", "GreenBackButton"},
         "GrayToClear",
         {"InImageC02", "GreenBackButton"},
         2},
        {"view 9, pillar out",
         kD,
         9,
         {"KabeUpRightImage", "GreenBackButton"},
         "GrayToClear",
         {"InImageD02", "GreenBackButton"},
         2},
        {"view 10",
         kC,
         10,
         {"UpHoleImage", "GreenBackButton"},
         "GrayToClear",
         {"InImageC03", "GreenBackButton"},
         3},
        {"view 10, pillar out",
         kD,
         10,
         {"UpHoleImage", "GreenBackButton"},
         "GrayToClear",
         {"InImageD03", "GreenBackButton"},
         3},
        {"view 11 open",
         kC,
         11,
         {"LightOnDaiUpImage04", "GreenBackButton"},
         "GrayToClear",
         {"LightOnDaiUpImage02", "GreenBackButton"},
         7},
        {"view 12",
         kD,
         12,
         {"HasiraImage01", "GreenBackButton"},
         "GrayToClear",
         {"InImageD03", "GreenBackButton"},
         3},
        {"view 13",
         kD,
         13,
         {"HasiraImage02", "GreenBackButton"},
         "GrayToClear",
         {"HasiraImage01", "GreenBackButton"},
         12},
        {"view 17",
         kD,
         17,
         {"HasiraBackImage02", "GreenBackButton"},
         "GrayToClear",
         {"HasiraBackImage01"},
         15},
        {"view 14 has no row",
         kD,
         14,
         {"HasiraRightImage01"},
         "GrayToClear",
         {"HasiraRightImage01"},
         14},
        {"view 15 has no row",
         kD,
         15,
         {"HasiraBackImage01"},
         "GrayToClear",
         {"HasiraBackImage01"},
         15},
        {"the hall has no row", kA, 0, {}, "BlackToClearShort", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Given(c.flags);
        At(c.from, c.before);
        room.GreenBackButtonClick();
        EXPECT_EQ(Fade(), c.fade);
        EXPECT_EQ(ShownPictures(), c.after);
        EXPECT_EQ(G::GreenBasho, c.to);
    }
}

TEST_F(GreenTest, BackFromTheMirrorsBackPlaysTheChoiceAndThenTheBlackFade) {
    Given(kC);
    At(5, {"KagamiUraImage01"});
    room.GreenBackButtonClick();
    // Compares the full list because Fade would report only the second of the two. The order
    // counts: the black fade comes last and is the one that remains.
    EXPECT_EQ(grad.fired, (std::vector<std::string>{"play GrayToClear 0 0", "GrayToClear",
                                                    "play BlackToClear 0 0", "BlackToClear"}));
}

TEST_F(GreenTest, LeavingTheBellowsResetsTheButtonsTheInputAndTheBellows) {
    Given(kA);
    At(4, {"JyabaraObject", "GreenBackButton"});
    room.DaiButtonClick02();
    room.JyabaraButtonClick();
    // The ASSERT makes sure there is something to reset; with empty input the checks below would
    // pass without proving anything. "B" comes from the button and "U" from pulling the bellows
    // out.
    ASSERT_EQ(G::JyabaraString, "BU");
    room.GreenBackButtonClick();
    // Each of the three is 0 or 1, so a sum of 0 means that no button is left down.
    EXPECT_EQ(G::DaiNunber01 + G::DaiNunber02 + G::DaiNunber03, 0);
    EXPECT_EQ(G::JyabaraABC, 0);
    EXPECT_EQ(G::JyabaraNunber, 0);
    EXPECT_EQ(G::ButtonJyabaraString, "");
    EXPECT_EQ(G::JyabaraString, "");
    for (const char* strip : kRects) EXPECT_EQ(Obj(strip).pos, (Vec3{0, 0, 0})) << strip;
    EXPECT_TRUE(Obj("DaiUpImage01").active);
    EXPECT_FALSE(Obj("DaiUpImage02").active);
}

TEST_F(GreenTest, LeavingTheLetterButtonsEmptiesTheirInput) {
    Given(kD);
    At(17, {"HasiraBackImage02", "GreenBackButton"});
    room.HasiraUraButtonClick("D");
    room.HasiraUraButtonClick("B");
    room.GreenBackButtonClick();
    // Without this, "DB" from one visit and "ADCB" from the next would add up to the answer.
    EXPECT_EQ(G::HasiraUraString, "");
}

// ---- The bellows ----

TEST_F(GreenTest, AStandButtonGivesItsLetterReleasingGivesOAndOnlyOneStaysDown) {
    struct Case {
        const char* taps;  // buttons A, B, C in tap order
        const char* letter;
        int abc;
        int down[3];
    };
    // In "AB" the second button lifts the first, which leaves B and 2. In "BAA" the first A
    // replaces B and the second releases A, which leaves "O" and 0. The empty row shows that "O"
    // appears only after a release; untouched buttons give an empty letter.
    const Case cases[] = {
        {"A", "A", 1, {1, 0, 0}},   {"AA", "O", 0, {0, 0, 0}},  {"AB", "B", 2, {0, 1, 0}},
        {"ABC", "C", 3, {0, 0, 1}}, {"CBB", "O", 0, {0, 0, 0}}, {"BAA", "O", 0, {0, 0, 0}},
        {"AAA", "A", 1, {1, 0, 0}}, {"", "", 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        Fresh();
        for (const char* t = c.taps; *t; ++t) {
            if (*t == 'A') room.DaiButtonClick01();
            if (*t == 'B') room.DaiButtonClick02();
            if (*t == 'C') room.DaiButtonClick03();
        }
        EXPECT_EQ(G::ButtonJyabaraString, c.letter);
        EXPECT_EQ(G::JyabaraABC, c.abc);
        const int down[3] = {G::DaiNunber01, G::DaiNunber02, G::DaiNunber03};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(down[i], c.down[i]) << "button " << i;
            // A button that is down shows the second face of its strip, one cell of 160 to the
            // left; the other two must have gone back to 0.
            EXPECT_EQ(Obj(kRects[i]).pos, (Vec3{c.down[i] ? -160.0f : 0.0f, 0, 0})) << i;
        }
    }
}

TEST_F(GreenTest, EachBellowsMoveAddsTheButtonLetterAndItsDirection) {
    Given(kA);
    At(4, {"JyabaraObject", "GreenBackButton"});
    room.JyabaraButtonClick();
    // No button has been touched yet, so the move adds its direction alone. This matters for the
    // tune, whose moves must add two letters each.
    EXPECT_EQ(G::JyabaraString, "U");
    EXPECT_EQ(G::JyabaraNunber, 1);
    EXPECT_FALSE(Obj("DaiUpImage01").active);
    EXPECT_TRUE(Obj("DaiUpImage02").active);
    room.JyabaraButtonClick();
    EXPECT_EQ(G::JyabaraString, "UD");
    EXPECT_EQ(G::JyabaraNunber, 0);
    EXPECT_TRUE(Obj("DaiUpImage01").active);
    EXPECT_FALSE(Obj("DaiUpImage02").active);
    // Down and up again: the button letter is now "O", so the third move adds "OU" and the input
    // becomes "UDOU".
    room.DaiButtonClick01();
    room.DaiButtonClick01();
    room.JyabaraButtonClick();
    EXPECT_EQ(G::JyabaraString, "UDOU");
    // The clip follows the position of the bellows and not the button: out, in and out again.
    EXPECT_EQ(anim.fired, (std::vector<std::string>{"Pull", "Push", "Pull"}));
    EXPECT_TRUE(Obj("GreenCover").active);
    EXPECT_TRUE(Obj("GreenAnimeObject01").active);
}

// Plays moves on the stand: a letter presses that button, "U"/"D" is one move of the bellows.
void Play(GreenScript& room, const std::string& moves) {
    // "U" and "D" make the same call, for the real direction depends on where the bellows stand.
    // The letters are there for the reader, and they are right only if the string starts with the
    // bellows pushed in.
    for (char m : moves) {
        if (m == 'A') room.DaiButtonClick01();
        if (m == 'B') room.DaiButtonClick02();
        if (m == 'C') room.DaiButtonClick03();
        if (m == 'U' || m == 'D') room.JyabaraButtonClick();
    }
}
// The answer's eight moves with the buttons as a player presses them.
constexpr const char* kBellowsTune = "BUCDUDBUADUD";

TEST_F(GreenTest, TheBellowsCountOnlyWithTheOpenedPaperAndOnlyTheirLastSixteenLetters) {
    struct Case {
        const char* what;
        int paper;
        std::string moves;
        bool solved;
    };
    // The wrong start "AUDCUD" holds four moves, an even number, so the bellows are back in before
    // the tune begins. The string one move short gives just 14 letters. The wrong button is a C
    // where the answer has an A. The value 4 shows that a paper already used still counts.
    const Case cases[] = {
        {"the tune with the opened paper", 1, kBellowsTune, true},
        {"the tune after a wrong start", 1, std::string("AUDCUD") + kBellowsTune, true},
        {"the tune with the paper already used", 4, kBellowsTune, true},
        {"the tune without the paper", 0, kBellowsTune, false},
        {"the tune one move short", 1, "BUCDUDBUADU", false},
        {"a wrong button in the tune", 1, "BUCDUDBUCDUD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Given(kA);
        I::PaperToru01 = 4;
        I::PaperToru02 = c.paper;
        At(4, {"JyabaraObject", "GreenBackButton"});
        Play(room, c.moves);
        EXPECT_EQ(Obj("GreenCover02").active, c.solved);
        if (c.solved) {
            // The twelve taps give eight moves of two letters: BU CD CU CD, then BU AD AU AD. A
            // button stays down until another is pressed, so C counts for three moves in a row.
            // With the wrong start in front the input has 24 letters, and only the last 16 are
            // compared.
            EXPECT_EQ(G::JyabaraString.substr(G::JyabaraString.size() - 16), "BUCDCUCDBUADAUAD");
            ASSERT_EQ(host.invoked.size(), 1u);
            // The fake host only records the name and the delay. The saving has to be done already
            // at this point, before the two seconds pass, and the next checks prove it.
            EXPECT_EQ(host.invoked[0].first, "JabaraHantei02");
            EXPECT_FLOAT_EQ(host.invoked[0].second, 2.0f);
            EXPECT_EQ(I::JyabaraToru, 1);
            EXPECT_EQ(I::JyabaraOwaru, 1);
            EXPECT_EQ(I::PaperToru02, 4);
            // Compares the whole map, so a further key written by the solution would fail as well,
            // and the count below shows that the three go out in a single flush.
            EXPECT_EQ(
                host.prefs.flushed,
                (std::map<std::string, std::int32_t>{
                    {"JyabaraToruSave", 1}, {"JyabaraOwaruSave", 1}, {"PaperToru02Save", 4}}));
            EXPECT_EQ(host.prefs.flushes, 1);
        } else {
            EXPECT_TRUE(host.invoked.empty());
            EXPECT_EQ(I::JyabaraOwaru, 0);
            EXPECT_EQ(I::PaperToru02, c.paper);
            EXPECT_EQ(host.prefs.flushes, 0);
        }
    }
}

TEST_F(GreenTest, TheTunePlayedBeforeThePaperMustBePlayedAgainAfterLeaving) {
    Given(kA);
    At(4, {"JyabaraObject", "GreenBackButton"});
    Play(room, kBellowsTune);
    room.GreenBackButtonClick();
    // The paper comes only now, when leaving has already emptied the input of the first tune.
    I::PaperToru02 = 1;
    room.DaiUpButtonClick01();
    room.JyabaraButtonClick();
    room.JyabaraButtonClick();
    // The two moves above add only "UD" to an empty input. They also leave the bellows pushed in,
    // so the tune below starts with a pull as it must.
    EXPECT_TRUE(host.invoked.empty()) << "the first tune was lost on leaving";
    Play(room, kBellowsTune);
    EXPECT_EQ(host.invoked.size(), 1u);
}

TEST_F(GreenTest, AfterTheWaitTheBellowsGoIntoTheirSlotAndTheMirrorTakesTheirPlace) {
    Given(kB);
    At(4, {"JyabaraObject", "GreenBackButton"});
    // Sets the scene as the solved tune leaves it. The fake host does not run waiting calls, so
    // the test calls the second half itself.
    Obj("GreenCover02").active = true;
    room.JabaraHantei02();
    EXPECT_FALSE(Obj("GreenCover02").active);
    EXPECT_TRUE(Obj("GreenCover").active);
    EXPECT_TRUE(Obj("GreenAnimeObject01").active);
    EXPECT_EQ(anim.fired, std::vector<std::string>{"JyabaraToru"});
    EXPECT_EQ(ShownPictures(), (Names{"KagamiImage", "GreenBackButton"}));
    // The mirror takes the bellows' place within view 4; the way back from there then goes by the
    // solved flag.
    EXPECT_EQ(G::GreenBasho, 4);
}

// ---- The panel ----

TEST_F(GreenTest, APanelDialStepsItsOwnStripAndWrapsAfterNine) {
    GreenScript dial;
    FakeObject strip;
    WireDial(dial, strip);
    // Eleven taps go once round and one further: the tenth returns the number and the strip to 0,
    // and the eleventh stands at 1 and -170. At 0 the product is a negative zero, which compares
    // equal to 0.
    for (int tap = 1; tap <= 11; ++tap) {
        dial.PanelButtonClick(2);
        EXPECT_EQ(G::PanelNunber[2], tap % 10);
        EXPECT_EQ(strip.pos, (Vec3{-170.0f * static_cast<float>(tap % 10), 0, 0}));
    }
    EXPECT_EQ(G::PanelX[2], -170);
    // The numbers are shared by the dials, so this checks that the index alone decides which one
    // changes.
    EXPECT_EQ(G::PanelNunber[0] + G::PanelNunber[1] + G::PanelNunber[3] + G::PanelNunber[4], 0);
}

void SetPanel(GreenScript& dial, const std::array<int, 5>& values) {
    // Taps each dial as often as its value, which gives that value only when the dials start at 0,
    // as after Fresh. One instance can set all five since the numbers are shared; its single strip
    // moves with each tap and is not looked at.
    for (std::size_t i = 0; i < values.size(); ++i)
        for (int k = 0; k < values[i]; ++k) dial.PanelButtonClick(static_cast<int>(i));
}

TEST_F(GreenTest, OkOpensThePanelOnlyWithBothCluesSeenAndWaitsAgainOnTheAnswer) {
    struct Case {
        const char* what;
        int whiteBoard, kakera, solved;
        std::array<int, 5> dials;
        bool waits, opensAtOnce;
    };
    // Each clue is left out once, so neither is enough alone. The last two rows show the order of
    // the checks: a solved panel opens at once with other dials, but with both clues seen and the
    // answer set again it goes through the wait once more.
    const Case cases[] = {
        {"both clues, the answer", 1, 1, 0, {6, 0, 4, 2, 9}, true, false},
        {"one clue, the answer", 1, 0, 0, {6, 0, 4, 2, 9}, false, false},
        {"the other clue, the answer", 0, 1, 0, {6, 0, 4, 2, 9}, false, false},
        {"both clues, a wrong digit", 1, 1, 0, {6, 0, 4, 2, 8}, false, false},
        {"solved before, other dials", 0, 0, 1, {1, 2, 3, 4, 5}, false, true},
        {"solved before, the answer again", 1, 1, 1, {6, 0, 4, 2, 9}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Given(kC);
        I::PanelHintMitaWhitBord = c.whiteBoard;
        I::PanelHintMitaKakera = c.kakera;
        I::LightOnDaiPanelOwaru = c.solved;
        GreenScript dial;
        FakeObject strip;
        WireDial(dial, strip);
        SetPanel(dial, c.dials);
        At(11, {"LightOnDaiUpImage03", "GreenBackButton"});
        // OK is pressed on the room although the dials were turned on another instance; the shared
        // numbers join the two.
        room.OkButtonClick01();
        EXPECT_EQ(Obj("GreenCover").active, c.waits);
        EXPECT_EQ(host.invoked.size(), c.waits ? 1u : 0u);
        if (c.waits) {
            EXPECT_EQ(host.invoked[0].first, "OkButtonClick02");
            EXPECT_FLOAT_EQ(host.invoked[0].second, 1.5f);
            EXPECT_EQ(I::LightOnDaiPanelOwaru, 1);
            EXPECT_EQ(host.prefs.flushed.at("LightOnDaiPanelOwaruSave"), 1);
            EXPECT_EQ(host.prefs.flushes, 1);
            // During the wait the closed panel is still on the screen, though the solution is
            // already saved.
            EXPECT_EQ(ShownPictures(), (Names{"LightOnDaiUpImage03", "GreenBackButton"}));
        } else {
            EXPECT_EQ(host.prefs.flushes, 0);
        }
        // The score appears with the open panel because Fresh leaves GakufuToru at 0, meaning it
        // has not been taken.
        const Names opened{"LightOnDaiUpImage04", "GakufuButton", "GreenBackButton"};
        const Names closed{"LightOnDaiUpImage03", "GreenBackButton"};
        EXPECT_EQ(ShownPictures(), c.opensAtOnce ? opened : closed);
    }
}

TEST_F(GreenTest, TheOpenPanelShowsTheScoreOnlyWhileItLiesThere) {
    // Only 0 means that the score still lies there. The values 1 and 4 both keep it hidden when
    // the panel opens.
    for (int gakufu : {0, 1, 4}) {
        Fresh();
        I::GakufuToru = gakufu;
        At(11, {"LightOnDaiUpImage03", "GreenBackButton"});
        Obj("GreenCover").active = true;
        room.OkButtonClick02();
        EXPECT_FALSE(Obj("GreenCover").active);
        EXPECT_EQ(Obj("GakufuButton").active, gakufu == 0) << gakufu;
        EXPECT_TRUE(Obj("LightOnDaiUpImage04").active);
        EXPECT_FALSE(Obj("LightOnDaiUpImage03").active);
        EXPECT_EQ(G::GreenBasho, 11);
    }
}

// ---- The pillar ----

void PressLetters(GreenScript& room, const std::string& letters) {
    // The handler takes text, so each character becomes a string of length one.
    for (char l : letters) room.HasiraUraButtonClick(std::string(1, l));
}

TEST_F(GreenTest, TheLettersFireOnceOnTheirLastSixAndThenOnlyGrow) {
    struct Case {
        const char* what;
        int mawaru;
        const char* letters;
        bool fires;
    };
    // "AACDBADCB" ends with D B A D C B, and the input is compared by its last six letters, so the
    // three before them do no harm. The row marked as solved must stay last: the check after the
    // loop goes on from its flag and its input.
    const Case cases[] = {
        {"the answer", 0, "DBADCB", true},       {"after a wrong start", 0, "AACDBADCB", true},
        {"one letter short", 0, "DBADC", false}, {"a wrong letter", 0, "DBADCA", false},
        {"already solved", 1, "DBADCB", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        I::YellowMawaru = c.mawaru;
        PressLetters(room, c.letters);
        // A solution does not empty the input; the string keeps growing, and the flag alone
        // prevents a second firing.
        EXPECT_EQ(G::HasiraUraString, c.letters);
        EXPECT_EQ(anim.fired,
                  c.fires ? std::vector<std::string>{"YellowMawaru"} : std::vector<std::string>{});
        EXPECT_EQ(Obj("GreenCover").active, c.fires);
        EXPECT_EQ(Obj("GreenAnimeObject01").active, c.fires);
        EXPECT_EQ(host.prefs.flushes, c.fires ? 1 : 0);
        // operator[] adds a 0 for a key that was never written, so the same comparison serves the
        // cases that save nothing.
        EXPECT_EQ(host.prefs.flushed["YellowMawaruSave"], c.fires ? 1 : 0);
    }
    // Once solved, the same letters again change nothing but the input.
    PressLetters(room, "DBADCB");
    EXPECT_EQ(G::HasiraUraString, "DBADCBDBADCB");
    EXPECT_EQ(anim.fired.size(), 0u);
}

TEST_F(GreenTest, TheSwitchesEndTheGameOnlyAfterTheLettersOnTheTapThatSetsTheAnswer) {
    struct Case {
        int mawaru;
        bool ends;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.mawaru);
        Fresh();
        I::YellowMawaru = c.mawaru;
        // Each switch is an instance with its own strip, as in the content, while the row of
        // numbers they set is shared. Only so can the last check compare the eight strips one by
        // one.
        std::array<GreenScript, 8> switches;
        std::array<FakeObject, 8> strips;
        for (std::size_t i = 0; i < 8; ++i) WireDial(switches[i], strips[i]);
        // 1 1 0 0 0 1 1 1, the last tap on switch 8
        for (int i : {0, 1, 5, 6}) switches[static_cast<std::size_t>(i)].HasiraButtonClick(i);
        // The row now reads 1 1 0 0 0 1 1 0. One switch is still wrong, so nothing may start yet.
        EXPECT_TRUE(grad.fired.empty());
        switches[7].HasiraButtonClick(7);
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(strips[i].pos, (Vec3{G::HasiraNunAnswer[i] ? -90.0f : 0.0f, 0, 0})) << i;
        // The ending is a bare trigger without the "play" entry that the other fades put before
        // it, so Fade would return "?" and the list is compared directly.
        EXPECT_EQ(grad.fired,
                  c.ends ? std::vector<std::string>{"EndGrad"} : std::vector<std::string>{});
        EXPECT_EQ(Obj("GreenCover").active, c.ends);
        EXPECT_EQ(Obj("GreenGradAnimeObject").active, c.ends);
        EXPECT_EQ(I::HasiraOwaru, c.ends ? 1 : 0);
        EXPECT_EQ(host.prefs.flushed["HasiraOwaruSave"], c.ends ? 1 : 0);
        // Set before the letters, the row counts at the first tap that leaves it on the answer.
        if (!c.ends) {
            // The letters are solved while the row already shows the answer, but the row is looked
            // at only when a switch is tapped. The first tap makes it 1 1 1 0 0 1 1 1 and must do
            // nothing; the second brings the answer back and starts the ending.
            I::YellowMawaru = 1;
            switches[2].HasiraButtonClick(2);
            EXPECT_TRUE(grad.fired.empty());
            switches[2].HasiraButtonClick(2);
            EXPECT_EQ(grad.fired, std::vector<std::string>{"EndGrad"});
        }
    }
}

TEST_F(GreenTest, TwoTapsBringASwitchBackToItsFirstFace) {
    GreenScript sw;
    FakeObject strip;
    WireDial(sw, strip);
    sw.HasiraButtonClick(4);
    EXPECT_EQ(G::HasiraNun[4], 1);
    // HasiraX keeps the strip's offset beside the number, and both must come back to 0 together,
    // or the face shown would no longer match the value.
    EXPECT_EQ(G::HasiraX[4], -90);
    EXPECT_EQ(strip.pos, (Vec3{-90, 0, 0}));
    sw.HasiraButtonClick(4);
    EXPECT_EQ(G::HasiraNun[4], 0);
    EXPECT_EQ(G::HasiraX[4], 0);
    EXPECT_EQ(strip.pos, (Vec3{0, 0, 0}));
}

// ---- Arguments from content ----

TEST_F(GreenTest, IndexesAndLettersOutsideTheirRangesAreRefusedAtLoadAndDoNothingAtRunTime) {
    struct Case {
        const char* op;
        std::vector<OpArg> accepted, refused;
        std::function<void(GreenScript&, const OpArg&)> call;
    };
    // Both helpers fill the whole argument: the kind says which member counts, and the others get
    // neutral values.
    auto Int = [](int i) { return OpArg{ArgKind::Int, i, false, ""}; };
    auto Text = [](const char* s) { return OpArg{ArgKind::Text, 0, false, s}; };
    // The accepted numbers are the two ends of each range and the refused ones lie just outside.
    // Among the texts, "UR" shows that joined letters do not match, and "a" that case matters.
    // HasiraUraButtonClick has no call, so only its check at load is tested.
    const Case cases[] = {
        {"KabeUpButtonClick",
         {Int(0), Int(7)},
         {Int(-1), Int(8)},
         [](GreenScript& g, const OpArg& a) { g.KabeUpButtonClick(a.i); }},
        {"PanelButtonClick",
         {Int(0), Int(4)},
         {Int(-1), Int(5)},
         [](GreenScript& g, const OpArg& a) { g.PanelButtonClick(a.i); }},
        {"HasiraButtonClick",
         {Int(0), Int(7)},
         {Int(-1), Int(8)},
         [](GreenScript& g, const OpArg& a) { g.HasiraButtonClick(a.i); }},
        {"UraUpImageButtonClick",
         {Text("U"), Text("R"), Text("L")},
         {Text("D"), Text("")},
         [](GreenScript& g, const OpArg& a) { g.UraUpImageButtonClick(a.text); }},
        {"UpUpImageButtonClick",
         {Text("U"), Text("L")},
         {Text("X"), Text("UR")},
         [](GreenScript& g, const OpArg& a) { g.UpUpImageButtonClick(a.text); }},
        {"HasiraUraButtonClick", {Text("A"), Text("D")}, {Text("E"), Text("a")}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const Operation* op = GreenScript::Type().FindOp(c.op);
        ASSERT_NE(op, nullptr);
        for (const OpArg& a : c.accepted) EXPECT_TRUE(op->Accepts(a)) << a.i << a.text;
        // A refused argument is tried twice: Accepts must turn it down, and the handler called
        // directly, past that check, must still leave things as they were.
        for (const OpArg& a : c.refused) {
            EXPECT_FALSE(op->Accepts(a)) << a.i << a.text;
            if (!c.call) continue;
            Fresh();
            Given(kD);
            // With the pillar out, the letters solved and the mirror's back open, these handlers
            // have as much as possible to act on, so an argument let through would be likely to
            // show.
            I::YellowMawaru = 1;
            At(5, {"KagamiUraImage01"});
            // Taken after the set-up, so that the comparison covers the call alone.
            const Snapshot before = Take();
            c.call(room, a);
            EXPECT_TRUE(Take() == before) << "did something for " << a.i << a.text;
        }
    }
}

}  // namespace
}  // namespace fd::game
