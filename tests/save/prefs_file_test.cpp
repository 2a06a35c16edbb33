/*
 * Exercises PrefsFile, an in-memory map of integer settings that is loaded from prefs.json on
 * construction and saved by Flush. Apart from the default-folder test, each test lays out a
 * TempFolder by hand, constructs a PrefsFile on it, and compares the values, the bytes on disk and
 * the collected warnings. SetInt and DeleteAll reach the disk only through a later Flush, so
 * checks placed between those calls pin the order. The constructor is not passive: it creates the
 * folder, renames an unreadable save to a time-stamped copy, writes back what it could read, and
 * removes temp files of dead processes. ReadFromDisk gives the same values without those side
 * effects.
 */
#include "engine/save/prefs_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "save/save_test_util.h"

namespace fd::engine {
namespace {

using testing_save::CorruptCopies;
using testing_save::ReadBytes;
using testing_save::TempFiles;
using testing_save::TempFolder;
using testing_save::WriteBytes;
using Entries = PrefsFile::Entries;
namespace fs = std::filesystem;

// The ends of the accepted range. Both must load as ordinary values, while one step beyond,
// -2147483649 or 2147483648, makes the file count as damaged.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Collects warnings for later checks. The sink captures this, so a Warnings object must stay in
// place and outlive each PrefsFile using it; the tests declare it first, so it is destroyed last.
struct Warnings {
    std::vector<std::string> lines;
    PrefsFile::Warn Sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

TEST(PrefsFile, RoundTripsThroughDiskOnlyWhenFlushed) {
    TempFolder dir;
    Warnings warnings;
    PrefsFile prefs(dir.path(), warnings.Sink());
    // The last key is UTF-8 spelled in bytes. A hex escape swallows all hex digits after it, so
    // these end correctly only because the letters that follow, m and u, are not hex digits.
    const Entries expected = {{"Alpha", 2},    {"Min", kMin}, {"Max", kMax},
                              {"Quote\"d", 3}, {"Zero", 0},   {"\xC3\x9Cml\xC3\xA4ut", -4}};
    // Alpha is set to 1 here and to 2 by the loop, so the map must hold the newer value and one
    // entry for the key.
    prefs.SetInt("Alpha", 1);
    for (const auto& [key, value] : expected) prefs.SetInt(key, value);

    EXPECT_EQ(prefs.GetInt("Alpha"), 2);
    // GetInt returns 0 both for a stored zero and for an absent key; only HasKey tells the two
    // apart.
    EXPECT_TRUE(prefs.HasKey("Zero"));
    EXPECT_FALSE(prefs.HasKey("Missing"));
    EXPECT_EQ(prefs.GetInt("Missing"), 0);
    EXPECT_FALSE(fs::exists(prefs.FilePath())) << "setting must not write";

    prefs.Flush();
    // A second object has none of the first one's memory, so equal values prove that the data went
    // through the file.
    EXPECT_EQ(PrefsFile(dir.path(), warnings.Sink()).Values(), expected);
    EXPECT_EQ(PrefsFile::ReadFromDisk(dir.path()), expected);

    prefs.SetInt("Later", 9);
    EXPECT_EQ(PrefsFile::ReadFromDisk(dir.path()), expected) << "set after flush is memory only";

    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("Alpha"));
    EXPECT_EQ(prefs.GetInt("Alpha"), 0);
    EXPECT_EQ(PrefsFile::ReadFromDisk(dir.path()), expected) << "DeleteAll is memory only";

    prefs.Flush();
    // A cleared store is saved as an empty object; the file itself is not deleted.
    EXPECT_EQ(ReadBytes(prefs.FilePath()), "{}\n");
    EXPECT_TRUE(PrefsFile(dir.path(), warnings.Sink()).Values().empty());
    EXPECT_THAT(TempFiles(dir.path()), testing::IsEmpty());
    EXPECT_THAT(warnings.lines, testing::IsEmpty());
}

TEST(PrefsFile, WritesOneSortedKeyPerLine) {
    TempFolder dir;
    PrefsFile prefs(dir.path(), nullptr);
    // Set in the order B, A, C, so neither insertion order nor its reverse could pass for sorted
    // output.
    prefs.SetInt("BKey", -2);
    prefs.SetInt("AKey", 1);
    prefs.SetInt("CKey", 0);
    prefs.Flush();
    EXPECT_EQ(ReadBytes(prefs.FilePath()),
              "{\n  \"AKey\": 1,\n  \"BKey\": -2,\n  \"CKey\": 0\n}\n");
}

TEST(PrefsFile, MissingFolderAndFileMeanANewGame) {
    TempFolder dir;
    Warnings warnings;
    // Three missing levels, so the constructor has to create the parents as well as the last
    // folder. ReadFromDisk on a missing folder returns no entries and creates nothing.
    const fs::path folder = dir.path() / "a" / "b" / "fourdoors";
    PrefsFile prefs(folder, warnings.Sink());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(prefs.Values().empty());
    EXPECT_FALSE(fs::exists(folder / "prefs.json")) << "reading must not write";
    EXPECT_THAT(warnings.lines, testing::IsEmpty());
    EXPECT_TRUE(PrefsFile::ReadFromDisk(dir.path() / "nowhere").empty());
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
}

// Files a person or a test may write by hand: any JSON object of 32-bit integers is fine.
TEST(PrefsFile, ReadsHandWrittenFiles) {
    // The third case puts CRLF, tabs and blank lines around the tokens and uses both ends of the
    // range; the fourth expects -0 to load as plain 0 rather than be refused as a non-integer.
    const struct {
        const char* bytes;
        Entries values;
    } cases[] = {
        {"{}", {}},
        {"{\"A\":1,\"B\":-1}", {{"A", 1}, {"B", -1}}},
        {"\r\n{ \"A\" :\t2147483647 ,\r\n \"B\": -2147483648 }\r\n\r\n",
         {{"A", kMax}, {"B", kMin}}},
        {"{\"A\": -0, \"B\": 7}", {{"A", 0}, {"B", 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TempFolder dir;
        WriteBytes(dir.path() / "prefs.json", c.bytes);
        Warnings warnings;
        PrefsFile prefs(dir.path(), warnings.Sink());
        EXPECT_EQ(prefs.Values(), c.values);
        EXPECT_EQ(PrefsFile::ReadFromDisk(dir.path()), c.values);
        EXPECT_THAT(warnings.lines, testing::IsEmpty());
        EXPECT_THAT(CorruptCopies(dir.path()), testing::IsEmpty());
        // A readable file keeps its own layout after loading. Only damaged input is rewritten by
        // the constructor; good input waits for a Flush.
        EXPECT_EQ(ReadBytes(dir.path() / "prefs.json"), c.bytes);
    }
}

struct CorruptCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // characters GoogleTest accepts there: ASCII letters, digits and underscores.
    const char* name;
    // A std::string rather than a char pointer, because one case carries a NUL byte in the middle.
    std::string bytes;
    // The entries expected from both ReadFromDisk and the constructor; a bad value costs its own
    // key, not its good neighbours.
    Entries readable;
    const char* says = "";  // part of the warning
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CorruptCase. Without it, failure messages would show the struct as raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsFileCorrupt : public testing::TestWithParam<CorruptCase> {};

// Runs ReadFromDisk first, while the damaged file is still in place, because constructing
// PrefsFile moves it aside. The remaining steps check the warning, the rewritten file, the copy,
// and finally that normal saving resumes.
TEST_P(PrefsFileCorrupt, IsKeptAsideAndTheGameStartsFromWhatCouldBeRead) {
    const CorruptCase& c = GetParam();
    TempFolder dir;
    const fs::path file = dir.path() / "prefs.json";
    WriteBytes(file, c.bytes);

    // The driver's view reads what it can and moves nothing.
    EXPECT_EQ(PrefsFile::ReadFromDisk(dir.path()), c.readable);
    EXPECT_EQ(ReadBytes(file), c.bytes);
    EXPECT_THAT(CorruptCopies(dir.path()), testing::IsEmpty());

    Warnings warnings;
    PrefsFile prefs(dir.path(), warnings.Sink());
    EXPECT_EQ(prefs.Values(), c.readable);
    // Fatal, because the checks below index the first line. The same holds for the count of copies
    // before begin() is dereferenced.
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_THAT(warnings.lines[0], testing::HasSubstr(file.string()));
    // A warning stays on one line even when the damaged bytes contain line breaks, as the
    // Truncated and Mixed cases do.
    EXPECT_THAT(warnings.lines[0], testing::Not(testing::HasSubstr("\n")));
    EXPECT_THAT(warnings.lines[0], testing::HasSubstr(c.says));

    // What could be read is on disk before anything else happens: a quit or a kill now
    // loses none of it.
    EXPECT_EQ(ReadBytes(file), SerializePrefs(c.readable));
    EXPECT_EQ(PrefsFile::ReadFromDisk(dir.path()), c.readable);

    const auto copies = CorruptCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    const std::string copy = *copies.begin();
    // regex_match must cover the whole name, so a numbered suffix such as -1 would fail: in a
    // fresh folder the plain time stamp is still free.
    EXPECT_TRUE(std::regex_match(copy, std::regex(R"(prefs\.json\.corrupt-\d{8}T\d{6}Z)"))) << copy;
    EXPECT_EQ(ReadBytes(dir.path() / copy), c.bytes);

    prefs.SetInt("After", 1);
    prefs.Flush();
    Entries expected = c.readable;
    expected["After"] = 1;
    // Reuses the same sink, so a complaint from this second load would raise the count above 1.
    EXPECT_EQ(PrefsFile(dir.path(), warnings.Sink()).Values(), expected);
    EXPECT_EQ(warnings.lines.size(), 1u) << "the fresh file reads without complaint";
    EXPECT_EQ(CorruptCopies(dir.path()), copies);
    EXPECT_EQ(ReadBytes(dir.path() / copy), c.bytes);
}

// Damage to the document as a whole yields no entries; a bad value drops only its key. NulByte
// passes its length, 8 + 1 + 8 = 17, since a plain literal would stop at the NUL and leave valid
// JSON. NotUtf8 holds ED A0 80, an encoded surrogate, which UTF-8 forbids. In
// KeysTwiceAndABadValue, A is 1 both times and stays, C is 1.5 and goes, B is 2 then 3 and goes,
// leaving A alone; the warning counts one bad value and two repeated keys.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsFileCorrupt,
    testing::Values(
        CorruptCase{"NotJson", "not json at all", {}}, CorruptCase{"Empty", "", {}},
        CorruptCase{"Truncated", "{\n  \"A\": 1,\n  \"B\"", {}},
        CorruptCase{"TrailingGarbage", "{\"A\": 1} {", {}},
        CorruptCase{"NulByte", std::string("{\"A\": 1}\0{\"B\": 2}", 17), {}, "a NUL byte"},
        CorruptCase{"NotUtf8", "{\"A\xED\xA0\x80\": 1}", {}, "not JSON"},
        CorruptCase{"Array", "[1, 2, 3]", {}}, CorruptCase{"Number", "42", {}},
        CorruptCase{"StringValue", R"({"A": "1"})", {}},
        CorruptCase{"FloatValue", R"({"A": 1.0})", {}},
        CorruptCase{"ExponentValue", R"({"A": 1e3})", {}},
        CorruptCase{"BoolValue", R"({"A": true})", {}},
        CorruptCase{"AboveRange", R"({"A": 2147483648})", {}},
        CorruptCase{"BelowRange", R"({"A": -2147483649})", {}},
        CorruptCase{
            "EachSideOfTheRangeBesideGoodValues",
            R"({"Low": -2147483649, "B": -2147483648, "High": 2147483648, "C": 2147483647})",
            {{"B", kMin}, {"C", kMax}},
            "2 values are not 32-bit integers (first \"Low\": -2147483649)"},
        CorruptCase{"FarBelowRange", R"({"A": -9223372036854775808, "B": -1})", {{"B", -1}}},
        // A key written twice: the game never writes one so. Copies that agree read as that
        // value; copies that disagree leave no way to tell which is right.
        CorruptCase{"KeyTwiceWithOneValue",
                    R"({"A": 1, "B": 2, "A": 1})",
                    {{"A", 1}, {"B", 2}},
                    "a key is written more than once (\"A\" 2 times)"},
        CorruptCase{"KeyTwiceWithTwoValues", R"({"A": 1, "B": 2, "A": 4})", {{"B", 2}}},
        CorruptCase{
            "KeyThriceOneCopyNotANumber", R"({"A": 1, "A": "1", "A": 1, "B": 2})", {{"B", 2}}},
        CorruptCase{"KeysTwiceAndABadValue",
                    R"({"A": 1, "C": 1.5, "A": 1, "B": 2, "B": 3})",
                    {{"A", 1}},
                    "a value is not a 32-bit integer (\"C\": 1.5); 2 keys are written more "
                    "than once (first \"A\" 2 times)"},
        CorruptCase{"HugeValue", R"({"A": 123456789012345678901234567890})", {}},
        CorruptCase{"Int64Value", R"({"A": 9223372036854775807, "B": 2})", {{"B", 2}}},
        CorruptCase{"StringDocument", R"("prefs")", {}}, CorruptCase{"FloatDocument", "2.5", {}},
        CorruptCase{"NumberTooLargeForADouble", R"({"A": 1e400})", {}},
        // Nested deep enough to overflow the stack of anything that recurses per level: the
        // 130 KB file of the field report, and one deeper than any stack.
        CorruptCase{"Nested65000Deep",
                    R"({"B": 1, "A": )" + std::string(65000, '[') + std::string(65000, ']') + "}",
                    {{"B", 1}}},
        CorruptCase{"Nested400000Deep",
                    R"({"B": 1, "A": )" + std::string(400000, '[') + std::string(400000, ']') + "}",
                    {{"B", 1}}},
        CorruptCase{"Mixed",
                    R"({"Good": 3, "Float": 2.5, "Text": "x", "Big": 99999999999, "Null": null,
                        "Nested": {"B": 1}, "List": [1], "Low": -2147483648, "High": 2147483647})",
                    {{"Good", 3}, {"Low", kMin}, {"High", kMax}}}),
    [](const testing::TestParamInfo<CorruptCase>& p) { return std::string(p.param.name); });

// Builds the time stamp used in copy names, in UTC whatever the local zone: time 0 gives
// 19700101T000000Z. That is 16 characters plus the terminator, well within the buffer.
std::string UtcStampAt(std::time_t t) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

TEST(PrefsFile, CorruptCopyNeverReplacesAnEarlierOne) {
    TempFolder dir;
    // Earlier copies under every name the next few seconds could produce.
    const std::time_t now = std::time(nullptr);
    std::set<std::string> earlier;
    // Covers now, now + 1 and now + 2, because the clock may tick between this loop and the moment
    // the constructor picks its name.
    for (int s = 0; s < 3; ++s) {
        std::string name = "prefs.json.corrupt-" + UtcStampAt(now + s);
        WriteBytes(dir.path() / name, "earlier");
        earlier.insert(name);
    }
    WriteBytes(dir.path() / "prefs.json", "garbage");
    PrefsFile prefs(dir.path(), nullptr);

    auto copies = CorruptCopies(dir.path());
    for (const auto& name : earlier) {
        EXPECT_EQ(ReadBytes(dir.path() / name), "earlier") << name;
        // Dropping the planted names leaves just the copy made by this start.
        copies.erase(name);
    }
    ASSERT_EQ(copies.size(), 1u);
    const std::string copy = *copies.begin();
    // Cutting the last two characters, the "-1", must give back one of the planted names: the
    // taken name is kept and numbered, not swapped for a different stamp.
    EXPECT_TRUE(earlier.count(copy.substr(0, copy.size() - 2)) && copy.ends_with("-1")) << copy;
    EXPECT_EQ(ReadBytes(dir.path() / copy), "garbage");
}

// Whatever stands at prefs.json in place of a file is moved aside as it is (a link stays a
// link, a FIFO a FIFO), without a read that blocks or never ends; the game then saves again.
TEST(PrefsFile, WhatIsNotASaveFileIsKeptAsideAndTheGameSavesAgain) {
    ::alarm(60);  // a hang stops the suite with a signal instead
    const struct {
        const char* what;
        // Returns void because ASSERT_EQ inside the FIFO case needs a void function; a failure
        // there leaves only the lambda.
        std::function<void(const fs::path&)> make;
        // Receives the path of the copy, not of prefs.json. The FIFO check uses symlink_status and
        // the link check read_symlink, so both look at the entry itself. The large file is 8 bytes
        // of JSON plus 8 MB + 1 spaces, hence 8 MB + 9; its content is valid, so size alone gets
        // it refused.
        std::function<bool(const fs::path&)> keptAsItWas;
        const char* says;
    } cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         [](const fs::path& f) { return fs::is_fifo(fs::symlink_status(f)); }, "a FIFO"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         [](const fs::path& f) { return fs::read_symlink(f) == "/dev/zero"; },
         "a character device"},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); },
         [](const fs::path& f) { return fs::is_directory(f / "inside"); }, "a folder"},
        {"a file over 8 MB",
         [](const fs::path& f) { WriteBytes(f, R"({"A": 1})" + std::string((8u << 20) + 1, ' ')); },
         [](const fs::path& f) { return fs::file_size(f) == (8u << 20) + 9; }, "8 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const fs::path file = dir.path() / "prefs.json";
        c.make(file);
        EXPECT_TRUE(PrefsFile::ReadFromDisk(dir.path()).empty());

        Warnings warnings;
        PrefsFile prefs(dir.path(), warnings.Sink());
        EXPECT_TRUE(prefs.Values().empty());
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_THAT(warnings.lines[0], testing::HasSubstr("cannot read " + file.string()));
        EXPECT_THAT(warnings.lines[0], testing::HasSubstr(c.says));
        const auto copies = CorruptCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(c.keptAsItWas(dir.path() / *copies.begin()));

        // The constructor has already put a regular file in place of what it moved; symlink_status
        // makes sure that a link left behind would not be judged by its target.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        prefs.SetInt("KeyToruSave", 1);
        prefs.Flush();
        EXPECT_EQ(PrefsFile::ReadFromDisk(dir.path()), (Entries{{"KeyToruSave", 1}}));
        EXPECT_EQ(warnings.lines.size(), 1u);
    }
    ::alarm(0);
}

// A full clear leaves nothing of the old progress in the folder: the copies of unreadable
// saves kept aside by this start and by earlier ones go too, whatever they are.
TEST(PrefsFile, DeleteAllAndFlushRemoveTheKeptCopies) {
    TempFolder dir;
    WriteBytes(dir.path() / "prefs.json.corrupt-20250101T000000Z", R"({"KeyToruSave": 1,)");
    WriteBytes(dir.path() / "prefs.json.corrupt-20250101T000000Z-1", "old");
    // Opening a FIFO without a writer blocks, and /dev/zero never ends, so the clear has to remove
    // these copies without reading them.
    ASSERT_EQ(::mkfifo((dir.path() / "prefs.json.corrupt-20250102T000000Z").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir.path() / "prefs.json.corrupt-20250103T000000Z");
    // Shows that the clear picks its targets by name and leaves other files in the folder alone.
    WriteBytes(dir.path() / "notes.txt", "the player's own");
    WriteBytes(dir.path() / "prefs.json", R"({"PotachiToruSave": 1, "KeyToruSave": 1.5})");

    Warnings warnings;
    PrefsFile prefs(dir.path(), warnings.Sink());
    // Four copies planted above plus one from this start, which moved prefs.json aside because 1.5
    // is not an integer.
    EXPECT_EQ(CorruptCopies(dir.path()).size(), 5u);
    prefs.SetInt("KeyToruSave", 1);
    prefs.Flush();
    EXPECT_EQ(CorruptCopies(dir.path()).size(), 5u) << "a milestone keeps them";

    prefs.DeleteAll();
    EXPECT_EQ(CorruptCopies(dir.path()).size(), 5u) << "DeleteAll is memory only";
    // The copies go at this Flush because DeleteAll came before it; the Flush above, after a mere
    // SetInt, left all five.
    prefs.Flush();
    EXPECT_THAT(CorruptCopies(dir.path()), testing::IsEmpty());
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.json"), "{}\n");
    EXPECT_EQ(ReadBytes(dir.path() / "notes.txt"), "the player's own");
    EXPECT_EQ(warnings.lines.size(), 1u) << "only the damaged save was news";

    // Later damage is kept aside again, and kept by later milestones.
    WriteBytes(dir.path() / "prefs.json", "damaged later");
    // A new object that has had no DeleteAll, so its Flush saves the value and keeps the copy just
    // made.
    PrefsFile later(dir.path(), nullptr);
    later.SetInt("KeyToruSave", 1);
    later.Flush();
    EXPECT_EQ(CorruptCopies(dir.path()).size(), 1u);
}

TEST(PrefsFile, AFolderKeptAsideIsLeftByTheClearAndSaidSo) {
    TempFolder dir;
    // With no prefs.json present the start has nothing to move aside, so the single warning
    // expected below comes from the clear. The folder is not empty, and its content must survive.
    fs::create_directories(dir.path() / "prefs.json.corrupt-20250101T000000Z" / "inside");
    Warnings warnings;
    PrefsFile prefs(dir.path(), warnings.Sink());
    prefs.DeleteAll();
    prefs.Flush();
    EXPECT_TRUE(fs::is_directory(dir.path() / "prefs.json.corrupt-20250101T000000Z" / "inside"));
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_THAT(warnings.lines[0],
                testing::HasSubstr("could not remove every copy of an unreadable save: "
                                   "prefs.json.corrupt-20250101T000000Z (a folder)"));
}

TEST(PrefsFile, RemovesTempFilesOfDeadWritersOnly) {
    TempFolder dir;
    // Obtains a process id known to have ended. waitpid matters because an unreaped child remains
    // a zombie that still holds its id. The child leaves through _exit so that it runs no exit
    // handlers and does not flush output buffers copied from the parent.
    const pid_t dead = fork();
    ASSERT_NE(dead, -1);
    if (dead == 0) _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);

    const std::string stale = "prefs.json.tmp-" + std::to_string(dead);
    // The parent process is running and is not this one, so its temp file stands for another
    // writer still at work.
    const std::string live = "prefs.json.tmp-" + std::to_string(getppid());
    // The suffix is not a process id, so the file belongs to no writer and must stay.
    const std::string other = "prefs.json.tmp-notes";
    for (const auto& name : {stale, live, other}) WriteBytes(dir.path() / name, "x");

    // Construction alone does the cleanup; no Flush is needed.
    PrefsFile prefs(dir.path(), nullptr);
    EXPECT_EQ(TempFiles(dir.path()), (std::set<std::string>{live, other}));
}

// Expects a relative XDG_DATA_HOME to be ignored, as the XDG base directory rules demand, and to
// fall back to the folder under HOME just as when the variable is unset.
TEST(PrefsFile, DefaultFolderFollowsXdgDataHome) {
    const struct {
        const char* xdg;  // nullptr: unset
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/data/xdg/fourdoors"},
        {"", "/home/player/.local/share/fourdoors"},
        {nullptr, "/home/player/.local/share/fourdoors"},
        {"relative/dir", "/home/player/.local/share/fourdoors"},
    };
    // Copies the text, since the pointer from getenv may not survive a later setenv; nullopt
    // records that the variable was not set at all.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto oldXdg = saved("XDG_DATA_HOME");
    const auto oldHome = saved("HOME");
    setenv("HOME", "/home/player", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        // Non-fatal on purpose of the steps below: an ASSERT would return early and skip restoring
        // the environment.
        EXPECT_EQ(PrefsFile::DefaultFolder(), fs::path(c.expected));
    }
    // The environment belongs to the whole process, so later tests in the same binary would
    // otherwise see the altered values. A variable that was unset is unset again rather than given
    // a value.
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) {
            setenv(name, v->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    restore("XDG_DATA_HOME", oldXdg);
    restore("HOME", oldHome);
}

}  // namespace
}  // namespace fd::engine
