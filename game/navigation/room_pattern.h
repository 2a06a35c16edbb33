// The mechanics that the hall, the four rooms and the animation callbacks share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// One tap on a dial or switch: its value goes up by one and its strip offset down by one step;
// after the last face both are back at 0.
void StepDial(int& value, int& offset, int faces, int step);

// Whether an index from content names an element of the array (content is checked at load;
// this is the run-time guard).
template <class Array>
bool InRange(int index, const Array& array) {
    return index >= 0 && static_cast<std::size_t>(index) < array.size();
}

// Whether a sequence input ends with its answer (the answer's length of last letters).
bool EndsWith(std::string_view input, std::string_view answer);

}  // namespace fd::game
