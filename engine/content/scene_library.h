// The scenes a run can load. A scene is either loaded already or loaded the first time it is
// asked for (the compact form decodes only the scenes that a play reaches).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content.h"

namespace fd::engine {

class SceneLibrary {
  public:
    using Loader = std::function<SceneDef()>;

    SceneLibrary() = default;
    // Every scene loaded already (implicit: a map of scenes is a library).
    SceneLibrary(std::map<std::string, SceneDef> scenes);

    void AddLoaded(const std::string& name, SceneDef scene);
    // `load` runs when the scene is first asked for; what it throws reaches the caller, and the
    // next request runs it again.
    void AddDeferred(const std::string& name, Loader load);

    bool Has(const std::string& name) const { return scenes_.count(name) > 0; }
    std::vector<std::string> Names() const;
    // Whether the scene has been loaded (by Get or from the start).
    bool IsLoaded(const std::string& name) const;
    // The scene, loaded now if it has not been; it stays where it is for the library's life.
    // Throws std::out_of_range for a scene the library does not have.
    const SceneDef& Get(const std::string& name);

  private:
    struct Slot {
        std::optional<SceneDef> scene;
        Loader load;
    };
    std::map<std::string, Slot> scenes_;
};

}  // namespace fd::engine
