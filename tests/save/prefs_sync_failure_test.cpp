// A folder whose fsync fails after the rename: the new save is in place, and the warning says so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/save/prefs_file.h"
#include "save/save_test_util.h"

namespace {
// While set, fsync of a folder fails with EIO; files sync as usual.
std::atomic<bool> failFolderSync{false};
}  // namespace

// This test program's own fsync: the save code calls it instead of the C library's.
extern "C" int fsync(int fd) {
    struct stat st;
    if (failFolderSync && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace fd::engine {
namespace {

using testing_save::ReadBytes;
using testing_save::TempFolder;

TEST(PrefsFileSyncFailure, AFolderThatCannotBeSyncedAfterTheRenameIsNotCalledUnchanged) {
    TempFolder dir;
    std::vector<std::string> warnings;
    PrefsFile prefs(dir.path(), [&](const std::string& line) { warnings.push_back(line); });
    prefs.SetInt("A", 1);
    failFolderSync = true;
    prefs.Flush();
    prefs.Flush();
    failFolderSync = false;
    ASSERT_EQ(warnings.size(), 1u) << "one warning for the spell";
    EXPECT_THAT(warnings[0], testing::HasSubstr("cannot sync " + dir.path().string()));
    EXPECT_THAT(warnings[0], testing::HasSubstr("the new save is in place"));
    EXPECT_THAT(warnings[0], testing::Not(testing::HasSubstr("unchanged")));
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.json"), "{\n  \"A\": 1\n}\n");

    prefs.Flush();  // syncs again: the next failure is news
    failFolderSync = true;
    prefs.Flush();
    failFolderSync = false;
    EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace fd::engine
