// The rewarded video that pays for a new hint: the first PromoAdsScript of the run initialises
// the SDK, one video of the placement is kept requested, and every answer of the SDK is logged.
#pragma once

#include <string>

#include "game/state/shared_state.h"
#include "platform/ads.h"
#include "platform/component_type.h"

namespace fd::game {

// What the SDK calls back. The SDK keeps the listener it is handed until its answer arrives,
// which may be after the scene that asked has been unloaded and its components destroyed. So no
// component ever hands itself: every request hands this one listener of the run, which lives as
// long as the program, works on the run-wide fields only and reaches the engine through the
// services of the run.
class PromoAdsListener final : public RewardedVideoInitListener,
                               public RewardedVideoLoadListener,
                               public RewardedVideoShowListener {
  public:
    // The run's listener, bound to the services that its answers use.
    static PromoAdsListener& Of(Services& sys);

    void OnInitializationComplete() override;
    void OnInitializationFailed(InitializationError error, const std::string& message) override;
    void OnPromoAdsAdLoaded(const std::string& placementId) override;
    void OnPromoAdsFailedToLoad(const std::string& placementId, LoadError error,
                                const std::string& message) override;
    void OnPromoAdsShowFailure(const std::string& placementId, ShowError error,
                               const std::string& message) override;
    void OnPromoAdsShowStart(const std::string& placementId) override;
    void OnPromoAdsShowClick(const std::string& placementId) override;
    void OnPromoAdsShowComplete(const std::string& placementId,
                                ShowCompletionState showCompletionState) override;

    // Asks for the next video of the placement and marks it requested.
    void LoadRewardedAd();
    // Hands `msg` to every OnDebugLog listener, then writes it to the engine log.
    void DebugLog(const std::string& msg);

  private:
    PromoAdsListener() = default;
    Services* sys_ = nullptr;
};

class PromoAdsScript : public Component, public PromoAdsState {
  public:
    // The first one of the run starts the SDK; later ones see `PromoAdrequNo` and do nothing.
    void Start() override;

    void Initialize();
    void LoadRewardedAd();
    void ShowRewardedAd();
    void OnGameIDFieldChanged(const std::string& newInput);
    void ToggleTestMode(bool isOn);

    // OnDebugLog: subscribing gives a token that unsubscribes the same listener.
    static int SubscribeDebugLog(DebugEvent listener);
    static void UnsubscribeDebugLog(int token);

    static const ComponentType& Type();

  private:
    PromoAdsListener& Listener() { return PromoAdsListener::Of(Sys()); }

    std::string gameID;
    bool gameIDChanged = false;  // OnGameIDFieldChanged wins over the build setting
    // Changed by ToggleTestMode only; the initialisation always asks for test mode off.
    bool testMode = true;
};

}  // namespace fd::game
