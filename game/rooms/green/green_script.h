// The Green room behind the green door, in four variants that follow the game's progress.
#pragma once

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class GreenScript : public Component, public GreenState {
  public:
    // Views: view 1 in variants A to D.
    SceneObject* InImageA01 = nullptr;
    SceneObject* InImageB01 = nullptr;
    SceneObject* InImageC01 = nullptr;
    SceneObject* InImageD01 = nullptr;
    // The room block.
    SceneObject* GreenBackButton = nullptr;
    SceneObject* GreenOtoObject01 = nullptr;
    SceneObject* GreenOtoObject02 = nullptr;
    SceneObject* GreenCover = nullptr;
    SceneObject* GreenCover02 = nullptr;
    SceneObject* GreenAnimeObject01 = nullptr;
    SceneObject* GreenGradAnimeObject = nullptr;
    AnimationController* GreenAnimator01 = nullptr;
    AnimationController* GreenGradAnimator01 = nullptr;
    UiRect* GreenRectObject01 = nullptr;
    UiRect* GreenRectObject02 = nullptr;
    UiRect* GreenRectObject03 = nullptr;

    void InGreenClick();
    void GreenBackButtonClick();
    void GradationTrueBlack();
    void GradationTrueBlackShort();
    void GradationTrueGray();
    void GradationChoice();

    static const ComponentType& Type();

  private:
    // Variant A until the bellows are solved, B until the light is on, then C, and D once the
    // pillar has come out.
    SceneObject* VariantOf(SceneObject* a, SceneObject* b, SceneObject* c, SceneObject* d) const;
};

}  // namespace fd::game
