// The one start of the game for every front end: the player's choices checked, the scenes
// loaded, the start scene picked, the save store opened with its early warnings kept for the
// log, the engine and the simulated ad networks wired, the first scene started.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ads/sim_ads.h"
#include "engine/runtime/engine.h"
#include "engine/save/prefs_store.h"
#include "frontends/common/driver.h"

namespace fd::common {

struct BootOptions {
    std::string scene;  // empty: TitleScene
    std::string ads = "ok";
    std::string banner = "ok";
    std::string platform = "desktop";
    double videoSeconds = engine::kDefaultVideoSeconds;
    std::filesystem::path contentDir;
    // The compact form of the scenes; empty: every scene is read from its JSON.
    std::filesystem::path compactFile;
    // The compact form itself, standing for the whole content: no content folder is read. For
    // a build that checked the form against its JSON when it was built (the web page).
    std::string compactForm;
    // The platform's opener, only ever given http and https addresses; none: addresses are
    // recorded only.
    std::function<void(const std::string&)> openUrl;
    // Every log line as it is written; none: the log is kept for the driver only.
    std::function<void(const std::string&)> logSink;
    // The language the player reads, and who keeps the one chosen on screen.
    std::string language = "en";
    std::function<void(const std::string&)> languageChosen;
};

// Why the game could not start. `what()` is the message without the program's name.
class BootError : public std::runtime_error {
  public:
    enum class Kind { kBadChoice, kContent, kNoScene };
    BootError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind GetKind() const { return kind_; }

  private:
    Kind kind_;
};

// Whether `url` is a web address that an opener may be given.
bool IsWebAddress(const std::string& url);

// The started game. Construction throws BootError; nothing is read from the save before the
// choices, the content and the start scene have passed.
class Boot {
  public:
    // Opens the front end's save store; `warn` hears what goes wrong with it.
    using OpenStore =
        std::function<std::unique_ptr<engine::PrefsStore>(engine::PrefsStore::Warn warn)>;

    Boot(const BootOptions& options, const OpenStore& openStore);
    ~Boot();
    Boot(const Boot&) = delete;
    Boot& operator=(const Boot&) = delete;

    engine::Engine& Engine() { return *engine_; }
    engine::SimRewardedVideo& Video() { return *video_; }
    engine::SimBanner& Banner() { return *banner_; }
    engine::PrefsStore& Store() { return *store_; }
    // What the driver asks of the ads, and of the save as it lies in the front end's storage.
    DriverHooks Hooks(std::function<std::map<std::string, int>()> readSave);

  private:
    // A warning (of the save store, of the compact scenes) goes to stderr and to the log; those
    // raised before the engine exists reach the log once it does.
    void Warn(const std::string& line);

    engine::ComponentRegistry registry_;
    std::vector<std::string> early_;
    std::unique_ptr<engine::PrefsStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SimRewardedVideo> video_;
    std::unique_ptr<engine::SimBanner> banner_;
};

}  // namespace fd::common
