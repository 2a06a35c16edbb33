// Writes the compact form of the scenes of a content folder, each loaded and validated as the
// game loads it. A content error is reported and leaves an empty file: the game then loads the
// JSON itself and reports the error as it always does.
//
// The file is written beside its place and renamed over it, so that a game running while the
// build writes keeps reading the form it opened.
//
// With --check, an existing form is checked to be the exact copy of the content folder (every
// scene there, written from these files, decoding to what the JSON gives): a build that ships
// the form without the JSON (the web page) runs it first and stops on a mismatch.
//
// With --each, every scene of the folder that loads is written as its own encoding, to
// OUT_DIR/<Scene>.scene: the fuzz target of one scene's encoding starts from these.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "engine/content/compact.h"
#include "game/registry.h"

namespace {

namespace fs = std::filesystem;

bool WriteReplacing(const fs::path& target, const std::string& bytes) {
    const fs::path temporary = target.string() + ".new";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    std::error_code ec;
    if (out) fs::rename(temporary, target, ec);
    if (!out || ec) {
        fs::remove(temporary, ec);
        std::cerr << "fd_pack_content: cannot write " << target << "\n";
        return false;
    }
    return true;
}

int WriteEach(const fs::path& contentDir, const fs::path& outDir,
              const fd::engine::ComponentRegistry& registry) {
    for (const auto& name : fd::engine::SceneNames(contentDir)) {
        try {
            const auto scene = fd::engine::LoadScene(contentDir, name, registry);
            if (!WriteReplacing(outDir / (name + ".scene"), fd::engine::EncodeScene(scene)))
                return 1;
        } catch (const fd::engine::ContentError& e) {
            std::cerr << "fd_pack_content: " << e.what() << " (not written)\n";
        }
    }
    return 0;
}

int Check(const fs::path& contentDir, const fs::path& form,
          const fd::engine::ComponentRegistry& registry) {
    const fd::engine::CompactScenes compact(form, registry, [](const std::string& w) {
        std::cerr << "fd_pack_content: " << w << "\n";
    });
    std::optional<std::string> problem;
    try {
        problem = fd::engine::CompactFormProblem(compact, contentDir, registry);
    } catch (const fd::engine::ContentError& e) {
        problem = e.what();
    }
    if (!problem) return 0;
    std::cerr << "fd_pack_content: " << form.string() << " is no copy of " << contentDir.string()
              << ": " << *problem << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const fd::engine::ComponentRegistry registry(fd::game::ComponentTypes());
    if (argc == 4 && std::string(argv[1]) == "--each") return WriteEach(argv[2], argv[3], registry);
    if (argc == 4 && std::string(argv[1]) == "--check") return Check(argv[2], argv[3], registry);
    if (argc != 3) {
        std::cerr << "usage: fd_pack_content CONTENT_DIR OUT_FILE\n"
                     "       fd_pack_content --check CONTENT_DIR FORM\n"
                     "       fd_pack_content --each CONTENT_DIR OUT_DIR\n";
        return 1;
    }
    std::string bytes;
    try {
        bytes = fd::engine::WriteCompactScenes(argv[1], registry);
    } catch (const fd::engine::ContentError& e) {
        std::cerr << "fd_pack_content: " << e.what() << " (the game will load the JSON)\n";
    }
    return WriteReplacing(argv[2], bytes) ? 0 : 1;
}
