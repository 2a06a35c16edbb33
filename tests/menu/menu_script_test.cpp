// The menu panel, its confirmation panel and its three exits.
#include "game/menu/menu_script.h"

#include <gtest/gtest.h>

#include "fake_ads.h"
#include "game/state/shared_state.h"

namespace fd::game {
namespace {

using testing::AdsHost;
using testing::FakeAnimator;
using testing::FakeObject;

// Wires a MenuScript to fakes that record what it does. The menu is declared last and so destroyed
// first, before the objects its pointers name.
class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The state is static and outlives a test, so it is reset on both sides: here against what
        // ran before, in TearDown for what runs next.
        ResetAllSharedState();
        menu.AttachHost(host);
        menu.MenuImage = &image;
        menu.MenuINOutAnime = &inOut;
        menu.MenuButton = &button;
        menu.MenuObject01 = &confirm;
        menu.MenuCover = &cover;
        menu.GradetionAnime = &grad;
        menu.MenuAnimator01 = &animator;
        // With the menu closed its button is on screen, and opening must take it away.
        button.active = true;
    }
    void TearDown() override { ResetAllSharedState(); }

    // Some transient state and some progress, as in the middle of a game.
    static void PlayABit() {
        // Basho and KaitenString belong to the run and go back to 1 and empty when it is reset.
        // The other four values survive that reset, and the tests below tell the two groups apart
        // by them.
        KaitenState::Basho = 3;
        KaitenState::KaitenString = "RGB";
        RedState::JyabaraNum = 4;
        BlueState::FrisbeeNunber = 2;
        ItemState::PotachiToru = 1;
        MenuState::HintMitaNo = 5;
    }

    AdsHost host;
    FakeObject image, inOut, button, confirm, cover, grad;
    FakeAnimator animator;
    MenuScript menu;
};

TEST_F(MenuTest, OpeningAndClosingTwiceEndsClosedWithTheButtonBack) {
    // The second round starts from what the first left behind, so a flag or object not put back
    // shows up there.
    for (int round = 0; round < 2; ++round) {
        menu.MenuButtonClick();
        EXPECT_EQ(MenuState::MenuNo, 1);  // at the tap, not at the end of the slide
        EXPECT_FALSE(button.active);
        EXPECT_TRUE(cover.active && inOut.active);
        // No clip plays in this test, so it makes the call that ends the slide itself. Until then
        // the cover stays up and the panel's picture stays hidden.
        menu.MenuImageTrue();
        EXPECT_TRUE(image.active);
        EXPECT_FALSE(cover.active || inOut.active);

        // The same handler closes the menu when MenuNo is 1. The picture goes at once, while the
        // button waits for MenuButtonTrue.
        menu.MenuButtonClick();
        EXPECT_EQ(MenuState::MenuNo, 0);
        EXPECT_FALSE(image.active);
        EXPECT_TRUE(cover.active && inOut.active);
        menu.MenuButtonTrue();
        EXPECT_TRUE(button.active);
        EXPECT_FALSE(cover.active || inOut.active || image.active);
    }
    EXPECT_EQ(animator.fired, (std::vector<std::string>{"MenuIn", "MenuOut", "MenuIn", "MenuOut"}));
}

TEST_F(MenuTest, AMenuStateOutsideZeroAndOneOnlyRaisesTheCover) {
    // 7 is neither closed (0) nor open (1), so no trigger may fire and the number must stay as it
    // is.
    MenuState::MenuNo = 7;
    menu.MenuButtonClick();
    EXPECT_EQ(MenuState::MenuNo, 7);
    EXPECT_TRUE(animator.fired.empty());
    EXPECT_TRUE(cover.active);
}

TEST_F(MenuTest, TheConfirmationPanelOpensAndItsNoOnlyHidesIt) {
    PlayABit();
    menu.PanelOpen();
    EXPECT_TRUE(confirm.active);
    menu.NoBUtton();
    EXPECT_FALSE(confirm.active);
    EXPECT_EQ(KaitenState::Basho, 3);  // nothing was reset
    EXPECT_EQ(host.prefs.flushes, 0);
}

TEST_F(MenuTest, ClearingDataEmptiesTheStoreAndResetsTheRunButKeepsFlagsInMemory) {
    PlayABit();
    host.prefs.SetInt("PotachiToruSave", 1);
    // Puts the value in the flushed copy as well, so both copies have something to lose. This is
    // the first flush; the clearing adds the second, hence the count of 2 below.
    host.prefs.Flush();
    MenuState::MenuNo = 1;
    confirm.active = true;

    menu.ClearYesButton();

    EXPECT_TRUE(grad.active);
    EXPECT_FALSE(confirm.active);
    EXPECT_TRUE(host.prefs.memory.empty());
    EXPECT_TRUE(host.prefs.flushed.empty());
    EXPECT_EQ(host.prefs.flushes, 2);
    EXPECT_EQ(MenuState::MenuNo, 0);
    EXPECT_EQ(KaitenState::Basho, 1);
    EXPECT_TRUE(KaitenState::KaitenString.empty());
    // Stored fields and the carried-over counters keep their values until the next restore.
    EXPECT_EQ(ItemState::PotachiToru, 1);
    EXPECT_EQ(MenuState::HintMitaNo, 5);
    EXPECT_EQ(RedState::JyabaraNum, 4);
    EXPECT_EQ(BlueState::FrisbeeNunber, 2);
    EXPECT_TRUE(host.scenes.loaded.empty());  // the fade decides what follows
}

TEST_F(MenuTest, ToTheTitleResetsTheRunFadesAndLoadsTheTitleAtTheEndOfItsClip) {
    PlayABit();
    MenuState::MenuNo = 1;
    menu.ToTitleButton();
    EXPECT_EQ(MenuState::MenuNo, 0);
    EXPECT_EQ(KaitenState::Basho, 1);
    EXPECT_TRUE(grad.active);
    // The button fires the trigger and loads nothing; the title comes with the separate
    // ToTitleScene call, so the fade can finish first.
    EXPECT_EQ(animator.fired, std::vector<std::string>{"ToTitleAnime"});
    EXPECT_TRUE(host.scenes.loaded.empty());
    EXPECT_EQ(host.prefs.flushes, 0);  // saved progress is untouched

    menu.ToTitleScene();
    EXPECT_EQ(host.scenes.loaded, std::vector<std::string>{"TitleScene"});
}

TEST_F(MenuTest, QuittingResetsTheRunAndWritesNothing) {
    PlayABit();
    menu.QuitYesButton();
    EXPECT_EQ(host.app.quits, 1);
    // The run is reset in memory even though the app is quitting, but nothing reaches the store.
    EXPECT_EQ(KaitenState::Basho, 1);
    EXPECT_EQ(host.prefs.flushes, 0);
    EXPECT_TRUE(host.prefs.memory.empty());
}

TEST_F(MenuTest, GradOnlyFalseHidesTheFade) {
    grad.active = true;
    menu.GradOnlyFalse();
    EXPECT_FALSE(grad.active);
}

TEST_F(MenuTest, AMenuWithoutItsObjectsDoesNotCrash) {
    // Has a host but no objects, so each handler has to cope with null pointers.
    MenuScript bare;
    bare.AttachHost(host);
    bare.MenuButtonClick();
    bare.MenuImageTrue();
    bare.MenuButtonClick();
    bare.MenuButtonTrue();
    bare.PanelOpen();
    bare.NoBUtton();
    bare.ToTitleButton();
    bare.ClearYesButton();
    bare.GradOnlyFalse();
    bare.HintYesNoPanelOpenButton();
    bare.HintImageTrue();
    bare.HintCloseButtonClick();
    // The two clicks open and close the menu, 0 to 1 to 0, and the hint calls leave the hint
    // counter at 1 with no picture to show.
    EXPECT_EQ(MenuState::MenuNo, 0);
    EXPECT_EQ(MenuState::HintMitaNo, 1);
}

}  // namespace
}  // namespace fd::game
