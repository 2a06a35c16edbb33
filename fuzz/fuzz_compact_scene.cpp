// One scene's compact encoding: any bytes, decoded and checked as a start decodes a scene from
// the compact form; a scene that comes out of it is played as loaded content is.
#include <string_view>

#include "engine/content/compact.h"
#include "fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto scene = fd::engine::DecodeScene(bytes, "/fuzz/S", fd::fuzz::Registry());
    if (scene) fd::fuzz::Play(std::move(*scene));
    return 0;
}
