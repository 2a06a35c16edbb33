// The Blue room's puzzles: the four dials on top of the device that unlock the drawer, the
// drawer and the box in it, the side panel's four dials, and the frisbee throws from the view
// back into the room.
#include "game/inventory/item_script.h"
#include "game/navigation/room_pattern.h"
#include "game/rooms/blue/blue_script.h"
#include "game/state/items.h"
#include "game/state/save_keys.h"

namespace fd::game {

namespace {

using I = ItemState;

constexpr int kTopFaces = 5;
constexpr int kTopStep = 80;
constexpr int kSideFaces = 10;
constexpr int kSideStep = 120;

// The misses cycle through three clips; the counter names the next one.
constexpr int kMisses = 3;
constexpr const char* kFrisbeeMisses[kMisses] = {"Frisbee0", "Frisbee1", "Frisbee2"};
constexpr const char* kMikanFrisbeeMisses[kMisses] = {"MikanFrisbee0", "MikanFrisbee1",
                                                      "MikanFrisbee2"};

}  // namespace

// --- Top of the device ---

void BlueScript::SoutiTopButtonClick(int Snun) {
    if (!InRange(Snun, SoutiTopNunber)) return;  // content is checked; this is the run-time guard
    const auto i = static_cast<std::size_t>(Snun);
    StepDial(SoutiTopNunber[i], SoutiTopX[i], kTopFaces, kTopStep);
    MoveTo(BlueRectObject01, static_cast<float>(SoutiTopX[i]), 0);
    BlueSoutiTopHantei();
}

// Solved once: later taps that leave the answer and come back to it do nothing.
void BlueScript::BlueSoutiTopHantei() {
    if (I::BlueSoutiOwaru != 0 || !TopHikaku()) return;
    Show(BlueCover);
    Milestone(Prefs()).Set(I::BlueSoutiOwaru, 1).Flush();
    Invoke("BlueSoutiTopHantei02", 1.0f);
}

bool BlueScript::TopHikaku() const {
    return SoutiTopNunber == SoutiTopNunberAnswer;
}

// The drawer underneath clicks open a little; the clip takes the cover away.
void BlueScript::BlueSoutiTopHantei02() {
    GradationTrueGray();
    Show(BlueAnimeObject01);
    Fire(BlueAnimator01, "SukosiAku");
}

// --- Side panel ---

void BlueScript::SidePanelButtonClick(int SPNun) {
    if (!InRange(SPNun, SideNunber)) return;  // content is checked; this is the run-time guard
    const auto i = static_cast<std::size_t>(SPNun);
    StepDial(SideNunber[i], SideX[i], kSideFaces, kSideStep);
    MoveTo(BlueRectObject01, static_cast<float>(SideX[i]), 0);
}

// The digits only count once the player has seen them on the mikan frisbee's back; a solved
// panel opens at once, whatever the dials show.
void BlueScript::SidePanelHanteiButtonClick() {
    if (I::MikanFrisbeeHintMita == 1 && I::BlueSidePanelOwaru == 0 && SidePanelHikaku()) {
        Milestone(Prefs()).Set(I::BlueSidePanelOwaru, 1).Flush();
        Show(BlueCover);
        Invoke("SidePanelHanteiButtonClick02", 1.0f);
    } else if (I::BlueSidePanelOwaru == 1) {
        SidePanelHanteiButtonClick02();
    }
}

bool BlueScript::SidePanelHikaku() const {
    return SideNunber == SideNunberAnswer;
}

void BlueScript::SidePanelHanteiButtonClick02() {
    Hide(BlueCover);
    Hide(SoutiSideImage02);
    Show(SoutiSideImage03);
}

// --- Drawer and box ---

void BlueScript::SoutiUnderOpenButtonClick() {
    if (I::BlueSoutiOwaru == 0) {
        StartAnimation(BlueCover, BlueAnimeObject01, BlueAnimator01, "Akanai");
        return;
    }
    if (I::PotachiToru == 0) {
        StartAnimation(BlueCover, BlueAnimeObject01, BlueAnimator01, "SoutiOpen");
        Hide(BlueSoutiUnderImage01);
        Show(BlueSoutiUnderImage02);
        Show(PotachiToruButton);
        return;
    }
    // Opened again once the chips are gone: no animation, only the drawer's sound.
    Hide(BlueSoutiUnderImage01);
    Show(BlueSoutiUnderImage02);
    Show(BlueOtoObject01);
}

void BlueScript::SoutiInBoxButtonClick02() {
    if (I::KeySasita != 1) return;
    if (I::YaToHimoToru != 0) {
        Hide(BlueSoutiUnderImage03);
        Show(BlueSoutiUnderImage04);
        return;
    }
    StartAnimation(BlueCover, BlueAnimeObject01, BlueAnimator01, "UnderOpen");
    Hide(BlueSoutiUnderImage03);
    Show(BlueSoutiUnderImage04);
    Show(HimoToYaButton);
}

// --- Throws ---

bool BlueScript::RingsOnTarget() const {
    return I::FrisbeeNunberSmall == kFrisbeeTargetSmall &&
           I::FrisbeeNunberMiddle == kFrisbeeTargetMiddle &&
           I::FrisbeeNunberBig == kFrisbeeTargetBig;
}

void BlueScript::BackInHand(int& item, UiRect* strip) {
    item = ItemScript::kHeld;  // the stored value is 1 already
    MoveTo(strip, kPlainColumn, ItemOf(item).Y());
}

// A counter that no throw leaves behind (a hand-edited save) starts a new series, rather than
// leaving the cover up with no clip to take it away.
void BlueScript::RestartBrokenSeries() {
    if (FrisbeeNunber < 0 || FrisbeeNunber > kMisses) FrisbeeNunber = 0;
}

void BlueScript::Miss(const char* const (&clips)[kMisses], int& item, UiRect* strip) {
    if (FrisbeeNunber == kMisses) FrisbeeNunber = 0;
    Fire(BlueFrisbeeAnimator, clips[FrisbeeNunber]);
    FrisbeeNunber = (FrisbeeNunber + 1) % kMisses;
    BackInHand(item, strip);
    Milestone(Prefs()).Store(FrisbeeNunber).Flush();
}

// Before the room has turned only the right rings make the frisbee go in; afterwards every
// fourth throw of a series does, whatever the rings show.
void BlueScript::ThrowFrisbee() {
    Show(BlueCover);
    Show(BlueFrisbeeAnimeObject);
    RestartBrokenSeries();
    if (I::BlueKaitenOwaru == 0 && RingsOnTarget()) {
        Fire(BlueFrisbeeAnimator, "FrisbeeIn");  // the counter goes on where it was
        Milestone(Prefs()).Set(I::FrisbeeToru, ItemScript::kUsedUp).Flush();
    } else if (I::BlueKaitenOwaru != 1) {
        Miss(kFrisbeeMisses, I::FrisbeeToru, BlueRectObject01);
    } else if (FrisbeeNunber == kMisses) {
        Fire(BlueFrisbeeAnimator, "FrisbeeIn");
        FrisbeeNunber = 0;
        I::FrisbeeToru = ItemScript::kUsedUp;
        MoveTo(BlueRectObject01, kPlainColumn, ItemOf(I::FrisbeeToru).Y());
        Milestone(Prefs()).Store(I::FrisbeeToru).Store(FrisbeeNunber).Flush();
    } else {
        Fire(BlueFrisbeeAnimator, kFrisbeeMisses[FrisbeeNunber]);
        ++FrisbeeNunber;
        BackInHand(I::FrisbeeToru, BlueRectObject01);
        Milestone(Prefs()).Store(FrisbeeNunber).Flush();
    }
}

// The mikan frisbee goes in once the side panel is open; until then it misses.
void BlueScript::ThrowMikanFrisbee() {
    Show(BlueCover);
    Show(BlueFrisbeeAnimeObject);
    RestartBrokenSeries();
    if (I::BlueSidePanelOwaru == 1) {
        Fire(BlueFrisbeeAnimator, "MikanFrisbeeIn");
        I::MikanFrisbeeToru = ItemScript::kUsedUp;
        MoveTo(BlueRectObject02, kPlainColumn, ItemOf(I::MikanFrisbeeToru).Y());
        Milestone(Prefs()).Store(I::MikanFrisbeeToru).Flush();
    } else {
        Miss(kMikanFrisbeeMisses, I::MikanFrisbeeToru, BlueRectObject02);
    }
}

}  // namespace fd::game
