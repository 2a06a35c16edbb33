// The two advertising SDKs as the game sees them. Every callback arrives later, on the main
// thread, never inside the call that asked for it.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace fd {

// Scoped enums are needed here: INTERNAL_ERROR and UNKNOWN occur in several of these lists and
// would clash as plain enumerators.
enum class InitializationError { INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED, UNKNOWN };
enum class LoadError { NO_FILL, INITIALIZE_FAILED, INTERNAL_ERROR, TIMEOUT, UNKNOWN };
enum class ShowError { NOT_READY, NOT_INITIALIZED, VIDEO_PLAYER_ERROR, INTERNAL_ERROR, UNKNOWN };
enum class ShowCompletionState { COMPLETED, SKIPPED, UNKNOWN };

const char* Name(InitializationError error);
const char* Name(LoadError error);
const char* Name(ShowError error);
const char* Name(ShowCompletionState state);

// Handed over as a raw pointer while the answer comes after the call has returned, so the listener
// has to stay alive until then. The same holds for the load and show listeners below.
class RewardedVideoInitListener {
  public:
    virtual ~RewardedVideoInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

// Both outcomes carry the placement id, so one listener can serve several placements and tell
// their answers apart.
class RewardedVideoLoadListener {
  public:
    virtual ~RewardedVideoLoadListener() = default;
    virtual void OnPromoAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnPromoAdsFailedToLoad(const std::string& placementId, LoadError error,
                                        const std::string& message) = 0;
};

class RewardedVideoShowListener {
  public:
    virtual ~RewardedVideoShowListener() = default;
    virtual void OnPromoAdsShowFailure(const std::string& placementId, ShowError error,
                                       const std::string& message) = 0;
    virtual void OnPromoAdsShowStart(const std::string& placementId) = 0;
    virtual void OnPromoAdsShowClick(const std::string& placementId) = 0;
    // The state separates COMPLETED from SKIPPED, so code that depends on a full viewing must test
    // it and not take the call itself as proof.
    virtual void OnPromoAdsShowComplete(const std::string& placementId,
                                        ShowCompletionState state) = 0;
};

// Abstract, so the game depends on no particular SDK and a test can put its own implementation in
// place.
class RewardedVideoSdk {
  public:
    virtual ~RewardedVideoSdk() = default;
    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode,
                            RewardedVideoInitListener* listener) = 0;
    virtual void Load(const std::string& placementId, RewardedVideoLoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, RewardedVideoShowListener* listener) = 0;
};

struct AdSize {
    int width = 0;
    int height = 0;
};

enum class AdPosition { Bottom, Top };

// Has no options to set; it only gives LoadAd its parameter type.
struct AdRequest {};

struct BannerLoadError {
    int code = 0;
    std::string message;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    // Both handlers run after the call that led to them, so whatever they capture must still exist
    // by then.
    virtual void OnBannerAdLoaded(std::function<void()> handler) = 0;
    virtual void OnBannerAdLoadFailed(std::function<void(const BannerLoadError&)> handler) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Separate from the destructor: it is a request to a view object that still exists, while the
    // object itself is freed by the unique_ptr that owns it.
    virtual void Destroy() = 0;
};

class BannerSdk {
  public:
    virtual ~BannerSdk() = default;
    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual int ScreenWidth() const = 0;
    // Yields a size of the type that CreateBannerView takes, so it is asked for before the view is
    // created.
    virtual AdSize AnchoredAdaptiveBannerPortrait(int width) = 0;
    // The caller becomes the owner of the view. The game's state table has a unique_ptr field,
    // `_bannerView`, that can hold one across scenes.
    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
};

}  // namespace fd
