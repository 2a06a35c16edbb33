/*
 * Helpers for fades, covered animations, dials and sequence checks; they keep no state of their
 * own and work only on what the caller passes in.
 */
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

// With 5 faces and a step of 80, value 4 at offset -320 goes back to 0 and 0.
void StepDial(int& value, int& offset, int faces, int step) {
    ++value;
    offset -= step;
    if (value >= faces) {
        value = 0;
        offset = 0;
    }
}

bool EndsWith(std::string_view input, std::string_view answer) {
    // The length test comes first because the unsigned subtraction would wrap round for a short
    // input.
    return input.size() >= answer.size() && input.substr(input.size() - answer.size()) == answer;
}

}  // namespace fd::game
