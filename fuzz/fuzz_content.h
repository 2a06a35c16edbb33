// What the content fuzz targets share: the game's registry, and loading a scene whose files
// come from memory. A content mistake is a ContentError; anything else escaping is a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/content.h"
#include "engine/draw/draw_list.h"
#include "engine/runtime/engine.h"
#include "game/registry.h"
#include "support/fakes.h"

namespace fd::fuzz {

inline const engine::ComponentRegistry& Registry() {
    static const engine::ComponentRegistry registry(game::ComponentTypes());
    return registry;
}

// Loads the scene "S" whose scene.json is `index` and whose area files are `area(name)`.
inline std::optional<engine::SceneDef> LoadFromMemory(
    const std::string& index, const std::function<std::string(const std::string&)>& area) {
    auto read = [&](const std::filesystem::path& file) {
        return file.filename() == "scene.json" ? index : area(file.filename().string());
    };
    try {
        return engine::LoadSceneWith("/fuzz/S", "S", read, Registry());
    } catch (const engine::ContentError&) {
        return std::nullopt;  // a mistake found and named: what the loader is for
    }
}

// Content that loads must also run: the scene started, a tap at every tap area (one a frame,
// as a finger makes them), a second of frames, and its picture built.
inline void Play(engine::SceneDef scene) {
    game::ResetAllSharedState();
    {
        testing::FakePrefs prefs;
        engine::SceneLibrary scenes;
        scenes.AddLoaded("S", std::move(scene));
        engine::Engine engine(Registry(), std::move(scenes), prefs);
        engine.Start("S");
        std::vector<std::pair<float, float>> centres;
        for (engine::Object* obj : engine.Current().InTreeOrder()) {
            if (!obj->Def().tap) continue;
            const auto f = engine.WorldFrame(*obj);
            centres.emplace_back(f.x + f.w / 2, f.y + f.h / 2);
        }
        for (const auto& [x, y] : centres) {
            engine.QueueTap(x, y);
            engine.Frame(1.0 / 60);
        }
        for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
        engine::BuildDrawList(engine);
    }
    game::ResetAllSharedState();
}

}  // namespace fd::fuzz
