// The Blue room behind the blue door: a short corridor to a device with four dials on top, a
// drawer with a box underneath and a side panel with four more dials; from the device the
// player turns around and throws a frisbee at the target by the door.
//
// The same type sits on every dial of the two panels (a dial instance, whose BlueRectObject01
// is that dial's strip); the room's own instance uses BlueRectObject01 and BlueRectObject02 as
// the slot strips of inventory slots 2 and 4. All instances share the room's state.
#pragma once

#include <initializer_list>

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class BlueScript : public Component, public BlueState {
  public:
    // Views and what lies over them.
    SceneObject* InImage01 = nullptr;
    SceneObject* InImage02 = nullptr;
    SceneObject* InImage03 = nullptr;
    SceneObject* InImage04 = nullptr;
    SceneObject* InPaperImage01 = nullptr;
    SceneObject* InPaperImage01_2 = nullptr;
    SceneObject* InPaperImage02 = nullptr;
    SceneObject* InPaperImage02_2 = nullptr;
    SceneObject* PaperImage01 = nullptr;
    SceneObject* PaperImage02 = nullptr;
    SceneObject* PaperImage03 = nullptr;
    SceneObject* BlueSoutiImage = nullptr;
    SceneObject* SoutiTopImage01 = nullptr;
    SceneObject* BlueSoutiUnderImage01 = nullptr;
    SceneObject* BlueSoutiUnderImage02 = nullptr;
    SceneObject* PotachiToruButton = nullptr;
    SceneObject* BlueSoutiUnderImage03 = nullptr;
    SceneObject* BlueSoutiUnderImage04 = nullptr;
    SceneObject* HimoToYaButton = nullptr;
    SceneObject* SoutiSideImage01 = nullptr;
    SceneObject* SoutiSideImage02 = nullptr;
    SceneObject* SoutiSideImage03 = nullptr;
    SceneObject* FurimuitaImage01 = nullptr;
    SceneObject* FurimukiMaile01 = nullptr;
    SceneObject* FurimukiMaile02 = nullptr;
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

    // The frisbee's rings that make it go in before the room has turned: the frisbee's back
    // shows this combination.
    static constexpr int kFrisbeeTargetBig = 1;
    static constexpr int kFrisbeeTargetMiddle = 3;
    static constexpr int kFrisbeeTargetSmall = 2;

    // Views (blue_script.cpp).
    void InBlueClick();
    void ForwardButtonClick01();
    void ForwardButtonClick02();
    void ForwardButtonClick03();
    void InPaperUpButtonClick01();
    void InPaperUpButtonClick02();
    void TodokanaiButtonClick();
    void BlueSoutiUpButtonClick();
    void SoutiTopUpButtonClick();
    void SoutiUnderUpButtonClick();
    void SoutiSideButtonClick01();
    void SoutiSideButtonClick02();
    void SoutiInBoxButtonClick01();
    void FurinukuButtonClick();
    void ModoruNageruButtonClick();
    void BlueBackButtonClick();
    void GradationTrueBlack();
    void GradationTrueGray();
    void GradationTrueGrayLong();

    // Puzzles and throws (blue_puzzles.cpp).
    void SoutiTopButtonClick(int Snun);
    void BlueSoutiTopHantei();
    bool TopHikaku() const;
    void BlueSoutiTopHantei02();
    void SidePanelButtonClick(int SPNun);
    void SidePanelHanteiButtonClick();
    bool SidePanelHikaku() const;
    void SidePanelHanteiButtonClick02();
    void SoutiUnderOpenButtonClick();
    void SoutiInBoxButtonClick02();

    static const ComponentType& Type();

  private:
    // One move between views inside the room: gray fade, hide what is left, show what is
    // entered, set the view id.
    void MoveView(std::initializer_list<SceneObject*> hide,
                  std::initializer_list<SceneObject*> show, int view);
    // Views 1 and 2 with the paper overlay that they carry now.
    void ShowViewOne();
    void ShowViewTwo();
    // The paper lies out of reach until the room has turned, within reach until taken.
    void ShowPaperOverlay(SceneObject* outOfReach, SceneObject* withinReach);
    void ShowPaperCloseUp(SceneObject* closeUp);
    void TurnBack();

    void ThrowFrisbee();
    void ThrowMikanFrisbee();
    bool RingsOnTarget() const;
    // A throw that misses: the next of the three miss clips, the counter moves on, the item
    // comes back to the hand, and the counter is saved.
    void Miss(const char* const (&clips)[3], int& item, UiRect* strip);
    void BackInHand(int& item, UiRect* strip);
    void RestartBrokenSeries();
};

}  // namespace fd::game
