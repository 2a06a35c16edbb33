// The Yellow room's content: where its tap areas lie, how its clips end, its fades and cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Parsed on the first call and then shared by the tests of this process, hence the const
// reference. A file that is absent or malformed makes the parse throw, which fails the calling
// test.
const json& Area() {
    static const json area =
        json::parse(std::ifstream(std::string(FD_CONTENT_DIR) + "/MainScene/Yellow.json"));
    return area;
}

// Depth first, an object before its children, so the first match in file order wins. The pointer
// leads into the searched tree and lives as long as it does; null means no such name.
const json* Find(const json& o, const std::string& name) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
        for (const auto& c : o["children"])
            if (const json* f = Find(c, name)) return f;
    return nullptr;
}

struct Box {
    double x, y, w, h;
};

// Every object with a tap, with its frame on the screen (rects in the parent's units, scaled by
// the scales of the parents).
void TapAreas(const json& o, Box frame, double scale,
              std::vector<std::pair<std::string, Box>>& out) {
    // An object without a rect takes its parent's whole frame.
    Box box = frame;
    if (o.contains("rect")) {
        const auto& r = o["rect"];
        box = {frame.x + r[0].get<double>() * scale, frame.y + r[1].get<double>() * scale,
               r[2].get<double>() * scale, r[3].get<double>() * scale};
    }
    if (o.contains("tap")) out.push_back({o.value("name", ""), box});
    // An object's own scale acts on its children and not on its own rect. With scale 0.5 on a
    // parent whose frame starts at x 100, a child rect with x 40 and width 200 lands at x 120, 100
    // wide.
    const double inner = scale * o.value("scale", 1.0);
    if (o.contains("children"))
        for (const auto& c : o["children"]) TapAreas(c, box, inner, out);
}

TEST(YellowContent, EveryTapAreaLiesOnTheScreenAndClearOfTheSlotBar) {
    std::vector<std::pair<std::string, Box>> areas;
    TapAreas(Area(), {0, 0, 1080, 1920}, 1, areas);
    // Without this, a walk that found nothing would pass the loop below.
    ASSERT_GT(areas.size(), 40u);
    for (const auto& [name, b] : areas) {
        EXPECT_GE(b.x, 0) << name;
        EXPECT_GE(b.y, 0) << name;
        EXPECT_LE(b.x + b.w, 1080) << name;
        EXPECT_LE(b.y + b.h, 1545) << name << " reaches into the slot bar";
    }
}

TEST(YellowContent, EveryRoomClipEndsByGivingTheScreenBack) {
    const json* anime = Find(Area(), "YellowAnimeObject01");
    ASSERT_NE(anime, nullptr);
    std::set<std::string> names;
    for (const auto& clip : (*anime)["animator"]["clips"]) {
        const std::string name = clip["name"];
        names.insert(name);
        // Key times are taken to be zero or more, so the -1 makes a clip without the call fail the
        // comparison below.
        double last = 0, release = -1;
        for (const auto& key : clip["keys"]) {
            last = std::max(last, key["t"].get<double>());
            if (key.value("call", "") == "CaverAnime01False") release = key["t"];
        }
        // Exact comparison works here, since both numbers are read from the same keys without
        // arithmetic. Keys may follow the release in the file as long as none has a later time.
        EXPECT_EQ(release, last) << name << " must end with CaverAnime01False";
    }
    const std::set<std::string> expected = {
        "Miageru01",       "Miageru02", "KeyTorenai", "NobuSawaruL",      "NobuSawaruR",
        "NobuSawaruOwaru", "FutaAku",   "Rever",      "MikanFrisbeeDeru", "RenzDeru",
        "FrisbeeDeru",     "OsuDake",   "RenzMiru",   "RenzPush",         "RenzPushHasiraDeru"};
    // The whole set is compared, so a clip added to or removed from the room needs the list above
    // changed too.
    EXPECT_EQ(names, expected);
}

TEST(YellowContent, TheClipsCallTheStepsThatLeaveTheirResultsOnScreen) {
    const json* anime = Find(Area(), "YellowAnimeObject01");
    ASSERT_NE(anime, nullptr);
    // Tells whether the named clip has a key with that call, at whatever time. An unknown clip
    // gives false, so renaming a clip fails the expectations as well.
    auto calls = [&](const std::string& clip, const std::string& call) {
        for (const auto& c : (*anime)["animator"]["clips"])
            if (c["name"] == clip)
                for (const auto& key : c["keys"])
                    if (key.value("call", "") == call) return true;
        return false;
    };
    EXPECT_TRUE(calls("Miageru01", "KakeraTrue"));
    EXPECT_TRUE(calls("Rever", "ReverTrueFalse"));
    EXPECT_TRUE(calls("RenzDeru", "RenzToru"));
    EXPECT_TRUE(calls("FrisbeeDeru", "FrisbeeImageTrue"));
    EXPECT_TRUE(calls("MikanFrisbeeDeru", "MikanFrisbeeImageTrue"));
    // Reads the first component by position, so the one holding these fields has to stay first in
    // the list.
    const json& fields = (*anime)["components"][0]["fields"];
    EXPECT_EQ(fields["AnimeObject02"], "RightReverImage01");
    EXPECT_EQ(fields["AnimeObject04"], "RightReverImage02");
    EXPECT_EQ(fields["AnimeObject05"], "KakeraImage06");
    EXPECT_EQ(fields["AnimeImageObject01"], "FrisbeeImage02");
    EXPECT_EQ(fields["AnimeImageObject02"], "MikanFrisbeeImage02");
    EXPECT_EQ(fields["AnimeRect05"], "Items/ItemBox05");
}

TEST(YellowContent, TheFadeOverlayHasTheSevenFadesEachEndingHidden) {
    const json* overlay = Find(Area(), "YellowGradAnimeObject");
    ASSERT_NE(overlay, nullptr);
    std::set<std::string> names;
    for (const auto& clip : (*overlay)["animator"]["clips"]) {
        names.insert(clip["name"].get<std::string>());
        double last = 0, hidden = -1;
        for (const auto& key : clip["keys"]) {
            last = std::max(last, key["t"].get<double>());
            if (key.value("hide", "") == "YellowGradAnimeObject") hidden = key["t"];
        }
        // Same scheme as for the room clips: the overlay must hide itself at the time of the
        // clip's last key, and a clip that never hides it leaves -1 and fails.
        EXPECT_EQ(hidden, last) << clip["name"];
    }
    EXPECT_EQ(names, (std::set<std::string>{"BlackToClear", "GrayToClear", "GrayToClearLong",
                                            "ClearToGrayToClear", "DeepGrayToClear",
                                            "ClearToWhiteToClear", "ClearToBlackToClear"}));
}

TEST(YellowContent, TheCoverLiesAboveEverythingAndTheWallCircleAboveTheTurnedWall) {
    const json* cover = Find(Area(), "YellowCover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->value("layer", 0), 1);
    // With no rect the cover takes the frame of its parent, as in TapAreas.
    EXPECT_FALSE(cover->contains("rect"));
    // Tree order is draw order: the changed view 3 lies above view 3 and below the circle.
    std::vector<std::string> order;
    // Only the direct children of the area are listed, so the objects compared below must stay at
    // that level.
    for (const auto& c : Area()["children"]) order.push_back(c["name"]);
    // Both positions come from the same vector, so comparing the iterators compares the places in
    // draw order.
    auto at = [&](const std::string& n) { return std::find(order.begin(), order.end(), n); };
    EXPECT_LT(at("InImage03"), at("InImage03_2"));
    for (const char* circle : {"KabeMaruImage01", "KabeMaruImage02", "KabeMaruImage03"})
        EXPECT_LT(at("InImage03_2"), at(circle)) << circle;
}

}  // namespace
