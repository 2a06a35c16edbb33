// The game wired in this process as main() wires it (real content and components, the simulated
// ad networks, a save folder of its own), and the driver over it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/ads/sim_ads.h"
#include "engine/content/compact.h"
#include "engine/content/content.h"
#include "engine/runtime/engine.h"
#include "engine/save/prefs_file.h"
#include "frontends/common/driver.h"
#include "game/registry.h"

namespace fd::bench {

inline const std::filesystem::path kContent = FD_CONTENT_DIR;

inline const engine::ComponentRegistry& Registry() {
    static const engine::ComponentRegistry registry(game::ComponentTypes());
    return registry;
}

inline std::map<std::string, engine::SceneDef> LoadAllScenes() {
    std::map<std::string, engine::SceneDef> scenes;
    for (const auto& name : engine::SceneNames(kContent))
        scenes.emplace(name, engine::LoadScene(kContent, name, Registry()));
    return scenes;
}

// The scenes as a start loads them: from the build's compact form while content/ is unchanged.
inline std::shared_ptr<const engine::CompactScenes> CompactScenes() {
    static const auto compact =
        std::make_shared<const engine::CompactScenes>(FD_COMPACT_CONTENT, Registry());
    return compact;
}

inline engine::SceneLibrary StartScenes() {
    return engine::LoadScenesCompactFirst(kContent, CompactScenes(), Registry());
}

// A fresh folder under $TMPDIR (or /tmp), removed with the object.
class TempFolder {
  public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/fd_bench_XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The save file's store on a folder: a plain PrefsFile unless a test wants to watch it.
using MakePrefs =
    std::function<std::unique_ptr<engine::PrefsFile>(const std::filesystem::path& folder)>;

struct GameOptions {
    engine::VideoMode video = engine::VideoMode::NoFill;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::filesystem::path saveFolder;  // empty: a fresh folder of the game's own
    MakePrefs makePrefs;
};

class Game {
  public:
    explicit Game(const std::string& scene, engine::SceneLibrary scenes,
                  engine::VideoMode video = engine::VideoMode::NoFill)
        : Game(scene, std::move(scenes), GameOptions{video, RuntimePlatform::Desktop, {}, {}}) {}

    Game(const std::string& scene, engine::SceneLibrary scenes, const GameOptions& options)
        : folder_(options.saveFolder.empty() ? save_.Path() : options.saveFolder) {
        game::ResetAllSharedState();
        prefs_ = options.makePrefs
                     ? options.makePrefs(folder_)
                     : std::make_unique<engine::PrefsFile>(folder_, [](const std::string&) {});
        engine::EngineOptions engineOptions;
        engineOptions.platform = options.platform;
        engine_ = std::make_unique<engine::Engine>(Registry(), std::move(scenes), *prefs_,
                                                   std::move(engineOptions));
        video_ = std::make_unique<engine::SimRewardedVideo>(*engine_, options.video, 1.0);
        banner_ = std::make_unique<engine::SimBanner>(*engine_, engine::BannerMode::Ok);
        engine_->SetAds(video_.get(), banner_.get());
        engine_->Start(scene);
        const std::filesystem::path dir = folder_;
        hooks_.readSaveFile = [dir] { return engine::PrefsFile::ReadFromDisk(dir); };
        hooks_.ads = {video_.get(), banner_.get()};
        driver_ = std::make_unique<common::Driver>(*engine_, hooks_);
    }
    ~Game() {
        driver_.reset();
        banner_.reset();  // the networks post work to the engine: they go first
        video_.reset();
        engine_.reset();
        game::ResetAllSharedState();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Engine& Engine() { return *engine_; }
    engine::SimRewardedVideo& Video() { return *video_; }
    engine::SimBanner& Banner() { return *banner_; }
    const common::DriverHooks& Hooks() const { return hooks_; }
    std::string Ask(const std::string& command) { return driver_->Execute(command); }
    const std::filesystem::path& SaveFolder() const { return folder_; }

  private:
    TempFolder save_;
    std::filesystem::path folder_;
    std::unique_ptr<engine::PrefsFile> prefs_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SimRewardedVideo> video_;
    std::unique_ptr<engine::SimBanner> banner_;
    common::DriverHooks hooks_;
    std::unique_ptr<common::Driver> driver_;
};

}  // namespace fd::bench
