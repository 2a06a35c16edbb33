#include "frontends/common/boot.h"

#include <iostream>

#include "engine/content/compact.h"
#include "engine/content/content.h"
#include "frontends/common/ads_click.h"
#include "game/registry.h"

namespace fd::common {

namespace {

using Kind = BootError::Kind;

RuntimePlatform ParsePlatform(const std::string& name) {
    if (name == "android") return RuntimePlatform::Android;
    if (name == "desktop") return RuntimePlatform::Desktop;
    throw BootError(Kind::kBadChoice, "platform: not android or desktop: " + name);
}

// A scene fresh in the compact form is decoded when first loaded; every other scene is read
// and checked now, so that its errors show before the game starts. A compact form given in
// memory is the whole content: each scene is decoded from it when first loaded.
engine::SceneLibrary LoadScenes(const BootOptions& o, const engine::ComponentRegistry& registry,
                                const engine::CompactScenes::Warn& warn) {
    try {
        if (!o.compactForm.empty())
            return engine::LoadScenesFromCompact(std::make_shared<const engine::CompactScenes>(
                engine::CompactScenes::FromBytes(o.compactForm, registry)));
        std::shared_ptr<const engine::CompactScenes> compact;
        if (!o.compactFile.empty())
            compact = std::make_shared<const engine::CompactScenes>(o.compactFile, registry, warn);
        return engine::LoadScenesCompactFirst(o.contentDir, std::move(compact), registry);
    } catch (const engine::ContentError& e) {
        throw BootError(Kind::kContent, e.what());
    }
}

// Every scene the game's code can load is there, so that no play ends at a missing one.
void RequireScenes(const BootOptions& o, const engine::SceneLibrary& scenes) {
    if (scenes.Names().empty())
        throw BootError(Kind::kContent, "the content folder \"" + o.contentDir.string() +
                                            "\" holds no scenes (no <Scene>/scene.json in it)");
    for (const std::string& name : game::ScenesLoadedByName()) {
        if (scenes.Has(name)) continue;
        const engine::ContentError error((o.contentDir / name / "scene.json").string(), name,
                                         "no such file: the game loads the scene " + name);
        throw BootError(Kind::kContent, error.what());
    }
}

std::string StartScene(const BootOptions& o, const engine::SceneLibrary& scenes) {
    const std::string start = o.scene.empty() ? game::ScenesLoadedByName().front() : o.scene;
    if (!scenes.Has(start))
        throw BootError(Kind::kNoScene,
                        "no scene named " + start + " in \"" + o.contentDir.string() + "\"");
    return start;
}

}  // namespace

bool IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

Boot::Boot(const BootOptions& o, const OpenStore& openStore) : registry_(game::ComponentTypes()) {
    const auto videoMode = engine::ParseVideoMode(o.ads);
    if (!videoMode) throw BootError(Kind::kBadChoice, "ads: no such mode: " + o.ads);
    const auto bannerMode = engine::ParseBannerMode(o.banner);
    if (!bannerMode) throw BootError(Kind::kBadChoice, "banner: no such mode: " + o.banner);
    engine::EngineOptions eo;
    eo.platform = ParsePlatform(o.platform);
    eo.logSink = o.logSink;
    eo.language = o.language;
    eo.languageChosen = o.languageChosen;
    if (o.openUrl)
        eo.urlOpener = [open = o.openUrl](const std::string& url) {
            if (IsWebAddress(url)) open(url);
        };
    engine::SceneLibrary scenes =
        LoadScenes(o, registry_, [this](const std::string& line) { Warn(line); });
    RequireScenes(o, scenes);
    const std::string start = StartScene(o, scenes);

    store_ = openStore([this](const std::string& line) { Warn(line); });
    engine_ = std::make_unique<engine::Engine>(registry_, std::move(scenes), *store_, eo);
    for (const auto& line : early_) engine_->Write(line);
    early_.clear();

    video_ = std::make_unique<engine::SimRewardedVideo>(*engine_, *videoMode, o.videoSeconds);
    banner_ = std::make_unique<engine::SimBanner>(*engine_, *bannerMode);
    engine_->SetAds(video_.get(), banner_.get());
    engine_->Sys().settings = {FD_REWARDED_GAME_ID, FD_BANNER_AD_UNIT_ID, FD_URL_STORE,
                               FD_URL_OTHER_APPS, FD_URL_PRIVACY};
    // The first scene may be read from the compact form now; should that form have been
    // damaged since the start, the scene's JSON decides.
    try {
        engine_->Start(start);
    } catch (const engine::ContentError& e) {
        throw BootError(Kind::kContent, e.what());
    }
}

Boot::~Boot() = default;

DriverHooks Boot::Hooks(std::function<std::map<std::string, int>()> readSave) {
    DriverHooks hooks;
    hooks.readSaveFile = std::move(readSave);
    hooks.ads = {video_.get(), banner_.get()};
    return hooks;
}

void Boot::Warn(const std::string& line) {
    std::cerr << "fourdoors: " << line << std::endl;
    if (engine_)
        engine_->Write(line);
    else
        early_.push_back(line);
}

}  // namespace fd::common
