/*
 * Opens a file in steps, each of which can end in a fault: look at the path, check kind and size,
 * open, then look and check again on the descriptor. The constructor leaves an open descriptor
 * only when the fault is None, and the reading methods test that descriptor first. Reads pass
 * their own offset to pread, so they share no file position and may come in any order.
 */
#include "engine/files/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace fd::engine {

namespace {

// ENOTDIR means that a part of the path is not a directory, so nothing can lie there: the same as
// missing. Other errors, such as a refused permission, count as unreadable.
RegularFile::Fault FaultOfOpenError(int err) {
    return err == ENOENT || err == ENOTDIR ? RegularFile::Fault::Missing
                                           : RegularFile::Fault::Unreadable;
}

}  // namespace

// The kind goes first, because the size says how much there is to read only for a regular file. A
// file of exactly the limit passes.
RegularFile::Fault RegularFile::Check(const struct stat& status) const {
    if (!S_ISREG(status.st_mode)) return Fault::NotAFile;
    if (static_cast<std::uint64_t>(status.st_size) > limit_) return Fault::TooLarge;
    return Fault::None;
}

RegularFile::RegularFile(const std::filesystem::path& file, std::uint64_t limit) : limit_(limit) {
    // Look before opening: opening a device may act on it.
    if (::stat(file.c_str(), &status_) != 0) {
        error_ = errno;
        fault_ = FaultOfOpenError(error_);
        return;
    }
    // Nothing is open yet, and `status_` keeps what was found for the caller to look at.
    if ((fault_ = Check(status_)) != Fault::None) return;
    // It may have been swapped since: non-blocking, so that a FIFO with no writer returns at
    // once instead of waiting, and checked again on what was opened.
    do {
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        error_ = errno;
        fault_ = FaultOfOpenError(error_);
        return;
    }
    // Overwrites the first look, so that Size() and Unchanged() speak of the file really opened.
    if (::fstat(fd_, &status_) != 0) {
        error_ = errno;
        fault_ = Fault::Unreadable;
    } else {
        fault_ = Check(status_);
    }
    if (fault_ != Fault::None) {
        ::close(fd_);
        // The destructor closes any descriptor from 0 up, so a closed one must not stay here.
        fd_ = -1;
    }
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with no descriptor and the fault Missing: its reads fail, and the file is
// closed once, by the new owner.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      limit_(other.limit_),
      fault_(std::exchange(other.fault_, Fault::Missing)),
      error_(other.error_),
      status_(other.status_) {}

// Goes on after short reads and interrupted ones until `size` bytes are in. On false, part of
// `out` may already be written.
bool RegularFile::ReadAt(std::uint64_t offset, char* out, std::size_t size) const {
    if (fd_ < 0) return false;
    while (size > 0) {
        const ssize_t got = ::pread(fd_, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<std::string> RegularFile::ReadAll() const {
    if (fd_ < 0) return std::nullopt;
    // The size it was opened with, and one byte more to see whether it grew.
    std::string text(static_cast<std::size_t>(Size()) + 1, '\0');
    std::size_t have = 0;
    while (have < text.size()) {
        const ssize_t got =
            ::pread(fd_, text.data() + have, text.size() - have, static_cast<off_t>(have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    // For a file of 10 bytes the buffer holds 11; an eleventh byte read means that it grew.
    if (have > Size()) return std::nullopt;  // it grew while read
    text.resize(have);
    return text;
}

// The change time is compared too, since a writer can set the modification time back but not that
// one.
bool RegularFile::Unchanged() const {
    struct stat now {};
    return fd_ >= 0 && ::fstat(fd_, &now) == 0 && now.st_size == status_.st_size &&
           now.st_ino == status_.st_ino &&
           Nanoseconds(now.st_mtim) == Nanoseconds(status_.st_mtim) &&
           Nanoseconds(now.st_ctim) == Nanoseconds(status_.st_ctim);
}

std::string Describe(RegularFile::Fault fault, std::uint64_t limit) {
    switch (fault) {
        case RegularFile::Fault::None:
            return "is readable";
        case RegularFile::Fault::Missing:
            return "no such file";
        case RegularFile::Fault::NotAFile:
            return "is not a file";
        case RegularFile::Fault::TooLarge:
            // The shift divides by 1048576 and rounds down: a limit of 8388608 reads as 8 MB.
            return "holds more than the " + std::to_string(limit >> 20) + " MB it may";
        case RegularFile::Fault::Unreadable:
            return "cannot be read";
    }
    return "cannot be read";
}

std::int64_t Nanoseconds(const struct timespec& t) {
    // Widened before the multiplication, so that a 32-bit time_t cannot overflow: 2 s and 5 ns
    // give 2000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace fd::engine
