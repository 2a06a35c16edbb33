// Every component type of the game, for the engine to create and wire from content.
#pragma once

#include <vector>

#include "platform/component_type.h"

namespace fd::game {

std::vector<const ComponentType*> ComponentTypes();

// Puts every shared field of every component back to its program-start value.
void ResetAllSharedState();

}  // namespace fd::game
