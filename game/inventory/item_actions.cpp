// Using a selected item on a spot in a room, and the actions inside the close-ups: turning an
// item over, setting the frisbee's rings, opening the paper, joining the suction cup and the
// arrow, and the bellows' lid.
#include "game/inventory/item_script.h"
#include "game/navigation/room_pattern.h"
#include "game/state/items.h"
#include "game/state/save_keys.h"

namespace fd::game {

namespace {

bool IsHeld(int item) {
    return item == ItemScript::kHeld || item == ItemScript::kSelected ||
           item == ItemScript::kCloseUp;
}

// The ring steps in pixels of their strips; each ring has four positions.
constexpr int kBigRingStep = -560;
constexpr int kMiddleRingStep = -400;
constexpr int kSmallRingStep = -240;
constexpr int kRingPositions = 4;

}  // namespace

// --- Uses on a spot: each acts only while its item is in hand. ---

void ItemScript::KeySasuButtonClick() {
    if (KeyToru != kSelected) return;
    StartAnimation(ItemCover, ItemAnimeObject01, ItemAnimator01, "KeySasu");
    Hide(ItemObject01);
    Show(ItemObject02);
    KeyToru = kUsedUp;
    MoveTo(ItemBox03, 0, 0);
    Milestone(Prefs()).Store(KeyToru).Set(KeySasita, 1).Flush();
}

// The joined tool pulls the frisbee out of the floor; the animation's event `FrisbeeToru` puts
// the frisbee into slot 2.
void ItemScript::FrisbeeButtonClick() {
    if (KyubanToYaToHimoToru != kSelected) return;
    StartAnimation(ItemCover, ItemAnimeObject01, ItemAnimator01, "FrisbeeToru");
    Hide(ItemObject01);
    Show(ItemObject02);
    KyubanToYaToHimoToru = kUsedUp;
    MoveTo(ItemBox02, 0, 0);
    Milestone(Prefs()).Store(KyubanToYaToHimoToru).Set(FrisbeeToru, kHeld).Flush();
    RedState::RedBasho = 6;
}

void ItemScript::SoutiButtonTukeruButtonClick() {
    if (ButtonToru != kSelected) return;
    Show(ItemObject01);
    MoveTo(ItemBox04, 0, 0);
    Milestone(Prefs()).Set(ButtonToru, kUsedUp).Set(ButtonTuketa, 1).Flush();
    Show(ItemOtoObject01);
}

void ItemScript::MikanInButtonClick() {
    if (MikanToru != kSelected) return;
    StartAnimation(ItemCover, ItemAnimeObject01, ItemAnimator01, "MikanIn");
    Milestone m(Prefs());
    m.Set(MikanNageta, 1);
    MoveTo(ItemBox05, 0, 0);
    m.Set(MikanToru, kUsedUp).Flush();
}

// The suction cup is at the bottom of the bag: it comes with the third eat without standing up
// in between (standing up counts again from 0). Its picture enters slot 2 through the
// animation's event `KyubanToru`.
void ItemScript::PotachiEatButtonClick() {
    Show(ItemCover);
    Show(ItemAnimeObject01);
    ++PotachiEatNumber;
    if (KyubanToru == kNotObtained && PotachiEatNumber == 3) {
        Fire(ItemAnimator01, "KyubanToru");
        Milestone(Prefs()).Set(KyubanToru, kHeld).Flush();
    } else {
        Fire(ItemAnimator01, "PotachiEat");
    }
}

// --- Close-up actions. ---

bool ItemScript::TurnOver(SceneObject* front, SceneObject* back) {
    if (UraOmote != 0) {
        UraOmote = 0;
        Show(front);
        Hide(back);
        return false;
    }
    UraOmote = 1;
    Hide(front);
    Show(back);
    return true;
}

void ItemScript::PotachiUraOmoteButtonClick() {
    TurnOver(UpPotachi01, UpPotachi02);
}

void ItemScript::ButtonUraOmoteButtonClick() {
    TurnOver(UpButton01, UpButton02);
}

// The back of the mikan frisbee carries the side panel's digits: seen once, stored once.
void ItemScript::MikanFrisbeeUraOmoteButtonClick() {
    if (TurnOver(UpMikanFrisbee01, UpMikanFrisbee02) && MikanFrisbeeHintMita == 0)
        Milestone(Prefs()).Set(MikanFrisbeeHintMita, 1).Flush();
}

// Before the Blue room has turned, the frisbee's back shows the ring combination and stays on
// screen until the close-up is closed; afterwards it turns both ways.
void ItemScript::FrisbeeUraOmoteButtonClick() {
    if (BlueKaitenOwaru == 1) {
        TurnOver(UpFrisbee01, UpFrisbee03);
        return;
    }
    Hide(UpFrisbee01);
    Show(UpFrisbee02);
}

void ItemScript::TurnRing(int& position, int& offset, int step) {
    position += 1;
    offset += step;
    if (position == kRingPositions) {
        position = 0;
        offset = 0;
    }
    MoveTo(ItemRectObject01, static_cast<float>(offset), 0);
}

void ItemScript::FrisbeeBigButtonClick() {
    TurnRing(FrisbeeNunberBig, FrisbeeXBig, kBigRingStep);
}

void ItemScript::FrisbeeMiddleButtonClick() {
    TurnRing(FrisbeeNunberMiddle, FrisbeeXMiddle, kMiddleRingStep);
}

void ItemScript::FrisbeeSmallButtonClick() {
    TurnRing(FrisbeeNunberSmall, FrisbeeXSmall, kSmallRingStep);
}

// The opened paper takes the folded one's place in slot 3 and its close-up is what now shows,
// so it is open (3) in memory while held (1) is what is stored.
void ItemScript::PaperHirakeButtonClick() {
    Hide(UpPaper01);
    Show(UpPaper02);
    PaperToru01 = kUsedUp;
    ShowInSlot(PaperToru02, kPlainColumn);
    Milestone(Prefs()).Store(PaperToru01).Set(PaperToru02, kHeld).Flush();
    PaperToru02 = kCloseUp;
}

void ItemScript::YaToHimoToKyubanAwaseButtonClick() {
    // Both parts must be in the inventory, not only the one in hand: a player who selects the
    // suction cup while its own close-up is open must not get the joined tool before the arrow
    // has been found.
    if (!IsHeld(KyubanToru) || !IsHeld(YaToHimoToru)) return;
    if (KyubanToru != kSelected && YaToHimoToru != kSelected) return;
    Hide(UpKyuban);
    Hide(UpHimoToYa);
    Show(UpKyubanToHimoToYa);
    Milestone m(Prefs());
    m.Set(KyubanToru, kUsedUp);
    YaToHimoToru = kUsedUp;
    MoveTo(ItemBox03, 0, 0);
    m.Store(YaToHimoToru);
    KyubanToYaToHimoToru = kHeld;
    ShowInSlot(KyubanToYaToHimoToru, kPlainColumn);
    m.Store(KyubanToYaToHimoToru).Flush();
    KyubanToYaToHimoToru = kCloseUp;  // its close-up is the one on screen now
    Show(ItemGetOtoObject);
}

// The lid: raised on the first tap; on the second the score goes in if it is in hand, else the
// lid simply closes again.
void ItemScript::JyabaraUpButtonClick() {
    if (UraOmote == 0) {
        Hide(UpJyabara01);
        Show(UpJyabara03);
        UraOmote = 1;
    } else if (UraOmote == 1) {
        Hide(UpJyabara03);
        if (GakufuToru == kSelected) {
            Show(ItemCover);
            Show(ItemAnimeObject02);
            GakufuToru = kUsedUp;
            MoveTo(ItemBox05, 0, 0);
            Milestone(Prefs()).Store(GakufuToru).Flush();
        } else {
            Show(UpJyabara01);
        }
        UraOmote = 0;
    }
}

}  // namespace fd::game
