// The browser's save: the desktop's text under one storage key, an unreadable save kept
// aside and never overwritten, failed writes reported once and never replacing what is stored.
#include "frontends/web/browser_prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace fd::web {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kKey = BrowserPrefs::kKey;
constexpr const char* kCorruptPrefix = "fourdoors/prefs.json.corrupt-";

// localStorage as a map, which can be told to refuse writes as a full or blocked storage does.
class FakeStorage : public KeyValueStorage {
  public:
    std::optional<std::string> Get(const std::string& key) const override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    bool Set(const std::string& key, const std::string& value, std::string& error) override {
        ++writes;
        if (refuse) {
            error = "QuotaExceededError";
            return false;
        }
        items[key] = value;
        return true;
    }
    void Remove(const std::string& key) override { items.erase(key); }

    std::vector<std::string> KeptCopies() const {
        std::vector<std::string> out;
        for (const auto& [key, value] : items)
            if (key.rfind(kCorruptPrefix, 0) == 0) out.push_back(key);
        return out;
    }

    std::map<std::string, std::string> items;
    bool refuse = false;
    int writes = 0;
};

struct Warnings {
    std::vector<std::string> lines;
    BrowserPrefs::Warn Sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

TEST(BrowserPrefs, NothingStoredIsANewGameAndNothingIsWrittenUntilAFlush) {
    FakeStorage storage;
    Warnings warnings;
    BrowserPrefs prefs(storage, warnings.Sink());
    EXPECT_TRUE(prefs.Values().empty());
    prefs.SetInt("PotachiToruSave", 1);
    EXPECT_EQ(storage.writes, 0);
    EXPECT_TRUE(warnings.lines.empty());
}

TEST(BrowserPrefs, FlushStoresTheDesktopsTextAndALaterStartReadsIt) {
    FakeStorage storage;
    Warnings warnings;
    {
        BrowserPrefs prefs(storage, warnings.Sink());
        prefs.SetInt("PotachiToruSave", 1);
        prefs.SetInt("BlueSoutiOwaruSave", 1);
        prefs.SetInt("Negative", -7);
        prefs.Flush();
    }
    EXPECT_EQ(
        storage.items.at(kKey),
        "{\n  \"BlueSoutiOwaruSave\": 1,\n  \"Negative\": -7,\n  \"PotachiToruSave\": 1\n}\n");
    BrowserPrefs again(storage, warnings.Sink());
    EXPECT_EQ(again.GetInt("PotachiToruSave"), 1);
    EXPECT_EQ(again.GetInt("Negative"), -7);
    EXPECT_EQ(again.GetInt("Missing"), 0);
    EXPECT_TRUE(again.HasKey("BlueSoutiOwaruSave"));
    EXPECT_FALSE(again.HasKey("Missing"));
    EXPECT_TRUE(warnings.lines.empty());
}

TEST(BrowserPrefs, DeleteAllAndFlushLeaveAnEmptyStore) {
    FakeStorage storage;
    storage.items[kKey] = R"({"PotachiToruSave": 1})";
    BrowserPrefs prefs(storage, nullptr);
    prefs.DeleteAll();
    EXPECT_EQ(prefs.GetInt("PotachiToruSave"), 0);
    prefs.Flush();
    EXPECT_EQ(storage.items.at(kKey), "{}\n");
}

struct Damaged {
    const char* what;
    const char* text;
    std::map<std::string, std::int32_t> readable;
    const char* problem;
};

// Printed by what is wrong with it in the test's description, the same in every build.
void PrintTo(const Damaged& c, std::ostream* os) {
    *os << c.what;
}

class BrowserPrefsDamaged : public ::testing::TestWithParam<Damaged> {};

TEST_P(BrowserPrefsDamaged, IsKeptAsideAndTheGameStartsFromWhatCouldBeRead) {
    const Damaged& c = GetParam();
    FakeStorage storage;
    storage.items[kKey] = c.text;
    Warnings warnings;
    BrowserPrefs prefs(storage, warnings.Sink());

    const auto kept = storage.KeptCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(storage.items.at(kept[0]), c.text);
    EXPECT_FALSE(storage.items.count(kKey));
    EXPECT_EQ(prefs.Values(), c.readable);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_THAT(warnings.lines[0], HasSubstr(c.problem));
    EXPECT_THAT(warnings.lines[0], HasSubstr("kept it as " + kept[0]));

    // The next milestone writes a fresh save; the kept copy stays as it was.
    prefs.SetInt("KeyToruSave", 1);
    prefs.Flush();
    EXPECT_EQ(prefs.GetInt("KeyToruSave"), 1);
    EXPECT_EQ(storage.items.at(kept[0]), c.text);
    EXPECT_EQ(storage.KeptCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, BrowserPrefsDamaged,
    ::testing::Values(
        Damaged{"cut off", R"({"PotachiToruSave": 1, "Key)", {}, "not JSON"},
        Damaged{"not an object", "[1, 2]", {}, "not a JSON object but array"},
        Damaged{"one value too big",
                R"({"PotachiToruSave": 1, "KeyToruSave": 4294967296})",
                {{"PotachiToruSave", 1}},
                "not a 32-bit integer"},
        Damaged{"text values", R"({"A": "1", "B": 2, "C": true})", {{"B", 2}}, "2 values"}),
    [](const auto& param) {
        std::string name = param.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(BrowserPrefs, AKeptCopyIsNeverOverwrittenByTheNextDamagedSave) {
    FakeStorage storage;
    storage.items[kKey] = "first damage";
    BrowserPrefs first(storage, nullptr);
    storage.items[kKey] = "second damage";
    BrowserPrefs second(storage, nullptr);  // within the same second: the same time stamp
    std::vector<std::string> texts;
    for (const auto& key : storage.KeptCopies()) texts.push_back(storage.items.at(key));
    EXPECT_THAT(texts, ::testing::UnorderedElementsAre("first damage", "second damage"));
}

TEST(BrowserPrefs, ADamagedSaveThatCannotBeKeptAsideIsNeverReplaced) {
    FakeStorage storage;
    storage.items[kKey] = "damaged";
    storage.refuse = true;
    Warnings warnings;
    BrowserPrefs prefs(storage, warnings.Sink());
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_THAT(warnings.lines[0], HasSubstr("could not keep it aside (QuotaExceededError)"));
    EXPECT_EQ(storage.items.at(kKey), "damaged");

    prefs.SetInt("KeyToruSave", 1);
    prefs.Flush();
    prefs.Flush();
    EXPECT_EQ(storage.items.at(kKey), "damaged");
    ASSERT_EQ(warnings.lines.size(), 2u);  // reported once
    EXPECT_THAT(warnings.lines[1], HasSubstr("cannot be kept aside"));

    // Once the storage takes writes again, the damaged save is kept first, then replaced.
    storage.refuse = false;
    prefs.Flush();
    const auto kept = storage.KeptCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(storage.items.at(kept[0]), "damaged");
    EXPECT_EQ(storage.items.at(kKey), "{\n  \"KeyToruSave\": 1\n}\n");
}

TEST(BrowserPrefs, AFailedWriteIsReportedOnceUntilOneSucceeds) {
    FakeStorage storage;
    Warnings warnings;
    BrowserPrefs prefs(storage, warnings.Sink());
    prefs.SetInt("KeyToruSave", 1);
    prefs.Flush();
    storage.refuse = true;
    prefs.SetInt("KeyToruSave", 4);
    prefs.Flush();
    prefs.Flush();
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_THAT(warnings.lines[0], StartsWith("prefs: cannot save to the browser's"));
    EXPECT_THAT(warnings.lines[0], HasSubstr("the stored save is unchanged"));
    EXPECT_EQ(storage.items.at(kKey), "{\n  \"KeyToruSave\": 1\n}\n");

    storage.refuse = false;
    prefs.Flush();
    EXPECT_EQ(storage.items.at(kKey), "{\n  \"KeyToruSave\": 4\n}\n");
    storage.refuse = true;
    prefs.Flush();
    EXPECT_EQ(warnings.lines.size(), 2u);  // a new failure after a success is news again
}

}  // namespace
}  // namespace fd::web
