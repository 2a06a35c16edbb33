/*
 * Runs the slot bar and the close-ups on item state codes that all instances share. A tap on a
 * slot takes its item from held (1) to selected (2), a second tap takes it on to close-up (3), and
 * closing brings it back to held. Items at 0 or 4 are left alone throughout. Each opening from a
 * slot first clears the screen through ItemUpAllFalse, which also puts whatever was in hand back
 * to held. The helpers know an item by the address of its state, not by its value, so callers must
 * pass the shared variable itself and never a copy.
 */
#include "game/inventory/item_script.h"

#include "game/state/items.h"
#include "game/state/save_keys.h"

namespace fd::game {

// Slots count from 1, so slot 3 reads index 2. A number outside 1 to 5 gives nullptr instead of
// reading past the array.
UiRect* ItemScript::SlotStrip(int slot) const {
    const std::array<UiRect*, 5> strips{ItemBox01, ItemBox02, ItemBox03, ItemBox04, ItemBox05};
    return slot >= 1 && slot <= 5 ? strips[static_cast<std::size_t>(slot - 1)] : nullptr;
}

// Moves the slot's whole strip until the item's picture is in view: the caller picks the column,
// the item's table row gives the slot and the height. Items of one slot share the strip, so the
// latest call decides what is seen there. The state code is not changed here.
void ItemScript::ShowInSlot(const int& item, float column) {
    const ItemInfo& info = ItemOf(item);
    MoveTo(SlotStrip(info.slot), column, info.Y());
}

// Items of a slot are looked at in table order, each at the moment its turn comes.
void ItemScript::OnClickSlot(int slot) {
    // The loop does not stop at the first match. If two items of one slot were held, the first
    // would become selected, fall back to held when the second had its turn, and the second would
    // stay in hand.
    for (const ItemInfo& info : Items()) {
        if (info.slot != slot) continue;
        int& item = *info.state;
        if (item == kHeld) {
            // Has to run before the assignment below: it sets this item to held too, so calling it
            // afterwards would undo the selection. It also takes the highlight off an item
            // selected in another slot.
            ItemTotteruKa();
            item = kSelected;
            ShowInSlot(item, kHighlightColumn);
        } else if (item == kSelected) {
            // An item already in close-up (3) matches neither branch, so another tap on its slot
            // changes nothing.
            OpenCloseUp(item);
        }
    }
}

// While the close-up is open the item no longer counts as selected, so the uses on a spot, which
// ask for code 2, ignore it. Its slot shows the plain picture, because the clearing has redrawn
// it.
void ItemScript::OpenCloseUp(int& item) {
    ItemUpAllFalse();  // turns this item back to held as well
    item = kCloseUp;
    Show(CloseUpOf(item));
    // ItemCloseButton brings the menu button back.
    Hide(MenuButton);
    if (OpensWithSound(item)) Show(WinOpenOtoObject);
    // The lens' first look shows the shadow clue.
    if (&item == &RenzToru && KageHintoMita == 0) Milestone(Prefs()).Set(KageHintoMita, 1).Flush();
}

// Gives the face a close-up starts with; backs and the raised lid are reached from there by the
// close-up actions. Comparing values would not work, since several items can carry the same code
// at once. A state that is not listed gives nullptr.
SceneObject* ItemScript::CloseUpOf(const int& item) const {
    if (&item == &PotachiToru) return UpPotachi01;
    if (&item == &KyubanToru) return UpKyuban;
    if (&item == &KyubanToYaToHimoToru) return UpKyubanToHimoToYa;
    if (&item == &FrisbeeToru) return UpFrisbee01;
    if (&item == &KeyToru) return UpKey;
    if (&item == &YaToHimoToru) return UpHimoToYa;
    if (&item == &PaperToru01) return UpPaper01;
    if (&item == &PaperToru02) return UpPaper02;
    // Once the score is used up (4) the bellows open on their second picture; with the score at 0
    // to 3 they open on the first.
    if (&item == &JyabaraToru) return GakufuToru == 4 ? UpJyabara02 : UpJyabara01;
    if (&item == &ButtonToru) return UpButton01;
    if (&item == &MikanFrisbeeToru) return UpMikanFrisbee01;
    if (&item == &GakufuToru) return UpGakufu;
    if (&item == &MikanToru) return UpMikan;
    if (&item == &RenzToru) return UpRenz;
    return nullptr;
}

// Works by exclusion: an item needs an entry in the list to open silently, and one without an
// entry gets the sound.
bool ItemScript::OpensWithSound(const int& item) {
    const int* silent[] = {&KyubanToru, &KeyToru,   &YaToHimoToru, &PaperToru01,
                           &GakufuToru, &MikanToru, &RenzToru};
    for (const int* s : silent)
        if (s == &item) return false;
    return true;
}

// The item that was open ends as held, not selected, so it must be tapped again before it can be
// used on a spot.
void ItemScript::ItemCloseButton() {
    Hide(ItemUpCloseButton);
    UpItemFalse();
    ItemTotteruKa();
    Show(MenuButton);
}

// Brings codes 1, 2 and 3 to held: 0, 2, 1, 4 become 0, 1, 1, 4. Items at 0 or 4 are skipped,
// since redrawing them would move a strip that may be showing another item of the slot.
void ItemScript::ItemTotteruKa() {
    for (const ItemInfo& info : Items()) {
        int& item = *info.state;
        if (item == kHeld || item == kSelected || item == kCloseUp) {
            item = kHeld;
            ShowInSlot(item, kPlainColumn);
        }
    }
}

// Shows the close button because this runs on the way into a close-up; ItemCloseButton does the
// same clearing but hides that button.
void ItemScript::ItemUpAllFalse() {
    Show(ItemUpCloseButton);
    UpItemFalse();
    ItemTotteruKa();
}

void ItemScript::UpItemFalse() {
    for (SceneObject* up :
         {UpKyuban,    UpPaper01,   UpPaper02,          UpPotachi01,      UpPotachi02,
          UpFrisbee01, UpFrisbee02, UpFrisbee03,        UpMikanFrisbee01, UpMikanFrisbee02,
          UpKey,       UpJyabara01, UpJyabara02,        UpJyabara03,      UpGakufu,
          UpRenz,      UpHimoToYa,  UpKyubanToHimoToYa, UpMikan,          UpButton01,
          UpButton02})
        Hide(up);
    // TurnOver and the bellows' lid read this shared flag. Left at 1, it would make the first tap
    // in the next close-up count as turning back.
    UraOmote = 0;
}

// The table is built on the first call and reused afterwards. A new field or button method has to
// be listed here as well to be known by name.
const ComponentType& ItemScript::Type() {
    using S = ItemScript;
    static const ComponentType type =
        ComponentType::Of<S>("ItemScript")
            .Field("ItemBox01", &S::ItemBox01)
            .Field("ItemBox02", &S::ItemBox02)
            .Field("ItemBox03", &S::ItemBox03)
            .Field("ItemBox04", &S::ItemBox04)
            .Field("ItemBox05", &S::ItemBox05)
            .Field("ItemRectObject01", &S::ItemRectObject01)
            .Field("UpPotachi01", &S::UpPotachi01)
            .Field("UpPotachi02", &S::UpPotachi02)
            .Field("UpKyuban", &S::UpKyuban)
            .Field("UpPaper01", &S::UpPaper01)
            .Field("UpPaper02", &S::UpPaper02)
            .Field("UpFrisbee01", &S::UpFrisbee01)
            .Field("UpFrisbee02", &S::UpFrisbee02)
            .Field("UpFrisbee03", &S::UpFrisbee03)
            .Field("UpMikanFrisbee01", &S::UpMikanFrisbee01)
            .Field("UpMikanFrisbee02", &S::UpMikanFrisbee02)
            .Field("UpKey", &S::UpKey)
            .Field("UpJyabara01", &S::UpJyabara01)
            .Field("UpJyabara02", &S::UpJyabara02)
            .Field("UpJyabara03", &S::UpJyabara03)
            .Field("UpGakufu", &S::UpGakufu)
            .Field("UpRenz", &S::UpRenz)
            .Field("UpHimoToYa", &S::UpHimoToYa)
            .Field("UpKyubanToHimoToYa", &S::UpKyubanToHimoToYa)
            .Field("UpMikan", &S::UpMikan)
            .Field("UpButton01", &S::UpButton01)
            .Field("UpButton02", &S::UpButton02)
            .Field("ItemUpCloseButton", &S::ItemUpCloseButton)
            .Field("MenuButton", &S::MenuButton)
            .Field("ItemCover", &S::ItemCover)
            .Field("ItemObject01", &S::ItemObject01)
            .Field("ItemObject02", &S::ItemObject02)
            .Field("ItemObject03", &S::ItemObject03)
            .Field("ItemObject04", &S::ItemObject04)
            .Field("ItemObject05", &S::ItemObject05)
            .Field("ItemOtoObject01", &S::ItemOtoObject01)
            .Field("ItemOtoObject02", &S::ItemOtoObject02)
            .Field("WinOpenOtoObject", &S::WinOpenOtoObject)
            .Field("ItemGetOtoObject", &S::ItemGetOtoObject)
            .Field("ItemGradeAnimeObject01", &S::ItemGradeAnimeObject01)
            .Field("ItemAnimeObject01", &S::ItemAnimeObject01)
            .Field("ItemAnimeObject02", &S::ItemAnimeObject02)
            .Field("ItemGradAnimator01", &S::ItemGradAnimator01)
            .Field("ItemAnimator01", &S::ItemAnimator01)
            .Field("ItemAnimator02", &S::ItemAnimator02)
            .Op("OnClickItem01", &S::OnClickItem01)
            .Op("OnClickItem02", &S::OnClickItem02)
            .Op("OnClickItem03", &S::OnClickItem03)
            .Op("OnClickItem04", &S::OnClickItem04)
            .Op("OnClickItem05", &S::OnClickItem05)
            .Op("ItemCloseButton", &S::ItemCloseButton)
            .Op("ItemTotteruKa", &S::ItemTotteruKa)
            .Op("ItemUpAllFalse", &S::ItemUpAllFalse)
            .Op("UpItemFalse", &S::UpItemFalse)
            .Op("PotachiToruButtonClick", &S::PotachiToruButtonClick)
            .Op("YaToHimoToruButtonClick", &S::YaToHimoToruButtonClick)
            .Op("PaperToruButtonClick", &S::PaperToruButtonClick)
            .Op("KeyToruButtonClick", &S::KeyToruButtonClick)
            .Op("ButtonToruButtonClick", &S::ButtonToruButtonClick)
            .Op("GakufuToruButtonClick", &S::GakufuToruButtonClick)
            .Op("FrisbeeToruButtonClick02", &S::FrisbeeToruButtonClick02)
            .Op("MikanFrisbeeToruButtonClick", &S::MikanFrisbeeToruButtonClick)
            .Op("KeySasuButtonClick", &S::KeySasuButtonClick)
            .Op("FrisbeeButtonClick", &S::FrisbeeButtonClick)
            .Op("SoutiButtonTukeruButtonClick", &S::SoutiButtonTukeruButtonClick)
            .Op("MikanInButtonClick", &S::MikanInButtonClick)
            .Op("PotachiEatButtonClick", &S::PotachiEatButtonClick)
            .Op("PotachiUraOmoteButtonClick", &S::PotachiUraOmoteButtonClick)
            .Op("FrisbeeUraOmoteButtonClick", &S::FrisbeeUraOmoteButtonClick)
            .Op("MikanFrisbeeUraOmoteButtonClick", &S::MikanFrisbeeUraOmoteButtonClick)
            .Op("ButtonUraOmoteButtonClick", &S::ButtonUraOmoteButtonClick)
            .Op("FrisbeeBigButtonClick", &S::FrisbeeBigButtonClick)
            .Op("FrisbeeMiddleButtonClick", &S::FrisbeeMiddleButtonClick)
            .Op("FrisbeeSmallButtonClick", &S::FrisbeeSmallButtonClick)
            .Op("PaperHirakeButtonClick", &S::PaperHirakeButtonClick)
            .Op("YaToHimoToKyubanAwaseButtonClick", &S::YaToHimoToKyubanAwaseButtonClick)
            .Op("JyabaraUpButtonClick", &S::JyabaraUpButtonClick)
            .Shared(ItemState::Shared());
    return type;
}

}  // namespace fd::game
