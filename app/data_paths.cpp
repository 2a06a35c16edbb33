#include "app/data_paths.h"

#include <initializer_list>
#include <system_error>

namespace fd::app {

namespace fs = std::filesystem;

namespace {

enum class Want { Folder, File, AnyButFolder };

// The first of `candidates` that exists, of the wanted kind.
fs::path FirstExisting(std::initializer_list<fs::path> candidates, Want want) {
    for (const auto& path : candidates) {
        std::error_code ec;
        const auto status = fs::status(path, ec);
        if (ec || !fs::exists(status)) continue;
        const bool fits = want == Want::Folder ? fs::is_directory(status)
                          : want == Want::File ? fs::is_regular_file(status)
                                               : !fs::is_directory(status);
        if (fits) return path;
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
    paths.content = FirstExisting({dir / "content", share / "content"}, Want::Folder);
    // Whatever lies at the compact form's place is opened by its reader, which reads only a
    // plain file and warns of anything else there (a FIFO, a device).
    paths.compact =
        FirstExisting({dir / FD_COMPACT_NAME, share / FD_COMPACT_NAME}, Want::AnyButFolder);
#ifdef FD_WINDOW_MODULE
    paths.windowModule =
        FirstExisting({dir / FD_WINDOW_MODULE, lib / FD_WINDOW_MODULE}, Want::File);
#endif
    return paths;
}

}  // namespace fd::app
