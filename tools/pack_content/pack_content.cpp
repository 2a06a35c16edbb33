// Writes the compact form of the scenes of a content folder, each loaded and validated as the
// game loads it. A content error is reported and leaves an empty file: the game then loads the
// JSON itself and reports the error as it always does.
//
// The file is written beside its place and renamed over it, so that a game running while the
// build writes keeps reading the form it opened.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/content/compact.h"
#include "game/registry.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fd_pack_content CONTENT_DIR OUT_FILE\n";
        return 1;
    }
    std::string bytes;
    try {
        fd::engine::ComponentRegistry registry(fd::game::ComponentTypes());
        bytes = fd::engine::WriteCompactScenes(argv[1], registry);
    } catch (const fd::engine::ContentError& e) {
        std::cerr << "fd_pack_content: " << e.what() << " (the game will load the JSON)\n";
    }
    const std::filesystem::path target = argv[2];
    const std::filesystem::path temporary = target.string() + ".new";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    std::error_code ec;
    if (out) std::filesystem::rename(temporary, target, ec);
    if (!out || ec) {
        std::filesystem::remove(temporary, ec);
        std::cerr << "fd_pack_content: cannot write " << target << "\n";
        return 1;
    }
    return 0;
}
