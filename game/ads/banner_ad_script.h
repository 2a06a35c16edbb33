// The banner at the bottom of the screen: set up once per run by the first BannerAdScript
// created, held for the whole run, hidden while a rewarded video plays.
#pragma once

#include <string>

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class BannerAdScript : public Component, public BannerAdState {
  public:
    // The first one of the run initialises the banner SDK and loads the banner; later ones see
    // `requNo` and do nothing.
    void Start() override;

    void LoadAd();
    void CreateBannerView();
    void DestroyAd();

    // For the rewarded video; both do nothing while there is no banner view.
    static void ShowBanner();
    static void HideBanner();

    static const ComponentType& Type();

  private:
    std::string _adUnitId;
};

}  // namespace fd::game
