// What tests of the content and its compact form share: the game's registry, and a file's
// bytes as they are on disk.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/content/content.h"
#include "game/registry.h"

namespace fd::test {

inline const engine::ComponentRegistry& GameRegistry() {
    static const engine::ComponentRegistry registry(game::ComponentTypes());
    return registry;
}

// Every byte of the file ("" when it cannot be read).
inline std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fd::test
