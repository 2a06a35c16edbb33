// The inventory: the five item slots (selecting, opening and closing close-ups), the pickups in
// the rooms, the uses of a selected item on a spot and the actions inside close-ups. The same
// type sits behind the slot bar, the close-ups, every pickup and use spot and every ring of the
// frisbee; all instances share the item states.
#pragma once

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class ItemScript : public Component, public ItemState {
  public:
    // Item state codes; only 0, 1 and 4 are ever stored.
    static constexpr int kNotObtained = 0;
    static constexpr int kHeld = 1;
    static constexpr int kSelected = 2;  // highlighted: the item in hand
    static constexpr int kCloseUp = 3;
    static constexpr int kUsedUp = 4;

    UiRect* ItemBox01 = nullptr;
    UiRect* ItemBox02 = nullptr;
    UiRect* ItemBox03 = nullptr;
    UiRect* ItemBox04 = nullptr;
    UiRect* ItemBox05 = nullptr;
    UiRect* ItemRectObject01 = nullptr;
    SceneObject* UpPotachi01 = nullptr;
    SceneObject* UpPotachi02 = nullptr;
    SceneObject* UpKyuban = nullptr;
    SceneObject* UpPaper01 = nullptr;
    SceneObject* UpPaper02 = nullptr;
    SceneObject* UpFrisbee01 = nullptr;
    SceneObject* UpFrisbee02 = nullptr;
    SceneObject* UpFrisbee03 = nullptr;
    SceneObject* UpMikanFrisbee01 = nullptr;
    SceneObject* UpMikanFrisbee02 = nullptr;
    SceneObject* UpKey = nullptr;
    SceneObject* UpJyabara01 = nullptr;
    SceneObject* UpJyabara02 = nullptr;
    SceneObject* UpJyabara03 = nullptr;
    SceneObject* UpGakufu = nullptr;
    SceneObject* UpRenz = nullptr;
    SceneObject* UpHimoToYa = nullptr;
    SceneObject* UpKyubanToHimoToYa = nullptr;
    SceneObject* UpMikan = nullptr;
    SceneObject* UpButton01 = nullptr;
    SceneObject* UpButton02 = nullptr;
    SceneObject* ItemUpCloseButton = nullptr;
    SceneObject* MenuButton = nullptr;
    SceneObject* ItemCover = nullptr;
    SceneObject* ItemObject01 = nullptr;
    SceneObject* ItemObject02 = nullptr;
    SceneObject* ItemObject03 = nullptr;
    SceneObject* ItemObject04 = nullptr;
    SceneObject* ItemObject05 = nullptr;
    SceneObject* ItemOtoObject01 = nullptr;
    SceneObject* ItemOtoObject02 = nullptr;
    SceneObject* WinOpenOtoObject = nullptr;
    SceneObject* ItemGetOtoObject = nullptr;
    SceneObject* ItemGradeAnimeObject01 = nullptr;
    SceneObject* ItemAnimeObject01 = nullptr;
    SceneObject* ItemAnimeObject02 = nullptr;
    AnimationController* ItemGradAnimator01 = nullptr;
    AnimationController* ItemAnimator01 = nullptr;
    AnimationController* ItemAnimator02 = nullptr;

    void OnClickItem01() { OnClickSlot(1); }
    void OnClickItem02() { OnClickSlot(2); }
    void OnClickItem03() { OnClickSlot(3); }
    void OnClickItem04() { OnClickSlot(4); }
    void OnClickItem05() { OnClickSlot(5); }
    void ItemCloseButton();
    void ItemTotteruKa();
    void ItemUpAllFalse();
    void UpItemFalse();

    // Pickups (item_pickups.cpp).
    void PotachiToruButtonClick();
    void YaToHimoToruButtonClick();
    void PaperToruButtonClick();
    void KeyToruButtonClick();
    void ButtonToruButtonClick();
    void GakufuToruButtonClick();
    void FrisbeeToruButtonClick02();
    void MikanFrisbeeToruButtonClick();

    // Uses of a selected item on a spot (item_actions.cpp).
    void KeySasuButtonClick();
    void FrisbeeButtonClick();
    void SoutiButtonTukeruButtonClick();
    void MikanInButtonClick();
    void PotachiEatButtonClick();

    // Close-up actions (item_actions.cpp).
    void PotachiUraOmoteButtonClick();
    void FrisbeeUraOmoteButtonClick();
    void MikanFrisbeeUraOmoteButtonClick();
    void ButtonUraOmoteButtonClick();
    void FrisbeeBigButtonClick();
    void FrisbeeMiddleButtonClick();
    void FrisbeeSmallButtonClick();
    void PaperHirakeButtonClick();
    void YaToHimoToKyubanAwaseButtonClick();
    void JyabaraUpButtonClick();

    static const ComponentType& Type();

  protected:
    UiRect* SlotStrip(int slot) const;
    // Puts an item's picture into its slot: plain or highlighted.
    void ShowInSlot(const int& item, float column);

  private:
    void OnClickSlot(int slot);
    void OpenCloseUp(int& item);
    SceneObject* CloseUpOf(const int& item) const;
    static bool OpensWithSound(const int& item);
    // Shows the other face of a two-faced close-up; true when it now shows the back.
    bool TurnOver(SceneObject* front, SceneObject* back);
    // One step of a frisbee ring, shown on this instance's ring strip.
    void TurnRing(int& position, int& offset, int step);
};

}  // namespace fd::game
