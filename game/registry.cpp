#include "game/registry.h"

namespace fd::game {

std::vector<const ComponentType*> ComponentTypes() { return {}; }

void ResetAllSharedState() {}

}  // namespace fd::game
