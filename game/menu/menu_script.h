// The main scene's menu: the sliding panel, the three exits (to the title, clear data, quit),
// and the hint window with its offer of a rewarded video. The quit panel of the title and
// ending scenes uses its quit as well.
#pragma once

#include <array>

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class PromoAdsScript;

class MenuScript : public Component, public MenuState {
  public:
    SceneObject* MenuImage = nullptr;
    SceneObject* MenuINOutAnime = nullptr;
    SceneObject* MenuButton = nullptr;
    SceneObject* MenuObject01 = nullptr;
    SceneObject* MenuCover = nullptr;
    SceneObject* GradetionAnime = nullptr;
    AnimationController* MenuAnimator01 = nullptr;
    AnimationController* MenuAnimator02 = nullptr;  // held for the scene; the code never uses it

    PromoAdsScript* promoAdsScript = nullptr;
    SceneObject* HintCloseButton = nullptr;
    SceneObject* HintImage01 = nullptr;
    SceneObject* HintImage02 = nullptr;
    SceneObject* HintImage03 = nullptr;
    SceneObject* HintImage04 = nullptr;
    SceneObject* HintImage05 = nullptr;
    SceneObject* HintImage06 = nullptr;
    SceneObject* HintImage07 = nullptr;
    SceneObject* HintImage08 = nullptr;
    SceneObject* HintImage09 = nullptr;
    SceneObject* HintImage10 = nullptr;
    SceneObject* HintImage11 = nullptr;
    SceneObject* HintImage12 = nullptr;
    SceneObject* HintImage13 = nullptr;
    SceneObject* HintImage14 = nullptr;
    SceneObject* HintImage15 = nullptr;
    SceneObject* HintImage16 = nullptr;
    SceneObject* HintImage17 = nullptr;
    SceneObject* HintImage18 = nullptr;
    SceneObject* HintImage19 = nullptr;
    SceneObject* HintImage20 = nullptr;
    SceneObject* HintImage21 = nullptr;
    SceneObject* HintImage22 = nullptr;
    SceneObject* HintImage23 = nullptr;
    SceneObject* HintImage24 = nullptr;
    SceneObject* AdYesNoPanel = nullptr;
    SceneObject* SorryImage = nullptr;
    SceneObject* MenuWinOpenOto = nullptr;

    // The panel and the exits.
    void MenuButtonClick();
    void MenuImageTrue();
    void MenuButtonTrue();
    void PanelOpen();
    void NoBUtton();
    void ClearYesButton();
    void ToTitleButton();
    void ToTitleScene();
    void GradOnlyFalse();
    void QuitYesButton();
    void NonSave();

    // The hints.
    void HintYesNoPanelOpenButton();
    void HintYesButton();
    void HintImageTrue();
    void HintCloseButtonClick();
    void ShowRewardedAd();

    static const ComponentType& Type();

  private:
    // Hint picture N is entry N - 1.
    std::array<SceneObject*, 24> HintImages() const;
    SceneObject* HintImage(int step) const;
};

}  // namespace fd::game
