/*
 * Sets up one bottom banner for the run and shows it as soon as an ad arrives. The first Start
 * initialises the SDK and goes through LoadAd, which creates the view if there is none, attaches
 * the handlers and then sends the request. The view is shared state, so a later component or a
 * static call reaches the same banner.
 */
#include "game/ads/banner_ad_script.h"

#include "platform/ads.h"

namespace fd::game {

void BannerAdScript::Start() {
    // Set ahead of the guard, so a later component whose Start ends there still has the id for its
    // own CreateBannerView.
    _adUnitId = Sys().settings.bannerAdUnitId;
    if (requNo != 0) return;
    // Counted as done even when there is no SDK; later Starts do not try again.
    requNo = 1;
    BannerSdk* sdk = Sys().banner;
    if (!sdk) return;
    sdk->SetRaiseAdEventsOnMainThread(true);
    sdk->Initialize([] {});
    LoadAd();
}

void BannerAdScript::LoadAd() {
    if (!_bannerView) CreateBannerView();
    if (!_bannerView) return;
    // The view lives for the run while this component goes with its scene: the handlers hold
    // the engine's log, never the component.
    Log* log = &EngineLog();
    // Attached before the request goes out, so its outcome finds a handler.
    _bannerView->OnBannerAdLoaded([log] {
        log->Write("ロードされました - 表示します");
        ShowBanner();
    });
    _bannerView->OnBannerAdLoadFailed(
        [log](const BannerLoadError& /*error*/) { log->Write("ロード失敗しました"); });
    const AdRequest request;
    EngineLog().Write("Loading banner ad.");
    _bannerView->LoadAd(request);
}

void BannerAdScript::CreateBannerView() {
    EngineLog().Write("Creating banner view");
    if (_bannerView) DestroyAd();
    BannerSdk* sdk = Sys().banner;
    if (!sdk) return;
    const AdSize size = sdk->AnchoredAdaptiveBannerPortrait(sdk->ScreenWidth());
    _bannerView = sdk->CreateBannerView(_adUnitId, size, AdPosition::Bottom);
}

void BannerAdScript::DestroyAd() {
    if (!_bannerView) return;
    EngineLog().Write("Destroying banner ad.");
    _bannerView->Destroy();
    _bannerView.reset();
}

void BannerAdScript::ShowBanner() {
    if (_bannerView) _bannerView->Show();
}

void BannerAdScript::HideBanner() {
    if (_bannerView) _bannerView->Hide();
}

const ComponentType& BannerAdScript::Type() {
    static const ComponentType type = ComponentType::Of<BannerAdScript>("BannerAdScript")
                                          .Op("LoadAd", &BannerAdScript::LoadAd)
                                          .Op("CreateBannerView", &BannerAdScript::CreateBannerView)
                                          .Op("DestroyAd", &BannerAdScript::DestroyAd)
                                          .Shared(BannerAdState::Shared());
    return type;
}

}  // namespace fd::game
