// The whole game in this process over a real save file whose every flush leaves a copy of the
// file as it lies on disk right after the write: no flush is missed, not even two in one frame
// or one in the middle of an animation or a delayed continuation.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/game_setup.h"
#include "engine/save/prefs_file.h"

namespace fd::test {

class CopyingPrefs : public engine::PrefsFile {
  public:
    CopyingPrefs(const std::filesystem::path& folder, std::vector<std::string>& copies)
        : PrefsFile(folder, [](const std::string&) {}), copies_(copies) {}

    void Flush() override {
        PrefsFile::Flush();
        std::ifstream in(FilePath(), std::ios::binary);
        copies_.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::vector<std::string>& copies_;
};

// A game started on `folder` (kept from game to game, as a player's disk is), its flushes
// copied into `copies`.
inline std::unique_ptr<bench::Game> GameCopyingFlushes(
    const std::filesystem::path& folder, std::vector<std::string>& copies, engine::VideoMode video,
    RuntimePlatform platform = RuntimePlatform::Desktop) {
    bench::GameOptions options{video, platform, folder, [&copies](const std::filesystem::path& f) {
                                   return std::make_unique<CopyingPrefs>(f, copies);
                               }};
    return std::make_unique<bench::Game>("TitleScene", bench::StartScenes(), options);
}

// The copies, each once, in the order they were first taken.
inline std::vector<std::string> Distinct(const std::vector<std::string>& copies) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (const auto& c : copies)
        if (seen.insert(c).second) out.push_back(c);
    return out;
}

}  // namespace fd::test
