// The Red room behind the red door: the way in, the sofa with its seat (chips, bellows) and
// the keyhole spot, the carpet with the floor squares under it and the hole in the floor.
#pragma once

#include <string>
#include <vector>

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class RedScript : public Component, public RedState {
  public:
    // Views: 1 the door, 2 one step in, 3 the sofa, 4 seated, 5 the sofa spot, 6 the carpet,
    // 7 the floor squares, 8 the hole, 9 the clue in the hole.
    SceneObject* InImage01 = nullptr;
    SceneObject* InImage02 = nullptr;
    SceneObject* SofarImage01 = nullptr;
    SceneObject* SofarImage02 = nullptr;
    SceneObject* SofarImage03 = nullptr;
    SceneObject* SofarImage04 = nullptr;
    SceneObject* SofarImage05 = nullptr;
    SceneObject* PotachiDeruButton = nullptr;
    SceneObject* JabaraDeruButton = nullptr;
    SceneObject* SuwaruPotachiImage = nullptr;
    SceneObject* SuwaruJabaraImage01 = nullptr;
    SceneObject* SuwaruJabaraImage02 = nullptr;
    SceneObject* JabaraLongButton01 = nullptr;
    SceneObject* JabaraLongButton02 = nullptr;
    SceneObject* CarpetImage01 = nullptr;
    SceneObject* CarpetImage02 = nullptr;
    SceneObject* CarpetImage03 = nullptr;
    SceneObject* CarpetSoutiImage01 = nullptr;
    SceneObject* AnaImage01 = nullptr;
    SceneObject* AnaImage02 = nullptr;
    SceneObject* AnaHintImage01 = nullptr;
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

    // Views.
    void InRedClick();
    void InRedClick02();
    void SofarUpButtonClick01();
    void SofarUpButtonClick02();
    void TatuButtonClick();
    void SofarUpButtonClick03();
    void KeyHoleOpenButtonClick();
    void CarpetUpButtonClick();
    void CarpetMekuruButtonClick();
    void CarpetSoutiUpButtonClick();
    void AnaNozokuButtonClick();
    void AnaHintButtonClick();
    void RedBackButtonClick();
    void GradationTrueBlack();
    void GradationTrueGray();

    // The seat.
    void PotachiDeruButtonClick();
    void JabaraDeruButtonClick();
    void JyabaraLongNumButtonClick();
    void JabaraPlayButtonClick(int JNun);

    // The floor squares.
    void UpDownSquareButtonClick(const std::string& SoutiString);
    void RedYukaAnaOwaru01();

    static const ComponentType& Type();

  private:
    void Animate(const std::string& trigger);
    void ShowSeatButtons();
    void ShowLongPullUnarmed();
    void NextBellowsSound();
    void Push();
    void Pull();
};

}  // namespace fd::game
