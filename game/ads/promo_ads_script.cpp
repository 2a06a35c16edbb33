/*
 * Runs the rewarded video's cycle: initialise, load, show, then load the next one. The component
 * starts the first initialisation of the run and passes on requests; the SDK's answers come to a
 * single listener that outlives scenes, which logs them, requests the next video and brings the
 * banner back. Both sides work on the shared PromoAdsState, so what one component sets, such as
 * the game id, holds for the next.
 */
#include "game/ads/promo_ads_script.h"

#include "game/ads/banner_ad_script.h"

namespace fd::game {

namespace {

// Initialisation always asks for test mode off, whatever testMode says.
constexpr bool kInitializeInTestMode = false;

std::string PlatformLine(Services& sys) {
    return sys.app->PlatformName() + " supported by Advertisement";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The listener of the run

PromoAdsListener& PromoAdsListener::Of(Services& sys) {
    // The SDK is handed this object's address, so it is static and not part of a component. Each
    // call points it at the services passed in, which its methods use without a check, so it must
    // be obtained through here.
    static PromoAdsListener listener;
    listener.sys_ = &sys;
    return listener;
}

// Subscribers get the message before the log does.
void PromoAdsListener::DebugLog(const std::string& msg) {
    // A copy: a listener may subscribe or unsubscribe while it runs.
    const auto listeners = PromoAdsState::OnDebugLog;
    for (const auto& [token, listener] : listeners)
        if (listener) listener(msg);
    sys_->log->Write(msg);
}

void PromoAdsListener::LoadRewardedAd() {
    if (sys_->rewardedVideo)
        sys_->rewardedVideo->Load(PromoAdsState::REWARDED_VIDEO_PLACEMENT, this);
    // Raised when the load is requested, not when the video arrives, and also when there is no
    // SDK; a failed initialisation or load lowers it.
    PromoAdsState::loadSita = true;
}

void PromoAdsListener::OnInitializationComplete() {
    DebugLog("Init Success");
    // The first load waits for this callback; Initialize itself requests none.
    LoadRewardedAd();
}

void PromoAdsListener::OnInitializationFailed(InitializationError error,
                                              const std::string& message) {
    DebugLog(std::string("Init Failed: [") + Name(error) + "]: " + message);
    PromoAdsState::loadSita = false;
}

void PromoAdsListener::OnPromoAdsAdLoaded(const std::string& placementId) {
    DebugLog("Load Success: " + placementId);
}

void PromoAdsListener::OnPromoAdsFailedToLoad(const std::string& placementId, LoadError error,
                                              const std::string& message) {
    DebugLog(std::string("Load Failed: [") + Name(error) + ":" + placementId + "] " + message);
    PromoAdsState::loadSita = false;
}

// A failed show ends like a finished one: the next video is requested and the banner shown again,
// since no completion is relied on to do it.
void PromoAdsListener::OnPromoAdsShowFailure(const std::string& /*placementId*/, ShowError error,
                                             const std::string& message) {
    DebugLog(std::string("OnPromoAdsShowFailure: [") + Name(error) + "]: " + message);
    LoadRewardedAd();
    BannerAdScript::ShowBanner();
}

void PromoAdsListener::OnPromoAdsShowStart(const std::string& placementId) {
    DebugLog("OnPromoAdsShowStart: " + placementId);
}

void PromoAdsListener::OnPromoAdsShowClick(const std::string& placementId) {
    DebugLog("OnPromoAdsShowClick: " + placementId);
}

void PromoAdsListener::OnPromoAdsShowComplete(const std::string& placementId,
                                              ShowCompletionState showCompletionState) {
    // The completion state only goes into the log line; the steps after it are the same for every
    // state.
    DebugLog(std::string("OnPromoAdsShowComplete: [") + Name(showCompletionState) +
             "]: " + placementId);
    LoadRewardedAd();
    BannerAdScript::ShowBanner();
    sys_->log->Write("出る");
}

// ---------------------------------------------------------------------------------------------
// The component

void PromoAdsScript::Start() {
    // An id entered through OnGameIDFieldChanged wins over the settings, also in components
    // started later.
    if (!gameIDChanged) gameID = Sys().settings.rewardedVideoGameId;
    if (PromoAdrequNo != 0) return;
    RewardedVideoSdk* sdk = Sys().rewardedVideo;
    if (sdk && sdk->IsSupported()) EngineLog().Write(PlatformLine(Sys()));
    PromoAdrequNo = 1;
    Initialize();
    EngineLog().Write("広告の初期化 広告関連のイベントが発生するように登録");
}

// Not guarded by PromoAdrequNo, unlike Start, so calling it again passes the current gameID to the
// SDK.
void PromoAdsScript::Initialize() {
    RewardedVideoSdk* sdk = Sys().rewardedVideo;
    if (!sdk) return;
    if (sdk->IsSupported()) EngineLog().Write(PlatformLine(Sys()));
    sdk->Initialize(gameID, kInitializeInTestMode, &Listener());
}

void PromoAdsScript::LoadRewardedAd() {
    Listener().LoadRewardedAd();
}

// Returns nothing about the outcome: that comes through the listener, whose completion and failure
// handlers load the next video.
void PromoAdsScript::ShowRewardedAd() {
    if (RewardedVideoSdk* sdk = Sys().rewardedVideo)
        sdk->Show(REWARDED_VIDEO_PLACEMENT, &Listener());
}

// Only stores the id; the SDK gets it at the next Initialize.
void PromoAdsScript::OnGameIDFieldChanged(const std::string& newInput) {
    gameID = newInput;
    gameIDChanged = true;
}

void PromoAdsScript::ToggleTestMode(bool isOn) {
    testMode = isOn;
}

int PromoAdsScript::SubscribeDebugLog(DebugEvent listener) {
    // Never given out twice in a run, so a stale token cannot unsubscribe someone else.
    static int lastToken = 0;
    // Tokens start at 1: if 1 is unsubscribed, the next subscriber gets 2, and 0 is never handed
    // out.
    const int token = ++lastToken;
    OnDebugLog.emplace(token, std::move(listener));
    return token;
}

// An unknown or already removed token changes nothing. When called from inside a listener, the
// message being delivered still goes to the removed one, because DebugLog walks its copy; the next
// message does not.
void PromoAdsScript::UnsubscribeDebugLog(int token) {
    OnDebugLog.erase(token);
}

const ComponentType& PromoAdsScript::Type() {
    using S = PromoAdsScript;
    static const ComponentType type = ComponentType::Of<S>("PromoAdsScript")
                                          .Op("Initialize", &S::Initialize)
                                          .Op("LoadRewardedAd", &S::LoadRewardedAd)
                                          .Op("ShowRewardedAd", &S::ShowRewardedAd)
                                          .Op("OnGameIDFieldChanged", &S::OnGameIDFieldChanged)
                                          .Op("ToggleTestMode", &S::ToggleTestMode)
                                          .Shared(PromoAdsState::Shared());
    return type;
}

}  // namespace fd::game
