// What the content loader makes sure of while it reads the JSON, checked again on a scene that
// comes from elsewhere (the compact form): a hash tells an intact form from a damaged one, but not
// whether this build still has every component type, field and operation the scene names, nor
// that a crafted form keeps to the content's rules. The runtime relies on all of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/content.h"

namespace fd::engine {

// The first problem of a scene (naming the object), or nothing when the scene is one the
// loader could have given. A scene's drawings are left to ShapesProblem, which is asked when a
// drawing is first decoded.
std::optional<std::string> SceneProblem(const SceneDef& scene, const ComponentRegistry& registry);

// The first problem of a drawing's shapes, or nothing.
std::optional<std::string> ShapesProblem(const std::vector<Shape>& shapes);

}  // namespace fd::engine
