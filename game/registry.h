// Every component type of the game, for the engine to create and wire from content.
#pragma once

#include <string>
#include <vector>

#include "platform/component_type.h"

namespace fd::game {

std::vector<const ComponentType*> ComponentTypes();

// The scenes the game's code loads by name, the one a game starts in first: content must hold
// every one of them.
std::vector<std::string> ScenesLoadedByName();

// Puts every shared field of every component back to its program-start value.
void ResetAllSharedState();

}  // namespace fd::game
