// The Blue room's views: the corridor (views 1 to 4), the paper (5, 6), the device (7) with its
// top (8), drawer (9), box (10), side (11) and side panel (12), and the view back into the room
// from the device (13).
#include "game/rooms/blue/blue_script.h"

#include "game/inventory/item_script.h"
#include "game/navigation/room_pattern.h"

namespace fd::game {

// Moves the player between numbered views by hiding the scene objects of the view that is left,
// showing those of the view that is entered and storing the new number in BlueBasho.
// BlueBackButtonClick relies on that number alone to know what to hide and where to go, so a
// handler that changes the picture must keep the number in step. Which paper overlay or turning
// clip appears is decided from the ItemState flags at the moment a view is entered. Type()
// registers the fields and handlers under their names.
void BlueScript::GradationTrueBlack() {
    PlayFade(BlueGradAnimeObject, BlueGradAnimator01, kBlackToClear);
}
void BlueScript::GradationTrueGray() {
    PlayFade(BlueGradAnimeObject, BlueGradAnimator01, kGrayToClear);
}
void BlueScript::GradationTrueGrayLong() {
    PlayFade(BlueGradAnimeObject, BlueGradAnimator01, kGrayToClearLong);
}

// Hiding runs before showing, so an object named in both lists ends up visible. The hide list may
// name objects that are not on screen now; callers use this to cover every overlay a view could be
// carrying.
void BlueScript::MoveView(std::initializer_list<SceneObject*> hide,
                          std::initializer_list<SceneObject*> show, int view) {
    GradationTrueGray();
    for (SceneObject* o : hide) Hide(o);
    for (SceneObject* o : show) Show(o);
    BlueBasho = view;
}

// Only ever shows, so both overlays must already be hidden when this runs. With BlueKaitenOwaru at
// 0 the first object appears whatever PaperToru01 says; with BlueKaitenOwaru at 1 and PaperToru01
// at 0 the second appears; once PaperToru01 is not 0 neither does.
void BlueScript::ShowPaperOverlay(SceneObject* outOfReach, SceneObject* withinReach) {
    if (ItemState::BlueKaitenOwaru == 0)
        Show(outOfReach);
    else if (ItemState::PaperToru01 == 0)
        Show(withinReach);
}

// Picks the overlay anew on each entry, so a flag that changed deeper in the room takes effect on
// the way back. Plays no fade: the caller has already started the one that fits its move.
void BlueScript::ShowViewOne() {
    Show(InImage01);
    ShowPaperOverlay(InPaperImage01, InPaperImage02);
    BlueBasho = 1;
}

void BlueScript::ShowViewTwo() {
    Show(InImage02);
    ShowPaperOverlay(InPaperImage01_2, InPaperImage02_2);
    BlueBasho = 2;
}

// The way in from outside, hence black instead of the gray used between views. The back button is
// shown here and stays up through the corridor; case 1 of BlueBackButtonClick hides it again.
void BlueScript::InBlueClick() {
    GradationTrueBlack();
    Show(InImage01);
    Show(BlueBackButton);
    BlueBasho = 1;
    ShowPaperOverlay(InPaperImage01, InPaperImage02);
}

void BlueScript::ForwardButtonClick01() {
    // The show list is empty because the overlay of view 2 depends on the item flags; ShowViewTwo
    // chooses it and sets the same view number again.
    MoveView({InImage01, InPaperImage01, InPaperImage02}, {}, 2);
    ShowViewTwo();
}

void BlueScript::ForwardButtonClick02() {
    MoveView({InImage02, InPaperImage01_2, InPaperImage02_2}, {InImage03}, 3);
}

void BlueScript::ForwardButtonClick03() {
    MoveView({InImage03}, {InImage04}, 4);
}

// The paper seen from view 1 comes back to view 1, seen from view 2 back to view 2.
void BlueScript::ShowPaperCloseUp(SceneObject* closeUp) {
    // Read before MoveView overwrites BlueBasho. The number itself remembers the way back: from
    // view 1 the close-up becomes 5 and returns to 1, from view 2 it becomes 6 and returns to 2.
    const int view = BlueBasho == 1 ? 5 : 6;
    // Hides the pictures and overlays of both corridor views, so one list serves whichever of them
    // the tap came from.
    MoveView(
        {InImage01, InImage02, InPaperImage01, InPaperImage01_2, InPaperImage02, InPaperImage02_2},
        {closeUp}, view);
}

void BlueScript::InPaperUpButtonClick01() {
    ShowPaperCloseUp(PaperImage01);
}

void BlueScript::InPaperUpButtonClick02() {
    ShowPaperCloseUp(PaperImage02);
}

// Plays a clip only; the view and its number stay as they are, so the back button still works from
// the same place.
void BlueScript::TodokanaiButtonClick() {
    StartAnimation(BlueCover, BlueAnimeObject01, BlueAnimator01, "Todokanai");
}

void BlueScript::BlueSoutiUpButtonClick() {
    MoveView({InImage04}, {BlueSoutiImage}, 7);
}

void BlueScript::SoutiTopUpButtonClick() {
    MoveView({BlueSoutiImage}, {SoutiTopImage01}, 8);
}

// Enters with BlueSoutiUnderImage01 each time, even if BlueSoutiUnderImage02 was showing when view
// 9 was last left. Both pictures share the number 9, which is why the back move hides the two
// together.
void BlueScript::SoutiUnderUpButtonClick() {
    MoveView({BlueSoutiImage}, {BlueSoutiUnderImage01}, 9);
}

// The box can only be reached once the chips lying on it have been taken.
void BlueScript::SoutiInBoxButtonClick01() {
    if (ItemState::PotachiToru == 0) return;
    MoveView({BlueSoutiUnderImage02}, {BlueSoutiUnderImage03}, 10);
}

void BlueScript::SoutiSideButtonClick01() {
    MoveView({BlueSoutiImage}, {SoutiSideImage01}, 11);
}

void BlueScript::SoutiSideButtonClick02() {
    MoveView({SoutiSideImage01}, {SoutiSideImage02}, 12);
}

// Turning around shows what lies back in the room: the paper high on the wall before the room
// has turned, on the floor afterwards until it is taken.
void BlueScript::FurinukuButtonClick() {
    // MoveView is not used here because the clip takes the place of the gray fade. The back button
    // goes away since view 13 has no case of its own in BlueBackButtonClick;
    // ModoruNageruButtonClick is the way out, and TurnBack restores the button.
    Hide(BlueSoutiImage);
    Hide(BlueBackButton);
    // The last clip is also the fallback: with BlueKaitenOwaru at 1 and PaperToru01 at 1 the
    // result is "Furimuku03", and so it is for a BlueKaitenOwaru other than 0 or 1, whatever
    // PaperToru01 holds.
    const char* trigger = ItemState::BlueKaitenOwaru == 0 ? "Furimuku01"
                          : ItemState::BlueKaitenOwaru == 1 && ItemState::PaperToru01 == 0
                              ? "Furimuku02"
                              : "Furimuku03";
    StartAnimation(BlueCover, BlueAnimeObject01, BlueAnimator01, trigger);
    Show(FurimuitaImage01);
    BlueBasho = 13;
}

// One tap area serves for throwing and for turning back, and the selected item decides.
// FrisbeeToru is tested first, so it would win if both items were marked as selected; with neither
// selected the tap turns the player back.
void BlueScript::ModoruNageruButtonClick() {
    if (ItemState::FrisbeeToru == ItemScript::kSelected)
        ThrowFrisbee();
    else if (ItemState::MikanFrisbeeToru == ItemScript::kSelected)
        ThrowMikanFrisbee();
    else
        TurnBack();
}

// Returns to view 4, one step before the device from which the player turned around.
// FurimukiMaile01 and FurimukiMaile02 are hidden as well, so nothing laid over the turned view
// remains over the corridor.
void BlueScript::TurnBack() {
    GradationTrueGrayLong();
    Hide(FurimuitaImage01);
    Hide(FurimukiMaile01);
    Hide(FurimukiMaile02);
    Show(InImage04);
    Show(BlueBackButton);
    BlueBasho = 4;
}

void BlueScript::BlueBackButtonClick() {
    // The fade has to be chosen before the switch, which changes BlueBasho. Black is for leaving
    // the room from view 1, gray for each other number.
    if (BlueBasho == 1)
        GradationTrueBlack();
    else
        GradationTrueGray();
    auto hide = [](std::initializer_list<SceneObject*> objects) {
        for (SceneObject* o : objects) Hide(o);
    };
    // Captures nothing, which compiles only because BlueBasho is a static member. If the view
    // number became a member of each instance, this lambda would have to capture this.
    auto back = [](SceneObject* view, int id) {
        Show(view);
        BlueBasho = id;
    };
    switch (BlueBasho) {
        case 1:
            // Both overlays are hidden without asking which one is up. InBlueClick counts on that
            // when it next picks an overlay.
            hide({InImage01, InPaperImage01, InPaperImage02, BlueBackButton});
            BlueBasho = 0;
            break;
        case 2:
            hide({InImage02, InPaperImage01_2, InPaperImage02_2});
            ShowViewOne();
            break;
        case 3:
            hide({InImage03});
            ShowViewTwo();
            break;
        case 4:
            hide({InImage04});
            back(InImage03, 3);
            break;
        case 5:
            // Cases 5 and 6 hide the same three pictures and differ only in the corridor view they
            // return to, as ShowPaperCloseUp encoded it in the number.
            hide({PaperImage01, PaperImage02, PaperImage03});
            ShowViewOne();
            break;
        case 6:
            hide({PaperImage01, PaperImage02, PaperImage03});
            ShowViewTwo();
            break;
        case 7:
            hide({BlueSoutiImage});
            back(InImage04, 4);
            break;
        case 8:
            hide({SoutiTopImage01});
            back(BlueSoutiImage, 7);
            break;
        case 9:
            // View 9 may be showing either of its two pictures, so both go. The same holds for the
            // pairs in views 10 and 12.
            hide({BlueSoutiUnderImage01, BlueSoutiUnderImage02});
            back(BlueSoutiImage, 7);
            break;
        case 10:
            hide({BlueSoutiUnderImage03, BlueSoutiUnderImage04, HimoToYaButton});
            back(BlueSoutiUnderImage02, 9);  // the drawer stays open
            break;
        case 11:
            hide({SoutiSideImage01});
            back(BlueSoutiImage, 7);
            break;
        case 12:
            hide({SoutiSideImage02, SoutiSideImage03});
            back(SoutiSideImage01, 11);
            break;
        default:  // no way back from here (view 13, or outside the room): the fade only
            break;
    }
}

const ComponentType& BlueScript::Type() {
    using S = BlueScript;
    // Built once, on the first call, and then kept for the life of the program, so the returned
    // reference stays valid. Each string must stay paired with its member, and Accepts(0, 3)
    // belongs to the Op just before it, so a new entry must not be put between the two.
    static const ComponentType type =
        ComponentType::Of<S>("BlueScript")
            .Field("InImage01", &S::InImage01)
            .Field("InImage02", &S::InImage02)
            .Field("InImage03", &S::InImage03)
            .Field("InImage04", &S::InImage04)
            .Field("InPaperImage01", &S::InPaperImage01)
            .Field("InPaperImage01_2", &S::InPaperImage01_2)
            .Field("InPaperImage02", &S::InPaperImage02)
            .Field("InPaperImage02_2", &S::InPaperImage02_2)
            .Field("PaperImage01", &S::PaperImage01)
            .Field("PaperImage02", &S::PaperImage02)
            .Field("PaperImage03", &S::PaperImage03)
            .Field("BlueSoutiImage", &S::BlueSoutiImage)
            .Field("SoutiTopImage01", &S::SoutiTopImage01)
            .Field("BlueSoutiUnderImage01", &S::BlueSoutiUnderImage01)
            .Field("BlueSoutiUnderImage02", &S::BlueSoutiUnderImage02)
            .Field("PotachiToruButton", &S::PotachiToruButton)
            .Field("BlueSoutiUnderImage03", &S::BlueSoutiUnderImage03)
            .Field("BlueSoutiUnderImage04", &S::BlueSoutiUnderImage04)
            .Field("HimoToYaButton", &S::HimoToYaButton)
            .Field("SoutiSideImage01", &S::SoutiSideImage01)
            .Field("SoutiSideImage02", &S::SoutiSideImage02)
            .Field("SoutiSideImage03", &S::SoutiSideImage03)
            .Field("FurimuitaImage01", &S::FurimuitaImage01)
            .Field("FurimukiMaile01", &S::FurimukiMaile01)
            .Field("FurimukiMaile02", &S::FurimukiMaile02)
            .Field("BlueBackButton", &S::BlueBackButton)
            .Field("BlueOtoObject01", &S::BlueOtoObject01)
            .Field("BlueOtoObject02", &S::BlueOtoObject02)
            .Field("BlueCover", &S::BlueCover)
            .Field("BlueAnimeObject01", &S::BlueAnimeObject01)
            .Field("BlueFrisbeeAnimeObject", &S::BlueFrisbeeAnimeObject)
            .Field("BlueGradAnimeObject", &S::BlueGradAnimeObject)
            .Field("BlueAnimator01", &S::BlueAnimator01)
            .Field("BlueFrisbeeAnimator", &S::BlueFrisbeeAnimator)
            .Field("BlueGradAnimator01", &S::BlueGradAnimator01)
            .Field("BlueRectObject01", &S::BlueRectObject01)
            .Field("BlueRectObject02", &S::BlueRectObject02)
            .Field("BlueRectObject03", &S::BlueRectObject03)
            .Op("InBlueClick", &S::InBlueClick)
            .Op("ForwardButtonClick01", &S::ForwardButtonClick01)
            .Op("ForwardButtonClick02", &S::ForwardButtonClick02)
            .Op("ForwardButtonClick03", &S::ForwardButtonClick03)
            .Op("InPaperUpButtonClick01", &S::InPaperUpButtonClick01)
            .Op("InPaperUpButtonClick02", &S::InPaperUpButtonClick02)
            .Op("TodokanaiButtonClick", &S::TodokanaiButtonClick)
            .Op("BlueSoutiUpButtonClick", &S::BlueSoutiUpButtonClick)
            .Op("SoutiTopUpButtonClick", &S::SoutiTopUpButtonClick)
            .Op("SoutiUnderUpButtonClick", &S::SoutiUnderUpButtonClick)
            .Op("SoutiSideButtonClick01", &S::SoutiSideButtonClick01)
            .Op("SoutiSideButtonClick02", &S::SoutiSideButtonClick02)
            .Op("SoutiInBoxButtonClick01", &S::SoutiInBoxButtonClick01)
            .Op("FurinukuButtonClick", &S::FurinukuButtonClick)
            .Op("ModoruNageruButtonClick", &S::ModoruNageruButtonClick)
            .Op("BlueBackButtonClick", &S::BlueBackButtonClick)
            .Op("GradationTrueBlack", &S::GradationTrueBlack)
            .Op("GradationTrueGray", &S::GradationTrueGray)
            .Op("GradationTrueGrayLong", &S::GradationTrueGrayLong)
            .Op("SoutiTopButtonClick", &S::SoutiTopButtonClick)
            .Accepts(0, 3)
            .Op("BlueSoutiTopHantei", &S::BlueSoutiTopHantei)
            .Op("BlueSoutiTopHantei02", &S::BlueSoutiTopHantei02)
            .Op("SidePanelButtonClick", &S::SidePanelButtonClick)
            .Accepts(0, 3)
            .Op("SidePanelHanteiButtonClick", &S::SidePanelHanteiButtonClick)
            .Op("SidePanelHanteiButtonClick02", &S::SidePanelHanteiButtonClick02)
            .Op("SoutiUnderOpenButtonClick", &S::SoutiUnderOpenButtonClick)
            .Op("SoutiInBoxButtonClick02", &S::SoutiInBoxButtonClick02)
            .Shared(BlueState::Shared());
    return type;
}

}  // namespace fd::game
