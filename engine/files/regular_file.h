// A file that outside hands may have put in place, opened for reading with care: only a regular
// file is read (a FIFO or a device is turned away at once, never waited on), never more than a
// limit, and a file that shrinks or grows while it is read is an error, never a fault.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace fd::engine {

class RegularFile {
  public:
    enum class Fault { None, Missing, NotAFile, TooLarge, Unreadable };

    // Opens `file` (following links) when it is a regular file of at most `limit` bytes.
    // Status() tells what was found there when it was opened, not a file or too large.
    RegularFile(const std::filesystem::path& file, std::uint64_t limit);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    RegularFile& operator=(RegularFile&&) = delete;

    Fault Problem() const { return fault_; }
    // The system's error number behind Missing or Unreadable.
    int Error() const { return error_; }
    bool IsOpen() const { return fault_ == Fault::None; }
    // What the file was when it was opened.
    const struct stat& Status() const { return status_; }
    std::uint64_t Size() const { return static_cast<std::uint64_t>(status_.st_size); }

    // Exactly `size` bytes at `offset`; false when the file holds fewer now.
    bool ReadAt(std::uint64_t offset, char* out, std::size_t size) const;
    // Every byte, when there are at most the limit of them; nothing otherwise.
    std::optional<std::string> ReadAll() const;
    // Whether the file's size, times and inode are still those it was opened with.
    bool Unchanged() const;

  private:
    Fault Check(const struct stat& status) const;

    int fd_ = -1;
    std::uint64_t limit_ = 0;
    Fault fault_ = Fault::Missing;
    int error_ = 0;
    struct stat status_ {};
};

// "no such file", "is not a file", ... for a message naming the file.
std::string Describe(RegularFile::Fault fault, std::uint64_t limit);

// A file's time stamp in nanoseconds.
std::int64_t Nanoseconds(const struct timespec& t);

}  // namespace fd::engine
