// The simulated ads over the game take the input that lands on them first: the one rule of the
// window, the web page and the driver.
#include "frontends/common/ads_click.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ads_sim/fake_main_queue.h"
#include "engine/ads/sim_ads.h"
#include "engine/content/content.h"
#include "engine/runtime/engine.h"
#include "support/fakes.h"
#include "support/probe.h"

namespace fd::engine {
namespace {

// Counts the viewer's clicks on the video; every other answer is of no interest here.
struct ClickCounter : fd::RewardedVideoInitListener,
                      fd::RewardedVideoLoadListener,
                      fd::RewardedVideoShowListener {
    // Goes up once for each click the video reports, so a test can tell a tap that the video heard
    // from one that was merely kept from the game.
    int clicks = 0;
    void OnInitializationComplete() override {}
    void OnInitializationFailed(fd::InitializationError, const std::string&) override {}
    void OnPromoAdsAdLoaded(const std::string&) override {}
    void OnPromoAdsFailedToLoad(const std::string&, fd::LoadError, const std::string&) override {}
    void OnPromoAdsShowFailure(const std::string&, fd::ShowError, const std::string&) override {}
    void OnPromoAdsShowStart(const std::string&) override {}
    void OnPromoAdsShowClick(const std::string&) override { ++clicks; }
    void OnPromoAdsShowComplete(const std::string&, fd::ShowCompletionState) override {}
};

// Both simulated networks on one hand-driven queue. The constructor leaves a video loaded but not
// playing and no banner, so nothing covers the game until a test calls Show or ShowBanner. The
// queue is declared first because both networks are built on it, and the view last so that it is
// destroyed before its network.
struct Ads {
    Ads() : video(queue, VideoMode::Ok), banner(queue, BannerMode::Ok) {
        video.Initialize("4419371", false, &listener);
        // Time passes only when a test runs the queue. This run lets the initialization finish
        // before the load is asked for, and the next lets the load finish before a test shows the
        // video.
        queue.Run(1);
        video.Load("rewardedVideo", &listener);
        queue.Run(1);
    }
    void ShowBanner(fd::AdPosition at) {
        view = banner.CreateBannerView("unit", banner.AnchoredAdaptiveBannerPortrait(1080), at);
        view->LoadAd(fd::AdRequest{});
        view->Show();
        // Gives the requested ad time to arrive; the test of the bar checks that the state is
        // "shown" after this.
        queue.Run(1);
    }
    common::AdsOverGame Over() { return {&video, &banner}; }
    // Only asks who would take a tap at that height and delivers nothing, so no listener hears it.
    // GameUnderAds::Tap is the one that delivers.
    bool Click(float y) { return common::TapTaker(Over(), y) != common::InputTaker::Game; }

    FakeMainQueue queue;
    SimRewardedVideo video;
    SimBanner banner;
    ClickCounter listener;
    std::unique_ptr<fd::BannerView> view;
};

TEST(AdsTakeInput, TheBannerOnScreenTakesTheClicksOnItsBarOnly) {
    // 1080 wide: a bar of 169 at the bottom, from 1751 down.
    struct Case {
        fd::AdPosition at;
        float y;
        bool taken;
    };
    // The edges belong to one side each: at the bottom 1751 is on the bar and 1750.5 is not; at
    // the top 168.5 is on it and 169 is not.
    const Case cases[] = {
        {fd::AdPosition::Bottom, kReferenceHeight - 1, true},
        {fd::AdPosition::Bottom, 1751, true},
        {fd::AdPosition::Bottom, 1750.5f, false},
        {fd::AdPosition::Bottom, 10, false},
        {fd::AdPosition::Top, 0, true},
        {fd::AdPosition::Top, 168.5f, true},
        {fd::AdPosition::Top, 169, false},
        {fd::AdPosition::Top, 1900, false},
    };
    for (const auto& c : cases) {
        // New networks for each case, so a banner from the case before cannot take the click.
        Ads ads;
        EXPECT_FALSE(ads.Click(c.y)) << "no banner yet, y " << c.y;
        ads.ShowBanner(c.at);
        ASSERT_EQ(ads.banner.StateName(), "shown");
        EXPECT_EQ(ads.Click(c.y), c.taken) << "y " << c.y;
        ads.view->Hide();
        // The queue is not run after Hide: the bar returns to the game at once.
        EXPECT_FALSE(ads.Click(c.y)) << "hidden, y " << c.y;
    }
}

// The engine's test scene under the ads: its button at (200, 200) calls ProbeScript.Hit 1, the
// tap area at (900, 1780) lies where a bottom banner's bar is.
struct GameUnderAds : Ads {
    // The base has already set up the ads when the game is loaded and started here.
    GameUnderAds() {
        std::map<std::string, SceneDef> scenes;
        scenes.emplace("TestScene",
                       LoadScene(std::string(FD_TEST_DATA_DIR) + "/engine", "TestScene", registry));
        game = std::make_unique<Engine>(registry, std::move(scenes), prefs);
        game->Start("TestScene");
        // The record of calls is static and shared by all tests, so it is emptied here, after
        // Start, to count only what the test's own taps cause.
        testing::ProbeScript::calls.clear();
    }
    // A tap at that point, then a frame of the game and of the networks.
    common::InputTaker Tap(float x, float y) {
        const auto taker = common::DeliverTap(*game, Over(), x, y);
        Frame();
        return taker;
    }
    common::InputTaker Back() {
        const auto taker = common::DeliverBackKey(*game, Over());
        Frame();
        return taker;
    }
    // Moves the game and the ad queue on together, so that the effects of a delivered input can be
    // checked right after Tap or Back.
    void Frame() {
        game->Frame(1.0 / 60);
        queue.Frame();
    }

    // The registry and the settings are declared before the game that is built with them, so they
    // outlive it.
    ComponentRegistry registry{{&testing::ProbeScript::Type()}};
    testing::FakePrefs prefs;
    std::unique_ptr<Engine> game;
};

TEST(AdsTakeInput, APlayingVideoTakesEveryTapAndHearsItAndTheGameDoesNot) {
    using common::InputTaker;
    GameUnderAds ads;
    // A video that is loaded but not playing takes nothing.
    EXPECT_EQ(ads.Tap(200, 200), InputTaker::Game);
    EXPECT_EQ(testing::ProbeScript::calls, std::vector<std::string>{"Hit 1"});
    ads.video.Show("rewardedVideo", &ads.listener);
    // Long enough for the video to start and too short for it to end; the run of 4 further down
    // takes it past its end.
    ads.queue.Run(0.5);
    ASSERT_TRUE(ads.video.Playing());
    // The height makes no difference to a video: the first of these taps is on the very button
    // that the game answered above.
    for (const float y : {200.0f, 0.0f, 1780.0f}) EXPECT_EQ(ads.Tap(200, y), InputTaker::Video);
    EXPECT_EQ(ads.listener.clicks, 3);
    EXPECT_EQ(testing::ProbeScript::calls.size(), 1u) << "the game heard a tap on the video";
    ads.queue.Run(4);
    ASSERT_FALSE(ads.video.Playing());
    EXPECT_EQ(ads.Tap(200, 200), InputTaker::Game);
    EXPECT_EQ(testing::ProbeScript::calls.size(), 2u);
    ads.queue.Run(1);
    // Run once more before counting, so that a click reported late would show up.
    EXPECT_EQ(ads.listener.clicks, 3);
}

TEST(AdsTakeInput, TheBannerSwallowsTheTapsOnItsBarAndHearsNone) {
    using common::InputTaker;
    GameUnderAds ads;
    ads.ShowBanner(fd::AdPosition::Bottom);
    // 1780 is below the bar's upper edge at 1751, so the banner takes the tap; 1700 is above it
    // and reaches the game.
    EXPECT_EQ(ads.Tap(900, 1780), InputTaker::Banner);
    EXPECT_TRUE(testing::ProbeScript::calls.empty());
    EXPECT_EQ(ads.Tap(900, 1700), InputTaker::Game);  // the same tap area above the bar
    EXPECT_EQ(testing::ProbeScript::calls, std::vector<std::string>{"Later"});
    EXPECT_EQ(ads.listener.clicks, 0);
}

TEST(AdsTakeInput, APlayingVideoTakesTheBackKeyTheBannerDoesNot) {
    using common::InputTaker;
    GameUnderAds ads;
    ads.ShowBanner(fd::AdPosition::Bottom);
    // The banner is on screen here, but it covers only its bar and has no claim on the back key.
    EXPECT_EQ(ads.Back(), InputTaker::Game);
    ads.video.Show("rewardedVideo", &ads.listener);
    ads.queue.Run(0.5);
    ASSERT_TRUE(ads.video.Playing());
    EXPECT_EQ(ads.Back(), InputTaker::Video);
    // The video keeps the back key from the game, yet does not report it as a click.
    EXPECT_EQ(ads.listener.clicks, 0);
    ads.queue.Run(4);
    EXPECT_EQ(ads.Back(), InputTaker::Game);
}

TEST(AdsTakeInput, NoNetworksTakeNothing) {
    // A bottom banner would take a tap at 1900, so the game gets it only because there is no
    // network.
    EXPECT_EQ(common::TapTaker({}, 1900), common::InputTaker::Game);
    EXPECT_EQ(common::BackKeyTaker({}), common::InputTaker::Game);
}

}  // namespace
}  // namespace fd::engine
