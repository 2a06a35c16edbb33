// A save with any text, then a driver session on it: the input is the text of prefs.json (none
// when empty), a NUL byte, then up to 64 command lines (no NUL byte: the whole input is the
// save and nothing is played). The game starts on that file as a player's would, through the real
// save store in a folder of its own, and plays the commands. Nothing may crash or hang, and the
// save it leaves must read back without a fault, holding what the store holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/save/prefs_file.h"
#include "engine/save/prefs_format.h"
#include "engine/save/small_file.h"
#include "frontends/common/driver.h"
#include "fuzz/fuzz_driver_lines.h"
#include "support/in_process_game.h"

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, emptied before each input; in memory where the system has a
// place for that, so that the flushes cost little.
const fs::path& SaveFolder() {
    static const fs::path folder = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("fd-fuzz-save-session-" + std::to_string(::getpid()));
    }();
    return folder;
}

void FreshFolder() {
    std::error_code ec;
    fs::remove_all(SaveFolder(), ec);
    fs::create_directories(SaveFolder());
}

// The save on disk reads without a fault and holds what the store holds: every milestone was
// flushed, and nothing unreadable was left in the save's place.
void CheckSaveOnDisk(const fd::engine::PrefsFile& prefs) {
    const auto file = fd::engine::ReadSmallFile(prefs.FilePath());
    if (file.outcome == fd::engine::SmallFile::Outcome::kMissing) {
        if (!prefs.Values().empty()) std::abort();
        return;
    }
    if (file.outcome != fd::engine::SmallFile::Outcome::kRead) std::abort();
    std::string problem;
    const auto onDisk = fd::engine::ParsePrefs(file.text, problem);
    if (!problem.empty() || onDisk != prefs.Values()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string save = input.substr(0, split);
    const std::string commands = split == std::string::npos ? "" : input.substr(split + 1);

    FreshFolder();
    if (!save.empty())  // none: a new game
        std::ofstream(SaveFolder() / fd::engine::PrefsFile::kFileName, std::ios::binary) << save;
    {
        fd::engine::PrefsFile prefs(SaveFolder(), nullptr);
        {
            fd::testing::InProcessGame game("MainScene", fd::engine::VideoMode::Ok,
                                            fd::RuntimePlatform::Desktop, &prefs);
            fd::common::DriverHooks hooks;
            hooks.readSaveFile = [] { return fd::engine::PrefsFile::ReadFromDisk(SaveFolder()); };
            fd::common::Driver driver(game.Engine(), hooks);
            std::istringstream in(commands);
            std::string line;
            for (int n = 0; n < 64 && !driver.Finished() && std::getline(in, line); ++n)
                driver.Execute(fd::fuzz::Bounded(line));
        }
        CheckSaveOnDisk(prefs);
    }
    // The next start reads the save it left without a complaint.
    bool warned = false;
    fd::engine::PrefsFile again(SaveFolder(), [&warned](const std::string&) { warned = true; });
    if (warned) std::abort();
    return 0;
}
