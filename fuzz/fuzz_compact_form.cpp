// The whole compact form, any bytes, with every hash in it put right so that the directory and
// the decoder are reached: the directory read, each scene it holds checked against the real
// content and decoded; a scene that comes out of it is played as loaded content is.
#include <string>

#include "engine/content/compact.h"
#include "fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const auto& registry = fd::fuzz::Registry();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto compact = fd::engine::CompactScenes::FromBytes(
        fd::engine::WithHashesPutRight(bytes, registry), registry);
    static const auto real = fd::engine::SceneNames(FD_CONTENT_DIR);
    for (const auto& name : real) compact.IsFresh(name, fs::path(FD_CONTENT_DIR) / name);
    for (const auto& name : compact.Names()) {
        auto scene = compact.Decode(name, "/fuzz/" + name);
        if (scene) fd::fuzz::Play(std::move(*scene));
    }
    return 0;
}
