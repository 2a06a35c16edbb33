// Where the program's data lies, found from the program's own place: beside it in a build
// folder, or in ../share/fourdoors and ../lib/fourdoors once installed.
#pragma once

#include <filesystem>

namespace fd::app {

struct DataPaths {
    std::filesystem::path content;       // the scenes' folder; empty when none was found
    std::filesystem::path compact;       // their compact form; empty when none was found
    std::filesystem::path windowModule;  // empty when none was found
};

// The folder holding the running program.
std::filesystem::path ProgramFolder();

// The data of the program in `programFolder`.
DataPaths FindDataPaths(const std::filesystem::path& programFolder = ProgramFolder());

}  // namespace fd::app
