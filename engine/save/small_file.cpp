/*
 * Turns one attempt to open and read a file into a SmallFile. ReadSmallFile settles a missing file
 * first, then a failed open, which ProblemOf puts into words, and last a read that came back
 * without text.
 */
#include "engine/save/small_file.h"

#include <sys/stat.h>

#include <system_error>

#include "engine/files/regular_file.h"

namespace fd::engine {

namespace {

// What a file that is not a regular one is, for a warning.
std::string KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string Limit(std::size_t maxBytes) {
    // Only whole multiples of 1 << 20 are shortened, so the shift drops no remainder: 8388608
    // gives "8 MB", while 1572864 stays "1572864 bytes".
    if (maxBytes >= (std::size_t{1} << 20) && maxBytes % (std::size_t{1} << 20) == 0)
        return std::to_string(maxBytes >> 20) + " MB";
    return std::to_string(maxBytes) + " bytes";
}

SmallFile Unreadable(std::string problem) {
    SmallFile out;
    out.outcome = SmallFile::Outcome::kUnreadable;
    out.problem = std::move(problem);
    return out;
}

// Why a file that did not open cannot be read, in the words of a warning about it.
std::string ProblemOf(const RegularFile& in, std::size_t maxBytes) {
    switch (in.Problem()) {
        case RegularFile::Fault::NotAFile:
            return "it is " + KindOf(in.Status().st_mode) + ", not a regular file";
        case RegularFile::Fault::TooLarge:
            return "it holds " + std::to_string(in.Size()) + " bytes, more than the " +
                   Limit(maxBytes) + " it may";
        default:
            // The remaining faults have no wording here, so the system's text for the error number
            // serves.
            return std::error_code(in.Error(), std::generic_category()).message();
    }
}

}  // namespace

SmallFile ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes) {
    const RegularFile in(file, maxBytes);
    // A default SmallFile already has the outcome kMissing.
    if (in.Problem() == RegularFile::Fault::Missing) return {};
    if (!in.IsOpen()) return Unreadable(ProblemOf(in, maxBytes));
    std::optional<std::string> text = in.ReadAll();
    // This tests the optional, not the string: an empty text that was read still ends as kRead.
    if (!text) return Unreadable("it changed while it was read");
    SmallFile out;
    out.outcome = SmallFile::Outcome::kRead;
    out.text = std::move(*text);
    return out;
}

}  // namespace fd::engine
