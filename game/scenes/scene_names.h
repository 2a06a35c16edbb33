// The scenes the game's code loads by name. Content must hold every one of them: a start checks
// it, so that no play can end at a scene that is not there.
#pragma once

#include <array>

namespace fd::game {

inline constexpr const char* kTitleScene = "TitleScene";
inline constexpr const char* kMainScene = "MainScene";
inline constexpr const char* kEndScene = "EndScene";
inline constexpr std::array<const char*, 3> kScenesLoadedByName{kTitleScene, kMainScene, kEndScene};

}  // namespace fd::game
