/*
 * Carries out the steps that animation clips ask for by name, through the operations registered in
 * Type. Most only show, hide, fade or move what the component's fields point to. A few read the
 * shared item and room state to decide whether to start a further animation or take the cover
 * down, and two of those also save progress. Sounds played from the clip list need the player that
 * Start creates.
 */
#include "game/presentation/anime_script.h"

#include "game/navigation/room_pattern.h"
#include "game/scenes/scene_names.h"
#include "game/state/items.h"
#include "game/state/save_keys.h"

namespace fd::game {

void AnimeScript::Start() {
    audioSource = &AddSoundPlayer();
}

// Does nothing when the list is too short, the entry is null or Start has not yet run, so a clip
// may call a sound that this component was not given.
void AnimeScript::PlayClip(std::size_t index) {
    if (index >= audioClip.size() || !audioClip[index] || !audioSource) return;
    audioSource->PlayOneShot(*audioClip[index]);
}

// The common way to finish an animation: the cover and the animation object go together.
// GakufuSasuTrue, FrisbeeEnd and Jyabara02GakufuSasita end through it as well.
void AnimeScript::CaverAnime01False() {
    Hide(AnimeCoverObject);
    Hide(AnimeObject01);
}

void AnimeScript::ReverTrueFalse() {
    Hide(AnimeObject02);
    Show(AnimeObject04);
}

void AnimeScript::EndAnime01() {
    Hide(AnimeObject01);
    Show(AnimeObject02);
}

// Puts the lasting picture in place before the animation object is taken away.
void AnimeScript::GakufuSasuTrue() {
    Show(AnimeObject02);
    Hide(AnimeObject03);
    CaverAnime01False();
}

// PlayFade uses the string both as state and as trigger, so the controller needs the two under the
// same name. Nothing in this class hides the overlay again.
void AnimeScript::Fade(const char* state) {
    PlayFade(AnimeGradationObject01, GradationAnimator01, state);
}
void AnimeScript::GrayToClearTrue() {
    Fade(kGrayToClear);
}
void AnimeScript::GrayToClearLongTrue() {
    Fade(kGrayToClearLong);
}
void AnimeScript::ClearToGrayToClearTrue() {
    Fade("ClearToGrayToClear");
}
void AnimeScript::DeepGrayToClearTrue() {
    Fade("DeepGrayToClear");
}
void AnimeScript::BlackToClearTrue() {
    Fade(kBlackToClear);
}
void AnimeScript::ClearToWhiteToClearTrue() {
    Fade("ClearToWhiteToClear");
}
void AnimeScript::ClearToBlackToClearTrue() {
    Fade("ClearToBlackToClear");
}

// The picture only: the item's state was set by whoever started the animation.
void AnimeScript::ItemIntoSlot(UiRect* strip, const int& item) {
    ItemGetOto();
    MoveTo(strip, kPlainColumn, ItemOf(item).Y());
}
// Moves the same strip field as FrisbeeToru; the two differ only in the item that gives the row.
// KeyToru and JyabaraToru share AnimeRect03 in the same way, and RenzToru and MikanToruRect share
// AnimeRect05.
void AnimeScript::KyubanToru() {
    ItemIntoSlot(AnimeRect02, ItemState::KyubanToru);
}
void AnimeScript::FrisbeeToru() {
    ItemIntoSlot(AnimeRect02, ItemState::FrisbeeToru);
}
void AnimeScript::KeyToru() {
    ItemIntoSlot(AnimeRect03, ItemState::KeyToru);
}
void AnimeScript::JyabaraToru() {
    ItemIntoSlot(AnimeRect03, ItemState::JyabaraToru);
}
void AnimeScript::RenzToru() {
    ItemIntoSlot(AnimeRect05, ItemState::RenzToru);
}
void AnimeScript::MikanToruRect() {
    ItemIntoSlot(AnimeRect05, ItemState::MikanToru);
}

// Decides what follows the frisbee's animation. The first time, the room turns and the cover stays
// up; later calls take the cover down, and show AnimeImageObject02 as long as PaperToru01 is still
// 0.
void AnimeScript::FrisbeeEnd() {
    if (ItemState::BlueKaitenOwaru == 0) {
        GrayToClearLongTrue();
        Fire(Animator01, "BlueKaiten");  // the room turns; a later event ends the animation
        // Saved as the turn starts, not when it ends. From here on BlueScript::ThrowFrisbee no
        // longer looks at the rings but counts the throws of a series.
        Milestone(Prefs()).Set(ItemState::BlueKaitenOwaru, 1).Flush();
    } else if (ItemState::BlueKaitenOwaru == 1 && ItemState::PaperToru01 == 0) {
        CaverAnime01False();
        Show(AnimeImageObject02);
    } else {
        CaverAnime01False();
    }
}

// Only ever shows the object; with the lock unsolved it is left as it was, not hidden.
void AnimeScript::KakeraTrue() {
    if (ItemState::YellowLockOwaru == 1) Show(AnimeObject05);
}

// Picks the sound object from JyabaraABC and the position JyabaraNunber. For 0 it is JyabaraOto07
// at either position; 2 with position 1 gives sounds[1][1], which is JyabaraOto04.
void AnimeScript::JyabaraOtoChoice() {
    const int abc = GreenState::JyabaraABC;
    const int pos = GreenState::JyabaraNunber;
    if (abc == 0) return Show(JyabaraOto07);
    // Must come before the table lookup, which has rows for 1 to 3 and columns for 0 and 1 only.
    // Other values show nothing.
    if (abc < 1 || abc > 3 || (pos != 0 && pos != 1)) return;
    SceneObject* const sounds[3][2] = {
        {JyabaraOto01, JyabaraOto02}, {JyabaraOto03, JyabaraOto04}, {JyabaraOto05, JyabaraOto06}};
    Show(sounds[abc - 1][pos]);
}

// Chooses among three endings, in order: the mikan is handed over, the long animation runs, or the
// cover simply goes. The first two swap the pictures and leave the cover up.
void AnimeScript::Jyabara02GakufuSasita() {
    if (ItemState::GakufuToru == 4 && ItemState::MikanToru == 0) {
        // Setting MikanToru closes this branch for later calls. The picture reaches its slot
        // separately, through MikanToruRect.
        Milestone(Prefs()).Set(ItemState::MikanToru, 1).Flush();
        Hide(AnimeImageObject01);
        Show(AnimeImageObject02);
        Fire(Animator01, "MiaknMorau");
    } else if (RedState::JyabaraLongNum == 1) {
        Hide(AnimeImageObject01);
        Show(AnimeImageObject02);
        Fire(Animator01, "JyabaraLong");
        // The request is used up, so the next call does not run the long animation again. If the
        // mikan branch was taken instead, the request stays pending for a later call.
        RedState::JyabaraLongNum = 0;
    } else {
        CaverAnime01False();
    }
}

void AnimeScript::ToEndScene() {
    Sys().scenes->LoadScene(kEndScene);
}

const ComponentType& AnimeScript::Type() {
    using S = AnimeScript;
    // Built once, on the first call, and kept until the program ends. The strings are the names
    // content uses, so renaming a member in C++ leaves them valid, while changing a string breaks
    // content that uses it. audioSource is left out because Start fills it.
    static const ComponentType type =
        ComponentType::Of<S>("AnimeScript")
            .Field("AnimeCoverObject", &S::AnimeCoverObject)
            .Field("AnimeObject01", &S::AnimeObject01)
            .Field("AnimeObject02", &S::AnimeObject02)
            .Field("AnimeObject03", &S::AnimeObject03)
            .Field("AnimeObject04", &S::AnimeObject04)
            .Field("AnimeObject05", &S::AnimeObject05)
            .Field("AnimeGradationObject01", &S::AnimeGradationObject01)
            .Field("JyabaraOto01", &S::JyabaraOto01)
            .Field("JyabaraOto02", &S::JyabaraOto02)
            .Field("JyabaraOto03", &S::JyabaraOto03)
            .Field("JyabaraOto04", &S::JyabaraOto04)
            .Field("JyabaraOto05", &S::JyabaraOto05)
            .Field("JyabaraOto06", &S::JyabaraOto06)
            .Field("JyabaraOto07", &S::JyabaraOto07)
            .Field("ItemGetOtoObject", &S::ItemGetOtoObject)
            .Field("AnimeImageObject01", &S::AnimeImageObject01)
            .Field("AnimeImageObject02", &S::AnimeImageObject02)
            .Field("AnimeRect00", &S::AnimeRect00)
            .Field("AnimeRect01", &S::AnimeRect01)
            .Field("AnimeRect02", &S::AnimeRect02)
            .Field("AnimeRect03", &S::AnimeRect03)
            .Field("AnimeRect04", &S::AnimeRect04)
            .Field("AnimeRect05", &S::AnimeRect05)
            .Field("Animator01", &S::Animator01)
            .Field("GradationAnimator01", &S::GradationAnimator01)
            .Field("audioClip", &S::audioClip)
            .Op("OtoAnime00", &S::OtoAnime00)
            .Op("OtoAnime01", &S::OtoAnime01)
            .Op("OtoAnime02", &S::OtoAnime02)
            .Op("OtoAnime03", &S::OtoAnime03)
            .Op("OtoAnime04", &S::OtoAnime04)
            .Op("OtoAnime05", &S::OtoAnime05)
            .Op("ItemGetOto", &S::ItemGetOto)
            .Op("AnimeOnlyTrue01", &S::AnimeOnlyTrue01)
            .Op("AnimeOnlyTrue02", &S::AnimeOnlyTrue02)
            .Op("AnimeOnlyTrue03", &S::AnimeOnlyTrue03)
            .Op("AnimeOnlyTrue04", &S::AnimeOnlyTrue04)
            .Op("AnimeOnlyFalse01", &S::AnimeOnlyFalse01)
            .Op("AnimeOnlyFalse02", &S::AnimeOnlyFalse02)
            .Op("AnimeOnlyFalse03", &S::AnimeOnlyFalse03)
            .Op("AnimeOnlyFalse04", &S::AnimeOnlyFalse04)
            .Op("CaverAnime01False", &S::CaverAnime01False)
            .Op("CoverOnlyFalse", &S::CoverOnlyFalse)
            .Op("FurimukuMaileTrue01", &S::FurimukuMaileTrue01)
            .Op("FurimukuMaileTrue02", &S::FurimukuMaileTrue02)
            .Op("FurimukuMaileFalse01", &S::FurimukuMaileFalse01)
            .Op("FurimukuMaileFalse02", &S::FurimukuMaileFalse02)
            .Op("FrisbeeImageTrue", &S::FrisbeeImageTrue)
            .Op("MikanFrisbeeImageTrue", &S::MikanFrisbeeImageTrue)
            .Op("ReverTrueFalse", &S::ReverTrueFalse)
            .Op("EndAnime01", &S::EndAnime01)
            .Op("GakufuSasuTrue", &S::GakufuSasuTrue)
            .Op("GrayToClearTrue", &S::GrayToClearTrue)
            .Op("GrayToClearLongTrue", &S::GrayToClearLongTrue)
            .Op("ClearToGrayToClearTrue", &S::ClearToGrayToClearTrue)
            .Op("DeepGrayToClearTrue", &S::DeepGrayToClearTrue)
            .Op("BlackToClearTrue", &S::BlackToClearTrue)
            .Op("ClearToWhiteToClearTrue", &S::ClearToWhiteToClearTrue)
            .Op("ClearToBlackToClearTrue", &S::ClearToBlackToClearTrue)
            .Op("KyubanToru", &S::KyubanToru)
            .Op("FrisbeeToru", &S::FrisbeeToru)
            .Op("FrisbeeInFalse", &S::FrisbeeInFalse)
            .Op("MikanFrisbeeInFalse", &S::MikanFrisbeeInFalse)
            .Op("KeyToru", &S::KeyToru)
            .Op("JyabaraToru", &S::JyabaraToru)
            .Op("RenzToru", &S::RenzToru)
            .Op("MikanToruRect", &S::MikanToruRect)
            .Op("FrisbeeEnd", &S::FrisbeeEnd)
            .Op("KakeraTrue", &S::KakeraTrue)
            .Op("JyabaraOtoChoice", &S::JyabaraOtoChoice)
            .Op("Jyabara02GakufuSasita", &S::Jyabara02GakufuSasita)
            .Op("ToEndScene", &S::ToEndScene);
    return type;
}

}  // namespace fd::game
