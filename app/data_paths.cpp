#include "app/data_paths.h"

#include <initializer_list>
#include <system_error>

namespace fd::app {

namespace fs = std::filesystem;

namespace {

// The first of `candidates` that exists, of the wanted kind.
fs::path FirstExisting(std::initializer_list<fs::path> candidates, bool folder) {
    for (const auto& path : candidates) {
        std::error_code ec;
        const auto status = fs::status(path, ec);
        if (ec) continue;
        if (folder ? fs::is_directory(status) : fs::is_regular_file(status)) return path;
    }
    return {};
}

}  // namespace

fs::path ProgramFolder() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

DataPaths FindDataPaths(const fs::path& dir) {
    const fs::path share = (dir / ".." / "share" / "fourdoors").lexically_normal();
    const fs::path lib = (dir / ".." / "lib" / "fourdoors").lexically_normal();
    DataPaths paths;
    paths.content = FirstExisting({dir / "content", share / "content"}, true);
    paths.compact = FirstExisting({dir / FD_COMPACT_NAME, share / FD_COMPACT_NAME}, false);
#ifdef FD_WINDOW_MODULE
    paths.windowModule = FirstExisting({dir / FD_WINDOW_MODULE, lib / FD_WINDOW_MODULE}, false);
#endif
    return paths;
}

}  // namespace fd::app
