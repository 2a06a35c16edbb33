/*
 * Keeps scenes by name, each slot holding either a finished scene or the function that makes it,
 * which Get runs on the first request. Adding a name again replaces its slot.
 */
#include "engine/content/scene_library.h"

namespace fd::engine {

SceneLibrary::SceneLibrary(std::map<std::string, SceneDef> scenes) {
    for (auto& [name, scene] : scenes) AddLoaded(name, std::move(scene));
}

void SceneLibrary::AddLoaded(const std::string& name, SceneDef scene) {
    scenes_[name] = Slot{std::move(scene), nullptr};
}

void SceneLibrary::AddDeferred(const std::string& name, Loader load) {
    scenes_[name] = Slot{std::nullopt, std::move(load)};
}

std::vector<std::string> SceneLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : scenes_) names.push_back(entry.first);
    return names;
}

bool SceneLibrary::IsLoaded(const std::string& name) const {
    const auto it = scenes_.find(name);
    return it != scenes_.end() && it->second.scene.has_value();
}

const SceneDef& SceneLibrary::Get(const std::string& name) {
    Slot& slot = scenes_.at(name);
    if (!slot.scene) {
        // If the loader throws, neither line takes effect: the slot stays empty and keeps its
        // loader.
        slot.scene = slot.load();
        slot.load = nullptr;
    }
    return *slot.scene;
}

}  // namespace fd::engine
