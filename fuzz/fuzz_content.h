// What the content fuzz targets share: the game's registry, and loading a scene whose files
// come from memory. A content mistake is a ContentError; anything else escaping is a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/content/content.h"
#include "game/registry.h"

namespace fd::fuzz {

inline const engine::ComponentRegistry& Registry() {
    static const engine::ComponentRegistry registry(game::ComponentTypes());
    return registry;
}

// Loads the scene "S" whose scene.json is `index` and whose area files are `area(name)`.
inline void LoadFromMemory(const std::string& index,
                           const std::function<std::string(const std::string&)>& area) {
    auto read = [&](const std::filesystem::path& file) {
        return file.filename() == "scene.json" ? index : area(file.filename().string());
    };
    try {
        engine::LoadSceneWith("/fuzz/S", "S", read, Registry());
    } catch (const engine::ContentError&) {
        // A mistake found and named: what the loader is for.
    }
}

}  // namespace fd::fuzz
