#include "game/rooms/blue/blue_script.h"

#include "game/navigation/room_pattern.h"

namespace fd::game {

void BlueScript::GradationTrueBlack() {
    PlayFade(BlueGradAnimeObject, BlueGradAnimator01, kBlackToClear);
}
void BlueScript::GradationTrueGray() {
    PlayFade(BlueGradAnimeObject, BlueGradAnimator01, kGrayToClear);
}
void BlueScript::GradationTrueGrayLong() {
    PlayFade(BlueGradAnimeObject, BlueGradAnimator01, kGrayToClearLong);
}

void BlueScript::ShowPaperOverlay(SceneObject* outOfReach, SceneObject* withinReach) {
    if (ItemState::BlueKaitenOwaru == 0)
        Show(outOfReach);
    else if (ItemState::PaperToru01 == 0)
        Show(withinReach);
}

void BlueScript::InBlueClick() {
    GradationTrueBlack();
    Show(InImage01);
    Show(BlueBackButton);
    BlueBasho = 1;
    ShowPaperOverlay(InPaperImage01, InPaperImage02);
}

void BlueScript::BlueBackButtonClick() {
    if (BlueBasho == 1)
        GradationTrueBlack();
    else
        GradationTrueGray();
    switch (BlueBasho) {
        case 1:
            Hide(InImage01);
            Hide(InPaperImage01);
            Hide(InPaperImage02);
            Hide(BlueBackButton);
            BlueBasho = 0;
            break;
        default:
            break;
    }
}

const ComponentType& BlueScript::Type() {
    static const ComponentType type =
        ComponentType::Of<BlueScript>("BlueScript")
            .Field("InImage01", &BlueScript::InImage01)
            .Field("InPaperImage01", &BlueScript::InPaperImage01)
            .Field("InPaperImage02", &BlueScript::InPaperImage02)
            .Field("BlueBackButton", &BlueScript::BlueBackButton)
            .Field("BlueOtoObject01", &BlueScript::BlueOtoObject01)
            .Field("BlueOtoObject02", &BlueScript::BlueOtoObject02)
            .Field("BlueCover", &BlueScript::BlueCover)
            .Field("BlueAnimeObject01", &BlueScript::BlueAnimeObject01)
            .Field("BlueFrisbeeAnimeObject", &BlueScript::BlueFrisbeeAnimeObject)
            .Field("BlueGradAnimeObject", &BlueScript::BlueGradAnimeObject)
            .Field("BlueAnimator01", &BlueScript::BlueAnimator01)
            .Field("BlueFrisbeeAnimator", &BlueScript::BlueFrisbeeAnimator)
            .Field("BlueGradAnimator01", &BlueScript::BlueGradAnimator01)
            .Field("BlueRectObject01", &BlueScript::BlueRectObject01)
            .Field("BlueRectObject02", &BlueScript::BlueRectObject02)
            .Field("BlueRectObject03", &BlueScript::BlueRectObject03)
            .Op("InBlueClick", &BlueScript::InBlueClick)
            .Op("BlueBackButtonClick", &BlueScript::BlueBackButtonClick)
            .Op("GradationTrueBlack", &BlueScript::GradationTrueBlack)
            .Op("GradationTrueGray", &BlueScript::GradationTrueGray)
            .Op("GradationTrueGrayLong", &BlueScript::GradationTrueGrayLong)
            .Shared(BlueState::Shared());
    return type;
}

}  // namespace fd::game
