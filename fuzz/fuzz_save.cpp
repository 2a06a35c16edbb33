// The save file's reader: any text reads without a crash, and whatever reads cleanly is
// written back as text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/save/prefs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fd::engine::PrefsFile;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const PrefsFile::Entries entries = PrefsFile::Decode(text, problem);
    // The readable part of a damaged file is what a later flush writes.
    std::string again;
    if (PrefsFile::Decode(PrefsFile::Encode(entries), again) != entries || !again.empty())
        std::abort();
    return 0;
}
