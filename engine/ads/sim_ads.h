// Simulated advertising networks behind the two SDK interfaces of platform/ads.h. They behave
// like remote networks: every answer is posted through the main-thread queue and arrives in a
// later frame, initialisation and loads take a moment, a video plays for a while in game time,
// and each can be told to fail in the ways a real network fails.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/main_queue.h"
#include "platform/ads.h"

namespace fd::engine {

// What the rewarded-video network does (option --ads).
enum class VideoMode {
    Ok,         // initialises, fills every load, plays every video to the end
    NoFill,     // initialises, every load fails with NO_FILL
    InitFails,  // initialisation fails; later loads and shows fail too
    ShowFails,  // initialises and fills, but the player fails to open the video
    Skipped,    // like Ok, but the viewer closes each video half way
    None,       // the platform is not supported: initialisation never finishes
};

// What the banner network does (option --banner).
enum class BannerMode {
    Ok,     // every load fills
    Fails,  // every load fails
    None,   // the network never answers (neither initialisation nor loads)
};

// "ok|no-fill|init-fails|show-fails|skipped|none" and "ok|fails|none"; nothing for other texts.
std::optional<VideoMode> ParseVideoMode(std::string_view text);
std::optional<BannerMode> ParseBannerMode(std::string_view text);
std::string_view OptionText(VideoMode mode);
std::string_view OptionText(BannerMode mode);
inline constexpr std::string_view kVideoModeChoices =
    "ok|no-fill|init-fails|show-fails|skipped|none";
inline constexpr std::string_view kBannerModeChoices = "ok|fails|none";

// Delays of the simulated networks, in seconds of game time.
inline constexpr double kInitSeconds = 0.3;
inline constexpr double kVideoLoadSeconds = 0.5;
inline constexpr double kBannerInitSeconds = 0.2;
inline constexpr double kBannerLoadSeconds = 0.5;
inline constexpr double kDefaultVideoSeconds = 3.0;

// The rewarded-video network.
//
// Initialize: after kInitSeconds, OnInitializationComplete, or OnInitializationFailed
//   (INTERNAL_ERROR in InitFails mode, INVALID_ARGUMENT for an empty game id). In None mode
//   IsSupported() is false and the listener is never called.
// Load: only once initialisation has completed; before that (or after it failed) the load fails
//   at once with INITIALIZE_FAILED. Otherwise, after kVideoLoadSeconds, OnPromoAdsAdLoaded and
//   the placement is ready, or OnPromoAdsFailedToLoad with NO_FILL in NoFill mode.
// Show: a ready placement is consumed (the next show needs a new load) and
//   - Ok: OnPromoAdsShowStart in the next frame, OnPromoAdsShowComplete(COMPLETED) after
//     videoSeconds;
//   - Skipped: the same, but closed after half the time with SKIPPED;
//   - ShowFails: OnPromoAdsShowFailure(VIDEO_PLAYER_ERROR), nothing plays.
//   Without initialisation the show fails with NOT_INITIALIZED, without a ready placement with
//   NOT_READY, and while another video plays with INTERNAL_ERROR.
// Listeners must stay alive until their answers have arrived. Answers still queued when the
// network object is destroyed are dropped.
class SimRewardedVideo : public fd::RewardedVideoSdk {
  public:
    SimRewardedVideo(MainThreadQueue& queue, VideoMode mode,
                     double videoSeconds = kDefaultVideoSeconds);
    ~SimRewardedVideo() override;
    SimRewardedVideo(const SimRewardedVideo&) = delete;
    SimRewardedVideo& operator=(const SimRewardedVideo&) = delete;

    bool IsSupported() const override;
    void Initialize(const std::string& gameId, bool testMode,
                    fd::RewardedVideoInitListener* listener) override;
    void Load(const std::string& placementId, fd::RewardedVideoLoadListener* listener) override;
    void Show(const std::string& placementId, fd::RewardedVideoShowListener* listener) override;

    // The viewer taps the playing video: OnPromoAdsShowClick in the next frame. False (and no
    // callback) when no video plays.
    bool Click();

    // From the moment a show is accepted until its closing callback is delivered.
    bool Playing() const;
    // Seconds of the video still to run while it plays (for the countdown), else 0. A skipped
    // video closes while this is still about half its length.
    double SecondsLeft() const;
    // "idle" or "playing".
    std::string StateName() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

// The banner network.
//
// Initialize posts its completion after kBannerInitSeconds (never in None mode). A banner view
// starts hidden and without an ad. LoadAd asks for an ad: after kBannerLoadSeconds the view's
// loaded handler runs (Ok) or its load-failed handler runs (Fails); in None mode nothing ever
// answers. Handlers are read when the answer is delivered, so subscribing after LoadAd works.
// Show and Hide say whether the view should be on screen; it is on screen only while it also
// holds an ad. A reload keeps the ad it already holds until a new one arrives.
//
// The views belong to the game. Destroy() or dropping the view object takes the banner off the
// screen and drops its answers still queued; a destroyed view ignores every later call. Each
// view keeps its own state block, so it may outlive this object, and this object may outlive it.
//
// The accessors describe the newest view that CreateBannerView made:
//   "none"     no view, or it has been destroyed
//   "loading"  no ad yet and no failure reported (a load is under way, or none was asked for)
//   "shown"    holds an ad and is on screen
//   "hidden"   holds an ad but is not on screen (loaded and not shown yet, or hidden since)
//   "failed"   its last load failed and it holds no ad; showing it puts nothing on screen
class SimBanner : public fd::BannerSdk {
  public:
    // The error code of a load that found no ad.
    static constexpr int kNoFillCode = 1;

    SimBanner(MainThreadQueue& queue, BannerMode mode, int screenWidth = 1080);
    ~SimBanner() override;
    SimBanner(const SimBanner&) = delete;
    SimBanner& operator=(const SimBanner&) = delete;

    void SetRaiseAdEventsOnMainThread(bool onMainThread) override;
    void Initialize(std::function<void()> onComplete) override;
    int ScreenWidth() const override;
    // The full width, and a height of width * 50 / 320 rounded, at least 50.
    fd::AdSize AnchoredAdaptiveBannerPortrait(int width) override;
    std::unique_ptr<fd::BannerView> CreateBannerView(const std::string& adUnitId, fd::AdSize size,
                                                     fd::AdPosition position) override;

    bool RaisesAdEventsOnMainThread() const { return raiseOnMainThread_; }
    std::string StateName() const;
    bool Visible() const;
    // Of the newest live view; zero when there is none.
    fd::AdSize Size() const;
    fd::AdPosition Position() const;

  private:
    class View;
    struct ViewState;

    std::shared_ptr<const ViewState> Current() const;

    MainThreadQueue& queue_;
    BannerMode mode_;
    int screenWidth_;
    bool raiseOnMainThread_ = false;
    std::shared_ptr<bool> alive_;
    std::weak_ptr<ViewState> current_;
};

}  // namespace fd::engine
