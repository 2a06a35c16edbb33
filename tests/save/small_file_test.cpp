// The careful reading of a small file: only a regular file, never past its limit, never
// blocking on whatever lies in its place.
#include "engine/save/small_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "save/save_test_util.h"

namespace fd::engine {
namespace {

using testing::HasSubstr;
using testing_save::TempFolder;
using testing_save::WriteBytes;
namespace fs = std::filesystem;
using Outcome = SmallFile::Outcome;

// A hang here would stop the whole suite; this stops it with a signal instead.
class SmallFileTest : public testing::Test {
  protected:
    // Each test gets its own 30 seconds; when they run out, SIGALRM ends the whole process by
    // default.
    void SetUp() override { ::alarm(30); }
    // Cancels the pending alarm, which would otherwise go off during a later test or after the
    // suite.
    void TearDown() override { ::alarm(0); }
    TempFolder dir;
};

TEST_F(SmallFileTest, ReadsARegularFileUpToItsLimit) {
    const struct {
        const char* what;
        // A std::string carries its own length, so the row with a NUL inside keeps all three of
        // its bytes.
        std::string bytes;
        std::size_t limit;
        Outcome outcome;
        // Matched as a substring, so the empty text in the kRead rows accepts whatever the problem
        // says.
        const char* says;
    } cases[] = {
        {"empty", "", 16, Outcome::kRead, ""},
        {"at the limit", std::string(16, 'x'), 16, Outcome::kRead, ""},
        {"one byte over", std::string(17, 'x'), 16, Outcome::kUnreadable,
         "it holds 17 bytes, more than the 16 bytes it may"},
        {"with NUL bytes", std::string("a\0b", 3), 16, Outcome::kRead, ""},
        {"over the default", std::string(kMaxSmallFileBytes + 1, ' '), kMaxSmallFileBytes,
         Outcome::kUnreadable, "more than the 8 MB it may"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir.path() / "f";
        // The same file is truncated and rewritten for each row, so the 3-byte row is not left
        // with the tail of the 17-byte one before it.
        WriteBytes(file, c.bytes);
        const SmallFile read = ReadSmallFile(file, c.limit);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_THAT(read.problem, HasSubstr(c.says));
        // A refused file must give no text at all: at 17 bytes with a limit of 16, the first 16
        // are not handed out either.
        EXPECT_EQ(read.text, c.outcome == Outcome::kRead ? c.bytes : "");
    }
}

TEST_F(SmallFileTest, NothingThereOrALinkToNothingIsMissing) {
    EXPECT_EQ(ReadSmallFile(dir.path() / "none").outcome, Outcome::kMissing);
    fs::create_symlink(dir.path() / "none", dir.path() / "dangling");
    // The link itself exists, but following it finds nothing, and that counts as missing rather
    // than unreadable.
    EXPECT_EQ(ReadSmallFile(dir.path() / "dangling").outcome, Outcome::kMissing);
    WriteBytes(dir.path() / "plain", "x");
    // Here a parent of the path is a plain file, which the system reports as ENOTDIR rather than
    // ENOENT; both have to come out as missing.
    EXPECT_EQ(ReadSmallFile(dir.path() / "plain" / "under").outcome, Outcome::kMissing);
}

TEST_F(SmallFileTest, WhatIsNotARegularFileIsNeverOpened) {
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait until the
    // alarm ends the test.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
    // This device never reaches an end of file, so a reader that waited for one would not finish.
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    fs::create_symlink(dir.path() / "fifo", dir.path() / "to-fifo");
    fs::create_directory(dir.path() / "folder");
    WriteBytes(dir.path() / "real", "{}");
    fs::create_symlink(dir.path() / "real", dir.path() / "to-real");
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"fifo", "it is a FIFO, not a regular file"},
        {"to-fifo", "it is a FIFO"},
        {"zero", "it is a character device"},
        {"folder", "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmallFile read = ReadSmallFile(dir.path() / c.name);
        EXPECT_EQ(read.outcome, Outcome::kUnreadable);
        // For the rows that go through a link, the problem names the kind of the target, not the
        // link.
        EXPECT_THAT(read.problem, HasSubstr(c.says));
    }
    // A link to a regular file is read through.
    const SmallFile linked = ReadSmallFile(dir.path() / "to-real");
    EXPECT_EQ(linked.outcome, Outcome::kRead);
    EXPECT_EQ(linked.text, "{}");
}

}  // namespace
}  // namespace fd::engine
