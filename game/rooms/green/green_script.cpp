#include "game/rooms/green/green_script.h"

#include "game/navigation/room_pattern.h"

namespace fd::game {

void GreenScript::GradationTrueBlack() {
    PlayFade(GreenGradAnimeObject, GreenGradAnimator01, kBlackToClear);
}
void GreenScript::GradationTrueBlackShort() {
    PlayFade(GreenGradAnimeObject, GreenGradAnimator01, kBlackToClearShort);
}
void GreenScript::GradationTrueGray() {
    PlayFade(GreenGradAnimeObject, GreenGradAnimator01, kGrayToClear);
}

// Gray once the light is on; before that the room is dark and moves fade through black.
void GreenScript::GradationChoice() {
    if (ItemState::ReverOwaruGreenLightOn != 0)
        GradationTrueGray();
    else
        GradationTrueBlackShort();
}

SceneObject* GreenScript::VariantOf(SceneObject* a, SceneObject* b, SceneObject* c,
                                    SceneObject* d) const {
    if (ItemState::JyabaraOwaru == 0) return a;
    if (ItemState::ReverOwaruGreenLightOn == 0) return b;
    return ItemState::HasiraDeru == 0 ? c : d;
}

void GreenScript::InGreenClick() {
    GradationTrueBlack();
    Show(VariantOf(InImageA01, InImageB01, InImageC01, InImageD01));
    Show(GreenBackButton);
    GreenBasho = 1;
}

void GreenScript::GreenBackButtonClick() {
    if (GreenBasho == 1)
        GradationTrueBlack();
    else
        GradationChoice();
    switch (GreenBasho) {
        case 1:
            Hide(InImageA01);
            Hide(InImageB01);
            Hide(InImageC01);
            Hide(InImageD01);
            Hide(GreenBackButton);
            GreenBasho = 0;
            break;
        default:
            break;
    }
}

const ComponentType& GreenScript::Type() {
    static const ComponentType type =
        ComponentType::Of<GreenScript>("GreenScript")
            .Field("InImageA01", &GreenScript::InImageA01)
            .Field("InImageB01", &GreenScript::InImageB01)
            .Field("InImageC01", &GreenScript::InImageC01)
            .Field("InImageD01", &GreenScript::InImageD01)
            .Field("GreenBackButton", &GreenScript::GreenBackButton)
            .Field("GreenOtoObject01", &GreenScript::GreenOtoObject01)
            .Field("GreenOtoObject02", &GreenScript::GreenOtoObject02)
            .Field("GreenCover", &GreenScript::GreenCover)
            .Field("GreenCover02", &GreenScript::GreenCover02)
            .Field("GreenAnimeObject01", &GreenScript::GreenAnimeObject01)
            .Field("GreenGradAnimeObject", &GreenScript::GreenGradAnimeObject)
            .Field("GreenAnimator01", &GreenScript::GreenAnimator01)
            .Field("GreenGradAnimator01", &GreenScript::GreenGradAnimator01)
            .Field("GreenRectObject01", &GreenScript::GreenRectObject01)
            .Field("GreenRectObject02", &GreenScript::GreenRectObject02)
            .Field("GreenRectObject03", &GreenScript::GreenRectObject03)
            .Op("InGreenClick", &GreenScript::InGreenClick)
            .Op("GreenBackButtonClick", &GreenScript::GreenBackButtonClick)
            .Op("GradationTrueBlack", &GreenScript::GradationTrueBlack)
            .Op("GradationTrueBlackShort", &GreenScript::GradationTrueBlackShort)
            .Op("GradationTrueGray", &GreenScript::GradationTrueGray)
            .Op("GradationChoice", &GreenScript::GradationChoice)
            .Shared(GreenState::Shared());
    return type;
}

}  // namespace fd::game
