// The simulated ads over the game take the clicks that land on them, for the window's mouse and
// the driver's `click` alike.
#include "frontends/common/ads_click.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads_sim/fake_main_queue.h"
#include "engine/ads/sim_ads.h"
#include "engine/content/content.h"

namespace fd::engine {
namespace {

// Counts the viewer's clicks on the video; every other answer is of no interest here.
struct ClickCounter : fd::RewardedVideoInitListener,
                      fd::RewardedVideoLoadListener,
                      fd::RewardedVideoShowListener {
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

struct Ads {
    Ads() : video(queue, VideoMode::Ok), banner(queue, BannerMode::Ok) {
        video.Initialize("4419371", false, &listener);
        queue.Run(1);
        video.Load("rewardedVideo", &listener);
        queue.Run(1);
    }
    void ShowBanner(fd::AdPosition at) {
        view = banner.CreateBannerView("unit", banner.AnchoredAdaptiveBannerPortrait(1080), at);
        view->LoadAd(fd::AdRequest{});
        view->Show();
        queue.Run(1);
    }
    bool Click(float y) { return common::AdsTakeClick(video, banner, y); }

    FakeMainQueue queue;
    SimRewardedVideo video;
    SimBanner banner;
    ClickCounter listener;
    std::unique_ptr<fd::BannerView> view;
};

TEST(AdsTakeClick, TheBannerOnScreenTakesTheClicksOnItsBarOnly) {
    // 1080 wide: a bar of 169 at the bottom, from 1751 down.
    struct Case {
        fd::AdPosition at;
        float y;
        bool taken;
    };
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
        Ads ads;
        EXPECT_FALSE(ads.Click(c.y)) << "no banner yet, y " << c.y;
        ads.ShowBanner(c.at);
        ASSERT_EQ(ads.banner.StateName(), "shown");
        EXPECT_EQ(ads.Click(c.y), c.taken) << "y " << c.y;
        ads.view->Hide();
        EXPECT_FALSE(ads.Click(c.y)) << "hidden, y " << c.y;
    }
}

TEST(AdsTakeClick, APlayingVideoTakesEveryClickAndHearsIt) {
    Ads ads;
    EXPECT_FALSE(ads.Click(900));
    ads.video.Show("rewardedVideo", &ads.listener);
    ads.queue.Run(0.5);
    ASSERT_TRUE(ads.video.Playing());
    EXPECT_TRUE(ads.Click(900));
    EXPECT_TRUE(ads.Click(0));
    ads.queue.Frame();
    EXPECT_EQ(ads.listener.clicks, 2);
    ads.queue.Run(4);
    EXPECT_FALSE(ads.video.Playing());
    EXPECT_FALSE(ads.Click(900));
    ads.queue.Run(1);
    EXPECT_EQ(ads.listener.clicks, 2);
}

}  // namespace
}  // namespace fd::engine
