#include "engine/save/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace fd::engine {

namespace {

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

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

// The problem with reading a file of that kind and size; empty when there is none.
std::string CheckedKindAndSize(const struct stat& st, std::size_t maxBytes) {
    if (!S_ISREG(st.st_mode)) return "it is " + KindOf(st.st_mode) + ", not a regular file";
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return "it holds " + std::to_string(st.st_size) + " bytes, more than the " +
               Limit(maxBytes) + " it may";
    }
    return {};
}

}  // namespace

SmallFile ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // Look before opening: opening a FIFO or a device may block or act on the device.
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return {};
        return Unreadable(ErrnoText(err));
    }
    if (std::string problem = CheckedKindAndSize(st, maxBytes); !problem.empty())
        return Unreadable(problem);

    // It may have been swapped since: non-blocking, and checked again on what was opened.
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return {};
        return Unreadable(ErrnoText(err));
    }
    std::string problem;
    if (::fstat(fd, &st) != 0) {
        problem = ErrnoText(errno);
    } else {
        problem = CheckedKindAndSize(st, maxBytes);
    }
    SmallFile out;
    out.outcome = SmallFile::Outcome::kRead;
    char buffer[8192];
    while (problem.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = ErrnoText(errno);
        } else if (n == 0) {
            break;
        } else if (out.text.size() + static_cast<std::size_t>(n) > maxBytes) {
            problem = "it grew past the " + Limit(maxBytes) + " it may while it was read";
        } else {
            out.text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!problem.empty()) return Unreadable(problem);
    return out;
}

}  // namespace fd::engine
