// The mechanics that the hall, the four rooms and the animation callbacks share.
#pragma once

#include <string>

#include "platform/scene.h"

namespace fd::game {

// Fade state and trigger names.
inline constexpr const char* kBlackToClear = "BlackToClear";
inline constexpr const char* kGrayToClear = "GrayToClear";
inline constexpr const char* kGrayToClearLong = "GrayToClearLong";
inline constexpr const char* kBlackToClearShort = "BlackToClearShort";

// Shows the fade overlay, plays the state from the start and fires the trigger of that name.
void PlayFade(SceneObject* overlay, AnimationController* controller, const std::string& state);

// Starts an animation behind the cover: the clip's own events take the cover away again.
void StartAnimation(SceneObject* cover, SceneObject* animationObject,
                    AnimationController* controller, const std::string& trigger);

}  // namespace fd::game
