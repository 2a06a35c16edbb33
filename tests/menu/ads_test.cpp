// The rewarded video and the banner: the run-wide start, every answer of the SDKs with its log
// line, and listeners that stay valid after the component that asked is gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "fake_ads.h"
#include "game/ads/banner_ad_script.h"
#include "game/ads/promo_ads_script.h"
#include "game/state/shared_state.h"

namespace fd::game {
namespace {

using testing::AdsHost;
using testing::FakeBannerView;
using Lines = std::vector<std::string>;

// Shared state lives in statics, so the fixture clears it on both sides of each test. The
// component is attached to the host but not started here: the first Start of a run is the one that
// initialises the SDK, so every test decides for itself when that happens.
class PromoAdsTest : public ::testing::Test {
  protected:
    // The reset has to come before a test calls Start. A PromoAdrequNo left at 1 by an earlier
    // test would make that Start look like the second one of the run, which does nothing.
    void SetUp() override {
        ResetAllSharedState();
        ads.AttachHost(host);
    }
    void TearDown() override { ResetAllSharedState(); }

    // The listener the SDK was handed with the first initialisation.
    PromoAdsListener& Listener() {
        // A function that returns a value cannot use the fatal ASSERT macros, so the check only
        // records the failure. The at(0) below then throws on an empty list instead of reading
        // past its end.
        EXPECT_FALSE(host.video.inits.empty());
        // The SDK interface holds the listener as its init base type. The downcast is unchecked
        // and holds only as long as Start hands over a PromoAdsListener.
        return static_cast<PromoAdsListener&>(*host.video.inits.at(0).listener);
    }
    // Puts a fake view into the shared banner slot, as if a banner had already been created. The
    // slot owns the view, so the returned reference is good only until the slot is replaced or
    // emptied.
    FakeBannerView& GiveBanner() {
        auto view = std::make_unique<FakeBannerView>();
        // Taken before the move, because the local pointer is null afterwards.
        FakeBannerView& ref = *view;
        BannerAdState::_bannerView = std::move(view);
        return ref;
    }

    // Declared before the component so that it is destroyed after it: the component is attached to
    // this host.
    AdsHost host;
    PromoAdsScript ads;
};

// Comparing whole line lists fixes the order too: the platform line twice, then the registration
// line. The game id is the one AdsHost puts in its settings.
TEST_F(PromoAdsTest, TheFirstOneOfTheRunStartsTheSdkWithTheBuildsGameIdAndTestModeOff) {
    ads.Start();
    EXPECT_EQ(PromoAdsState::PromoAdrequNo, 1);
    EXPECT_EQ(host.log.lines,
              (Lines{"Desktop supported by Advertisement", "Desktop supported by Advertisement",
                     "広告の初期化 広告関連のイベントが発生するように登録"}));
    // Fatal on purpose: the checks below index the first entry, which must exist.
    ASSERT_EQ(host.video.inits.size(), 1u);
    EXPECT_EQ(host.video.inits[0].gameId, "1234567");
    EXPECT_FALSE(host.video.inits[0].testMode);
    EXPECT_NE(host.video.inits[0].listener, nullptr);
    EXPECT_FALSE(PromoAdsState::loadSita);  // nothing is requested before the SDK answers
    EXPECT_TRUE(host.video.loads.empty());
}

// With support off and the platform set to Android the platform lines vanish, but the Initialize
// call is still made. Support is therefore no condition for starting the SDK.
TEST_F(PromoAdsTest, AnUnsupportedPlatformGetsNoPlatformLineButIsStillInitialised) {
    host.video.supported = false;
    host.app.platform = RuntimePlatform::Android;
    ads.Start();
    EXPECT_EQ(host.log.lines, Lines{"広告の初期化 広告関連のイベントが発生するように登録"});
    EXPECT_EQ(host.video.inits.size(), 1u);
}

// The run counter is shared by all components of this type. A new object with its own attached
// host reference still sees that the start has happened, so the count of initialisations stays at
// the 1 made by the first.
TEST_F(PromoAdsTest, TheSecondOneOfTheRunDoesNothing) {
    ads.Start();
    // Cleared so that a line found afterwards can only come from the second component.
    host.log.lines.clear();
    PromoAdsScript later;
    later.AttachHost(host);
    later.Start();
    EXPECT_TRUE(host.log.lines.empty());
    EXPECT_EQ(host.video.inits.size(), 1u);
}

// Both setters run before Start because Start is where the id and the mode go to the SDK. The new
// id replaces the one from the settings, while the toggle leaves the mode handed over at false.
TEST_F(PromoAdsTest, AChangedGameIdIsUsedByTheInitialisationAndTestModeNever) {
    ads.OnGameIDFieldChanged("7654321");
    ads.ToggleTestMode(true);
    ads.Start();
    ASSERT_EQ(host.video.inits.size(), 1u);
    EXPECT_EQ(host.video.inits[0].gameId, "7654321");
    EXPECT_FALSE(host.video.inits[0].testMode);
}

// Each row sets the flag, fires one callback and compares four effects: the log, the flag, the
// load requests and the banner calls. One Start and one listener serve all rows, so the loop has
// to clear the traces of the row before.
TEST_F(PromoAdsTest, EveryAnswerOfTheSdkIsLoggedAndChangesWhatItShould) {
    struct Case {
        const char* what;
        bool loadSitaBefore;
        std::function<void(PromoAdsListener&)> answer;
        Lines log;
        bool loadSitaAfter;
        bool loadsNext;
        Lines banner;
    };
    // The flag's starting value is picked so that a change shows: "init complete" goes from false
    // to true, "load failed" from true to false. The three rows that end a showing (failed,
    // complete, skipped) each expect a new load request and one banner "show"; start and click
    // expect neither.
    const Case cases[] = {
        {"init complete",
         false,
         [](auto& l) { l.OnInitializationComplete(); },
         {"Init Success"},
         true,
         true,
         {}},
        {"init failed",
         false,
         [](auto& l) { l.OnInitializationFailed(InitializationError::INTERNAL_ERROR, "no net"); },
         {"Init Failed: [INTERNAL_ERROR]: no net"},
         false,
         false,
         {}},
        {"loaded",
         true,
         [](auto& l) { l.OnPromoAdsAdLoaded("rewardedVideo"); },
         {"Load Success: rewardedVideo"},
         true,
         false,
         {}},
        {"load failed",
         true,
         [](auto& l) { l.OnPromoAdsFailedToLoad("rewardedVideo", LoadError::NO_FILL, "empty"); },
         {"Load Failed: [NO_FILL:rewardedVideo] empty"},
         false,
         false,
         {}},
        {"show failed",
         true,
         [](auto& l) {
             l.OnPromoAdsShowFailure("rewardedVideo", ShowError::NOT_READY, "not loaded");
         },
         {"OnPromoAdsShowFailure: [NOT_READY]: not loaded"},
         true,
         true,
         {"show"}},
        {"show start",
         true,
         [](auto& l) { l.OnPromoAdsShowStart("rewardedVideo"); },
         {"OnPromoAdsShowStart: rewardedVideo"},
         true,
         false,
         {}},
        {"show click",
         true,
         [](auto& l) { l.OnPromoAdsShowClick("rewardedVideo"); },
         {"OnPromoAdsShowClick: rewardedVideo"},
         true,
         false,
         {}},
        {"show complete",
         true,
         [](auto& l) { l.OnPromoAdsShowComplete("rewardedVideo", ShowCompletionState::COMPLETED); },
         {"OnPromoAdsShowComplete: [COMPLETED]: rewardedVideo", "出る"},
         true,
         true,
         {"show"}},
        {"show skipped",
         true,
         [](auto& l) { l.OnPromoAdsShowComplete("rewardedVideo", ShowCompletionState::SKIPPED); },
         {"OnPromoAdsShowComplete: [SKIPPED]: rewardedVideo", "出る"},
         true,
         true,
         {"show"}},
    };
    // Needed once before the loop, since this call hands the listener to the fake SDK.
    ads.Start();
    PromoAdsListener& listener = Listener();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new view for each row starts with an empty call list. It also replaces, and so
        // destroys, the view of the previous row.
        FakeBannerView& banner = GiveBanner();
        host.log.lines.clear();
        host.video.loads.clear();
        PromoAdsState::loadSita = c.loadSitaBefore;
        c.answer(listener);
        EXPECT_EQ(host.log.lines, c.log);
        EXPECT_EQ(PromoAdsState::loadSita, c.loadSitaAfter);
        // Start alone requests no video and the list was just cleared, so a request here comes
        // from this row's callback. A wrong count ends the whole test, which protects the index
        // below.
        ASSERT_EQ(host.video.loads.size(), c.loadsNext ? 1u : 0u);
        if (c.loadsNext) {
            EXPECT_EQ(host.video.loads[0].placementId, "rewardedVideo");
            // The follow-up request must carry the same listener object that the initialisation
            // was given, not a new one.
            EXPECT_EQ(host.video.loads[0].listener, &listener);
        }
        EXPECT_EQ(banner.calls, c.banner);
    }
}

// No view is placed in the shared slot here. Both callbacks must skip the banner yet still ask for
// the next video, which makes 2 load requests, one from each.
TEST_F(PromoAdsTest, TheAnswersThatShowTheBannerDoNothingWithoutOne) {
    ads.Start();
    Listener().OnPromoAdsShowComplete("rewardedVideo", ShowCompletionState::COMPLETED);
    Listener().OnPromoAdsShowFailure("rewardedVideo", ShowError::INTERNAL_ERROR, "busy");
    EXPECT_EQ(host.video.loads.size(), 2u);
}

TEST_F(PromoAdsTest, TheListenerOutlivesTheComponentThatHandedItOver) {
    // Held on the heap so that it can be destroyed in the middle of the test. The fixture's own
    // component is never started here.
    auto first = std::make_unique<PromoAdsScript>();
    first->AttachHost(host);
    first->Start();
    RewardedVideoInitListener* handed = host.video.inits.at(0).listener;
    // The two pointer types are compared as plain addresses, which shows that the component did
    // not hand over itself.
    EXPECT_NE(static_cast<void*>(handed), static_cast<void*>(first.get()));
    first.reset();  // the scene was unloaded before the SDK answered

    host.log.lines.clear();
    // The chain continues with the component gone: this callback sets the flag and requests a
    // video, and the listener in that new request must be alive as well.
    handed->OnInitializationComplete();
    EXPECT_EQ(host.log.lines, Lines{"Init Success"});
    EXPECT_TRUE(PromoAdsState::loadSita);
    ASSERT_EQ(host.video.loads.size(), 1u);
    host.video.loads[0].listener->OnPromoAdsAdLoaded("rewardedVideo");
    EXPECT_EQ(host.log.lines.back(), "Load Success: rewardedVideo");
}

// The listener has a separate base class for loading and for showing. The casts to those bases
// make each comparison use the matching base pointer of the one object.
TEST_F(PromoAdsTest, EveryShowAndLoadHandsTheSameRunWideListener) {
    ads.Start();
    ads.LoadRewardedAd();
    ads.ShowRewardedAd();
    ASSERT_EQ(host.video.loads.size(), 1u);
    ASSERT_EQ(host.video.shows.size(), 1u);
    EXPECT_EQ(host.video.shows[0].placementId, "rewardedVideo");
    PromoAdsListener& listener = Listener();
    EXPECT_EQ(host.video.loads[0].listener, static_cast<RewardedVideoLoadListener*>(&listener));
    EXPECT_EQ(host.video.shows[0].listener, static_cast<RewardedVideoShowListener*>(&listener));
    // The fake has answered nothing, so the flag is raised by asking for a video, not by one
    // having arrived. After Start alone it is still false.
    EXPECT_TRUE(PromoAdsState::loadSita);
}

TEST_F(PromoAdsTest, DebugLogListenersHearEveryCallbackLineUntilTheyUnsubscribe) {
    Lines heard;
    // Subscribing is static and needs no component. The returned token is the only thing the
    // subscriber keeps for removing itself later.
    const int token = PromoAdsScript::SubscribeDebugLog(
        [&heard](const std::string& msg) { heard.push_back(msg); });
    ads.Start();
    Listener().OnInitializationComplete();
    Listener().OnPromoAdsShowComplete("rewardedVideo", ShowCompletionState::COMPLETED);
    // The platform line and the two Japanese lines go to the engine log only.
    EXPECT_EQ(heard, (Lines{"Init Success", "OnPromoAdsShowComplete: [COMPLETED]: rewardedVideo"}));

    // After this the callback line still reaches the engine log, while the subscriber's count
    // stays at 2.
    PromoAdsScript::UnsubscribeDebugLog(token);
    Listener().OnPromoAdsShowStart("rewardedVideo");
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(host.log.lines.back(), "OnPromoAdsShowStart: rewardedVideo");
    EXPECT_TRUE(PromoAdsState::OnDebugLog.empty());
}

// The first token is used up before the second listener subscribes, then used again. If tokens
// were list positions, the second removal would hit the new listener; instead b still hears the
// one line "Init Success" and a hears nothing.
TEST_F(PromoAdsTest, AStaleTokenNeverUnsubscribesAnotherListener) {
    int a = 0, b = 0;
    const int first = PromoAdsScript::SubscribeDebugLog([&a](const std::string&) { ++a; });
    PromoAdsScript::UnsubscribeDebugLog(first);
    PromoAdsScript::SubscribeDebugLog([&b](const std::string&) { ++b; });
    PromoAdsScript::UnsubscribeDebugLog(first);
    ads.Start();
    Listener().OnInitializationComplete();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

// Works like the fixture above, for the banner: statics are cleared around each test, and the
// component is attached but not started.
class BannerAdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAllSharedState();
        banner.AttachHost(host);
    }
    void TearDown() override { ResetAllSharedState(); }

    AdsHost host;
    BannerAdScript banner;
};

// The SDK calls are compared in order: events are moved to the main thread before the SDK is
// initialised, and only then is the size asked for. The 1080 in "adaptive 1080" is the fake's
// screen width passed on by Start.
TEST_F(BannerAdTest, TheFirstOneOfTheRunCreatesAFullWidthBannerAtTheBottomAndLoadsIt) {
    banner.Start();
    EXPECT_EQ(BannerAdState::requNo, 1);
    EXPECT_EQ(host.banner.calls, (Lines{"main thread on", "initialize", "adaptive 1080"}));
    ASSERT_EQ(host.banner.views.size(), 1u);
    FakeBannerView& view = *host.banner.views[0];
    EXPECT_EQ(view.adUnitId, "unit-bottom");
    EXPECT_EQ(view.size.width, 1080);
    EXPECT_EQ(view.position, AdPosition::Bottom);
    EXPECT_EQ(view.loadsAsked, 1);
    // A std::function converts to true when it holds a handler, so this checks that both outcomes
    // of the load have one.
    EXPECT_TRUE(view.loaded && view.failed);
    // The shared slot owns the view; the fake SDK and this test hold plain pointers to it.
    EXPECT_EQ(BannerAdState::_bannerView.get(), &view);
    EXPECT_EQ(host.log.lines, (Lines{"Creating banner view", "Loading banner ad."}));
    EXPECT_TRUE(view.calls.empty());  // shown only when the ad has arrived
    // Start has already created and loaded the view without waiting for this callback.
    host.banner.initDone();           // the completion does nothing
    EXPECT_EQ(host.log.lines.size(), 2u);
}

// The failure is fired first on purpose: the handlers stay registered after it, so an ad that
// arrives later on the same view is still shown.
TEST_F(BannerAdTest, ALoadedAdIsShownAndAFailedOneOnlyLogged) {
    banner.Start();
    FakeBannerView& view = *host.banner.views[0];
    host.log.lines.clear();
    view.failed(BannerLoadError{3, "no fill"});
    EXPECT_EQ(host.log.lines, Lines{"ロード失敗しました"});
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(view.loadsAsked, 1);  // no retry

    view.loaded();
    EXPECT_EQ(host.log.lines.back(), "ロードされました - 表示します");
    EXPECT_EQ(view.calls, Lines{"show"});
}

// Both the component and its members are gone when the handler runs, so the handler may use
// nothing of it. The view itself survives because the shared slot owns it, not the component.
TEST_F(BannerAdTest, TheHandlersOutliveTheComponent) {
    auto first = std::make_unique<BannerAdScript>();
    first->AttachHost(host);
    first->Start();
    first.reset();
    host.banner.views[0]->loaded();
    EXPECT_EQ(host.log.lines.back(), "ロードされました - 表示します");
    EXPECT_EQ(host.banner.views[0]->calls, Lines{"show"});
}

TEST_F(BannerAdTest, TheSecondOneOfTheRunDoesNothing) {
    banner.Start();
    host.log.lines.clear();
    BannerAdScript later;
    later.AttachHost(host);
    later.Start();
    EXPECT_TRUE(host.log.lines.empty());
    EXPECT_EQ(host.banner.views.size(), 1u);
    EXPECT_EQ(BannerAdState::_bannerView.get(), host.banner.views[0]);
}

// The log order shows the old view being destroyed inside the creation, after its first line.
// There is no "Loading banner ad." line, since creating a view does not load it.
TEST_F(BannerAdTest, CreatingAViewOverAnExistingOneDestroysTheOldOneFirst) {
    banner.Start();
    host.log.lines.clear();
    banner.CreateBannerView();
    EXPECT_EQ(host.log.lines, (Lines{"Creating banner view", "Destroying banner ad."}));
    // The first view object no longer exists, so its recorded calls are read through the shared
    // history and not through the view pointer.
    ASSERT_EQ(host.banner.histories.size(), 2u);
    EXPECT_EQ(*host.banner.histories[0], Lines{"destroy"});
    EXPECT_EQ(BannerAdState::_bannerView.get(), host.banner.views[1]);
}

// Runs through three states: no view yet, a view present, and a view already destroyed. The middle
// call empties the shared slot, which is why the last one is silent again.
TEST_F(BannerAdTest, DestroyingWithoutAViewWritesNothing) {
    banner.DestroyAd();
    EXPECT_TRUE(host.log.lines.empty());
    banner.Start();
    banner.DestroyAd();
    EXPECT_EQ(host.log.lines.back(), "Destroying banner ad.");
    EXPECT_EQ(BannerAdState::_bannerView, nullptr);
    host.log.lines.clear();
    banner.DestroyAd();
    EXPECT_TRUE(host.log.lines.empty());
}

// The first two calls come before Start, with the slot empty, and must pass without effect. Only
// the pair made after Start appears in the view's record.
TEST_F(BannerAdTest, TheVideoHidesAndShowsTheBannerOnlyWhenThereIsOne) {
    BannerAdScript::HideBanner();
    BannerAdScript::ShowBanner();
    banner.Start();
    BannerAdScript::HideBanner();
    BannerAdScript::ShowBanner();
    EXPECT_EQ(host.banner.views[0]->calls, (Lines{"hide", "show"}));
}

}  // namespace
}  // namespace fd::game
