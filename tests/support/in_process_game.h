// The whole game in this process, wired as main() wires it: the real content and components,
// the simulated ad networks, and a save store in memory. For long plays and fuzzing, where a
// process per run would be too slow.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/sim_ads.h"
#include "engine/content/content.h"
#include "engine/runtime/engine.h"
#include "game/registry.h"
#include "support/fakes.h"

namespace fd::testing {

inline const engine::ComponentRegistry& GameRegistry() {
    static const engine::ComponentRegistry registry(game::ComponentTypes());
    return registry;
}

// Every scene of the real content, read once.
inline const std::map<std::string, engine::SceneDef>& GameScenes() {
    static const auto scenes = [] {
        std::map<std::string, engine::SceneDef> out;
        for (const auto& name : engine::SceneNames(FD_CONTENT_DIR))
            out.emplace(name, engine::LoadScene(FD_CONTENT_DIR, name, GameRegistry()));
        return out;
    }();
    return scenes;
}

class InProcessGame {
  public:
    // `prefs`: the save store to play on (it must outlive the game); none: one in memory.
    explicit InProcessGame(const std::string& scene = "MainScene",
                           engine::VideoMode videoMode = engine::VideoMode::Ok,
                           RuntimePlatform platform = RuntimePlatform::Desktop,
                           Preferences* prefs = nullptr) {
        game::ResetAllSharedState();
        engine::EngineOptions options;
        options.platform = platform;
        engine_ = std::make_unique<engine::Engine>(GameRegistry(), GameScenes(),
                                                   prefs ? *prefs : prefs_, options);
        video_ = std::make_unique<engine::SimRewardedVideo>(*engine_, videoMode, 3.0);
        banner_ = std::make_unique<engine::SimBanner>(*engine_, engine::BannerMode::Ok);
        engine_->SetAds(video_.get(), banner_.get());
        // Settings of a test build: the networks answer only an app that names itself.
        engine_->Sys().settings = {"1000001", "fd-test-banner", "https://example.com/review",
                                   "https://example.com/apps", "https://example.com/privacy"};
        engine_->Start(scene);
    }
    ~InProcessGame() {
        // The networks post work to the engine: they go first.
        banner_.reset();
        video_.reset();
        engine_.reset();
        game::ResetAllSharedState();
    }
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    engine::Engine& Engine() { return *engine_; }
    engine::SimRewardedVideo& Video() { return *video_; }
    engine::SimBanner& Banner() { return *banner_; }

    // What a player could tap now: shown tap areas that are the top-most catcher at their
    // centre, with that centre.
    struct Target {
        engine::Object* object;
        float x, y;
    };
    std::vector<Target> Tappable() {
        std::vector<Target> out;
        for (engine::Object* obj : engine_->Current().InTreeOrder()) {
            if (!obj->Def().tap || !obj->ActiveInHierarchy()) continue;
            const auto f = engine_->WorldFrame(*obj);
            const float x = f.x + f.w / 2, y = f.y + f.h / 2;
            if (engine_->HitTest(x, y) == obj) out.push_back({obj, x, y});
        }
        return out;
    }

  private:
    FakePrefs prefs_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SimRewardedVideo> video_;
    std::unique_ptr<engine::SimBanner> banner_;
};

}  // namespace fd::testing
