// One area file, as the only area of a scene.
#include "fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto scene = fd::fuzz::LoadFromMemory(R"({"areas": ["Area.json"]})",
                                          [&](const std::string&) { return text; });
    if (scene) fd::fuzz::Play(std::move(*scene));
    return 0;
}
