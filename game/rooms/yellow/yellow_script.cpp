#include "game/rooms/yellow/yellow_script.h"

#include "game/navigation/room_pattern.h"

namespace fd::game {

void YellowScript::GradationTrueBlack() {
    PlayFade(YellowGradAnimeObject, YellowGradAnimator01, kBlackToClear);
}
void YellowScript::GradationTrueGray() {
    PlayFade(YellowGradAnimeObject, YellowGradAnimator01, kGrayToClear);
}

void YellowScript::InYellowClick() {
    GradationTrueBlack();
    Show(InImage01);
    Show(YellowBackButton);
    YellowBasho = 1;
    if (ItemState::YellowLockOwaru == 1) Show(KakeraImage01);  // the fragment lies here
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
        default:
            break;
    }
}

const ComponentType& YellowScript::Type() {
    static const ComponentType type =
        ComponentType::Of<YellowScript>("YellowScript")
            .Field("InImage01", &YellowScript::InImage01)
            .Field("KakeraImage01", &YellowScript::KakeraImage01)
            .Field("YellowBackButton", &YellowScript::YellowBackButton)
            .Field("YellowOtoObject01", &YellowScript::YellowOtoObject01)
            .Field("YellowOtoObject02", &YellowScript::YellowOtoObject02)
            .Field("YellowCover", &YellowScript::YellowCover)
            .Field("YellowAnimeObject01", &YellowScript::YellowAnimeObject01)
            .Field("YellowAnimeObject02", &YellowScript::YellowAnimeObject02)
            .Field("YellowGradAnimeObject", &YellowScript::YellowGradAnimeObject)
            .Field("YellowAnimator01", &YellowScript::YellowAnimator01)
            .Field("YellowGradAnimator01", &YellowScript::YellowGradAnimator01)
            .Field("YellowRectObject01", &YellowScript::YellowRectObject01)
            .Field("YellowRectObject02", &YellowScript::YellowRectObject02)
            .Field("YellowRectObject03", &YellowScript::YellowRectObject03)
            .Op("InYellowClick", &YellowScript::InYellowClick)
            .Op("YellowBackButtonClick", &YellowScript::YellowBackButtonClick)
            .Op("GradationTrueBlack", &YellowScript::GradationTrueBlack)
            .Op("GradationTrueGray", &YellowScript::GradationTrueGray)
            .Shared(YellowState::Shared());
    return type;
}

}  // namespace fd::game
