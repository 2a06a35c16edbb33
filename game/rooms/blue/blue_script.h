// The Blue room behind the blue door.
#pragma once

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class BlueScript : public Component, public BlueState {
  public:
    // Views.
    SceneObject* InImage01 = nullptr;
    SceneObject* InPaperImage01 = nullptr;
    SceneObject* InPaperImage02 = nullptr;
    // The room block.
    SceneObject* BlueBackButton = nullptr;
    SceneObject* BlueOtoObject01 = nullptr;
    SceneObject* BlueOtoObject02 = nullptr;
    SceneObject* BlueCover = nullptr;
    SceneObject* BlueAnimeObject01 = nullptr;
    SceneObject* BlueFrisbeeAnimeObject = nullptr;
    SceneObject* BlueGradAnimeObject = nullptr;
    AnimationController* BlueAnimator01 = nullptr;
    AnimationController* BlueFrisbeeAnimator = nullptr;
    AnimationController* BlueGradAnimator01 = nullptr;
    UiRect* BlueRectObject01 = nullptr;
    UiRect* BlueRectObject02 = nullptr;
    UiRect* BlueRectObject03 = nullptr;

    void InBlueClick();
    void BlueBackButtonClick();
    void GradationTrueBlack();
    void GradationTrueGray();
    void GradationTrueGrayLong();

    static const ComponentType& Type();

  private:
    // The paper lies out of reach until the room has turned, within reach until taken.
    void ShowPaperOverlay(SceneObject* outOfReach, SceneObject* withinReach);
};

}  // namespace fd::game
