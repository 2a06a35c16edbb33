// The scenes in a compact binary form, written by the build from the validated JSON and read at
// start instead of the JSON while the content files are those it was written from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/content.h"

namespace fd::engine {

// The compact form of every scene of `contentDir`, each loaded by the validating loader.
// Throws ContentError as LoadScene does.
std::string WriteCompactScenes(const std::filesystem::path& contentDir,
                               const ComponentRegistry& registry);

// The scene from `compact` (the bytes of such a file) when it holds the scene and every file
// the scene was written from has the same bytes in `contentDir` now; nothing when the form is
// stale, damaged or from another registry.
std::optional<SceneDef> ReadCompactScene(const std::string& compact,
                                         const std::filesystem::path& contentDir,
                                         const std::string& scene,
                                         const ComponentRegistry& registry);

// What a start uses: the scene from the compact form, or else from the JSON as LoadScene gives
// it (with its errors).
SceneDef LoadSceneCompactFirst(const std::string& compact, const std::filesystem::path& contentDir,
                               const std::string& scene, const ComponentRegistry& registry);

// Every scene of the content folder, compact form first.
std::map<std::string, SceneDef> LoadScenesCompactFirst(const std::filesystem::path& contentDir,
                                                       const std::string& compact,
                                                       const ComponentRegistry& registry);

// The bytes of a compact file, or nothing when there is none (or it is not a plain file).
std::string ReadCompactFile(const std::filesystem::path& file);

// One scene in the compact encoding, and back: its files named in `folder`. Nothing when the
// bytes are not a whole encoding.
std::string EncodeScene(const SceneDef& scene);
std::optional<SceneDef> DecodeScene(std::string_view encoding, const std::filesystem::path& folder);

}  // namespace fd::engine
