// The scenes a test's own content folder needs beside the one it tests: the game loads the
// title and the ending scene by name, so a start checks that every content folder holds them.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace fd::test {

inline void WriteStandInScenes(const std::filesystem::path& contentDir) {
    for (const auto& [scene, area] : {std::pair{"TitleScene", "Title"}, {"EndScene", "End"}}) {
        std::filesystem::create_directories(contentDir / scene);
        std::ofstream(contentDir / scene / "scene.json")
            << R"({"areas": [")" << area << R"(.json"]})";
        std::ofstream(contentDir / scene / (std::string(area) + ".json"))
            << R"({"name": ")" << area << R"("})";
    }
}

}  // namespace fd::test
