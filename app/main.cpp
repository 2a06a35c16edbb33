// Wires the engine, the content, the save file, the simulated ad networks and the game, then
// hands them to the chosen front end.
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "app/options.h"
#include "engine/ads/sim_ads.h"
#include "engine/content/compact.h"
#include "engine/content/content.h"
#include "engine/runtime/engine.h"
#include "engine/save/prefs_file.h"
#include "frontends/headless/ads_click.h"
#include "frontends/headless/driver.h"
#include "game/registry.h"

#ifdef FD_HAVE_WINDOW
#include "frontends/window/window.h"
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace fd;

// Runs the system's opener with the address as its one argument: no shell sees it.
void OpenWithSystem(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) ==
        0) {
        // Reap it in the background so that no zombie is left.
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    }
}

fs::path BesideExecutable(const char* name) {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / name;
}

// The compact form of the scenes beside the executable is used for every scene whose files are
// those it was written from; any other scene is loaded from its JSON.
engine::SceneLibrary LoadContent(const fs::path& dir, const engine::ComponentRegistry& registry,
                                 const engine::CompactScenes::Warn& warn) {
    return engine::LoadScenesCompactFirst(dir,
                                          std::make_shared<const engine::CompactScenes>(
                                              BesideExecutable(FD_COMPACT_NAME), registry, warn),
                                          registry);
}

#ifdef FD_HAVE_WINDOW
// The window lives in a module beside the executable, loaded only now: the headless driver
// never loads SDL and its libraries.
int RunWindow(const window::WindowSetup& setup) {
    const fs::path module = BesideExecutable(FD_WINDOW_MODULE);
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "fourdoors: cannot load the window (" << dlerror() << "); use --headless\n";
        return 1;
    }
    using Run = int (*)(const window::WindowSetup*);
    auto run = reinterpret_cast<Run>(dlsym(handle, "fd_window_run"));
    if (!run) {
        std::cerr << "fourdoors: " << module << " is no window module\n";
        return 1;
    }
    return run(&setup);  // the module stays loaded until the process ends
}
#endif

// The driver or the window, over the started engine, until the player quits.
int RunFrontEnd(engine::Engine& engine, engine::SimRewardedVideo& video, engine::SimBanner& banner,
                const app::Options& opt, const fs::path& saveDir) {
    headless::DriverHooks hooks;
    hooks.readSaveFile = [saveDir] { return engine::PrefsFile::ReadFromDisk(saveDir); };
    hooks.bannerState = [&banner] { return banner.StateName(); };
    hooks.videoState = [&video] { return video.StateName(); };
    hooks.adsTakeClick = [&video, &banner](float, float y) {
        return headless::AdsTakeClick(video, banner, y);
    };

    if (opt.headless) {
        headless::Driver driver(engine, hooks);
        driver.Run(std::cin, std::cout);
        return 0;
    }
#ifdef FD_HAVE_WINDOW
    window::WindowSetup setup{engine,    video,      banner,   hooks,          opt.screenshot,
                              opt.after, opt.script, opt.size, opt.benchFrames};
    return RunWindow(setup);
#else
    std::cerr << "fourdoors: this build has no window; starting the headless driver\n";
    headless::Driver driver(engine, hooks);
    driver.Run(std::cin, std::cout);
    return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    app::Options opt;
    if (auto code = app::ParseOptions(argc, argv, opt)) return *code;

    // Warnings (of the compact scenes, of the save file) go to stderr and to the log; those
    // raised before the engine exists reach the log once it does.
    engine::Engine* enginePtr = nullptr;
    std::vector<std::string> earlyWarnings;
    auto warn = [&enginePtr, &earlyWarnings](const std::string& line) {
        std::cerr << "fourdoors: " << line << "\n";
        if (enginePtr)
            enginePtr->Write(line);
        else
            earlyWarnings.push_back(line);
    };

    engine::ComponentRegistry registry(game::ComponentTypes());
    fs::path contentDir =
        opt.contentDir.empty() ? fs::path(FD_CONTENT_DIR) : fs::path(opt.contentDir);
    engine::SceneLibrary scenes;
    try {
        scenes = LoadContent(contentDir, registry, warn);
    } catch (const engine::ContentError& e) {
        std::cerr << "fourdoors: " << e.what() << "\n";
        return 2;
    }
    std::string start = opt.scene;
    if (start.empty()) start = scenes.Has("TitleScene") ? "TitleScene" : "MainScene";
    if (!scenes.Has(start)) {
        std::cerr << "fourdoors: --scene: no scene named " << start << " in " << contentDir << "\n";
        return 2;
    }

    fs::path saveDir =
        opt.saveDir.empty() ? engine::PrefsFile::DefaultFolder() : fs::path(opt.saveDir);
    engine::PrefsFile prefs(saveDir, warn);

    engine::EngineOptions eo;
    eo.platform = opt.platform == "android" ? RuntimePlatform::Android : RuntimePlatform::Desktop;
    if (!opt.headless && opt.screenshot.empty() && opt.benchFrames == 0)
        eo.urlOpener = OpenWithSystem;
    engine::Engine engine(registry, std::move(scenes), prefs, eo);
    enginePtr = &engine;
    for (const auto& line : earlyWarnings) engine.Write(line);

    engine::SimRewardedVideo video(engine, *engine::ParseVideoMode(opt.ads), opt.videoSeconds);
    engine::SimBanner banner(engine, *engine::ParseBannerMode(opt.banner));
    engine.SetAds(&video, &banner);
    engine.Sys().settings = {FD_REWARDED_GAME_ID, FD_BANNER_AD_UNIT_ID, FD_URL_STORE,
                             FD_URL_OTHER_APPS, FD_URL_PRIVACY};
    // A scene is read from the compact form when it is first loaded; should that form have
    // been damaged since the start, the scene's JSON decides, and its error ends the run here.
    try {
        engine.Start(start);
        const int code = RunFrontEnd(engine, video, banner, opt, saveDir);
        // The run is over and all it keeps is on disk: the save is written at each milestone,
        // never at the end. Freeing the scenes and their objects one by one would take about as
        // long as building them did, so the system takes the process back at once instead.
        std::exit(code);
    } catch (const engine::ContentError& e) {
        std::cerr << "fourdoors: " << e.what() << "\n";
        return 2;
    }
}
