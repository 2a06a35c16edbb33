#include "game/navigation/room_pattern.h"

namespace fd::game {

void PlayFade(SceneObject* overlay, AnimationController* controller, const std::string& state) {
    Show(overlay);
    if (!controller) return;
    controller->Play(state, 0, 0);
    controller->SetTrigger(state);
}

void StartAnimation(SceneObject* cover, SceneObject* animationObject,
                    AnimationController* controller, const std::string& trigger) {
    Show(cover);
    Show(animationObject);
    Fire(controller, trigger);
}

}  // namespace fd::game
