// The hint order, the hint window and the way a new hint is paid for.
#include <gtest/gtest.h>

#include <functional>

#include "fake_ads.h"
#include "game/ads/banner_ad_script.h"
#include "game/ads/promo_ads_script.h"
#include "game/menu/hint_order.h"
#include "game/menu/menu_script.h"
#include "game/state/shared_state.h"

namespace fd::game {
namespace {

using testing::AdsHost;
using testing::FakeBannerView;
using testing::FakeObject;
using I = ItemState;

// Every step's flag at the value that marks it done.
void FinishSteps(int from, int to) {
    // The position is the step number less one: step 14 is flags[13], GakufuToru. The order must
    // match the hint order, or the tests would finish the wrong steps.
    int* const flags[] = {&I::BlueSoutiOwaru,       &I::RedYukaAnaOwaru, &I::YellowLockOwaru,
                          &I::PotachiToru,          &I::KeySasita,       &I::KyubanToru,
                          &I::KyubanToYaToHimoToru, &I::FrisbeeToru,     &I::BlueKaitenOwaru,
                          &I::JyabaraToru,          &I::RightSoutiOwaru, &I::ReverOwaruGreenLightOn,
                          &I::LightOnDaiPanelOwaru, &I::GakufuToru,      &I::MikanToru,
                          &I::MikanNageta,          &I::ButtonTuketa,    &I::MikanFrisbeeToru,
                          &I::BlueSidePanelOwaru,   &I::RenzToru,        &I::KageHintoMita,
                          &I::HasiraDeru,           &I::YellowMawaru,    &I::HasiraOwaru};
    // Both ends are included, and both must lie in 1 to 24 because the index is not checked. Step
    // 14 gets 4 because its item counts as done only once used up: the cases below keep the step
    // open at 1 and 2.
    for (int step = from; step <= to; ++step) {
        *flags[step - 1] = step == 14 ? 4 : 1;
        // Step 6 asks for two items, and the table holds only one of them, so the second flag is
        // set here.
        if (step == 6) I::YaToHimoToru = 1;
    }
}

class HintOrderTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAllSharedState(); }
    void TearDown() override { ResetAllSharedState(); }
};

// The answer is the lowest open step, not the one after the last finished: with only step 2 done
// it is still 1, and once step 1 is done as well it jumps to 3.
TEST_F(HintOrderTest, TheFirstOpenStepFollowsTheFlags) {
    struct Case {
        const char* what;
        std::function<void()> progress;
        int step;
    };
    // Besides plain progress the rows cover flags with several values. A picked-up item still
    // counts at 4, so step 8 is passed and 9 comes next, and MikanNageta at 2 closes step 16 just
    // as 1 does. With nothing open the answer is 0.
    const Case cases[] = {
        {"a fresh game", [] {}, 1},
        {"step 1 done", [] { FinishSteps(1, 1); }, 2},
        {"only step 2 done: step 1 first", [] { FinishSteps(2, 2); }, 1},
        {"steps 1 and 2 done, out of order", [] { FinishSteps(2, 2), FinishSteps(1, 1); }, 3},
        {"steps 1 to 5 done", [] { FinishSteps(1, 5); }, 6},
        {"step 6 with only the suction cup", [] { FinishSteps(1, 5), I::KyubanToru = 1; }, 6},
        {"step 6 with only the arrow", [] { FinishSteps(1, 5), I::YaToHimoToru = 1; }, 6},
        {"step 6 with both", [] { FinishSteps(1, 5), I::KyubanToru = 4, I::YaToHimoToru = 4; }, 7},
        {"a used-up item counts as done", [] { FinishSteps(1, 7), I::FrisbeeToru = 4; }, 9},
        {"step 14 while the score is only held", [] { FinishSteps(1, 13), I::GakufuToru = 1; }, 14},
        {"step 14 while the score is selected", [] { FinishSteps(1, 13), I::GakufuToru = 2; }, 14},
        {"step 14 once the score is in the bellows", [] { FinishSteps(1, 14); }, 15},
        {"the mikan frisbee has come out", [] { FinishSteps(1, 15), I::MikanNageta = 2; }, 17},
        {"the lens seen", [] { FinishSteps(1, 21); }, 22},
        {"only the last step open", [] { FinishSteps(1, 23); }, 24},
        {"every step done", [] { FinishSteps(1, 24); }, 0},
        {"only the last step done", [] { FinishSteps(24, 24); }, 1},
    };
    for (const Case& c : cases) {
        // The flags are static, so without this a row would start with the progress of the one
        // before.
        ResetAllSharedState();
        c.progress();
        EXPECT_EQ(FirstOpenHintStep(), c.step) << c.what;
    }
}

// On fresh state every real step is open, so a refusal can only come from the range. 0 must be
// refused because it is also the answer for "no step left".
TEST_F(HintOrderTest, NumbersOutsideTheOrderAreNeverOpen) {
    for (int step : {-1, 0, 25, 100}) EXPECT_FALSE(HintStepOpen(step)) << step;
    for (int step = 1; step <= kHintSteps; ++step) EXPECT_TRUE(HintStepOpen(step)) << step;
}

// Wires the menu to plain fake objects in place of a scene. The menu holds only pointers to them,
// so the objects and the host are declared before it and destroyed after it.
class HintWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAllSharedState();
        menu.AttachHost(host);
        // Pointers to the menu's own fields let the loop below fill all of them. Picture i then
        // stands for step i + 1.
        SceneObject** images[] = {
            &menu.HintImage01, &menu.HintImage02, &menu.HintImage03, &menu.HintImage04,
            &menu.HintImage05, &menu.HintImage06, &menu.HintImage07, &menu.HintImage08,
            &menu.HintImage09, &menu.HintImage10, &menu.HintImage11, &menu.HintImage12,
            &menu.HintImage13, &menu.HintImage14, &menu.HintImage15, &menu.HintImage16,
            &menu.HintImage17, &menu.HintImage18, &menu.HintImage19, &menu.HintImage20,
            &menu.HintImage21, &menu.HintImage22, &menu.HintImage23, &menu.HintImage24};
        for (int i = 0; i < 24; ++i) *images[i] = &hint[i];
        menu.HintCloseButton = &close;
        menu.AdYesNoPanel = &offer;
        menu.SorryImage = &sorry;
        menu.MenuWinOpenOto = &sound;
        menu.MenuCover = &cover;
        menu.MenuImage = &panel;
        // Shown from the start, so that the closing test can tell that the panel was left alone.
        panel.active = true;
        ads.AttachHost(host);
        // The menu reaches the rewarded video through this component; one test below takes it away
        // again.
        menu.promoAdsScript = &ads;
    }
    void TearDown() override { ResetAllSharedState(); }

    // The hint pictures shown, by step number.
    std::vector<int> HintsShown() const {
        std::vector<int> shown;
        for (int i = 0; i < 24; ++i)
            if (hint[i].active) shown.push_back(i + 1);
        return shown;
    }
    FakeBannerView& GiveBanner() {
        auto view = std::make_unique<FakeBannerView>();
        FakeBannerView& ref = *view;
        BannerAdState::_bannerView = std::move(view);
        return ref;
    }

    AdsHost host;
    FakeObject hint[24], close, offer, sorry, sound, cover, panel;
    PromoAdsScript ads;
    MenuScript menu;
};

// No hint has been given yet, so there is none to repeat and the offer opens. Opening it writes
// nothing to the saved values.
TEST_F(HintWindowTest, AFreshGameIsOfferedANewHint) {
    menu.HintYesNoPanelOpenButton();
    EXPECT_TRUE(offer.active);
    EXPECT_FALSE(close.active);
    EXPECT_FALSE(sound.active);
    EXPECT_TRUE(HintsShown().empty());
    EXPECT_EQ(host.prefs.flushes, 0);
}

// Hint 3 was given and steps 1 and 2 are done, so step 3 is open and its picture returns without
// an offer. Finishing step 3 makes the same button offer a new hint.
TEST_F(HintWindowTest, AHintGivenIsRepeatedFreeWithTheSoundWhileItsStepIsOpen) {
    MenuState::HintMitaNo = 3;
    FinishSteps(1, 2);
    menu.HintYesNoPanelOpenButton();
    EXPECT_EQ(HintsShown(), std::vector<int>{3});
    EXPECT_TRUE(close.active && sound.active);
    EXPECT_FALSE(offer.active);
    EXPECT_EQ(host.prefs.flushes, 0);

    // Once its step is done, the hint control offers a new one.
    menu.HintCloseButtonClick();
    // Closing the hint does not switch the sound object off, so the test does it to see whether
    // the next opening turns it on.
    sound.active = false;
    FinishSteps(3, 3);
    menu.HintYesNoPanelOpenButton();
    EXPECT_TRUE(HintsShown().empty());
    EXPECT_TRUE(offer.active);
    EXPECT_FALSE(sound.active);
}

// 0 and 25 lie just outside the valid 1 to 24, the others far outside. None may select a picture,
// and each must lead to the normal offer.
TEST_F(HintWindowTest, AStoredHintNumberOutsideTheOrderIsNeverRepeated) {
    for (int stored : {0, 25, -3, 1000}) {
        MenuState::HintMitaNo = stored;
        // The offer opened in the previous round would otherwise make the check pass by itself.
        offer.active = false;
        menu.HintYesNoPanelOpenButton();
        EXPECT_TRUE(offer.active) << stored;
        EXPECT_TRUE(HintsShown().empty()) << stored;
    }
}

// The last step's flag alone marks the end of the game, even with earlier steps open. Hint 24
// belongs to that finished step and so is not repeated.
TEST_F(HintWindowTest, TheEndOfTheGameSaysNoHintIsLeftUnlessTheCurrentHintIsStillOpen) {
    I::HasiraOwaru = 1;
    MenuState::HintMitaNo = 24;
    menu.HintYesNoPanelOpenButton();
    EXPECT_TRUE(sorry.active && sound.active && close.active);
    EXPECT_FALSE(offer.active);

    menu.HintCloseButtonClick();
    // An open current hint is looked at before the end of the game, so picture 2 appears and the
    // "sorry" image does not.
    MenuState::HintMitaNo = 2;  // step 2 still open
    menu.HintYesNoPanelOpenButton();
    EXPECT_EQ(HintsShown(), std::vector<int>{2});
    EXPECT_FALSE(sorry.active);
}

// Steps 1 to 4 are done, so the new hint is 5. The call also lifts the cover, which is put up
// while a video is being shown.
TEST_F(HintWindowTest, ANewHintIsTheFirstOpenStepSavedWithoutTheSound) {
    FinishSteps(1, 4);
    cover.active = true;
    menu.HintImageTrue();
    EXPECT_FALSE(cover.active);
    EXPECT_EQ(HintsShown(), std::vector<int>{5});
    EXPECT_EQ(MenuState::HintMitaNo, 5);
    EXPECT_TRUE(close.active);
    EXPECT_FALSE(sound.active);
    // The whole map is compared, so any other key saved along with the hint number would fail the
    // test.
    EXPECT_EQ(host.prefs.flushed, (std::map<std::string, std::int32_t>{{"HintMitaNoSave", 5}}));
    EXPECT_EQ(host.prefs.flushes, 1);
}

// Giving hint 21 also sets the flag that finishes step 21. Both values must be saved, and the
// flush count of 1 shows that they are written together.
TEST_F(HintWindowTest, HintTwentyOneCountsTheShadowClueAsSeenInOneFlush) {
    FinishSteps(1, 20);
    menu.HintImageTrue();
    EXPECT_EQ(HintsShown(), std::vector<int>{21});
    EXPECT_EQ(MenuState::HintMitaNo, 21);
    EXPECT_EQ(I::KageHintoMita, 1);
    EXPECT_EQ(host.prefs.flushed, (std::map<std::string, std::int32_t>{{"HintMitaNoSave", 21},
                                                                       {"KageHintoMitaSave", 1}}));
    EXPECT_EQ(host.prefs.flushes, 1);

    // Its step is done by the hint itself, so the control offers the next one at once.
    menu.HintCloseButtonClick();
    menu.HintYesNoPanelOpenButton();
    EXPECT_TRUE(offer.active);
    EXPECT_TRUE(HintsShown().empty());
    // Step 21 is already closed by its own hint, so the first open step is now 22.
    menu.HintImageTrue();
    EXPECT_EQ(HintsShown(), std::vector<int>{22});
}

// With no step open there is no new number to store. The old 7 stays and is written again
// unchanged, so it must not be replaced by the 0 that means "none left".
TEST_F(HintWindowTest, WithEveryStepDoneTheNewHintSaysNoneIsLeftAndRewritesTheNumber) {
    FinishSteps(1, 24);
    MenuState::HintMitaNo = 7;
    menu.HintImageTrue();
    EXPECT_TRUE(sorry.active && close.active);
    EXPECT_TRUE(HintsShown().empty());
    EXPECT_EQ(MenuState::HintMitaNo, 7);
    EXPECT_EQ(host.prefs.flushed, (std::map<std::string, std::int32_t>{{"HintMitaNoSave", 7}}));
}

// Everything is switched on first, so what is still active afterwards is exactly what closing
// leaves alone: the offer, the sound and the panel.
TEST_F(HintWindowTest, ClosingHidesEveryHintPictureButLeavesTheOfferAndThePanel) {
    for (auto& h : hint) h.active = true;
    sorry.active = close.active = offer.active = sound.active = true;
    menu.HintCloseButtonClick();
    EXPECT_TRUE(HintsShown().empty());
    EXPECT_FALSE(sorry.active || close.active);
    EXPECT_TRUE(offer.active && sound.active && panel.active);
}

// The flag for a requested video is false after the reset, so the hint is given in the same call:
// nothing is scheduled, the cover stays off and the banner is not touched.
TEST_F(HintWindowTest, WithoutAVideoReadyYesGivesTheHintAtOnce) {
    FakeBannerView& banner = GiveBanner();
    offer.active = true;
    menu.HintYesButton();
    EXPECT_FALSE(offer.active);
    EXPECT_EQ(HintsShown(), std::vector<int>{1});
    EXPECT_TRUE(host.video.shows.empty());
    EXPECT_TRUE(host.invoked.empty());
    EXPECT_FALSE(cover.active);
    EXPECT_TRUE(banner.calls.empty());
    EXPECT_TRUE(host.log.lines.empty());
}

// Raising the flag by hand stands in for an earlier load request. The button then closes the
// offer, shows the video, hides the banner and puts up the cover.
TEST_F(HintWindowTest, WithAVideoRequestedYesShowsItHidesTheBannerAndSchedulesTheHint) {
    FakeBannerView& banner = GiveBanner();
    PromoAdsState::loadSita = true;
    offer.active = true;
    menu.HintYesButton();
    EXPECT_FALSE(offer.active);
    ASSERT_EQ(host.video.shows.size(), 1u);
    EXPECT_EQ(host.video.shows[0].placementId, "rewardedVideo");
    EXPECT_NE(host.video.shows[0].listener, nullptr);
    EXPECT_EQ(banner.calls, std::vector<std::string>{"hide"});
    EXPECT_EQ(host.log.lines, std::vector<std::string>{"隠れる"});
    EXPECT_TRUE(cover.active);
    // The host only records the delayed call by its name and does not run it, so no picture is
    // shown yet. 0.5 is exact as a float and can be compared directly.
    EXPECT_EQ(host.invoked, (std::vector<std::pair<std::string, float>>{{"HintImageTrue", 0.5f}}));
    EXPECT_TRUE(HintsShown().empty());  // the hint comes with the delayed call
    EXPECT_EQ(host.prefs.flushes, 0);
}

// Even with no component to show the video and no banner to hide, the hint must still be
// scheduled. The delayed HintImageTrue is also what lifts the cover, so without it the menu would
// stay covered.
TEST_F(HintWindowTest, AVideoWithoutBannerOrAdsComponentStillSchedulesTheHint) {
    PromoAdsState::loadSita = true;
    menu.promoAdsScript = nullptr;
    menu.ShowRewardedAd();
    EXPECT_TRUE(host.video.shows.empty());
    EXPECT_TRUE(cover.active);
    EXPECT_EQ(host.invoked.size(), 1u);
}

}  // namespace
}  // namespace fd::game
