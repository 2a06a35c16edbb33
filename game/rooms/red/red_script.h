// The Red room behind the red door.
#pragma once

#include <vector>

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class RedScript : public Component, public RedState {
  public:
    // Views.
    SceneObject* InImage01 = nullptr;
    // The room block.
    SceneObject* RedBackButton = nullptr;
    SceneObject* RedOtoObject01 = nullptr;
    SceneObject* RedOtoObject02 = nullptr;
    SceneObject* RedCover = nullptr;
    SceneObject* RedAnimeObject01 = nullptr;
    SceneObject* RedGradAnimeObject = nullptr;
    std::vector<SceneObject*> RedJyabaraOto = std::vector<SceneObject*>(6, nullptr);
    AnimationController* RedAnimator01 = nullptr;
    AnimationController* RedGradAnimator01 = nullptr;
    UiRect* RedRectObject01 = nullptr;
    UiRect* RedRectObject02 = nullptr;
    UiRect* RedRectObject03 = nullptr;

    void InRedClick();
    void RedBackButtonClick();
    void GradationTrueBlack();
    void GradationTrueGray();

    static const ComponentType& Type();
};

}  // namespace fd::game
