// Pickups: a tap on an item where it lies in a room takes its picture away from the spot,
// makes the item held, puts it into its slot and saves at once. None of them checks the item's
// state: the room shows the tap area only while the item lies there.
#include "game/inventory/item_script.h"
#include "game/navigation/room_pattern.h"
#include "game/state/items.h"
#include "game/state/save_keys.h"

namespace fd::game {

void ItemScript::PotachiToruButtonClick() {
    Show(ItemGetOtoObject);
    Hide(ItemObject01);
    PotachiToru = kHeld;
    ShowInSlot(PotachiToru, kPlainColumn);
    // The chips' bag also tells where to look on the sofa.
    Milestone(Prefs()).Store(PotachiToru).Set(SofarHintMita, 1).Flush();
}

void ItemScript::YaToHimoToruButtonClick() {
    Show(ItemGetOtoObject);
    Hide(ItemObject01);
    YaToHimoToru = kHeld;
    ShowInSlot(YaToHimoToru, kPlainColumn);
    Milestone(Prefs()).Store(YaToHimoToru).Flush();
}

void ItemScript::PaperToruButtonClick() {
    Show(ItemGetOtoObject);
    Hide(ItemObject01);
    Show(ItemObject02);
    PaperToru01 = kHeld;
    ShowInSlot(PaperToru01, kPlainColumn);
    Milestone(Prefs()).Store(PaperToru01).Flush();
}

// The key is taken in an animation; its event `KeyToru` puts the key into slot 3 later.
void ItemScript::KeyToruButtonClick() {
    StartAnimation(ItemCover, ItemAnimeObject01, ItemAnimator01, "KeyToreru");
    Hide(ItemObject01);
    Show(ItemObject02);
    Milestone(Prefs()).Set(KeyToru, kHeld).Flush();
}

void ItemScript::ButtonToruButtonClick() {
    Hide(ItemObject01);
    ShowInSlot(ButtonToru, kPlainColumn);
    Milestone(Prefs()).Set(ButtonToru, kHeld).Flush();
}

void ItemScript::GakufuToruButtonClick() {
    Hide(ItemObject01);
    GakufuToru = kHeld;
    ShowInSlot(GakufuToru, kPlainColumn);
    Milestone(Prefs()).Store(GakufuToru).Flush();
}

// The frisbee again, after it came out of the Yellow room's device.
void ItemScript::FrisbeeToruButtonClick02() {
    Hide(ItemObject01);
    FrisbeeToru = kHeld;
    ShowInSlot(FrisbeeToru, kPlainColumn);
    Milestone(Prefs()).Store(FrisbeeToru).Set(FrisbeeDeta, 0).Flush();
}

// This spot carries the mikan frisbee's picture in ItemObject02.
void ItemScript::MikanFrisbeeToruButtonClick() {
    Hide(ItemObject02);
    MikanFrisbeeToru = kHeld;
    ShowInSlot(MikanFrisbeeToru, kPlainColumn);
    Milestone(Prefs()).Store(MikanFrisbeeToru).Set(MikanFrisbeeDeta, 0).Flush();
}

}  // namespace fd::game
