// A whole scene: the input is scene.json and then its area files, in the order it lists them,
// separated by NUL bytes (which no JSON text holds). An area with no text left is missing.
#include <vector>

#include "fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    std::size_t next = 1;
    auto scene = fd::fuzz::LoadFromMemory(parts[0], [&](const std::string& name) {
        if (next >= parts.size()) throw fd::engine::ContentError(name, "-", "no such file");
        return parts[next++];
    });
    if (scene) fd::fuzz::Play(std::move(*scene));
    return 0;
}
