// Reading a small file of the player's that anything may have been put in place of: only a
// regular file is read (a FIFO would block for ever, a device may never end), and never more
// than a limit, with a warning's words for what was found instead. The save uses it; so may any
// other small file kept beside it. The careful opening itself is RegularFile's.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace fd::engine {

// As much as a content file may hold.
constexpr std::size_t kMaxSmallFileBytes = std::size_t{8} << 20;

struct SmallFile {
    enum class Outcome {
        kRead,        // `text` holds the whole file
        kMissing,     // no file by that name (or a link to nothing): nothing to read
        kUnreadable,  // something is there that cannot be read; `problem` says why
    };
    Outcome outcome = Outcome::kMissing;
    std::string text;
    std::string problem;
};

// Reads `file` when it is a regular file (or a link to one) of at most `maxBytes`. Never
// blocks on what is not a regular file and never throws.
SmallFile ReadSmallFile(const std::filesystem::path& file,
                        std::size_t maxBytes = kMaxSmallFileBytes);

}  // namespace fd::engine
