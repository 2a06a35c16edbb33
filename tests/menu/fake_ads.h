// Fakes of the two ad SDKs, the app and the back key for the menu's unit tests: every request is
// recorded with the listener it was handed, and nothing answers until a test calls back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/services.h"
#include "support/fakes.h"

namespace fd::testing {

// Keeps the listeners as plain pointers and never calls them. The test plays the SDK by calling a
// recorded listener itself, and must know that it is still alive.
class FakeRewardedVideo : public RewardedVideoSdk {
  public:
    bool IsSupported() const override { return supported; }
    void Initialize(const std::string& gameId, bool testMode,
                    RewardedVideoInitListener* listener) override {
        inits.push_back({gameId, testMode, listener});
    }
    void Load(const std::string& placementId, RewardedVideoLoadListener* listener) override {
        loads.push_back({placementId, listener});
    }
    void Show(const std::string& placementId, RewardedVideoShowListener* listener) override {
        shows.push_back({placementId, listener});
    }

    struct Init {
        std::string gameId;
        bool testMode;
        RewardedVideoInitListener* listener;
    };
    // Load and show requests differ only in the listener's type, so one template serves both
    // lists.
    template <class L>
    struct Request {
        std::string placementId;
        L* listener;
    };
    bool supported = true;
    std::vector<Init> inits;
    std::vector<Request<RewardedVideoLoadListener>> loads;
    std::vector<Request<RewardedVideoShowListener>> shows;
};

// Stores the handlers for the test to fire. Show, hide and destroy go into one ordered list, while
// load requests are only counted, so a load never appears in calls.
class FakeBannerView : public BannerView {
  public:
    void OnBannerAdLoaded(std::function<void()> handler) override { loaded = std::move(handler); }
    void OnBannerAdLoadFailed(std::function<void(const BannerLoadError&)> handler) override {
        failed = std::move(handler);
    }
    void LoadAd(const AdRequest&) override { ++loadsAsked; }
    void Show() override { calls.push_back("show"); }
    void Hide() override { calls.push_back("hide"); }
    // Only records the call. The object itself is freed when its owner lets go of the pointer.
    void Destroy() override { calls.push_back("destroy"); }

    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    std::function<void()> loaded;
    std::function<void(const BannerLoadError&)> failed;
    int loadsAsked = 0;
    // Shared with the test so that it outlives the view object.
    std::shared_ptr<std::vector<std::string>> history =
        std::make_shared<std::vector<std::string>>();
    // Refers to the vector made for history, so it must stay declared after it: members are
    // initialised in the order of declaration.
    std::vector<std::string>& calls = *history;
};

// Records the set-up calls in order and hands out fake views, keeping a way to reach each one
// after ownership has passed to the caller.
class FakeBannerSdk : public BannerSdk {
  public:
    void SetRaiseAdEventsOnMainThread(bool on) override {
        calls.push_back(on ? "main thread on" : "main thread off");
    }
    void Initialize(std::function<void()> onComplete) override {
        calls.push_back("initialize");
        // Kept and not run, so a test can check what happens before the SDK reports that it is
        // ready.
        initDone = std::move(onComplete);
    }
    int ScreenWidth() const override { return 1080; }
    AdSize AnchoredAdaptiveBannerPortrait(int width) override {
        // The width is part of the entry, so a test sees which width was asked for: 1080 gives
        // "adaptive 1080". The height returned is the same for any width.
        calls.push_back("adaptive " + std::to_string(width));
        return {width, 169};
    }
    std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override {
        auto view = std::make_unique<FakeBannerView>();
        view->adUnitId = adUnitId;
        view->size = size;
        view->position = position;
        // Both are stored before the view is returned. The plain pointer is valid only while the
        // caller keeps the view; the shared history stays readable afterwards.
        views.push_back(view.get());
        histories.push_back(view->history);
        return view;
    }

    std::vector<std::string> calls;
    std::function<void()> initDone;
    std::vector<FakeBannerView*> views;  // may dangle once destroyed: use histories then
    std::vector<std::shared_ptr<std::vector<std::string>>> histories;
};

// Opening an address and quitting are only recorded, so the test process goes on. Every platform
// other than Android is named "Desktop".
class FakeApp : public App {
  public:
    RuntimePlatform Platform() const override { return platform; }
    std::string PlatformName() const override {
        return platform == RuntimePlatform::Android ? "Android" : "Desktop";
    }
    void OpenURL(const std::string& url) override { urls.push_back(url); }
    void Quit() override { ++quits; }

    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::vector<std::string> urls;
    int quits = 0;
};

// The value stays as the test set it until the test changes it; asking does not clear it.
class FakeBackKey : public BackKey {
  public:
    bool WentDown() const override { return down; }
    bool down = false;
};

// A host with every service the menu, the ads and the scenes use.
class AdsHost : public FakeHost {
  public:
    AdsHost() {
        // The services point at this host's own members, so the host must outlive whatever is
        // attached to it.
        services.app = &app;
        services.backKey = &backKey;
        services.rewardedVideo = &video;
        services.banner = &banner;
        services.settings = {"1234567", "unit-bottom", "https://example.org/review",
                             "https://example.org/more", "https://example.org/privacy"};
    }
    FakeApp app;
    FakeBackKey backKey;
    FakeRewardedVideo video;
    FakeBannerSdk banner;
};

}  // namespace fd::testing
