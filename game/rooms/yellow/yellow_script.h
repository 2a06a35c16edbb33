// The Yellow room behind the yellow door: its views and the zoom onto the fragment, the side
// way out into the hall, the door knob, the right device's dials and lever, the left device
// that gives things out, and the wall circle with the lens and the picture push.
#pragma once

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class YellowScript : public Component, public YellowState {
  public:
    // Views and their overlays.
    SceneObject* InImage01 = nullptr;
    SceneObject* InImage02 = nullptr;
    SceneObject* InImage03 = nullptr;
    SceneObject* InImage03_2 = nullptr;
    SceneObject* InImage04 = nullptr;
    SceneObject* InImage05 = nullptr;
    SceneObject* KabeDoorImage01 = nullptr;
    SceneObject* KabeMaruImage01 = nullptr;
    SceneObject* KabeMaruImage02 = nullptr;
    SceneObject* KabeMaruImage03 = nullptr;
    SceneObject* NobuButton = nullptr;
    SceneObject* NobuButtonDammy = nullptr;
    SceneObject* KakeraImage01 = nullptr;
    SceneObject* KakeraImage02 = nullptr;
    SceneObject* KakeraImage03 = nullptr;
    SceneObject* KakeraImage04 = nullptr;
    SceneObject* KakeraImage05 = nullptr;
    SceneObject* KakeraImage06 = nullptr;
    SceneObject* UpForwardImage01 = nullptr;
    SceneObject* UpForwardImage02 = nullptr;
    SceneObject* UpForwardImage03 = nullptr;
    SceneObject* UpForwardImage04 = nullptr;
    SceneObject* UpForwardImage05 = nullptr;
    SceneObject* RoomUpImage = nullptr;
    SceneObject* ThankImage = nullptr;
    SceneObject* MikanImage = nullptr;
    SceneObject* RightSoutiImage01 = nullptr;
    SceneObject* RightSoutiImage02 = nullptr;
    SceneObject* RightReverImage01 = nullptr;
    SceneObject* RightReverImage02 = nullptr;
    SceneObject* ButtonButton = nullptr;
    SceneObject* LeftSoutiImage01 = nullptr;
    SceneObject* ButtonImage01 = nullptr;
    SceneObject* FrisbeeImage01 = nullptr;
    SceneObject* FrisbeeImage02 = nullptr;
    SceneObject* MikanFrisbeeImage01 = nullptr;
    SceneObject* MikanFrisbeeImage02 = nullptr;
    // Pictures of the hall, changed by the side way out.
    SceneObject* YellowDoorImage = nullptr;
    SceneObject* RedDoorImage = nullptr;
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
    // On a dial instance: that dial's strip; on the picture push's instance: the lens's slot.
    UiRect* YellowRectObject01 = nullptr;
    UiRect* YellowRectObject02 = nullptr;
    UiRect* YellowRectObject03 = nullptr;

    // Moving between views.
    void InYellowClick();
    void ForwardButtonClick01();
    void RightButtonClick01();
    void LeftButtonClick01();
    void MiageruButtonClick01();
    void MiageruButtonClick02();
    void DoorSideMoveButtonClick();
    void ModoruRightButtonClick();
    void ModoruLeftButtonClick();
    void DeruButtonClick();
    void UpForwardButton01Click();
    void KeyTorenaiButtpnClick();
    void NozokuButtonClick01();
    void NozokuButtonClick02();
    void FrisbeeSoutiUpButtonClick();
    void RightSoutiUpButtonClick01();
    void RightSoutiUpButtonClick02();
    void KabeDoorUpButtonClick01();
    void KakeraUpButtonClick(int KakeraNunber);
    void KabeMaruUpButtonClick();
    void YellowBackButtonClick();
    void GradationTrueBlack();
    void GradationTrueGray();

    // The puzzles.
    void NobuSawaruButtonClickL();
    void NobuSawaruButtonClickR();
    void RightSoutiButtonClick(int Rnun);
    void RightButtonHantei();
    bool RightButtonHikaku() const;
    void ReverImageTureFalse();
    void ReverPull();
    void ReverPull02();
    void FrisbeeSoutiButtonClick();
    void RenzMiruButtonClcik();
    void PictPushButtonClick();

    static const ComponentType& Type();

  private:
    void PlayRoomAnimation(const char* trigger);
    // What a view shows with the overlays it carries at this point of the game.
    void ShowFirstView();
    void ShowRightView();
    void ShowLeftView();
    void ShowDoorSideOverlays();
    void ShowDoorSide();
    SceneObject* CloseViewAhead() const;
};

}  // namespace fd::game
