#include "game/rooms/red/red_script.h"

#include "game/navigation/room_pattern.h"

namespace fd::game {

namespace {
constexpr int kHintView = 9;  // the back button there plays an animation instead of a fade
}

void RedScript::GradationTrueBlack() {
    PlayFade(RedGradAnimeObject, RedGradAnimator01, kBlackToClear);
}
void RedScript::GradationTrueGray() {
    PlayFade(RedGradAnimeObject, RedGradAnimator01, kGrayToClear);
}

void RedScript::InRedClick() {
    GradationTrueBlack();
    Show(InImage01);
    Show(RedBackButton);
    RedBasho = 1;
}

void RedScript::RedBackButtonClick() {
    if (RedBasho == 1)
        GradationTrueBlack();
    else if (RedBasho != kHintView)
        GradationTrueGray();
    switch (RedBasho) {
        case 1:
            Hide(InImage01);
            Hide(RedBackButton);
            RedBasho = 0;
            break;
        default:
            break;  // a view without a way back: the fade only
    }
}

const ComponentType& RedScript::Type() {
    static const ComponentType type =
        ComponentType::Of<RedScript>("RedScript")
            .Field("InImage01", &RedScript::InImage01)
            .Field("RedBackButton", &RedScript::RedBackButton)
            .Field("RedOtoObject01", &RedScript::RedOtoObject01)
            .Field("RedOtoObject02", &RedScript::RedOtoObject02)
            .Field("RedCover", &RedScript::RedCover)
            .Field("RedAnimeObject01", &RedScript::RedAnimeObject01)
            .Field("RedGradAnimeObject", &RedScript::RedGradAnimeObject)
            .Field("RedJyabaraOto", &RedScript::RedJyabaraOto)
            .Field("RedAnimator01", &RedScript::RedAnimator01)
            .Field("RedGradAnimator01", &RedScript::RedGradAnimator01)
            .Field("RedRectObject01", &RedScript::RedRectObject01)
            .Field("RedRectObject02", &RedScript::RedRectObject02)
            .Field("RedRectObject03", &RedScript::RedRectObject03)
            .Op("InRedClick", &RedScript::InRedClick)
            .Op("RedBackButtonClick", &RedScript::RedBackButtonClick)
            .Op("GradationTrueBlack", &RedScript::GradationTrueBlack)
            .Op("GradationTrueGray", &RedScript::GradationTrueGray)
            .Shared(RedState::Shared());
    return type;
}

}  // namespace fd::game
