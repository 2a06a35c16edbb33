#include "game/rooms/yellow/yellow_script.h"

#include "game/inventory/item_script.h"
#include "game/navigation/room_pattern.h"
#include "game/state/save_keys.h"

namespace fd::game {

namespace {

// The right device's dials: seven faces, 200 pixels apart on their strips.
constexpr int kDialFaces = 7;
constexpr int kDialStep = 200;

// The progress flags and item states, as the inventory names them.
using Inventory = ItemScript;

}  // namespace

void YellowScript::GradationTrueBlack() {
    PlayFade(YellowGradAnimeObject, YellowGradAnimator01, kBlackToClear);
}
void YellowScript::GradationTrueGray() {
    PlayFade(YellowGradAnimeObject, YellowGradAnimator01, kGrayToClear);
}

void YellowScript::PlayRoomAnimation(const char* trigger) {
    StartAnimation(YellowCover, YellowAnimeObject01, YellowAnimator01, trigger);
}

// --- What each view shows. ---

// The fragment lies in views 1 and 4 once the door knob has opened.
void YellowScript::ShowFirstView() {
    Show(InImage01);
    if (Inventory::YellowLockOwaru == 1) Show(KakeraImage01);
}

// Once the Green room's pillar letters are solved, view 3 has changed.
void YellowScript::ShowRightView() {
    Show(Inventory::YellowMawaru != 0 ? InImage03_2 : InImage03);
}

void YellowScript::ShowLeftView() {
    Show(InImage04);
    if (Inventory::YellowLockOwaru == 1) Show(KakeraImage06);
}

// The frisbees lying given out at the left device, seen from the side by the door.
void YellowScript::ShowDoorSideOverlays() {
    if (Inventory::FrisbeeDeta == 1) Show(FrisbeeImage01);
    if (Inventory::MikanFrisbeeDeta == 1) Show(MikanFrisbeeImage01);
}

void YellowScript::ShowDoorSide() {
    Show(InImage05);
    ShowDoorSideOverlays();
}

// View 6 follows the knob, the key and the lever; only the last picture leads on.
SceneObject* YellowScript::CloseViewAhead() const {
    if (Inventory::YellowLockOwaru == 0) return UpForwardImage01;
    if (Inventory::YellowLockOwaru != 1) return nullptr;
    if (Inventory::KeyToru == 0) return UpForwardImage02;
    if (Inventory::ReverOwaruGreenLightOn == 0) return UpForwardImage03;
    if (Inventory::ReverOwaruGreenLightOn == 1) return UpForwardImage04;
    return nullptr;
}

// --- Moving between views. ---

void YellowScript::InYellowClick() {
    GradationTrueBlack();
    ShowFirstView();
    Show(YellowBackButton);
    YellowBasho = 1;
}

void YellowScript::ForwardButtonClick01() {
    GradationTrueGray();
    Hide(InImage01);
    Hide(KakeraImage01);
    Show(InImage02);
    YellowBasho = 2;
}

void YellowScript::RightButtonClick01() {
    GradationTrueGray();
    Hide(InImage01);
    Hide(KakeraImage01);
    ShowRightView();
    YellowBasho = 3;
}

void YellowScript::LeftButtonClick01() {
    GradationTrueGray();
    Hide(InImage01);
    Hide(KakeraImage01);
    ShowLeftView();
    YellowBasho = 4;
}

// Looking up from view 3 turns towards view 4; the clip brings the fragment in (KakeraTrue).
void YellowScript::MiageruButtonClick01() {
    PlayRoomAnimation("Miageru01");
    Hide(InImage03);
    Show(InImage04);
    YellowBasho = 4;
}

void YellowScript::MiageruButtonClick02() {
    if (Inventory::YellowMawaru != 0) return;
    PlayRoomAnimation("Miageru02");
    Show(InImage03);
    Hide(InImage04);
    Hide(KakeraImage06);
    YellowBasho = 3;
}

// View 5 has no back button: its ways out are its own taps.
void YellowScript::DoorSideMoveButtonClick() {
    GradationTrueGray();
    Hide(InImage03);
    Hide(InImage03_2);
    Hide(InImage04);
    Hide(KakeraImage06);
    Show(InImage05);
    Hide(YellowBackButton);
    YellowBasho = 5;
    ShowDoorSideOverlays();
}

void YellowScript::ModoruRightButtonClick() {
    GradationTrueGray();
    ShowRightView();
    Hide(InImage05);
    Show(YellowBackButton);
    YellowBasho = 3;
}

void YellowScript::ModoruLeftButtonClick() {
    GradationTrueGray();
    ShowLeftView();
    Hide(InImage05);
    Show(YellowBackButton);
    YellowBasho = 4;
}

// The side way comes out in the hall facing the red door, closed.
void YellowScript::DeruButtonClick() {
    GradationTrueBlack();
    Hide(InImage05);
    Hide(FrisbeeImage01);
    Hide(MikanFrisbeeImage01);
    YellowBasho = 0;
    KaitenState::Basho = 1;
    Hide(YellowDoorImage);
    Show(RedDoorImage);
}

// The first look at the wall ahead is the clue for the Red room's floor squares.
void YellowScript::UpForwardButton01Click() {
    GradationTrueGray();
    Hide(InImage02);
    Show(CloseViewAhead());
    YellowBasho = 6;
    if (Inventory::RedYukaHintMita == 0)
        Milestone(Prefs()).Set(Inventory::RedYukaHintMita, 1).Flush();
}

void YellowScript::KeyTorenaiButtpnClick() {
    PlayRoomAnimation("KeyTorenai");
}

void YellowScript::NozokuButtonClick01() {
    GradationTrueGray();
    Hide(UpForwardImage04);
    Show(UpForwardImage05);
    YellowBasho = 7;
}

// The whiteboard behind the wall is one half of the Green room's panel code.
void YellowScript::NozokuButtonClick02() {
    GradationTrueGray();
    Hide(UpForwardImage05);
    Show(RoomUpImage);
    if (Inventory::PanelHintMitaWhitBord == 0)
        Milestone(Prefs()).Set(Inventory::PanelHintMitaWhitBord, 1).Flush();
    Show(Inventory::MikanToru != 0 ? ThankImage : MikanImage);
    YellowBasho = 8;
}

void YellowScript::FrisbeeSoutiUpButtonClick() {
    GradationTrueGray();
    Hide(InImage05);
    Hide(FrisbeeImage01);
    Hide(MikanFrisbeeImage01);
    Show(LeftSoutiImage01);
    Show(YellowBackButton);
    if (Inventory::FrisbeeDeta == 1) Show(FrisbeeImage02);
    if (Inventory::MikanFrisbeeDeta == 1) Show(MikanFrisbeeImage02);
    if (Inventory::ButtonTuketa == 1) Show(ButtonImage01);
    YellowBasho = 9;
}

void YellowScript::RightSoutiUpButtonClick01() {
    GradationTrueGray();
    Hide(InImage05);
    Hide(FrisbeeImage01);
    Hide(MikanFrisbeeImage01);
    Show(RightSoutiImage01);
    Show(YellowBackButton);
    YellowBasho = 10;
}

void YellowScript::RightSoutiUpButtonClick02() {
    GradationTrueGray();
    Hide(RightSoutiImage01);
    Show(RightSoutiImage02);
    YellowBasho = 11;
}

// The knob is live only while the lock is closed and its clue has been seen.
void YellowScript::KabeDoorUpButtonClick01() {
    GradationTrueGray();
    Hide(InImage04);
    Hide(KakeraImage06);
    Show(KabeDoorImage01);
    const bool live = Inventory::YellowLockOwaru == 0 && Inventory::NobuSawaruHintmita == 1;
    Show(live ? NobuButton : NobuButtonDammy);
    YellowBasho = 12;
}

// Four zoom steps onto the fragment. The chain entered from view 1 counts 13, 14, 15, 17, the
// one from view 4 counts 130, 140, 150, 170, so that the back button walks to where it began.
void YellowScript::KakeraUpButtonClick(int KakeraNunber) {
    GradationTrueGray();
    switch (KakeraNunber) {
        case 1:
            Hide(InImage01);
            Hide(InImage04);
            Hide(KakeraImage01);
            Hide(KakeraImage06);
            Show(KakeraImage02);
            YellowBasho = YellowBasho == 1 ? 13 : 130;
            break;
        case 2:
            Hide(KakeraImage02);
            Show(KakeraImage03);
            YellowBasho = YellowBasho == 13 ? 14 : 140;
            break;
        case 3:
            Hide(KakeraImage03);
            Show(KakeraImage04);
            YellowBasho = YellowBasho == 14 ? 15 : 150;
            break;
        case 4:
            Hide(KakeraImage04);
            Show(KakeraImage05);
            YellowBasho = YellowBasho == 15 ? 17 : 170;
            // The fragment's face is the other half of the Green room's panel code.
            if (Inventory::PanelHintMitaKakera == 0)
                Milestone(Prefs()).Set(Inventory::PanelHintMitaKakera, 1).Flush();
            break;
        default:
            break;
    }
}

void YellowScript::KabeMaruUpButtonClick() {
    if (Inventory::KageHintoMita != 1) return;
    GradationTrueGray();
    Hide(InImage03);
    Show(KabeMaruImage01);
    YellowBasho = 16;
}

void YellowScript::YellowBackButtonClick() {
    if (YellowBasho == 1)
        GradationTrueBlack();
    else
        GradationTrueGray();
    switch (YellowBasho) {
        case 1:
            Hide(InImage01);
            Hide(YellowBackButton);
            Hide(KakeraImage01);
            YellowBasho = 0;
            break;
        case 2:
            ShowFirstView();
            Hide(InImage02);
            YellowBasho = 1;
            break;
        case 3:
            ShowFirstView();
            Hide(InImage03);
            Hide(InImage03_2);
            YellowBasho = 1;
            break;
        case 4:
            ShowFirstView();
            Hide(InImage04);
            Hide(KakeraImage06);
            YellowBasho = 1;
            break;
        case 6:
            Show(InImage02);
            Hide(UpForwardImage01);
            Hide(UpForwardImage02);
            Hide(UpForwardImage03);
            Hide(UpForwardImage04);
            YellowBasho = 2;
            break;
        case 7:
            Show(UpForwardImage04);
            Hide(UpForwardImage05);
            YellowBasho = 6;
            break;
        case 8:
            Show(UpForwardImage05);
            Hide(RoomUpImage);
            Hide(ThankImage);
            Hide(MikanImage);
            YellowBasho = 7;
            break;
        case 9:
            ShowDoorSide();
            Hide(FrisbeeImage02);
            Hide(MikanFrisbeeImage02);
            Hide(LeftSoutiImage01);
            Hide(ButtonImage01);
            Hide(YellowBackButton);
            YellowBasho = 5;
            break;
        case 10:
            ShowDoorSide();
            Hide(RightSoutiImage01);
            Hide(YellowBackButton);
            YellowBasho = 5;
            break;
        case 11:
            Show(RightSoutiImage01);
            Hide(RightSoutiImage02);
            Hide(RightReverImage01);
            Hide(RightReverImage02);
            Hide(ButtonButton);
            YellowBasho = 10;
            break;
        case 12:
            ShowLeftView();
            Hide(KabeDoorImage01);
            Hide(NobuButtonDammy);
            Hide(NobuButton);
            NobuString.clear();  // the knob turns so far are forgotten
            YellowBasho = 4;
            break;
        case 13:
            Show(InImage01);
            Show(KakeraImage01);
            Hide(KakeraImage02);
            YellowBasho = 1;
            break;
        case 14:
            Show(KakeraImage02);
            Hide(KakeraImage03);
            YellowBasho = 13;
            break;
        case 15:
            Show(KakeraImage03);
            Hide(KakeraImage04);
            YellowBasho = 14;
            break;
        case 16:
            Show(InImage03);
            Hide(KabeMaruImage01);
            Hide(KabeMaruImage02);
            Hide(KabeMaruImage03);
            KaitenState::KaitenString.clear();  // the door order must be opened anew
            YellowBasho = 3;
            break;
        case 17:
            Show(KakeraImage04);
            Hide(KakeraImage05);
            YellowBasho = 15;
            break;
        case 130:
            Show(InImage04);
            Show(KakeraImage06);
            Hide(KakeraImage02);
            YellowBasho = 4;
            break;
        case 140:
            Show(KakeraImage02);
            Hide(KakeraImage03);
            YellowBasho = 130;
            break;
        case 150:
            Show(KakeraImage03);
            Hide(KakeraImage04);
            YellowBasho = 140;
            break;
        case 170:
            Show(KakeraImage04);
            Hide(KakeraImage05);
            YellowBasho = 150;
            break;
        default:
            break;
    }
}

// --- The door knob (view 12). ---

// Only a left turn can complete the sequence: the answer ends in a left turn.
void YellowScript::NobuSawaruButtonClickL() {
    Show(YellowCover);
    Show(YellowAnimeObject01);
    NobuString += "L";
    if (Inventory::YellowLockOwaru == 0 && Inventory::NobuSawaruHintmita == 1 &&
        EndsWith(NobuString, NobuStringAnswer)) {
        Fire(YellowAnimator01, "NobuSawaruOwaru");
        Milestone(Prefs()).Set(Inventory::YellowLockOwaru, 1).Flush();
    } else {
        Fire(YellowAnimator01, "NobuSawaruL");
    }
}

void YellowScript::NobuSawaruButtonClickR() {
    PlayRoomAnimation("NobuSawaruR");
    NobuString += "R";
}

// --- The right device (views 10 and 11). ---

// Called on the dial's own instance, whose first rectangle is that dial's strip.
void YellowScript::RightSoutiButtonClick(int Rnun) {
    if (!InRange(Rnun, RightButtonNunber)) return;
    if (Inventory::RightSoutiOwaru != 0) {
        ReverImageTureFalse();
        return;
    }
    const auto dial = static_cast<std::size_t>(Rnun);
    StepDial(RightButtonNunber[dial], RightButtonX[dial], kDialFaces, kDialStep);
    MoveTo(YellowRectObject01, static_cast<float>(RightButtonX[dial]), 0);
    RightButtonHantei();
}

// The dials count only once the star clue has been seen in the Green room.
void YellowScript::RightButtonHantei() {
    if (Inventory::StarHintMita != 1 || Inventory::RightSoutiOwaru != 0 || !RightButtonHikaku())
        return;
    PlayRoomAnimation("FutaAku");
    Hide(RightSoutiImage02);
    Show(RightReverImage01);
    Show(ButtonButton);
    Milestone(Prefs()).Set(Inventory::RightSoutiOwaru, 1).Flush();
}

bool YellowScript::RightButtonHikaku() const {
    for (std::size_t i = 0; i < RightButtonNunber.size(); ++i)
        if (RightButtonNunber[i] != RightButtonNunberAnswer[i]) return false;
    return true;
}

// The solved device seen again: the open lid with the lever as it stands, and the button while
// it has not been taken. The dials stay as they are under them.
void YellowScript::ReverImageTureFalse() {
    Show(Inventory::ReverOwaruGreenLightOn != 0 ? RightReverImage02 : RightReverImage01);
    if (Inventory::ButtonToru == 0) Show(ButtonButton);
}

// The lever switches the green light on; its animation follows a second later, behind the cover.
void YellowScript::ReverPull() {
    Show(YellowCover);
    Invoke("ReverPull02", 1.0f);
    Milestone(Prefs()).Set(Inventory::ReverOwaruGreenLightOn, 1).Flush();
}

void YellowScript::ReverPull02() {
    Show(YellowAnimeObject01);
    Fire(YellowAnimator01, "Rever");
}

// --- The left device (view 9): one push, one outcome, the first that applies. ---

void YellowScript::FrisbeeSoutiButtonClick() {
    Show(YellowCover);
    Show(YellowAnimeObject01);
    if (Inventory::MikanNageta == 1) {
        Fire(YellowAnimator01, "MikanFrisbeeDeru");
        Milestone(Prefs())
            .Set(Inventory::MikanNageta, 2)
            .Set(Inventory::MikanFrisbeeDeta, 1)
            .Flush();
    } else if (Inventory::MikanFrisbeeToru == Inventory::kUsedUp && Inventory::RenzToru == 0) {
        Fire(YellowAnimator01, "RenzDeru");  // its event RenzToru puts the lens into slot 5
        Milestone(Prefs()).Set(Inventory::RenzToru, 1).Flush();
    } else if (Inventory::FrisbeeToru == Inventory::kUsedUp && Inventory::FrisbeeDeta == 0 &&
               Inventory::MikanFrisbeeDeta == 0) {
        Fire(YellowAnimator01, "FrisbeeDeru");
        Milestone(Prefs()).Set(Inventory::FrisbeeDeta, 1).Flush();
    } else {
        Fire(YellowAnimator01, "OsuDake");
    }
}

// --- The wall circle (view 16). ---

// Through the lens the circle shows the door order; from now on the hall records openings.
void YellowScript::RenzMiruButtonClcik() {
    if (Inventory::RenzToru != Inventory::kSelected) return;
    PlayRoomAnimation("RenzMiru");
    Hide(KabeMaruImage01);
    Show(KabeMaruImage02);
    Milestone(Prefs()).Set(Inventory::RenzHintMita, 1).Flush();
}

// Called on the instance whose first rectangle is the lens's slot strip.
void YellowScript::PictPushButtonClick() {
    if (!EndsWith(KaitenState::KaitenString, KaitenState::KaitenStringAnswer)) {
        PlayRoomAnimation("RenzPush");
        return;
    }
    PlayRoomAnimation("RenzPushHasiraDeru");
    Show(KabeMaruImage03);
    Hide(KabeMaruImage02);
    Milestone milestone(Prefs());
    milestone.Set(Inventory::HasiraDeru, 1);
    Inventory::RenzToru = Inventory::kUsedUp;
    MoveTo(YellowRectObject01, 0, 0);  // the lens's slot shows empty
    milestone.Store(Inventory::RenzToru).Flush();
}

const ComponentType& YellowScript::Type() {
    using S = YellowScript;
    static const ComponentType type =
        ComponentType::Of<S>("YellowScript")
            .Field("InImage01", &S::InImage01)
            .Field("InImage02", &S::InImage02)
            .Field("InImage03", &S::InImage03)
            .Field("InImage03_2", &S::InImage03_2)
            .Field("InImage04", &S::InImage04)
            .Field("InImage05", &S::InImage05)
            .Field("KabeDoorImage01", &S::KabeDoorImage01)
            .Field("KabeMaruImage01", &S::KabeMaruImage01)
            .Field("KabeMaruImage02", &S::KabeMaruImage02)
            .Field("KabeMaruImage03", &S::KabeMaruImage03)
            .Field("NobuButton", &S::NobuButton)
            .Field("NobuButtonDammy", &S::NobuButtonDammy)
            .Field("KakeraImage01", &S::KakeraImage01)
            .Field("KakeraImage02", &S::KakeraImage02)
            .Field("KakeraImage03", &S::KakeraImage03)
            .Field("KakeraImage04", &S::KakeraImage04)
            .Field("KakeraImage05", &S::KakeraImage05)
            .Field("KakeraImage06", &S::KakeraImage06)
            .Field("UpForwardImage01", &S::UpForwardImage01)
            .Field("UpForwardImage02", &S::UpForwardImage02)
            .Field("UpForwardImage03", &S::UpForwardImage03)
            .Field("UpForwardImage04", &S::UpForwardImage04)
            .Field("UpForwardImage05", &S::UpForwardImage05)
            .Field("RoomUpImage", &S::RoomUpImage)
            .Field("ThankImage", &S::ThankImage)
            .Field("MikanImage", &S::MikanImage)
            .Field("RightSoutiImage01", &S::RightSoutiImage01)
            .Field("RightSoutiImage02", &S::RightSoutiImage02)
            .Field("RightReverImage01", &S::RightReverImage01)
            .Field("RightReverImage02", &S::RightReverImage02)
            .Field("ButtonButton", &S::ButtonButton)
            .Field("LeftSoutiImage01", &S::LeftSoutiImage01)
            .Field("ButtonImage01", &S::ButtonImage01)
            .Field("FrisbeeImage01", &S::FrisbeeImage01)
            .Field("FrisbeeImage02", &S::FrisbeeImage02)
            .Field("MikanFrisbeeImage01", &S::MikanFrisbeeImage01)
            .Field("MikanFrisbeeImage02", &S::MikanFrisbeeImage02)
            .Field("YellowDoorImage", &S::YellowDoorImage)
            .Field("RedDoorImage", &S::RedDoorImage)
            .Field("YellowBackButton", &S::YellowBackButton)
            .Field("YellowOtoObject01", &S::YellowOtoObject01)
            .Field("YellowOtoObject02", &S::YellowOtoObject02)
            .Field("YellowCover", &S::YellowCover)
            .Field("YellowAnimeObject01", &S::YellowAnimeObject01)
            .Field("YellowAnimeObject02", &S::YellowAnimeObject02)
            .Field("YellowGradAnimeObject", &S::YellowGradAnimeObject)
            .Field("YellowAnimator01", &S::YellowAnimator01)
            .Field("YellowGradAnimator01", &S::YellowGradAnimator01)
            .Field("YellowRectObject01", &S::YellowRectObject01)
            .Field("YellowRectObject02", &S::YellowRectObject02)
            .Field("YellowRectObject03", &S::YellowRectObject03)
            .Op("InYellowClick", &S::InYellowClick)
            .Op("ForwardButtonClick01", &S::ForwardButtonClick01)
            .Op("RightButtonClick01", &S::RightButtonClick01)
            .Op("LeftButtonClick01", &S::LeftButtonClick01)
            .Op("MiageruButtonClick01", &S::MiageruButtonClick01)
            .Op("MiageruButtonClick02", &S::MiageruButtonClick02)
            .Op("DoorSideMoveButtonClick", &S::DoorSideMoveButtonClick)
            .Op("ModoruRightButtonClick", &S::ModoruRightButtonClick)
            .Op("ModoruLeftButtonClick", &S::ModoruLeftButtonClick)
            .Op("DeruButtonClick", &S::DeruButtonClick)
            .Op("UpForwardButton01Click", &S::UpForwardButton01Click)
            .Op("KeyTorenaiButtpnClick", &S::KeyTorenaiButtpnClick)
            .Op("NozokuButtonClick01", &S::NozokuButtonClick01)
            .Op("NozokuButtonClick02", &S::NozokuButtonClick02)
            .Op("FrisbeeSoutiUpButtonClick", &S::FrisbeeSoutiUpButtonClick)
            .Op("RightSoutiUpButtonClick01", &S::RightSoutiUpButtonClick01)
            .Op("RightSoutiUpButtonClick02", &S::RightSoutiUpButtonClick02)
            .Op("KabeDoorUpButtonClick01", &S::KabeDoorUpButtonClick01)
            .Op("KakeraUpButtonClick", &S::KakeraUpButtonClick)
            .Accepts(1, 4)
            .Op("KabeMaruUpButtonClick", &S::KabeMaruUpButtonClick)
            .Op("YellowBackButtonClick", &S::YellowBackButtonClick)
            .Op("GradationTrueBlack", &S::GradationTrueBlack)
            .Op("GradationTrueGray", &S::GradationTrueGray)
            .Op("NobuSawaruButtonClickL", &S::NobuSawaruButtonClickL)
            .Op("NobuSawaruButtonClickR", &S::NobuSawaruButtonClickR)
            .Op("RightSoutiButtonClick", &S::RightSoutiButtonClick)
            .Accepts(0, 2)
            .Op("RightButtonHantei", &S::RightButtonHantei)
            .Op("ReverImageTureFalse", &S::ReverImageTureFalse)
            .Op("ReverPull", &S::ReverPull)
            .Op("ReverPull02", &S::ReverPull02)
            .Op("FrisbeeSoutiButtonClick", &S::FrisbeeSoutiButtonClick)
            .Op("RenzMiruButtonClcik", &S::RenzMiruButtonClcik)
            .Op("PictPushButtonClick", &S::PictPushButtonClick)
            .Shared(YellowState::Shared());
    return type;
}

}  // namespace fd::game
