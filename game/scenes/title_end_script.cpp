/*
 * Answers the taps of the title and ending screens: one handler swaps two objects, one loads the
 * main scene, and three open web pages whose addresses come from the settings. The handlers share
 * no state.
 */
#include "game/scenes/title_end_script.h"

#include "game/scenes/scene_names.h"

namespace fd::game {

// One way only: nothing closes the door again.
void TitleEndScript::OpenCloseClick() {
    Hide(OpenEndObject01);
    Show(OpenEndObject02);
}

void TitleEndScript::NextScene() {
    // The constant is also in kScenesLoadedByName, the list of scenes content must hold; a name
    // written out here would escape it.
    Sys().scenes->LoadScene(kMainScene);
}

void TitleEndScript::ReviewButton() {
    Sys().app->OpenURL(Sys().settings.reviewUrl);
}

void TitleEndScript::MoreButton() {
    Sys().app->OpenURL(Sys().settings.moreAppsUrl);
}

void TitleEndScript::PrivacyButton() {
    Sys().app->OpenURL(Sys().settings.privacyUrl);
}

const ComponentType& TitleEndScript::Type() {
    using S = TitleEndScript;
    // Built on the first call and shared afterwards. The strings are independent of the C++ names,
    // so renaming a method leaves its registered name unchanged.
    static const ComponentType type = ComponentType::Of<S>("TitleEndScript")
                                          .Field("OpenEndObject01", &S::OpenEndObject01)
                                          .Field("OpenEndObject02", &S::OpenEndObject02)
                                          .Op("OpenCloseClick", &S::OpenCloseClick)
                                          .Op("NextScene", &S::NextScene)
                                          .Op("ReviewButton", &S::ReviewButton)
                                          .Op("MoreButton", &S::MoreButton)
                                          .Op("PrivacyButton", &S::PrivacyButton);
    return type;
}

}  // namespace fd::game
