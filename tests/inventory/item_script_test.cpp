// ItemScript with fakes: the slot state machine, the pickups, the uses of a selected item and
// the close-up actions.
#include "game/inventory/item_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "game/state/save_keys.h"
#include "game/state/shared_state.h"
#include "support/fakes.h"

namespace fd::game {
namespace {

using testing::FakeAnimator;
using testing::FakeHost;
using testing::FakeObject;
using Prefs = std::map<std::string, std::int32_t>;

// Each name serves twice: as the field to wire and as the key of its fake. ShownCloseUps walks
// this list, so a new close-up has to be added here, or the tests would not notice it being left
// open.
constexpr const char* kCloseUps[] = {
    "UpPotachi01", "UpPotachi02", "UpKyuban",           "UpPaper01",        "UpPaper02",
    "UpFrisbee01", "UpFrisbee02", "UpFrisbee03",        "UpMikanFrisbee01", "UpMikanFrisbee02",
    "UpKey",       "UpJyabara01", "UpJyabara02",        "UpJyabara03",      "UpGakufu",
    "UpRenz",      "UpHimoToYa",  "UpKyubanToHimoToYa", "UpMikan",          "UpButton01",
    "UpButton02"};
// Wired like the pictures but left out of ShownCloseUps. ItemRectObject01 is missing on purpose of
// the ring test, which wires one strip to each of its own instances.
constexpr const char* kOtherObjects[] = {
    "ItemBox01",        "ItemBox02",         "ItemBox03",        "ItemBox04",
    "ItemBox05",        "ItemUpCloseButton", "MenuButton",       "ItemCover",
    "ItemObject01",     "ItemObject02",      "ItemOtoObject01",  "WinOpenOtoObject",
    "ItemGetOtoObject", "ItemAnimeObject01", "ItemAnimeObject02"};

// Wires a field through the type's own table, so the registered names are checked as well.
template <class Fake>
void Wire(ItemScript& script, const std::string& name, Fake& fake) {
    // An unregistered name fails here with its spelling. ASSERT leaves this helper alone, not the
    // test that called it, so the test goes on with that reference unset.
    const Field* field = ItemScript::Type().FindField(name);
    ASSERT_NE(field, nullptr) << name;
    using ObjectSetter = std::function<void(Component&, SceneObject*)>;
    using RectSetter = std::function<void(Component&, UiRect*)>;
    using AnimatorSetter = std::function<void(Component&, AnimationController*)>;
    // Decided at compile time, because a FakeAnimator pointer could not be passed to the object
    // setters, nor a FakeObject to the animator's. Between object and rect the choice is made at
    // run time, from the kind of setter the field was registered with; a FakeObject can stand for
    // either. std::get throws if the table holds some other kind, which fails the test.
    if constexpr (std::is_same_v<Fake, FakeAnimator>) {
        std::get<AnimatorSetter>(field->set)(script, &fake);
    } else if (auto* rect = std::get_if<RectSetter>(&field->set)) {
        (*rect)(script, &fake);
    } else {
        std::get<ObjectSetter>(field->set)(script, &fake);
    }
}

// Everything a handler could touch, to tell "did nothing at all" from anything else.
struct Snapshot {
    // The compiler-made comparison covers every member, so a new one takes part as soon as Take
    // fills it. Positions are kept beside the active flags because a handler may move a strip
    // without showing or hiding anything.
    std::map<std::string, std::pair<bool, Vec3>> objects;
    std::vector<std::string> fired;
    Prefs memory;
    int flushes = 0;
    std::vector<SharedValue> shared;
    int redBasho = 0;
    bool operator==(const Snapshot&) const = default;
};

// The item states are static fields that handlers and tests both reach through ItemState, while
// the scene is a map of fakes wired into one ItemScript. Tests set states directly or by taps,
// call a handler, and read back states, fakes and the recorded prefs and triggers.
class ItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        items.AttachHost(host);
        Fresh();
    }
    // Static state outlives the fixture, so without this the last case's items would still be held
    // in the next test.
    void TearDown() override { ResetAllSharedState(); }

    // A new game with the scene as authored: every picture hidden, the menu button shown.
    void Fresh() {
        // Clearing the map destroys the fakes `items` still points to, so the wiring has to follow
        // before a handler runs. The pointers then stay good while more names are added, because
        // std::map does not move its elements.
        ResetAllSharedState();
        objects.clear();
        for (const char* name : kCloseUps) Wire(items, name, objects[name]);
        for (const char* name : kOtherObjects) Wire(items, name, objects[name]);
        Wire(items, "ItemAnimator01", animator);
        Obj("MenuButton").active = true;
        // The animator and the host are kept from case to case, unlike the objects, so their
        // records have to be emptied by hand or the counts of the previous case would add up.
        animator.fired.clear();
        host.prefs.memory.clear();
        host.prefs.flushed.clear();
        host.prefs.flushes = 0;
    }

    // Uses at(), so a mistyped name throws instead of quietly adding a hidden object that no
    // handler knows.
    FakeObject& Obj(const std::string& name) { return objects.at(name); }
    Vec3 Strip(int slot) { return Obj("ItemBox0" + std::to_string(slot)).pos; }
    std::set<std::string> ShownCloseUps() {
        std::set<std::string> shown;
        for (const char* name : kCloseUps)
            if (Obj(name).active) shown.insert(name);
        return shown;
    }
    // Slot 0 stands for the close button, which lets a whole sequence of taps be written as a list
    // of numbers. Numbers outside 0 to 5 do nothing.
    void TapSlot(int slot) {
        switch (slot) {
            case 0:
                return items.ItemCloseButton();
            case 1:
                return items.OnClickItem01();
            case 2:
                return items.OnClickItem02();
            case 3:
                return items.OnClickItem03();
            case 4:
                return items.OnClickItem04();
            case 5:
                return items.OnClickItem05();
        }
    }
    // Copies the values, so what a handler does afterwards cannot change an earlier snapshot. The
    // shared fields come from the type's own table, in its order, and a newly registered one is
    // compared without a change here; RedBasho belongs to another class and is read by itself.
    Snapshot Take() {
        Snapshot s;
        for (const auto& [name, obj] : objects) s.objects[name] = {obj.active, obj.pos};
        s.fired = animator.fired;
        s.memory = host.prefs.memory;
        s.flushes = host.prefs.flushes;
        for (const auto& f : ItemScript::Type().SharedFields()) s.shared.push_back(f.get());
        s.redBasho = RedState::RedBasho;
        return s;
    }

    FakeHost host;
    std::map<std::string, FakeObject> objects;
    FakeAnimator animator;
    ItemScript items;
};

using I = ItemState;

// --- Slots and selection ---

TEST_F(ItemTest, SlotTapsSelectThenOpenAndTheCloseButtonCloses) {
    // An item's state runs 0 missing, 1 held, 2 selected, 3 open, 4 used up. The fields are
    // addressed by pointer because they are static: Fresh resets them and the case then writes its
    // starting values into the same places.
    struct Case {
        const char* what;
        std::vector<std::pair<int*, int>> given;
        std::vector<int> taps;  // slot 1..5, 0 the close button
        std::vector<std::pair<int*, int>> states;
        std::map<int, Vec3> strips;
        std::set<std::string> closeUps;
        bool closeButton, menuButton, openSound;
    };
    // The case with the open bellows shows that state and picture part ways. Slot 3 twice brings
    // JyabaraToru to 3; slot 5 then sets GakufuToru to 2 and JyabaraToru back to 1, yet
    // UpJyabara01 and the close button stay and the menu button stays hidden. Handlers that check
    // for a selected item depend on this, since it is how an item gets used on an open close-up.
    const Case cases[] = {
        {"one tap selects",
         {{&I::KyubanToru, 1}},
         {2},
         {{&I::KyubanToru, 2}},
         {{2, {-220, 880, 0}}},
         {},
         false,
         true,
         false},
        {"two taps open the silent suction cup",
         {{&I::KyubanToru, 1}},
         {2, 2},
         {{&I::KyubanToru, 3}},
         {{2, {-110, 880, 0}}},
         {"UpKyuban"},
         true,
         false,
         false},
        {"a third tap on the open item does nothing more",
         {{&I::KyubanToru, 1}},
         {2, 2, 2},
         {{&I::KyubanToru, 3}},
         {{2, {-110, 880, 0}}},
         {"UpKyuban"},
         true,
         false,
         false},
        {"the chips open with the sound",
         {{&I::PotachiToru, 1}},
         {1, 1},
         {{&I::PotachiToru, 3}},
         {{1, {-110, 0, 0}}},
         {"UpPotachi01"},
         true,
         false,
         true},
        {"selecting another item deselects the first",
         {{&I::FrisbeeToru, 1}, {&I::PotachiToru, 1}},
         {2, 1},
         {{&I::FrisbeeToru, 1}, {&I::PotachiToru, 2}},
         {{2, {-110, 220, 0}}, {1, {-220, 0, 0}}},
         {},
         false,
         true,
         false},
        {"selecting while a close-up is open keeps its picture",
         {{&I::JyabaraToru, 1}, {&I::GakufuToru, 1}},
         {3, 3, 5},
         {{&I::JyabaraToru, 1}, {&I::GakufuToru, 2}},
         {{3, {-110, 330, 0}}, {5, {-220, 1430, 0}}},
         {"UpJyabara01"},
         true,
         false,
         true},
        {"the bellows open on the inserted score once it is in",
         {{&I::JyabaraToru, 1}, {&I::GakufuToru, 4}},
         {3, 3},
         {{&I::JyabaraToru, 3}},
         {{3, {-110, 330, 0}}},
         {"UpJyabara02"},
         true,
         false,
         true},
        {"a slot of used-up and missing items does nothing",
         {{&I::KyubanToru, 4}, {&I::KyubanToYaToHimoToru, 4}},
         {2, 2},
         {{&I::KyubanToru, 4}, {&I::FrisbeeToru, 0}},
         {{2, {0, 0, 0}}},
         {},
         false,
         true,
         false},
        {"of two held items of a slot the later is selected",
         {{&I::YaToHimoToru, 1}, {&I::PaperToru01, 1}},
         {3},
         {{&I::YaToHimoToru, 1}, {&I::PaperToru01, 2}},
         {{3, {-220, 440, 0}}},
         {},
         false,
         true,
         false},
        {"closing deselects and gives the menu back",
         {{&I::MikanToru, 1}},
         {5, 5, 0},
         {{&I::MikanToru, 1}},
         {{5, {-110, 990, 0}}},
         {},
         false,
         true,
         false},
    };
    // Starting values must come after Fresh, which would wipe them. The close-ups are compared as
    // a whole set, so a picture left over from an earlier tap fails as surely as a missing one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        for (auto [field, value] : c.given) *field = value;
        for (int slot : c.taps) TapSlot(slot);
        for (auto [field, value] : c.states) EXPECT_EQ(*field, value);
        for (const auto& [slot, pos] : c.strips) EXPECT_EQ(Strip(slot), pos) << slot;
        EXPECT_EQ(ShownCloseUps(), c.closeUps);
        EXPECT_EQ(Obj("ItemUpCloseButton").active, c.closeButton);
        EXPECT_EQ(Obj("MenuButton").active, c.menuButton);
        EXPECT_EQ(Obj("WinOpenOtoObject").active, c.openSound);
        EXPECT_EQ(host.prefs.flushes, 0);  // selecting and opening store nothing
    }
}

// UraOmote is one flag for all close-ups that turn, 0 for the front and 1 for the back. Were it
// left at 1 on closing, the next close-up would begin with the flag saying back while the front is
// shown.
TEST_F(ItemTest, ClosingATurnedCloseUpShowsTheFrontNextTime) {
    I::ButtonToru = 1;
    TapSlot(4);
    TapSlot(4);
    items.ButtonUraOmoteButtonClick();
    EXPECT_EQ(I::UraOmote, 1);
    TapSlot(0);
    EXPECT_EQ(I::UraOmote, 0);
    EXPECT_TRUE(ShownCloseUps().empty());
    // Two taps again: closing put the item back to held, so the first selects it and the second
    // opens it.
    TapSlot(4);
    TapSlot(4);
    EXPECT_EQ(ShownCloseUps(), std::set<std::string>{"UpButton01"});
}

TEST_F(ItemTest, TheLensFirstCloseUpStoresTheShadowClueOnce) {
    I::RenzToru = 1;
    // Opens the lens, closes it and opens it a second time. The single flush checked below shows
    // that the second opening stored nothing.
    for (int slot : {5, 5, 0, 5, 5}) TapSlot(slot);
    EXPECT_EQ(ShownCloseUps(), std::set<std::string>{"UpRenz"});
    EXPECT_EQ(I::KageHintoMita, 1);
    EXPECT_EQ(host.prefs.flushed, (Prefs{{"KageHintoMitaSave", 1}}));
    EXPECT_EQ(host.prefs.flushes, 1);
}

// --- Pickups ---

TEST_F(ItemTest, PickupsFillTheirSlotAndSaveWithOneFlush) {
    // One row per pickup handler. `strip` pairs the held position -110 with the item's own row,
    // and `saved` is the full set of keys expected in the flush, so a stray extra key fails too.
    struct Case {
        void (ItemScript::*pickup)();
        int* item;
        int slot;
        Vec3 strip;
        Prefs saved;
        bool getSound;
        const char* hidden;
        const char* shown;  // or null
    };
    // The paper is the one row with something to show, as taking it uncovers a second object. The
    // two frisbees also store a 0 for their Deta flag, because picking them up takes back the fact
    // that they lie out in the scene.
    const Case cases[] = {
        {&ItemScript::PotachiToruButtonClick,
         &I::PotachiToru,
         1,
         {-110, 0, 0},
         {{"PotachiToruSave", 1}, {"SofarHintMitaSave", 1}},
         true,
         "ItemObject01",
         nullptr},
        {&ItemScript::YaToHimoToruButtonClick,
         &I::YaToHimoToru,
         3,
         {-110, 660, 0},
         {{"YaToHimoToruSave", 1}},
         true,
         "ItemObject01",
         nullptr},
        {&ItemScript::PaperToruButtonClick,
         &I::PaperToru01,
         3,
         {-110, 440, 0},
         {{"PaperToru01Save", 1}},
         true,
         "ItemObject01",
         "ItemObject02"},
        {&ItemScript::ButtonToruButtonClick,
         &I::ButtonToru,
         4,
         {-110, 1320, 0},
         {{"ButtonToruSave", 1}},
         false,
         "ItemObject01",
         nullptr},
        {&ItemScript::GakufuToruButtonClick,
         &I::GakufuToru,
         5,
         {-110, 1430, 0},
         {{"GakufuToruSave", 1}},
         false,
         "ItemObject01",
         nullptr},
        {&ItemScript::FrisbeeToruButtonClick02,
         &I::FrisbeeToru,
         2,
         {-110, 220, 0},
         {{"FrisbeeToruSave", 1}, {"FrisbeeDetaSave", 0}},
         false,
         "ItemObject01",
         nullptr},
        {&ItemScript::MikanFrisbeeToruButtonClick,
         &I::MikanFrisbeeToru,
         4,
         {-110, 1100, 0},
         {{"MikanFrisbeeToruSave", 1}, {"MikanFrisbeeDetaSave", 0}},
         false,
         "ItemObject02",
         nullptr},
    };
    for (const auto& c : cases) {
        Fresh();
        SCOPED_TRACE(c.saved.begin()->first);
        // Starts both flags at 1. From 0, a handler that stored the flag without clearing it would
        // still produce the expected 0.
        I::FrisbeeDeta = I::MikanFrisbeeDeta = 1;
        if (c.item == &I::FrisbeeToru) *c.item = 4;  // the frisbee comes back after a throw
        // Sets the scene to the opposite of the outcome: what should be hidden is visible, and
        // what should appear is hidden. Otherwise a handler that did nothing could pass.
        Obj("ItemObject01").active = Obj("ItemObject02").active = true;
        if (c.shown) Obj(c.shown).active = false;
        (items.*c.pickup)();
        EXPECT_EQ(*c.item, 1);
        EXPECT_EQ(Strip(c.slot), c.strip);
        EXPECT_EQ(host.prefs.flushed, c.saved);
        EXPECT_EQ(host.prefs.flushes, 1);
        EXPECT_EQ(Obj("ItemGetOtoObject").active, c.getSound);
        EXPECT_FALSE(Obj(c.hidden).active);
        if (c.shown) {
            EXPECT_TRUE(Obj(c.shown).active);
        }
    }
}

// FakeAnimator records triggers and plays nothing, so the test sees the moment right after the
// tap: the key is held and stored, the cover is up, and slot 3 is still empty. Saving does not
// wait for the animation, so leaving the game in the middle of it would not lose the key.
TEST_F(ItemTest, TheKeyIsSavedAtOnceButReachesItsSlotThroughTheAnimation) {
    Obj("ItemObject01").active = true;
    items.KeyToruButtonClick();
    EXPECT_EQ(animator.fired, std::vector<std::string>{"KeyToreru"});
    EXPECT_TRUE(Obj("ItemCover").active && Obj("ItemAnimeObject01").active);
    EXPECT_FALSE(Obj("ItemObject01").active);
    EXPECT_TRUE(Obj("ItemObject02").active);
    EXPECT_EQ(I::KeyToru, 1);
    EXPECT_EQ(host.prefs.flushed, (Prefs{{"KeyToruSave", 1}}));
    EXPECT_EQ(Strip(3), (Vec3{0, 0, 0}));
}

// The new item goes to held, not selected, and the open bellows stay at 3. A pickup therefore must
// not go through the code that deselects or closes.
TEST_F(ItemTest, APickupLeavesAnOpenCloseUpOpen) {
    I::JyabaraToru = 1;
    TapSlot(3);
    TapSlot(3);
    items.GakufuToruButtonClick();
    EXPECT_EQ(I::JyabaraToru, 3);
    EXPECT_EQ(I::GakufuToru, 1);
    EXPECT_EQ(ShownCloseUps(), std::set<std::string>{"UpJyabara01"});
    EXPECT_TRUE(Obj("ItemUpCloseButton").active);
}

// --- Uses of a selected item ---

TEST_F(ItemTest, UseHandlersDoNothingAtAllUnlessTheirItemIsSelected) {
    struct Case {
        void (ItemScript::*use)();
        int* item;
    };
    const Case cases[] = {{&ItemScript::KeySasuButtonClick, &I::KeyToru},
                          {&ItemScript::FrisbeeButtonClick, &I::KyubanToYaToHimoToru},
                          {&ItemScript::SoutiButtonTukeruButtonClick, &I::ButtonToru},
                          {&ItemScript::MikanInButtonClick, &I::MikanToru}};
    for (const auto& c : cases) {
        // All states but 2, the selected one. State 3 matters most: an item that is open in its
        // close-up is not in hand and must not be used up.
        for (int state : {0, 1, 3, 4}) {
            Fresh();
            *c.item = state;
            // Taken after the state is written, so the sole difference it could reveal comes from
            // the handler. It also covers the flush count, so even a save that changes no value is
            // caught.
            const Snapshot before = Take();
            (items.*c.use)();
            EXPECT_TRUE(Take() == before) << KeyOf(*c.item) << " in state " << state;
        }
    }
}

TEST_F(ItemTest, UseHandlersUseUpTheSelectedItemAndSaveWithOneFlush) {
    struct Case {
        void (ItemScript::*use)();
        int* item;
        const char* trigger;  // or empty
        int emptied;          // slot whose strip goes to (0, 0)
        Prefs saved;
    };
    // Each use stores two keys in one flush: the item at 4 and what came of it. Writing them
    // together keeps a save from having the item gone without its effect. The empty trigger marks
    // the button, which is fitted at once without an animation.
    const Case cases[] = {
        {&ItemScript::KeySasuButtonClick,
         &I::KeyToru,
         "KeySasu",
         3,
         {{"KeyToruSave", 4}, {"KeySasitaSave", 1}}},
        {&ItemScript::FrisbeeButtonClick,
         &I::KyubanToYaToHimoToru,
         "FrisbeeToru",
         2,
         {{"KyubanToYaToHimoToruSave", 4}, {"FrisbeeToruSave", 1}}},
        {&ItemScript::SoutiButtonTukeruButtonClick,
         &I::ButtonToru,
         "",
         4,
         {{"ButtonToruSave", 4}, {"ButtonTuketaSave", 1}}},
        {&ItemScript::MikanInButtonClick,
         &I::MikanToru,
         "MikanIn",
         5,
         {{"MikanNagetaSave", 1}, {"MikanToruSave", 4}}},
    };
    for (const auto& c : cases) {
        Fresh();
        SCOPED_TRACE(c.saved.begin()->first);
        *c.item = 2;
        // Moves every strip away from the origin first, so that the (0, 0, 0) checked below has to
        // be the handler's doing and not the fake's starting value.
        for (int slot = 1; slot <= 5; ++slot)
            Obj("ItemBox0" + std::to_string(slot)).pos = {-220, 110, 0};
        (items.*c.use)();
        EXPECT_EQ(*c.item, 4);
        EXPECT_EQ(Strip(c.emptied), (Vec3{0, 0, 0}));
        EXPECT_EQ(host.prefs.flushed, c.saved);
        EXPECT_EQ(host.prefs.flushes, 1);
        if (*c.trigger) {
            EXPECT_EQ(animator.fired, std::vector<std::string>{c.trigger});
            EXPECT_TRUE(Obj("ItemCover").active && Obj("ItemAnimeObject01").active);
        } else {
            EXPECT_TRUE(animator.fired.empty());
        }
    }
}

// FrisbeeButtonClick gives the frisbee and switches RedBasho to 6 in the same call, without
// waiting for its animation; RedBasho belongs to RedState, so this use reaches beyond the
// inventory.
TEST_F(ItemTest, UsesShowTheirSpotAndSoundAndTheToolLeadsToTheFloorView) {
    I::KyubanToYaToHimoToru = 2;
    Obj("ItemObject01").active = true;
    items.FrisbeeButtonClick();
    EXPECT_EQ(RedState::RedBasho, 6);
    EXPECT_EQ(I::FrisbeeToru, 1);
    EXPECT_FALSE(Obj("ItemObject01").active);
    EXPECT_TRUE(Obj("ItemObject02").active);

    // Goes on without Fresh. The first use hid ItemObject01, so its being visible afterwards is
    // the second handler's work.
    I::ButtonToru = 2;
    items.SoutiButtonTukeruButtonClick();
    EXPECT_TRUE(Obj("ItemObject01").active);  // the button sits on the device now
    EXPECT_TRUE(Obj("ItemOtoObject01").active);
}

// The counter behind the third eat is PotachiEatNumber, which standing up sets back to 0. In
// "EESEEE" two eats are lost to the reset and three new ones follow, giving PP and then PPK. A
// suction cup that is already held (1) or used up (4) is not given again, so three eats stay PPP.
TEST_F(ItemTest, TheSuctionCupComesWithTheThirdEatWithoutStandingUp) {
    struct Case {
        const char* steps;  // E eat, S stand up from the sofa
        int kyubanBefore;
        const char* triggers;  // P "PotachiEat", K "KyubanToru", one per eat
    };
    const Case cases[] = {{"EEE", 0, "PPK"},      {"EEEE", 0, "PPKP"}, {"EESE", 0, "PPP"},
                          {"EESEEE", 0, "PPPPK"}, {"EEE", 1, "PPP"},   {"EEE", 4, "PPP"}};
    for (const auto& c : cases) {
        Fresh();
        SCOPED_TRACE(c.steps);
        I::KyubanToru = c.kyubanBefore;
        for (const char* s = c.steps; *s; ++s) {
            // Writes the counter directly, since the handler for standing up is not part of
            // ItemScript.
            if (*s == 'S')
                I::PotachiEatNumber = 0;  // what standing up does
            else
                items.PotachiEatButtonClick();
        }
        std::string got;
        for (const auto& t : animator.fired) got += t == "KyubanToru" ? 'K' : 'P';
        EXPECT_EQ(got, c.triggers);
        // Holds after any number of eats here because the fake animator never reaches an end that
        // would take the cover away.
        EXPECT_TRUE(Obj("ItemCover").active && Obj("ItemAnimeObject01").active);
        // The expected save and state follow from the trigger string: a K means the suction cup
        // was found and stored as 1, no K means that nothing was flushed and the starting state
        // was kept.
        const bool found = std::string(c.triggers).find('K') != std::string::npos;
        EXPECT_EQ(host.prefs.flushed, (found ? Prefs{{"KyubanToruSave", 1}} : Prefs{}));
        EXPECT_EQ(I::KyubanToru, found ? 1 : c.kyubanBefore);
    }
}

// --- Close-up actions ---

TEST_F(ItemTest, TurningOverSwapsTheFacesAndTheMikanFrisbeeClueIsStoredOnce) {
    struct Case {
        void (ItemScript::*turn)();
        const char* front;
        const char* back;
    };
    const Case cases[] = {
        {&ItemScript::PotachiUraOmoteButtonClick, "UpPotachi01", "UpPotachi02"},
        {&ItemScript::ButtonUraOmoteButtonClick, "UpButton01", "UpButton02"},
        {&ItemScript::MikanFrisbeeUraOmoteButtonClick, "UpMikanFrisbee01", "UpMikanFrisbee02"},
    };
    for (const auto& c : cases) {
        Fresh();
        SCOPED_TRACE(c.front);
        // Shows the front directly instead of opening the item by taps, so the flushes counted
        // below belong to the turning alone.
        Obj(c.front).active = true;
        for (int turn = 1; turn <= 4; ++turn) {
            (items.*c.turn)();
            const bool back = turn % 2 == 1;
            EXPECT_EQ(ShownCloseUps(), std::set<std::string>{back ? c.back : c.front});
            EXPECT_EQ(I::UraOmote, back ? 1 : 0);
        }
        // Turns 1 and 3 both show the back of the mikan frisbee, yet one flush is expected after
        // four turns: the clue is stored the first time and skipped from then on. The other two
        // close-ups store nothing.
        const bool clue = c.front == std::string("UpMikanFrisbee01");
        EXPECT_EQ(host.prefs.flushes, clue ? 1 : 0);
        EXPECT_EQ(host.prefs.flushed, (clue ? Prefs{{"MikanFrisbeeHintMitaSave", 1}} : Prefs{}));
    }
}

TEST_F(ItemTest, TheFrisbeeShowsTheCombinationUntilClosedBeforeTheBlueRoomTurns) {
    I::FrisbeeToru = 1;
    TapSlot(2);
    TapSlot(2);
    // Before BlueKaitenOwaru is set, a turn leads to UpFrisbee02 and stays there, and UraOmote
    // remains 0. The flag alone thus does not tell that the front is gone; closing and opening
    // again is what brings UpFrisbee01 back.
    for (int turn = 0; turn < 3; ++turn) {
        items.FrisbeeUraOmoteButtonClick();
        EXPECT_EQ(ShownCloseUps(), std::set<std::string>{"UpFrisbee02"});
        EXPECT_EQ(I::UraOmote, 0);
    }
    TapSlot(0);
    TapSlot(2);
    TapSlot(2);
    EXPECT_EQ(ShownCloseUps(), std::set<std::string>{"UpFrisbee01"});

    // Once the room has turned the frisbee's back is the other picture, and it turns back.
    I::BlueKaitenOwaru = 1;
    items.FrisbeeUraOmoteButtonClick();
    EXPECT_EQ(ShownCloseUps(), std::set<std::string>{"UpFrisbee03"});
    items.FrisbeeUraOmoteButtonClick();
    EXPECT_EQ(ShownCloseUps(), std::set<std::string>{"UpFrisbee01"});
}

// A ring's offset is its position times its step. For the big ring five turns give positions 1, 2,
// 3, 0, 1 and offsets -560, -1120, -1680, 0, -560, so the fourth turn wraps to the start instead
// of going on to -2240.
TEST_F(ItemTest, EachRingCyclesFourPositionsOnItsOwnStrip) {
    struct Case {
        void (ItemScript::*turn)();
        int* position;
        int* offset;
        int step;
    };
    const Case cases[] = {
        {&ItemScript::FrisbeeBigButtonClick, &I::FrisbeeNunberBig, &I::FrisbeeXBig, -560},
        {&ItemScript::FrisbeeMiddleButtonClick, &I::FrisbeeNunberMiddle, &I::FrisbeeXMiddle, -400},
        {&ItemScript::FrisbeeSmallButtonClick, &I::FrisbeeNunberSmall, &I::FrisbeeXSmall, -240},
    };
    // Three instances, because each handler moves the strip wired to the one field
    // ItemRectObject01. On a single instance all rings would push the same strip. Position and
    // offset are static, with a separate pair for each ring.
    ItemScript ring[3];
    FakeObject strip[3];
    for (int r = 0; r < 3; ++r) {
        ring[r].AttachHost(host);
        Wire(ring[r], "ItemRectObject01", strip[r]);
    }
    const int positions[] = {1, 2, 3, 0, 1};
    for (int r = 0; r < 3; ++r) {
        const auto& c = cases[r];
        // Called through a reference: GCC 12's bounds check misreads `(array[i].*member)()`.
        ItemScript& turned = ring[r];
        for (int p : positions) {
            (turned.*c.turn)();
            EXPECT_EQ(*c.position, p) << r;
            EXPECT_EQ(*c.offset, p * c.step) << r;
            EXPECT_EQ(strip[r].pos, (Vec3{static_cast<float>(p * c.step), 0, 0})) << r;
        }
        // Looks at the later strips alone: those of earlier rings have already been turned and
        // rest at one step from the origin.
        for (int other = r + 1; other < 3; ++other) EXPECT_EQ(strip[other].pos, Vec3{});
    }
    EXPECT_EQ(host.prefs.flushes, 0);
}

// The close-up stays open while its paper changes from the folded to the opened one, so the new
// item goes straight to 3 in memory. What is stored is 1, because a saved 3 would claim an open
// close-up after loading. Closing then brings memory to the same 1.
TEST_F(ItemTest, OpeningThePaperStoresItHeldWhileItsCloseUpIsOpen) {
    I::PaperToru01 = 1;
    TapSlot(3);
    TapSlot(3);
    items.PaperHirakeButtonClick();
    EXPECT_EQ(ShownCloseUps(), std::set<std::string>{"UpPaper02"});
    EXPECT_EQ(Strip(3), (Vec3{-110, 550, 0}));
    EXPECT_EQ(host.prefs.flushed, (Prefs{{"PaperToru01Save", 4}, {"PaperToru02Save", 1}}));
    EXPECT_EQ(host.prefs.flushes, 1);
    EXPECT_EQ(I::PaperToru01, 4);
    EXPECT_EQ(I::PaperToru02, 3);
    TapSlot(0);
    EXPECT_EQ(I::PaperToru02, 1);
}

// Both parts must be in state 1 to 3 and at least one must be 2. So 3 and 1 do not join, since
// looking at the suction cup is not having it in hand, while 3 and 2 do. Missing (0) and used-up
// (4) parts rule the join out even when the other is selected.
TEST_F(ItemTest, JoiningNeedsBothPartsHeldAndOneOfThemInHand) {
    struct Case {
        int kyuban, ya;
        bool joins;
    };
    const Case cases[] = {
        {2, 0, false},  // the suction cup alone, before the arrow was found
        {0, 2, false}, {2, 4, false}, {4, 2, false}, {1, 1, false}, {3, 1, false},
        {1, 3, false}, {2, 1, true},  {1, 2, true},  {2, 3, true},  {3, 2, true},
    };
    for (const auto& c : cases) {
        Fresh();
        SCOPED_TRACE(std::to_string(c.kyuban) + " " + std::to_string(c.ya));
        I::KyubanToru = c.kyuban;
        I::YaToHimoToru = c.ya;
        // Puts a part's picture on screen, so a join has to replace it and a refused one has to
        // leave it. It comes before the snapshot, which would otherwise see it as a change.
        Obj("UpKyuban").active = true;
        const Snapshot before = Take();
        items.YaToHimoToKyubanAwaseButtonClick();
        if (!c.joins) {
            EXPECT_TRUE(Take() == before);
            continue;
        }
        EXPECT_EQ(ShownCloseUps(), std::set<std::string>{"UpKyubanToHimoToYa"});
        EXPECT_EQ(Strip(2), (Vec3{-110, 770, 0}));
        EXPECT_EQ(Strip(3), (Vec3{0, 0, 0}));
        EXPECT_EQ(host.prefs.flushed, (Prefs{{"KyubanToruSave", 4},
                                             {"YaToHimoToruSave", 4},
                                             {"KyubanToYaToHimoToruSave", 1}}));
        EXPECT_EQ(host.prefs.flushes, 1);
        EXPECT_EQ(I::KyubanToru, 4);
        EXPECT_EQ(I::YaToHimoToru, 4);
        // As with the opened paper, the joined tool is open in memory and merely held in the save.
        EXPECT_EQ(I::KyubanToYaToHimoToru, 3);
        EXPECT_TRUE(Obj("ItemGetOtoObject").active);
    }
}

// The same handler lifts and shuts the lid, told apart by UraOmote: from 0 it shows UpJyabara03,
// from 1 it shuts. While shutting it looks at the score: selected, it is used up and the inserting
// animation starts; merely held, the lid closes on UpJyabara01 and nothing is stored.
TEST_F(ItemTest, TheBellowsLidTakesTheScoreOnlyWhenItIsInHand) {
    for (bool scoreInHand : {false, true}) {
        Fresh();
        SCOPED_TRACE(scoreInHand ? "score selected" : "score only held");
        I::JyabaraToru = 1;
        I::GakufuToru = 1;
        TapSlot(3);
        TapSlot(3);
        items.JyabaraUpButtonClick();
        EXPECT_EQ(ShownCloseUps(), std::set<std::string>{"UpJyabara03"});
        EXPECT_EQ(I::UraOmote, 1);
        // Selecting the score with the lid up leaves both the picture and UraOmote as they are; a
        // change to either would make the next tap lift the lid again instead of shutting it.
        if (scoreInHand) TapSlot(5);
        items.JyabaraUpButtonClick();
        EXPECT_EQ(I::UraOmote, 0);
        EXPECT_EQ(Obj("ItemAnimeObject02").active, scoreInHand);
        EXPECT_EQ(Obj("ItemCover").active, scoreInHand);
        if (scoreInHand) {
            EXPECT_TRUE(ShownCloseUps().empty());  // the inserting animation shows the rest
            EXPECT_EQ(I::GakufuToru, 4);
            EXPECT_EQ(Strip(5), (Vec3{0, 0, 0}));
            EXPECT_EQ(host.prefs.flushed, (Prefs{{"GakufuToruSave", 4}}));
        } else {
            EXPECT_EQ(ShownCloseUps(), std::set<std::string>{"UpJyabara01"});
            EXPECT_EQ(I::GakufuToru, 1);
            EXPECT_EQ(host.prefs.flushes, 0);
        }
    }
    // Continues in the scene the last pass left, with the score already used up. The snapshot has
    // to follow the odd value, as UraOmote may be among the shared fields compared.
    I::UraOmote = 2;  // not a face the lid knows
    const Snapshot before = Take();
    items.JyabaraUpButtonClick();
    EXPECT_TRUE(Take() == before);
}

// Walks the type's table of operations, so a newly registered one is tried without a change here.
// The instance has a host, since handlers save through it, but none of its scene references are
// set.
TEST_F(ItemTest, EveryOperationToleratesAnInstanceWithoutReferences) {
    ItemScript bare;
    bare.AttachHost(host);
    for (const auto& [name, op] : ItemScript::Type().Ops()) {
        SCOPED_TRACE(name);
        Fresh();
        // These states open the way into the handlers: the usable items are selected, the join has
        // one part in hand and one held, and UraOmote at 1 with the score selected makes the lid
        // take it. With everything at 0 many would return before touching a reference.
        I::KeyToru = I::KyubanToYaToHimoToru = I::ButtonToru = I::MikanToru = I::GakufuToru = 2;
        I::KyubanToru = 2;
        I::YaToHimoToru = I::JyabaraToru = I::RenzToru = 1;
        I::UraOmote = 1;
        // The second call runs on the state the first one left, such as an item now used up or a
        // close-up turned the other way, and so reaches further branches.
        op.call(bare, OpArg{});
        op.call(bare, OpArg{});
        // The state work is done even where the scene left a reference unset.
        if (name == "KeySasuButtonClick") {
            EXPECT_EQ(I::KeySasita, 1);
        }
        if (name == "YaToHimoToKyubanAwaseButtonClick") {
            // The tool was set to 2 above, so finding 3 shows that the join itself ran to its end.
            EXPECT_EQ(I::KyubanToYaToHimoToru, 3);
        }
        if (name == "JyabaraUpButtonClick") {
            EXPECT_EQ(I::GakufuToru, 4);
        }
    }
}

}  // namespace
}  // namespace fd::game
