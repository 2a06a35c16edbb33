// The callbacks that animation clips call: sounds, show and hide steps, fades, item pictures
// into slots, the decisions at the end of some animations, and the way to the ending.
#pragma once

#include <vector>

#include "platform/component_type.h"

namespace fd::game {

// The numbered fields have no fixed role: EndAnime01 shows AnimeObject02 while ReverTrueFalse
// hides it. What a callback does on screen therefore depends on how each component is wired, so
// check the content before changing one.
class AnimeScript : public Component {
  public:
    SceneObject* AnimeCoverObject = nullptr;
    SceneObject* AnimeObject01 = nullptr;
    SceneObject* AnimeObject02 = nullptr;
    SceneObject* AnimeObject03 = nullptr;
    SceneObject* AnimeObject04 = nullptr;
    SceneObject* AnimeObject05 = nullptr;
    SceneObject* AnimeGradationObject01 = nullptr;
    // Oto01 to Oto06 form pairs, one pair for each JyabaraABC from 1 to 3, with position 0 first;
    // Oto07 stands alone for 0. See JyabaraOtoChoice.
    SceneObject* JyabaraOto01 = nullptr;
    SceneObject* JyabaraOto02 = nullptr;
    SceneObject* JyabaraOto03 = nullptr;
    SceneObject* JyabaraOto04 = nullptr;
    SceneObject* JyabaraOto05 = nullptr;
    SceneObject* JyabaraOto06 = nullptr;
    SceneObject* JyabaraOto07 = nullptr;
    SceneObject* ItemGetOtoObject = nullptr;
    // Often used as a before and after pair: Jyabara02GakufuSasita hides the first and shows the
    // second.
    SceneObject* AnimeImageObject01 = nullptr;
    SceneObject* AnimeImageObject02 = nullptr;
    UiRect* AnimeRect00 = nullptr;
    UiRect* AnimeRect01 = nullptr;
    UiRect* AnimeRect02 = nullptr;
    UiRect* AnimeRect03 = nullptr;
    UiRect* AnimeRect04 = nullptr;
    UiRect* AnimeRect05 = nullptr;
    AnimationController* Animator01 = nullptr;
    AnimationController* GradationAnimator01 = nullptr;
    // Entry N belongs to OtoAnime0N, so the order matters. Keep a null entry rather than closing a
    // gap, or the later sounds shift by one.
    std::vector<const SoundClip*> audioClip;

    void Start() override;

    // Sounds.
    void OtoAnime00() { PlayClip(0); }
    void OtoAnime01() { PlayClip(1); }
    void OtoAnime02() { PlayClip(2); }
    void OtoAnime03() { PlayClip(3); }
    void OtoAnime04() { PlayClip(4); }
    void OtoAnime05() { PlayClip(5); }
    // Sounds by showing an object, so it needs neither audioClip nor Start.
    void ItemGetOto() { Show(ItemGetOtoObject); }
    // Show and hide.
    void AnimeOnlyTrue01() { Show(AnimeObject01); }
    void AnimeOnlyTrue02() { Show(AnimeObject02); }
    void AnimeOnlyTrue03() { Show(AnimeObject03); }
    void AnimeOnlyTrue04() { Show(AnimeObject04); }
    void AnimeOnlyFalse01() { Hide(AnimeObject01); }
    void AnimeOnlyFalse02() { Hide(AnimeObject02); }
    void AnimeOnlyFalse03() { Hide(AnimeObject03); }
    void AnimeOnlyFalse04() { Hide(AnimeObject04); }
    void CaverAnime01False();
    // Unlike CaverAnime01False, this leaves AnimeObject01 on show.
    void CoverOnlyFalse() { Hide(AnimeCoverObject); }
    void FurimukuMaileTrue01() { Show(AnimeImageObject01); }
    void FurimukuMaileTrue02() { Show(AnimeImageObject02); }
    void FurimukuMaileFalse01() { Hide(AnimeImageObject01); }
    void FurimukuMaileFalse02() { Hide(AnimeImageObject02); }
    // Same effect as FurimukuMaileTrue01, but registered under its own name, so content can call
    // either.
    void FrisbeeImageTrue() { Show(AnimeImageObject01); }
    void MikanFrisbeeImageTrue() { Show(AnimeImageObject02); }
    void ReverTrueFalse();
    void EndAnime01();
    void GakufuSasuTrue();
    // Fades.
    void GrayToClearTrue();
    void GrayToClearLongTrue();
    void ClearToGrayToClearTrue();
    void DeepGrayToClearTrue();
    void BlackToClearTrue();
    void ClearToWhiteToClearTrue();
    void ClearToBlackToClearTrue();
    // Item pictures into slots.
    void KyubanToru();
    void FrisbeeToru();
    // Moves the strip to the origin, away from the slot position that FrisbeeToru gives it; the
    // item's state is not touched.
    void FrisbeeInFalse() { MoveTo(AnimeRect02, 0, 0); }
    void MikanFrisbeeInFalse() { MoveTo(AnimeRect04, 0, 0); }
    void KeyToru();
    void JyabaraToru();
    void RenzToru();
    void MikanToruRect();
    // Decisions.
    void FrisbeeEnd();
    void KakeraTrue();
    void JyabaraOtoChoice();
    void Jyabara02GakufuSasita();
    // Scene change.
    void ToEndScene();

    static const ComponentType& Type();

  private:
    void PlayClip(std::size_t index);
    void Fade(const char* state);
    void ItemIntoSlot(UiRect* strip, const int& item);

    // Null until Start has run; PlayClip checks for that.
    SoundPlayer* audioSource = nullptr;
};

}  // namespace fd::game
