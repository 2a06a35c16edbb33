/*
 * Drives the sliding menu panel, the ways out of the room and the hints. A request for a hint
 * repeats the last picture while its step is open; otherwise it leads through the yes/no panel to
 * ShowRewardedAd, and from there, at once or after a delay, to HintImageTrue, which picks and
 * saves the new step. The hint number and the panel's position are shared state, while the
 * pictures belong to the instance. Whatever raises MenuCover relies on a later call to lower it.
 */
#include "game/menu/menu_script.h"

#include "game/ads/banner_ad_script.h"
#include "game/ads/promo_ads_script.h"
#include "game/menu/hint_order.h"
#include "game/scenes/scene_names.h"
#include "game/state/reset.h"
#include "game/state/save_keys.h"

namespace fd::game {

namespace {

// How long after the video's start the new hint is shown, whatever the video does.
constexpr float kHintAfterVideoSeconds = 0.5f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The panel and the exits

// The slide runs behind the cover; its last frame puts the panel or the button in place.
void MenuScript::MenuButtonClick() {
    // The slide and its cover are shown in both directions, and MenuNo flips when the slide
    // starts, not when it ends. MenuImageTrue after opening, or MenuButtonTrue after closing,
    // takes both away again.
    Show(MenuINOutAnime);
    Show(MenuCover);
    if (MenuNo == 0) {
        Hide(MenuButton);
        Fire(MenuAnimator01, "MenuIn");
        MenuNo = 1;
    } else if (MenuNo == 1) {
        Hide(MenuImage);
        Fire(MenuAnimator01, "MenuOut");
        MenuNo = 0;
    }
}

void MenuScript::MenuImageTrue() {
    Show(MenuImage);
    Hide(MenuCover);
    Hide(MenuINOutAnime);
}

// Leaves MenuNo alone, as MenuImageTrue does, because MenuButtonClick has already switched it.
void MenuScript::MenuButtonTrue() {
    Show(MenuButton);
    Hide(MenuCover);
    Hide(MenuINOutAnime);
}

void MenuScript::PanelOpen() {
    Show(MenuObject01);
}

void MenuScript::NoBUtton() {
    Hide(MenuObject01);
}

// The fade that follows decides what comes next.
void MenuScript::ClearYesButton() {
    Show(GradetionAnime);
    Hide(MenuObject01);
    NonSave();
    // Of the three exits only this one asks for the saved data to be cleared.
    ClearSavedData(Prefs());
}

void MenuScript::ToTitleButton() {
    NonSave();
    Show(GradetionAnime);
    // Only starts the animation; the scene changes when ToTitleScene is called.
    Fire(MenuAnimator01, "ToTitleAnime");
}

void MenuScript::ToTitleScene() {
    Sys().scenes->LoadScene(kTitleScene);
}

void MenuScript::GradOnlyFalse() {
    Hide(GradetionAnime);
}

// Nothing is written on the way out: every milestone has been flushed when it happened.
void MenuScript::QuitYesButton() {
    NonSave();
    Sys().app->Quit();
}

void MenuScript::NonSave() {
    // The qualifier is needed: a plain NonSave() would find this method first and call itself
    // without end.
    game::NonSave();
}

// ---------------------------------------------------------------------------------------------
// The hints

void MenuScript::HintYesNoPanelOpenButton() {
    Show(HintCloseButton);
    // A hint already given is free while its step is open: with HintMitaNo at 5 and the key not
    // yet inserted, picture 5 comes back. A HintMitaNo of 0 counts as not open and falls through
    // to the checks below.
    if (HintStepOpen(HintMitaNo)) {
        Show(HintImage(HintMitaNo));
        Show(MenuWinOpenOto);
        return;
    }
    // This is the flag of the last step, so there is nothing left to hint at and no video is
    // offered.
    if (ItemState::HasiraOwaru == 1) {
        Show(SorryImage);
        Show(MenuWinOpenOto);
        return;
    }
    Show(AdYesNoPanel);
    // The panel is left by its own buttons, so the close button shown at the top is taken back.
    Hide(HintCloseButton);
}

void MenuScript::HintYesButton() {
    Hide(AdYesNoPanel);
    ShowRewardedAd();
}

// A new hint: the first open step's picture, saved as the one to repeat for free.
void MenuScript::HintImageTrue() {
    // Lowers the cover that ShowRewardedAd raised before the delay; on the direct path it was not
    // raised there.
    Hide(MenuCover);
    const int step = FirstOpenHintStep();
    Milestone milestone(Prefs());
    if (step == 0) {
        Show(SorryImage);
        // No step is left, so the number is written back unchanged.
        milestone.Store(HintMitaNo);
    } else if (step == kShadowHintStep) {
        Show(HintImage(step));
        // Setting the clue's flag below closes step 21 right away. The next request therefore
        // finds it done and does not repeat this picture; the next new hint is a later step, such
        // as 22.
        HintMitaNo = step;
        // The hint shows the shadow clue itself, so it counts as seen.
        milestone.Set(ItemState::KageHintoMita, 1).Store(HintMitaNo);
    } else {
        Show(HintImage(step));
        milestone.Set(HintMitaNo, step);
    }
    // All three branches only collect their values in the milestone; this one call flushes them.
    milestone.Flush();
    Show(HintCloseButton);
}

void MenuScript::HintCloseButtonClick() {
    // Hides all the pictures because the number of the one on screen is not looked up; HintMitaNo
    // stays, so the hint can be repeated.
    for (SceneObject* image : HintImages()) Hide(image);
    Hide(SorryImage);
    Hide(HintCloseButton);
}

// The hint comes by the delayed call whatever the video does; without a video, at once.
void MenuScript::ShowRewardedAd() {
    // This flag is shared by the run, not by the scene. While it is false the player gets the hint
    // without cover or delay.
    if (!PromoAdsState::loadSita) {
        HintImageTrue();
        return;
    }
    // Without a linked script only the video is left out; the cover and the delayed hint follow
    // all the same.
    if (promoAdsScript) promoAdsScript->ShowRewardedAd();
    BannerAdScript::HideBanner();
    EngineLog().Write("隠れる");
    Show(MenuCover);
    // This call must follow the cover, since HintImageTrue is what lowers it. The string is the
    // name under which Type() registers the method, so the two have to be renamed together.
    Invoke("HintImageTrue", kHintAfterVideoSeconds);
}

// Position N - 1 holds the picture of step N, the same order as the step table, so both must
// change together.
std::array<SceneObject*, 24> MenuScript::HintImages() const {
    return {HintImage01, HintImage02, HintImage03, HintImage04, HintImage05, HintImage06,
            HintImage07, HintImage08, HintImage09, HintImage10, HintImage11, HintImage12,
            HintImage13, HintImage14, HintImage15, HintImage16, HintImage17, HintImage18,
            HintImage19, HintImage20, HintImage21, HintImage22, HintImage23, HintImage24};
}

SceneObject* MenuScript::HintImage(int step) const {
    // Step 0, meaning no hint yet, gives nullptr here rather than an index below the array.
    if (step < 1 || step > kHintSteps) return nullptr;
    return HintImages()[static_cast<std::size_t>(step - 1)];
}

const ComponentType& MenuScript::Type() {
    using S = MenuScript;
    // Built once, on the first call. The name strings are separate from the members, so renaming a
    // member does not rename its entry.
    static const ComponentType type =
        ComponentType::Of<S>("MenuScript")
            .Field("MenuImage", &S::MenuImage)
            .Field("MenuINOutAnime", &S::MenuINOutAnime)
            .Field("MenuButton", &S::MenuButton)
            .Field("MenuObject01", &S::MenuObject01)
            .Field("MenuCover", &S::MenuCover)
            .Field("GradetionAnime", &S::GradetionAnime)
            .Field("MenuAnimator01", &S::MenuAnimator01)
            .Field("MenuAnimator02", &S::MenuAnimator02)
            .Field("promoAdsScript", &S::promoAdsScript)
            .Field("HintCloseButton", &S::HintCloseButton)
            .Field("HintImage01", &S::HintImage01)
            .Field("HintImage02", &S::HintImage02)
            .Field("HintImage03", &S::HintImage03)
            .Field("HintImage04", &S::HintImage04)
            .Field("HintImage05", &S::HintImage05)
            .Field("HintImage06", &S::HintImage06)
            .Field("HintImage07", &S::HintImage07)
            .Field("HintImage08", &S::HintImage08)
            .Field("HintImage09", &S::HintImage09)
            .Field("HintImage10", &S::HintImage10)
            .Field("HintImage11", &S::HintImage11)
            .Field("HintImage12", &S::HintImage12)
            .Field("HintImage13", &S::HintImage13)
            .Field("HintImage14", &S::HintImage14)
            .Field("HintImage15", &S::HintImage15)
            .Field("HintImage16", &S::HintImage16)
            .Field("HintImage17", &S::HintImage17)
            .Field("HintImage18", &S::HintImage18)
            .Field("HintImage19", &S::HintImage19)
            .Field("HintImage20", &S::HintImage20)
            .Field("HintImage21", &S::HintImage21)
            .Field("HintImage22", &S::HintImage22)
            .Field("HintImage23", &S::HintImage23)
            .Field("HintImage24", &S::HintImage24)
            .Field("AdYesNoPanel", &S::AdYesNoPanel)
            .Field("SorryImage", &S::SorryImage)
            .Field("MenuWinOpenOto", &S::MenuWinOpenOto)
            .Op("MenuButtonClick", &S::MenuButtonClick)
            .Op("MenuImageTrue", &S::MenuImageTrue)
            .Op("MenuButtonTrue", &S::MenuButtonTrue)
            .Op("PanelOpen", &S::PanelOpen)
            .Op("NoBUtton", &S::NoBUtton)
            .Op("ClearYesButton", &S::ClearYesButton)
            .Op("ToTitleButton", &S::ToTitleButton)
            .Op("ToTitleScene", &S::ToTitleScene)
            .Op("GradOnlyFalse", &S::GradOnlyFalse)
            .Op("QuitYesButton", &S::QuitYesButton)
            .Op("NonSave", &S::NonSave)
            .Op("HintYesNoPanelOpenButton", &S::HintYesNoPanelOpenButton)
            .Op("HintYesButton", &S::HintYesButton)
            .Op("HintImageTrue", &S::HintImageTrue)
            .Op("HintCloseButtonClick", &S::HintCloseButtonClick)
            .Op("ShowRewardedAd", &S::ShowRewardedAd)
            .Shared(MenuState::Shared());
    return type;
}

}  // namespace fd::game
