// Reads the command line, finds the game's data beside the program, starts the game and hands
// it to the chosen front end.
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/data_paths.h"
#include "app/options.h"
#include "engine/content/content.h"
#include "engine/save/prefs_file.h"
#include "frontends/common/boot.h"
#include "frontends/common/player_settings.h"
#include "frontends/headless/headless.h"

#ifdef FD_HAVE_WINDOW
#include "frontends/window/window.h"
#endif

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace fd;

// Runs the system's opener with the address as its one argument: no shell sees it.
void OpenWithSystem(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) ==
        0) {
        // Reap it in the background so that no zombie is left.
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    }
}

// The player's settings, beside the save.
constexpr const char* kSettingsFile = "settings.json";

// The system's language for messages: LC_ALL, else LC_MESSAGES, else LANG.
std::string SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return common::LanguageOfLocale(value);
    return "en";
}

#ifdef FD_HAVE_WINDOW
// The window lives in a module beside the program, loaded only now: the headless driver never
// loads SDL and its libraries.
int RunWindow(const window::WindowSetup& setup, const app::DataPaths& paths) {
    if (paths.windowModule.empty()) {
        std::cerr << "fourdoors: cannot find the window module " << FD_WINDOW_MODULE
                  << " beside the program; use --headless\n";
        return 1;
    }
    void* handle = dlopen(paths.windowModule.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::cerr << "fourdoors: cannot load the window (" << dlerror() << "); use --headless\n";
        return 1;
    }
    using Run = int (*)(const window::WindowSetup*);
    auto run = reinterpret_cast<Run>(dlsym(handle, "fd_window_run"));
    if (!run) {
        std::cerr << "fourdoors: " << paths.windowModule << " is no window module\n";
        return 1;
    }
    return run(&setup);  // the module stays loaded until the process ends
}
#endif

// The driver or the window, over the started game, until the player quits.
int RunFrontEnd(common::Boot& game, const app::Options& opt, const app::DataPaths& paths,
                const fs::path& saveDir) {
    const common::DriverHooks hooks =
        game.Hooks([saveDir] { return engine::PrefsFile::ReadFromDisk(saveDir); });
    if (opt.headless) return headless::Run(game.Engine(), hooks);
#ifdef FD_HAVE_WINDOW
    window::WindowSetup setup{game.Engine(),   game.Video(), game.Banner(), hooks,
                              opt.screenshot,  opt.after,    opt.script,    opt.size,
                              opt.benchFrames, opt.speak};
    return RunWindow(setup, paths);
#else
    (void)paths;
    std::cerr << "fourdoors: this build has no window; starting the headless driver\n";
    return headless::Run(game.Engine(), hooks);
#endif
}

common::BootOptions BootOptionsOf(const app::Options& opt, const app::DataPaths& paths) {
    common::BootOptions b;
    b.scene = opt.scene;
    b.ads = opt.ads;
    b.banner = opt.banner;
    b.platform = opt.platform;
    b.videoSeconds = opt.videoSeconds;
    b.contentDir = paths.content;
    // A scene of another content folder is read through the compact form only when its files
    // are those the form was written from.
    b.compactFile = paths.compact;
    if (!opt.headless && opt.screenshot.empty() && opt.benchFrames == 0) b.openUrl = OpenWithSystem;
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options opt;
    if (auto code = app::ParseOptions(argc, argv, opt)) return *code;
    app::DataPaths paths = app::FindDataPaths();
    if (!opt.contentDir.empty()) paths.content = opt.contentDir;
    if (paths.content.empty()) {
        std::cerr << "fourdoors: cannot find the game's content beside the program ("
                  << app::ProgramFolder().string() << "); name it with --content DIR\n";
        return 2;
    }
    const fs::path saveDir =
        opt.saveDir.empty() ? engine::PrefsFile::DefaultFolder() : fs::path(opt.saveDir);
    try {
        engine::PrefsFile settingsFile(
            saveDir, [](const std::string& line) { std::cerr << "fourdoors: " << line << "\n"; },
            kSettingsFile);
        common::PlayerSettings settings(settingsFile);
        common::BootOptions boot = BootOptionsOf(opt, paths);
        boot.language = common::ChooseLanguage(opt.language, settings, SystemLanguage());
        boot.languageChosen = [&settings](const std::string& language) {
            settings.SetLanguage(language);
        };
        common::Boot game(boot, [&saveDir](engine::PrefsStore::Warn warn) {
            return std::make_unique<engine::PrefsFile>(saveDir, std::move(warn));
        });
        const int code = RunFrontEnd(game, opt, paths, saveDir);
        // The run is over and all it keeps is on disk: the save is written at each milestone,
        // never at the end. Freeing the scenes and their objects one by one would take about as
        // long as building them did, so the system takes the process back at once instead.
        std::exit(code);
    } catch (const common::BootError& e) {
        const bool noScene = e.GetKind() == common::BootError::Kind::kNoScene;
        std::cerr << "fourdoors: " << (noScene ? "--scene: " : "") << e.what() << "\n";
        return 2;
    } catch (const engine::ContentError& e) {
        // A scene read later from a compact form damaged since the start: its JSON decided.
        std::cerr << "fourdoors: " << e.what() << "\n";
        return 2;
    }
}
