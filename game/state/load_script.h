// Puts the saved game back when the main scene loads: the fade-in, the 42 stored fields (a
// milestone that the end of the game cut off half-way completed), and every held item into its
// slot.
#pragma once

#include <array>

#include "platform/component_type.h"

namespace fd::game {

class LoadScript : public Component {
  public:
    UiRect* ItemBox01 = nullptr;
    UiRect* ItemBox02 = nullptr;
    UiRect* ItemBox03 = nullptr;
    UiRect* ItemBox04 = nullptr;
    UiRect* ItemBox05 = nullptr;
    AnimationController* NextSceneAimeAnimator = nullptr;

    void Start() override;

    static const ComponentType& Type();

  private:
    UiRect* SlotStrip(int slot) const;
};

}  // namespace fd::game
