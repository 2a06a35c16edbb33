// The save file's reader: any text reads without a crash, and whatever reads cleanly is
// written back as text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/save/prefs_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fd::engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const PrefsEntries entries = ParsePrefs(text, problem);
    // The readable part of a damaged file is what a later flush writes.
    std::string again;
    if (ParsePrefs(SerializePrefs(entries), again) != entries || !again.empty()) std::abort();
    return 0;
}
