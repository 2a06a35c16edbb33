/*
 * Checks the tables and steps that carry progress between the static game state and the store.
 * SaveKeys ties each stored field to its key, and Items and ItemsInRestoreOrder tie the held items
 * to a slot and a row. Milestone writes fields through those keys, NonSave resets what is not
 * stored, and ClearSavedData empties the store. LoadScript then goes the other way: Start reads
 * the keys into the fields, places the item strips, completes a turn that was cut off and fires
 * the opening fade. The orders of both tables are pinned, so adding a stored field or an item
 * means updating the lists here.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/state/items.h"
#include "game/state/load_script.h"
#include "game/state/reset.h"
#include "game/state/save_keys.h"
#include "game/state/shared_state.h"
#include "support/fakes.h"

namespace fd::game {
namespace {

using testing::FakeHost;
using testing::FakeObject;

// The state is static and shared by all tests in the program, so it is reset on both sides of a
// test.
class StateTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAllSharedState(); }
    void TearDown() override { ResetAllSharedState(); }
};

TEST_F(StateTest, SaveKeysAreTheFieldNamesFollowedBySave) {
    // A set drops duplicates, so 42 in both means that no two of the 42 keys share a field and no
    // two fields share a key. A row repeated whole would pass here, but fails the exact list in
    // the next test.
    std::set<std::string> keys;
    std::set<const int*> fields;
    for (const auto& k : SaveKeys()) {
        keys.insert(k.key);
        fields.insert(k.field);
        // Looks the key up from the field itself. KeyOf takes the variable, not a number: many
        // fields hold equal values, so only its identity can tell them apart.
        EXPECT_EQ(KeyOf(*k.field), k.key);
    }
    EXPECT_EQ(keys.size(), 42u);
    EXPECT_EQ(fields.size(), 42u);
    EXPECT_EQ(KeyOf(ItemState::PotachiToru), "PotachiToruSave");
    EXPECT_EQ(KeyOf(BlueState::FrisbeeNunber), "FrisbeeNunberSave");
    // A transient field is never stored: asking for its key is a mistake that fails loudly.
    EXPECT_FALSE(IsStored(ItemState::UraOmote));
    EXPECT_TRUE(IsStored(ItemState::PotachiToru));
    EXPECT_THROW(KeyOf(ItemState::UraOmote), std::logic_error);
}

// The restore reads the keys in this order; the state table gives each stored field its place.
TEST_F(StateTest, SaveKeysComeInTheRestoresReadingOrder) {
    // The list crosses the state structs: FrisbeeNunberSave from BlueState comes eighth, and
    // HintMitaNoSave from MenuState closes it.
    const std::vector<std::string> expected = {"RedYukaAnaOwaruSave",
                                               "NobuSawaruHintmitaSave",
                                               "KeySasitaSave",
                                               "SofarHintMitaSave",
                                               "BlueKaitenOwaruSave",
                                               "BlueSoutiOwaruSave",
                                               "BlueSidePanelOwaruSave",
                                               "FrisbeeNunberSave",
                                               "RedYukaHintMitaSave",
                                               "YellowLockOwaruSave",
                                               "PanelHintMitaWhitBordSave",
                                               "PanelHintMitaKakeraSave",
                                               "MikanFrisbeeDetaSave",
                                               "FrisbeeDetaSave",
                                               "RightSoutiOwaruSave",
                                               "ReverOwaruGreenLightOnSave",
                                               "RenzHintMitaSave",
                                               "ButtonTuketaSave",
                                               "JyabaraOwaruSave",
                                               "LightOnDaiPanelOwaruSave",
                                               "YellowMawaruSave",
                                               "MikanNagetaSave",
                                               "HasiraDeruSave",
                                               "StarHintMitaSave",
                                               "HasiraOwaruSave",
                                               "MikanFrisbeeHintMitaSave",
                                               "KageHintoMitaSave",
                                               "MikanToruSave",
                                               "FrisbeeToruSave",
                                               "KyubanToruSave",
                                               "PotachiToruSave",
                                               "PaperToru01Save",
                                               "YaToHimoToruSave",
                                               "MikanFrisbeeToruSave",
                                               "RenzToruSave",
                                               "KeyToruSave",
                                               "ButtonToruSave",
                                               "GakufuToruSave",
                                               "JyabaraToruSave",
                                               "KyubanToYaToHimoToruSave",
                                               "PaperToru02Save",
                                               "HintMitaNoSave"};
    std::vector<std::string> keys;
    for (const auto& k : SaveKeys()) keys.push_back(k.key);
    EXPECT_EQ(keys, expected);
}

// Deselecting walks the items in the table's order; the restore puts them back in its own.
TEST_F(StateTest, ItemsComeInTheirTwoOrdersWithTheirSlotsAndRows) {
    using I = ItemState;
    // The slot counts from 1 to 5 and picks the item box. The row is the picture's place on the
    // strip, 110 units each, so row 5 sits at 550. Each row from 0 to 13 is used once.
    struct Expected {
        const int* state;
        int slot, row;
    };
    const std::vector<Expected> walk = {
        {&I::PotachiToru, 1, 0}, {&I::KyubanToru, 2, 8},        {&I::KyubanToYaToHimoToru, 2, 7},
        {&I::FrisbeeToru, 2, 2}, {&I::KeyToru, 3, 1},           {&I::YaToHimoToru, 3, 6},
        {&I::PaperToru01, 3, 4}, {&I::PaperToru02, 3, 5},       {&I::JyabaraToru, 3, 3},
        {&I::ButtonToru, 4, 12}, {&I::MikanFrisbeeToru, 4, 10}, {&I::GakufuToru, 5, 13},
        {&I::MikanToru, 5, 9},   {&I::RenzToru, 5, 11}};
    // An ASSERT and not an EXPECT: the loop below indexes Items() up to this size, so the test
    // must stop here if the table is shorter.
    ASSERT_EQ(Items().size(), walk.size());
    for (std::size_t i = 0; i < walk.size(); ++i) {
        EXPECT_EQ(Items()[i].state, walk[i].state) << i;
        EXPECT_EQ(Items()[i].slot, walk[i].slot) << i;
        EXPECT_EQ(Items()[i].row, walk[i].row) << i;
    }
    std::vector<const int*> restore;
    for (const auto& item : ItemsInRestoreOrder()) restore.push_back(item.state);
    // Differs from the walk only at the end: GakufuToru moves behind MikanToru and RenzToru. This
    // matters because all three share slot 5 and the last held one decides the picture.
    const std::vector<const int*> expected = {
        &I::PotachiToru, &I::KyubanToru,   &I::KyubanToYaToHimoToru, &I::FrisbeeToru,
        &I::KeyToru,     &I::YaToHimoToru, &I::PaperToru01,          &I::PaperToru02,
        &I::JyabaraToru, &I::ButtonToru,   &I::MikanFrisbeeToru,     &I::MikanToru,
        &I::RenzToru,    &I::GakufuToru};
    EXPECT_EQ(restore, expected);
}

// Storing a field that has no key, or asking for the item of a field that is none, is a
// mistake in the game's code: it must not pass unnoticed.
TEST_F(StateTest, LookUpsThatMissFailLoudly) {
    testing::FakePrefs prefs;
    EXPECT_THROW(Milestone(prefs).Set(ItemState::UraOmote, 1), std::logic_error);
    EXPECT_THROW(Milestone(prefs).Store(RedState::JyabaraNum), std::logic_error);
    // Both calls must throw before they write, so the store stays untouched.
    EXPECT_TRUE(prefs.memory.empty());
    // KeySasita and HintMitaNo do have save keys, but they are not items, so ItemOf must go by the
    // item table alone.
    EXPECT_THROW(ItemOf(ItemState::KeySasita), std::logic_error);
    EXPECT_THROW(ItemOf(MenuState::HintMitaNo), std::logic_error);
    EXPECT_EQ(ItemOf(ItemState::RenzToru).slot, 5);
}

TEST_F(StateTest, MilestoneStoresEachFieldAndFlushesOnce) {
    testing::FakePrefs prefs;
    // Set changes the field and stores it under its key, and returns something to chain on. The
    // single Flush at the end then writes both values together, so a saved game cannot hold one of
    // them without the other.
    Milestone(prefs).Set(ItemState::KeySasita, 1).Set(ItemState::KeyToru, 4).Flush();
    EXPECT_EQ(ItemState::KeyToru, 4);
    EXPECT_EQ(prefs.flushed,
              (std::map<std::string, std::int32_t>{{"KeySasitaSave", 1}, {"KeyToruSave", 4}}));
    EXPECT_EQ(prefs.flushes, 1);
}

TEST_F(StateTest, NonSaveResetsTransientStateButKeepsTheTwoCounters) {
    // Every field is first given a value that differs from its reset value, so the checks below
    // cannot pass by chance.
    KaitenState::Basho = 3;
    KaitenState::KaitenString = "RGB";
    RedState::RedBasho = 4;
    // This one has no save key, as the failed Store above shows, so memory is the only place that
    // carries it past NonSave.
    RedState::JyabaraNum = 5;
    RedState::UDSquareString = "SD";
    BlueState::SoutiTopNunber = {1, 2, 3, 4};
    BlueState::FrisbeeNunber = 2;
    YellowState::NobuString = "RR";
    GreenState::HasiraX = {1, 1, 1, 1, 1, 1, 1, 1};
    GreenState::JyabaraABC = 2;
    ItemState::FrisbeeXBig = 560;
    ItemState::UraOmote = 1;
    ItemState::KeyToru = 1;
    MenuState::MenuNo = 1;
    MenuState::HintMitaNo = 7;
    const int* topArray = BlueState::SoutiTopNunber.data();

    NonSave();

    // Goes back to 1 and not 0, because the hall's views are numbered from 1 to 4.
    EXPECT_EQ(KaitenState::Basho, 1);
    EXPECT_EQ(KaitenState::KaitenString, "");
    EXPECT_EQ(RedState::RedBasho, 0);
    EXPECT_EQ(RedState::UDSquareString, "");
    EXPECT_EQ(BlueState::SoutiTopNunber, (std::array<int, 4>{}));
    EXPECT_EQ(BlueState::SoutiTopNunber.data(), topArray);  // zeroed in place
    EXPECT_EQ(YellowState::NobuString, "");
    EXPECT_EQ(GreenState::HasiraX, (std::array<int, 8>{}));
    EXPECT_EQ(GreenState::JyabaraABC, 0);
    EXPECT_EQ(ItemState::FrisbeeXBig, 0);
    EXPECT_EQ(ItemState::UraOmote, 0);
    EXPECT_EQ(MenuState::MenuNo, 0);
    // Carried over: the bellows sound counter, the throw counter and every stored field.
    EXPECT_EQ(RedState::JyabaraNum, 5);
    EXPECT_EQ(BlueState::FrisbeeNunber, 2);
    EXPECT_EQ(ItemState::KeyToru, 1);
    EXPECT_EQ(MenuState::HintMitaNo, 7);
}

TEST_F(StateTest, ClearingTheSaveDeletesAndFlushesButLeavesMemory) {
    testing::FakePrefs prefs;
    prefs.memory = {{"KeyToruSave", 1}, {"HintMitaNoSave", 3}};
    ItemState::KeyToru = 1;
    ClearSavedData(prefs);
    // The flush count of 1 below shows that a flush took place. An empty result from it shows that
    // it came after the keys were deleted, so the deletion itself was written out.
    EXPECT_TRUE(prefs.flushed.empty());
    EXPECT_EQ(prefs.flushes, 1);
    // The fields keep their values until LoadScript::Start reads the empty store and sets them to
    // 0.
    EXPECT_EQ(ItemState::KeyToru, 1);
}

// Adds a LoadScript with five item boxes and a fade. The boxes are wired in slot order, so the box
// of slot n is box[n - 1]. Start is left to the tests, since the store must be filled before it
// runs.
class LoadScriptTest : public StateTest {
  protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so the reset has to be called explicitly.
        StateTest::SetUp();
        script.AttachHost(host);
        script.ItemBox01 = &box[0];
        script.ItemBox02 = &box[1];
        script.ItemBox03 = &box[2];
        script.ItemBox04 = &box[3];
        script.ItemBox05 = &box[4];
        script.NextSceneAimeAnimator = &fade;
    }
    FakeHost host;
    FakeObject box[5];
    testing::FakeAnimator fade;
    LoadScript script;
};

TEST_F(LoadScriptTest, ReadsEveryKeyUnchangedIncludingValuesOutsideTheCodes) {
    int value = 2;
    // Gives each key its own number, from -86 for the first up to 201 for the last, so two swapped
    // fields would show. None of these numbers is 1 or 4, so no item counts as held and the
    // frisbee's unfinished turn is not triggered, which would change a field.
    for (const auto& k : SaveKeys()) host.prefs.memory[k.key] = value++ * 7 - 100;
    // The largest 32-bit value must come through without being clamped or cut.
    host.prefs.memory["KeyToruSave"] = 2147483647;
    ItemState::UraOmote = 1;
    script.Start();
    // Starts the same series again, so that each field is compared with the number stored under
    // its key.
    value = 2;
    for (const auto& k : SaveKeys()) {
        int expected = std::string(k.key) == "KeyToruSave" ? 2147483647 : value * 7 - 100;
        EXPECT_EQ(*k.field, expected) << k.key;
        ++value;
    }
    EXPECT_EQ(ItemState::UraOmote, 1);  // transient fields are not touched
    EXPECT_EQ(fade.fired, std::vector<std::string>{"NextBlackToClear"});
}

TEST_F(LoadScriptTest, EmptyStoreMakesANewGameWithEmptySlots) {
    // Leftovers from an earlier game: a key missing from the store must overwrite them with 0, not
    // leave them standing.
    ItemState::KeyToru = 1;
    ItemState::HasiraDeru = 1;
    script.Start();
    EXPECT_EQ(ItemState::KeyToru, 0);
    EXPECT_EQ(ItemState::HasiraDeru, 0);
    for (const auto& b : box) EXPECT_EQ(b.pos, Vec3{});
    EXPECT_EQ(fade.fired, std::vector<std::string>{"NextBlackToClear"});
}

TEST_F(LoadScriptTest, MovesOnlyStripsOfHeldItemsTheLaterOneOfASlotWinning) {
    struct Case {
        std::map<std::string, std::int32_t> stored;
        int slot;
        Vec3 expected;
    };
    // Only a stored 1 counts as held, and the height is the item's row times 110. In the first
    // case PaperToru01 at 4 moves nothing, and PaperToru02 in row 5 gives 550. With KyubanToru and
    // FrisbeeToru both held in slot 2, the frisbee is restored later, so its row 2 gives 220 and
    // not 880. In the same way GakufuToru, restored last, beats MikanToru in slot 5 with 1430.
    const Case cases[] = {
        {{{"PaperToru01Save", 4}, {"PaperToru02Save", 1}}, 3, {-110, 550, 0}},
        {{{"FrisbeeToruSave", 4}}, 2, {0, 0, 0}},
        {{{"KyubanToruSave", 1}, {"FrisbeeToruSave", 1}}, 2, {-110, 220, 0}},
        {{{"GakufuToruSave", 1}, {"MikanToruSave", 1}}, 5, {-110, 1430, 0}},
        {{{"RenzToruSave", 2}}, 5, {0, 0, 0}},
        {{{"PotachiToruSave", 1}}, 1, {-110, 0, 0}},
        {{{"ButtonToruSave", 3}, {"MikanFrisbeeToruSave", 1}}, 4, {-110, 1100, 0}},
    };
    for (const auto& c : cases) {
        // Start moves only the strips of held items, so an old position would stay. Without this,
        // the RenzToru case would still find slot 5 at 1430 from the case before it.
        for (auto& b : box) b.pos = {};
        host.prefs.memory = c.stored;
        script.Start();
        EXPECT_EQ(box[c.slot - 1].pos, c.expected) << "slot " << c.slot;
    }
}

// A save written while the frisbee's clip played, before its FrisbeeEnd turned the room, holds
// the frisbee used up and the room unturned: the restore turns the room, as the clip would have,
// and writes that down. No other stored pair is touched.
TEST_F(LoadScriptTest, ATurnCutOffAfterTheFrisbeeWentInIsCompleted) {
    struct Case {
        std::map<std::string, std::int32_t> stored;
        int turned;  // BlueKaitenOwaru after the restore
        bool written;
    };
    // The turn is completed only when FrisbeeToru is exactly 4 and the turn is 0 or missing. A
    // stored turn of 1 needs no write, and 1 or 2 for the frisbee leaves the room as it was. The
    // fifth case holds the frisbee in a room already turned, and that pair stays as stored.
    const Case cases[] = {
        {{{"FrisbeeToruSave", 4}}, 1, true},
        {{{"FrisbeeToruSave", 4}, {"BlueKaitenOwaruSave", 0}, {"FrisbeeNunberSave", 2}}, 1, true},
        {{{"FrisbeeToruSave", 4}, {"BlueKaitenOwaruSave", 1}}, 1, false},
        {{{"FrisbeeToruSave", 1}}, 0, false},
        {{{"FrisbeeToruSave", 1}, {"BlueKaitenOwaruSave", 1}, {"FrisbeeDetaSave", 0}}, 1, false},
        {{{"FrisbeeToruSave", 2}}, 0, false},
        {{{"BlueKaitenOwaruSave", 0}}, 0, false},
        {{}, 0, false},
    };
    for (const auto& c : cases) {
        host.prefs.memory = c.stored;
        host.prefs.flushed.clear();
        // The host is shared by all cases, so its flush count must start from 0 for each.
        host.prefs.flushes = 0;
        script.Start();
        EXPECT_EQ(ItemState::BlueKaitenOwaru, c.turned) << ::testing::PrintToString(c.stored);
        // Starts from what was stored and adds at most the turn. Comparing the whole store shows
        // that keys read as missing are not written back as zeros.
        auto expected = c.stored;
        if (c.written) expected["BlueKaitenOwaruSave"] = 1;
        EXPECT_EQ(host.prefs.memory, expected);
        EXPECT_EQ(host.prefs.flushes, c.written ? 1 : 0);
        // A flush carries the whole store, so the expected result holds the untouched keys too.
        // Without a write it must stay as empty as it was before Start.
        EXPECT_EQ(host.prefs.flushed, c.written ? expected : decltype(expected){});
    }
}

}  // namespace
}  // namespace fd::game
