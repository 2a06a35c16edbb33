// The round hall: which door it faces, turning, opening and closing the door in front, and the
// record of the door order once the lens clue has been seen.
#pragma once

#include <string>

#include "game/state/shared_state.h"
#include "platform/component_type.h"

namespace fd::game {

class KaitenScript : public Component, public KaitenState {
  public:
    SceneObject* CoverObject = nullptr;
    SceneObject* RedCloseObject = nullptr;
    SceneObject* BlueCloseObject = nullptr;
    SceneObject* YellowCloseObject = nullptr;
    SceneObject* GreenCloseObject = nullptr;
    SceneObject* RedOpenObject = nullptr;
    SceneObject* BlueOpenObject = nullptr;
    SceneObject* YellowOpenObject = nullptr;
    SceneObject* GreenOpenObject = nullptr;
    SceneObject* KaitenAnimeObject = nullptr;
    AnimationController* KaitenAnimator = nullptr;

    void RightButton();
    void LeftButton();
    void DoorsOpenButtonClick(const std::string& KString);
    void DoorsCloseButtonClick();
    void Cut01();
    void Cut02();
    void Cut03();

    static const ComponentType& Type();

  private:
    struct Turn {
        int from;
        const char* trigger;
        int to;
    };
    void TurnBy(const Turn (&table)[4]);
    SceneObject* CloseObject(int door) const;
    SceneObject* OpenObject(int door) const;
};

}  // namespace fd::game
