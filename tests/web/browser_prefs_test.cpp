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

// localStorage as a map, which can be told to refuse writes as a blocked storage does, or
// given a quota (in bytes of keys and texts) as a full one has.
class FakeStorage : public KeyValueStorage {
  public:
    std::optional<std::string> Get(const std::string& key) const override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::size_t> Length(const std::string& key) const override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second.size();
    }
    Stored Set(const std::string& key, const std::string& value, std::string& error) override {
        ++writes;
        if (refuse) {
            error = "SecurityError";
            return Stored::kRefused;
        }
        std::size_t used = key.size() + value.size();
        for (const auto& [k, v] : items)
            if (k != key) used += k.size() + v.size();
        if (used > quota) {
            error = "QuotaExceededError";
            return Stored::kNoRoom;
        }
        items[key] = value;
        return Stored::kYes;
    }
    Stored Copy(const std::string& from, const std::string& to, std::size_t units,
                std::string& error) override {
        const std::string text = items.count(from) ? items.at(from) : "";
        return Set(to, text.substr(0, units), error);
    }
    void Remove(const std::string& key) override { items.erase(key); }
    std::vector<std::string> KeysStartingWith(const std::string& prefix) const override {
        std::vector<std::string> out;
        for (const auto& [key, value] : items)
            if (key.rfind(prefix, 0) == 0) out.push_back(key);
        return out;
    }

    std::vector<std::string> KeptCopies() const { return KeysStartingWith(kCorruptPrefix); }

    std::map<std::string, std::string> items;
    bool refuse = false;
    std::size_t quota = std::size_t(-1);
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
    std::string text;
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
    std::vector<BrowserPrefs::Damage> told;
    BrowserPrefs prefs(storage, warnings.Sink(), [&told](auto how) { told.push_back(how); });
    EXPECT_EQ(told, std::vector<BrowserPrefs::Damage>{BrowserPrefs::Damage::kKept});

    const auto kept = storage.KeptCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(storage.items.at(kept[0]), c.text);
    EXPECT_EQ(prefs.Values(), c.readable);
    // What could be read is stored again at once: closing the tab now loses none of it.
    EXPECT_EQ(storage.items.at(kKey), engine::SerializePrefs(c.readable));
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
        Damaged{"one value too small",
                R"({"PotachiToruSave": 1, "KeyToruSave": -2147483649})",
                {{"PotachiToruSave", 1}},
                "not a 32-bit integer (\"KeyToruSave\": -2147483649)"},
        Damaged{"text values", R"({"A": "1", "B": 2, "C": true})", {{"B", 2}}, "2 values"},
        Damaged{"a key twice", R"({"A": 1, "B": 2, "B": 3})", {{"A", 1}}, "written more than once"},
        // Kept aside byte for byte; a text that is not valid Unicode (a lone surrogate) comes
        // from the page as bytes that are not valid UTF-8.
        Damaged{"a NUL byte", std::string("{\"A\": 1}\0{\"B\": 2}", 17), {}, "not JSON"},
        Damaged{"not UTF 8", "{\"A\xED\xA0\x80\": 1}", {}, "not JSON"}),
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
    EXPECT_THAT(warnings.lines[0], HasSubstr("could not keep it aside (SecurityError)"));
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

// A damaged save too large for a copy of it beside it: left in place, the game could never
// save again. What fits of it is kept, the rest goes, the player is told, and the game saves.
TEST(BrowserPrefs, ADamagedSaveThatFillsTheStorageMakesRoomForTheGame) {
    const std::string readable = R"({"PotachiToruSave": 1, "KeyToruSave": "x", "Pad": ")";
    const struct {
        const char* what;
        std::size_t quota;
        std::size_t padding;
        const char* says;
        BrowserPrefs::Damage told;
    } cases[] = {
        {"room for a part of it", 1000, 600,
         "the storage has no room for all of it: kept its first", BrowserPrefs::Damage::kCut},
        {"room for nothing beside it", 700, 600,
         "the storage has no room for a copy of it: it is gone", BrowserPrefs::Damage::kGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeStorage storage;
        storage.quota = c.quota;
        const std::string text = readable + std::string(c.padding, '#') + "\"}";
        storage.items[kKey] = text;
        Warnings warnings;
        std::vector<BrowserPrefs::Damage> told;
        BrowserPrefs prefs(storage, warnings.Sink(), [&told](auto how) { told.push_back(how); });

        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_THAT(warnings.lines[0], HasSubstr(c.says));
        EXPECT_EQ(told, std::vector<BrowserPrefs::Damage>{c.told});
        const auto kept = storage.KeptCopies();
        if (c.quota == 1000) {
            ASSERT_EQ(kept.size(), 1u);
            const std::string& copy = storage.items.at(kept[0]);
            EXPECT_GT(copy.size(), 100u);
            EXPECT_EQ(copy, text.substr(0, copy.size()));
            EXPECT_THAT(warnings.lines[0],
                        HasSubstr(std::to_string(copy.size()) + " of " +
                                  std::to_string(text.size()) + " characters as " + kept[0]));
        } else {
            EXPECT_TRUE(kept.empty());
        }
        EXPECT_EQ(storage.items.at(kKey), "{\n  \"PotachiToruSave\": 1\n}\n");
        prefs.SetInt("KeyToruSave", 1);
        prefs.Flush();
        EXPECT_EQ(BrowserPrefs(storage, nullptr).GetInt("KeyToruSave"), 1);
        EXPECT_EQ(warnings.lines.size(), 1u);
    }
}

// The full clear leaves nothing of the old progress: the copies kept aside by this start and
// by earlier ones go with the save; other keys of the page stay.
TEST(BrowserPrefs, DeleteAllAndFlushRemoveTheKeptCopies) {
    FakeStorage storage;
    storage.items[std::string(kCorruptPrefix) + "20250101T000000Z"] = R"({"KeyToruSave": 1,)";
    storage.items["fourdoors/settings"] = "sound on";
    storage.items[kKey] = R"({"PotachiToruSave": 1, "KeyToruSave": 1.5})";
    BrowserPrefs prefs(storage, nullptr);
    EXPECT_EQ(storage.KeptCopies().size(), 2u);
    prefs.SetInt("KeyToruSave", 1);
    prefs.Flush();
    EXPECT_EQ(storage.KeptCopies().size(), 2u) << "a milestone keeps them";
    prefs.DeleteAll();
    EXPECT_EQ(storage.KeptCopies().size(), 2u) << "DeleteAll is memory only";
    prefs.Flush();
    EXPECT_TRUE(storage.KeptCopies().empty());
    EXPECT_EQ(storage.items.at(kKey), "{}\n");
    EXPECT_EQ(storage.items.at("fourdoors/settings"), "sound on");
}

// A clear while a damaged save still waits to be kept aside replaces it: nothing of it is
// wanted any more.
TEST(BrowserPrefs, TheClearReplacesADamagedSaveThatWaitsToBeKept) {
    FakeStorage storage;
    storage.items[kKey] = "damaged";
    storage.refuse = true;
    BrowserPrefs prefs(storage, nullptr);
    storage.refuse = false;
    prefs.DeleteAll();
    prefs.Flush();
    EXPECT_EQ(storage.items, (std::map<std::string, std::string>{{kKey, "{}\n"}}));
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
