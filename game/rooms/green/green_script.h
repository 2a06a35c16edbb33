// The Green room behind the green door, in four variants that follow the game's progress: dark
// with the bellows on the stand, dark with the mirror, lit, and lit with the pillar come out.
// Its puzzles: the bellows, the mirror's back, the panel of five dials, the pillar's letter
// buttons and its row of eight switches, which ends the game.
#pragma once

#include <string>

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class GreenScript : public Component, public GreenState {
  public:
    // Views 1, 2, 3 in variants A to D (the letter is the variant, the digits the view).
    SceneObject* InImageA01 = nullptr;
    SceneObject* InImageA02 = nullptr;
    SceneObject* InImageA03 = nullptr;
    SceneObject* InImageB01 = nullptr;
    SceneObject* InImageB02 = nullptr;
    SceneObject* InImageB03 = nullptr;
    SceneObject* InImageC01 = nullptr;
    SceneObject* InImageC02 = nullptr;
    SceneObject* InImageC03 = nullptr;
    SceneObject* InImageD01 = nullptr;
    SceneObject* InImageD02 = nullptr;
    SceneObject* InImageD03 = nullptr;
    // View 4: the stand with the bellows, pushed in or pulled out; later the mirror.
    SceneObject* JyabaraObject = nullptr;
    SceneObject* DaiUpImage01 = nullptr;
    SceneObject* DaiUpImage02 = nullptr;
    SceneObject* KagamiImage = nullptr;
    // View 5: the mirror's back and its three overlays; view 6: the three close-ups.
    SceneObject* KagamiUraImage01 = nullptr;
    SceneObject* KagamiUraImage02 = nullptr;
    SceneObject* KagamiUraImage03 = nullptr;
    SceneObject* KagamiUraImage04 = nullptr;
    SceneObject* UraUpImage = nullptr;
    SceneObject* UraRightImage = nullptr;
    SceneObject* UraLeftImage = nullptr;
    // Views 8 and 9: the walls; view 10: the hole above.
    SceneObject* KabeUpUpImage = nullptr;
    SceneObject* KabeUpRightImage = nullptr;
    SceneObject* KabeUpLeftImage = nullptr;
    SceneObject* KabeUpUnderImage = nullptr;
    SceneObject* UpHoleImage = nullptr;
    // View 7: the lit stand closed and open; view 11: its panel closed and open.
    SceneObject* LightOnDaiUpImage01 = nullptr;
    SceneObject* LightOnDaiUpImage02 = nullptr;
    SceneObject* LightOnDaiUpImage03 = nullptr;
    SceneObject* LightOnDaiUpImage04 = nullptr;
    SceneObject* GakufuButton = nullptr;
    // Views 12 to 17: the pillar, its switches, its sides, its back and the letter buttons.
    SceneObject* HasiraImage01 = nullptr;
    SceneObject* HasiraImage02 = nullptr;
    SceneObject* HasiraRightImage01 = nullptr;
    SceneObject* HasiraLeftImage01 = nullptr;
    SceneObject* HasiraBackImage01 = nullptr;
    SceneObject* HasiraBackImage02 = nullptr;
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
    // The stand buttons A, B, C in the room's own instance; a dial's or switch's strip in a
    // dial instance.
    UiRect* GreenRectObject01 = nullptr;
    UiRect* GreenRectObject02 = nullptr;
    UiRect* GreenRectObject03 = nullptr;

    // Moves between views.
    void InGreenClick();
    void InButtonClick01();
    void InButtonClick02();
    void KabeUpButtonClick(int KabeNunber);
    void UpHoleButtonClick();
    void DaiUpButtonClick01();
    void DaiUpButtonClick02();
    void UraUpImageButtonClick(const std::string& UpRiLe);
    void UpUpImageButtonClick(const std::string& UpRiLe);
    void LightOnDaiUpButtonClick01();
    void DaiOpenButtonClick();
    void DaiPnelUpButtonClick();
    void HasiraUpButtonClick01();
    void HasiraUpButtonClick02();
    void HasiraRightButtonClick();
    void HasiraLeftButtonClick();
    void HasiraBackButtonClick01();
    void HasiraBackButtonClick02();
    void HasiraFrontButtonClick();
    void GreenBackButtonClick();
    void GradationTrueBlack();
    void GradationTrueBlackShort();
    void GradationTrueGray();
    void GradationChoice();

    // The bellows.
    void DaiButtonClick01() { PressStandButton(0); }
    void DaiButtonClick02() { PressStandButton(1); }
    void DaiButtonClick03() { PressStandButton(2); }
    void JyabaraButtonClick();
    void JabaraHantei();
    void JabaraHantei02();
    // The panel.
    void PanelButtonClick(int Pnun);
    void OkButtonClick01();
    bool PanelHikaku() const;
    void OkButtonClick02();
    // The pillar.
    void HasiraUraButtonClick(const std::string& HuraString);
    void HasiraButtonClick(int Hnun);
    bool Hikaku() const;

    static const ComponentType& Type();

  private:
    // Variant A until the bellows are solved, B until the light is on, then C, and D once the
    // pillar has come out.
    SceneObject* VariantOf(SceneObject* a, SceneObject* b, SceneObject* c, SceneObject* d) const;
    SceneObject* View1() const { return VariantOf(InImageA01, InImageB01, InImageC01, InImageD01); }
    SceneObject* View2() const { return VariantOf(InImageA02, InImageB02, InImageC02, InImageD02); }
    SceneObject* View3() const { return VariantOf(InImageA03, InImageB03, InImageC03, InImageD03); }
    // Back from the walls and the hole, where only the lit variants are possible.
    SceneObject* LitVariantOf(SceneObject* c, SceneObject* d) const;
    // The picture of the mirror's back that a letter names, among three; null for another letter.
    static SceneObject* ByLetter(const std::string& UpRiLe, SceneObject* up, SceneObject* right,
                                 SceneObject* left);
    void HideViewsOf(int view);
    void PressStandButton(int button);
    void ResetBellows();
};

}  // namespace fd::game
