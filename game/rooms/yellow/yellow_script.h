// The Yellow room behind the yellow door.
#pragma once

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class YellowScript : public Component, public YellowState {
  public:
    // Views.
    SceneObject* InImage01 = nullptr;
    SceneObject* KakeraImage01 = nullptr;
    // The room block.
    SceneObject* YellowBackButton = nullptr;
    SceneObject* YellowOtoObject01 = nullptr;
    SceneObject* YellowOtoObject02 = nullptr;
    SceneObject* YellowCover = nullptr;
    SceneObject* YellowAnimeObject01 = nullptr;
    SceneObject* YellowAnimeObject02 = nullptr;
    SceneObject* YellowGradAnimeObject = nullptr;
    AnimationController* YellowAnimator01 = nullptr;
    AnimationController* YellowGradAnimator01 = nullptr;
    UiRect* YellowRectObject01 = nullptr;
    UiRect* YellowRectObject02 = nullptr;
    UiRect* YellowRectObject03 = nullptr;

    void InYellowClick();
    void YellowBackButtonClick();
    void GradationTrueBlack();
    void GradationTrueGray();

    static const ComponentType& Type();
};

}  // namespace fd::game
