// Writes that fail must leave the previous save as it was and be reported once per bad spell.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/save/prefs_file.h"
#include "save/save_test_util.h"

namespace fd::engine {
namespace {

using testing_save::ReadBytes;
using testing_save::TempFiles;
using testing_save::TempFolder;
using testing_save::WriteBytes;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Whether this process can create a file in `folder` right now.
bool CanCreateIn(const fs::path& folder) {
    const fs::path probe = folder / ".probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// Makes writes into the save folder fail until Repair(). Break() returns why it cannot on this
// machine (empty when it did).
struct Breaker {
    virtual ~Breaker() = default;
    virtual std::string Break(const fs::path& folder) = 0;
    virtual void Repair(const fs::path& folder) = 0;
};

// A folder without write permission. A privileged process writes anyway, so it drops to an
// unprivileged effective user while the folder is read-only.
struct ReadOnlyFolder : Breaker {
    bool dropped = false;
    std::string Break(const fs::path& folder) override {
        ::chmod(folder.c_str(), 0555);
        if (!CanCreateIn(folder)) return "";
        ::chmod(folder.parent_path().c_str(), 0755);  // the user must reach the folder
        if (::geteuid() != 0 || ::seteuid(kNobody) != 0) {
            ::chmod(folder.c_str(), 0755);
            return "chmod does not stop this process from writing";
        }
        dropped = true;
        // A private temp dir (mode 0700 above the folder) would keep that user out altogether.
        if (::faccessat(AT_FDCWD, folder.c_str(), R_OK | X_OK, AT_EACCESS) != 0) {
            Repair(folder);
            return "an unprivileged user cannot reach " + folder.string();
        }
        if (!CanCreateIn(folder)) return "";
        Repair(folder);
        return "cannot make the folder read-only";
    }
    void Repair(const fs::path& folder) override {
        if (dropped && ::seteuid(0) == 0) dropped = false;
        ::chmod(folder.c_str(), 0755);
    }
};

// The disk fills up partway through the file: a file-size limit makes write() fail with EFBIG
// after a short write, for root as well.
struct DiskFull : Breaker {
    rlimit saved{};
    std::string Break(const fs::path&) override {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved;
        tiny.rlim_cur = 8;
        return ::setrlimit(RLIMIT_FSIZE, &tiny) == 0 ? "" : "cannot limit the file size";
    }
    void Repair(const fs::path&) override {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, SIG_DFL);
    }
};

// The folder is gone and a plain file sits where it was, so it cannot be created again.
struct FolderReplacedByFile : Breaker {
    std::string Break(const fs::path& folder) override {
        fs::rename(folder, Away(folder));
        WriteBytes(folder, "not a folder");
        return "";
    }
    void Repair(const fs::path& folder) override {
        fs::remove(folder);
        fs::rename(Away(folder), folder);
    }
    static fs::path Away(const fs::path& folder) { return folder.string() + ".away"; }
};

struct FailureCase {
    const char* name;
    std::function<std::unique_ptr<Breaker>()> make;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsFileWriteFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(PrefsFileWriteFailure, KeepsThePreviousSaveAndWarnsOncePerSpell) {
    TempFolder dir;
    const fs::path folder = dir.path() / "save";
    const fs::path file = folder / "prefs.json";
    fs::create_directories(folder);
    const std::string previous = "{\n  \"Old\": 7\n}\n";
    WriteBytes(file, previous);

    std::vector<std::string> warnings;
    PrefsFile prefs(folder, [&](const std::string& line) { warnings.push_back(line); });
    prefs.SetInt("Fresh", 5);
    prefs.SetInt("MoreThanEightBytes", 123456);

    auto breaker = GetParam().make();
    struct Guard {
        Breaker* b;
        fs::path f;
        bool broken = false;
        ~Guard() {
            if (broken) b->Repair(f);
        }
    } guard{breaker.get(), folder};
    auto breakWrites = [&] {
        std::string why = breaker->Break(folder);
        guard.broken = why.empty();
        return why;
    };
    auto repair = [&] {
        breaker->Repair(folder);
        guard.broken = false;
    };

    if (std::string why = breakWrites(); !why.empty()) GTEST_SKIP() << why;
    prefs.Flush();
    prefs.Flush();
    repair();
    ASSERT_EQ(warnings.size(), 1u) << "two failed flushes, one warning";
    EXPECT_THAT(warnings[0], testing::HasSubstr(file.string()));
    EXPECT_EQ(ReadBytes(file), previous);
    EXPECT_THAT(TempFiles(folder), testing::IsEmpty());

    prefs.Flush();
    EXPECT_EQ(warnings.size(), 1u);
    const std::string written =
        "{\n  \"Fresh\": 5,\n  \"MoreThanEightBytes\": 123456,\n  \"Old\": 7\n}\n";
    EXPECT_EQ(ReadBytes(file), written);

    // After a successful write, the next failure is news again.
    prefs.SetInt("Fresh", 6);
    ASSERT_EQ(breakWrites(), "");
    prefs.Flush();
    repair();
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(ReadBytes(file), written);
    EXPECT_THAT(TempFiles(folder), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PrefsFileWriteFailure,
    testing::Values(FailureCase{"ReadOnlyFolder",
                                [] { return std::make_unique<ReadOnlyFolder>(); }},
                    FailureCase{"DiskFull", [] { return std::make_unique<DiskFull>(); }},
                    FailureCase{"FolderReplacedByFile",
                                [] { return std::make_unique<FolderReplacedByFile>(); }}),
    [](const testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

class PrefsFileUnusableFolder : public testing::TestWithParam<FailureCase> {};

// A folder where nothing can be saved is said once, when the game starts; the flushes that
// fail after it add nothing, and the old save stays as it was.
TEST_P(PrefsFileUnusableFolder, IsReportedOnceAtTheStart) {
    TempFolder dir;
    const fs::path folder = dir.path() / "save";
    fs::create_directories(folder);
    const std::string previous = "{\n  \"Old\": 7\n}\n";
    WriteBytes(folder / "prefs.json", previous);

    auto breaker = GetParam().make();
    if (std::string why = breaker->Break(folder); !why.empty()) GTEST_SKIP() << why;
    std::vector<std::string> warnings;
    {
        PrefsFile prefs(folder, [&](const std::string& line) { warnings.push_back(line); });
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], testing::HasSubstr("cannot save in " + folder.string()));
        prefs.SetInt("Fresh", 5);
        prefs.Flush();
        prefs.Flush();
    }
    breaker->Repair(folder);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(ReadBytes(folder / "prefs.json"), previous);
    EXPECT_THAT(TempFiles(folder), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PrefsFileUnusableFolder,
    testing::Values(FailureCase{"ReadOnlyFolder",
                                [] { return std::make_unique<ReadOnlyFolder>(); }},
                    FailureCase{"FolderReplacedByFile",
                                [] { return std::make_unique<FolderReplacedByFile>(); }}),
    [](const testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

// An unreadable save in a folder where it cannot be renamed stays where it is: no write may
// replace it before it has been kept aside.
TEST(PrefsFileWriteFailure, UnreadableSaveIsNotReplacedUntilKeptAside) {
    TempFolder dir;
    const fs::path folder = dir.path() / "save";
    fs::create_directories(folder);
    const std::string unreadable = "{\"A\": 1, \"B\": 1.5}";
    WriteBytes(folder / "prefs.json", unreadable);

    ReadOnlyFolder readOnly;
    if (std::string why = readOnly.Break(folder); !why.empty()) GTEST_SKIP() << why;
    std::vector<std::string> warnings;
    PrefsFile prefs(folder, [&](const std::string& line) { warnings.push_back(line); });
    prefs.SetInt("C", 3);
    prefs.Flush();
    prefs.Flush();
    readOnly.Repair(folder);
    EXPECT_EQ(warnings.size(), 2u) << "one for the unreadable file, one for the failed writes";
    EXPECT_EQ(ReadBytes(folder / "prefs.json"), unreadable);
    EXPECT_THAT(testing_save::CorruptCopies(folder), testing::IsEmpty());

    prefs.Flush();
    const auto copies = testing_save::CorruptCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(folder / *copies.begin()), unreadable);
    EXPECT_EQ(PrefsFile::ReadFromDisk(folder), (PrefsFile::Entries{{"A", 1}, {"C", 3}}));
    EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace fd::engine
