// The Red room's content: tap areas clear of the slot bar, clips that give the screen back and
// leave nothing of themselves behind, the fades, the animation callbacks' wiring, the squares.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Checks the room's JSON as data, without running the game. The file is read and parsed once, on
// first use, and that one tree is kept until the program ends, so the references and pointers that
// Find and Clips hand out into it stay valid. Visit walks the tree, Find looks an object up by
// name through it, and Clips indexes the animation clips of an object found that way. The tests
// only read the tree, so they can run in any order.
const json& Red() {
    static const json area = [] {
        std::ifstream in(std::filesystem::path(FD_CONTENT_DIR) / "MainScene" / "Red.json");
        return json::parse(in);
    }();
    return area;
}

// Goes depth first, a parent before its children and these in file order; an object without
// children ends the branch.
void Visit(const json& obj, const std::function<void(const json&)>& f) {
    f(obj);
    if (obj.contains("children"))
        for (const auto& child : obj["children"]) Visit(child, f);
}

// The walk does not stop at a match, so of several objects with one name the last wins. A missing
// name fails the test but does not end it: the caller gets a shared empty object, static so that
// the reference outlives the call.
const json& Find(const std::string& name) {
    const json* found = nullptr;
    Visit(Red(), [&](const json& o) {
        if (o["name"] == name) found = &o;
    });
    if (!found) ADD_FAILURE() << "no object " << name;
    static const json none = json::object();
    return found ? *found : none;
}

// The pointers lead into the shared tree, nothing is copied. The map is sorted by clip name, and a
// repeated name would keep only its last clip.
std::map<std::string, const json*> Clips(const std::string& object) {
    std::map<std::string, const json*> clips;
    for (const auto& clip : Find(object)["animator"]["clips"]) clips[clip["name"]] = &clip;
    return clips;
}

TEST(RedContent, TapAreasStayClearOfTheSlotBar) {
    struct Walker {
        std::vector<std::string> inBand;
        // x and y are the parent's corner on the screen, scale the product of the scales above. In
        // a group at y 600 scaled by 0.5, a child with y 100 and height 200 spans 650 to 750.
        void Walk(const json& o, double x, double y, double scale) {
            double top = y, bottom = y + 1920 * scale;
            if (o.contains("rect")) {
                const auto& r = o["rect"];
                x += r[0].get<double>() * scale;
                top = y + r[1].get<double>() * scale;
                bottom = top + r[3].get<double>() * scale;
                y = top;
            }
            const bool full = !o.contains("rect");
            // Two spans overlap when each starts before the other ends. Touching is allowed: an
            // area ending exactly at 1545 passes, one ending at 1546 is reported. Areas without a
            // rect cover the screen and are left out.
            if (o.contains("tap") && !full && top < 1745 && bottom > 1545)
                inBand.push_back(o["name"]);
            // An object's own scale counts for its children only, so it is multiplied in after the
            // object's own rect was measured.
            scale *= o.value("scale", 1.0);
            if (o.contains("children"))
                for (const auto& child : o["children"]) Walk(child, x, y, scale);
        }
    } walker;
    walker.Walk(Red(), 0, 0, 1);
    EXPECT_TRUE(walker.inBand.empty()) << json(walker.inBand);
}

TEST(RedContent, EveryRoomClipEndsByGivingTheScreenBackAndHidesWhatItShowed) {
    const std::set<std::string> expected = {
        "Suwaru",      "Tatu",       "Mekuru",    "Nozoku",     "HintMiru",    "HintMiruKaeru",
        "PotachiDeru", "JabaraDeru", "JabaraOsu", "JabaraHiku", "JyabaraLong", "MiaknMorau"};
    const auto clips = Clips("RedAnimeObject01");
    std::set<std::string> names;
    for (const auto& [name, clip] : clips) names.insert(name);
    EXPECT_EQ(names, expected);
    for (const auto& [name, clip] : clips) {
        SCOPED_TRACE(name);
        std::string lastCall;
        std::set<std::string> left;
        // Replays the keys in file order: what is shown and not hidden later stays in the set, and
        // lastCall ends as the clip's final callback.
        for (const auto& key : (*clip)["keys"]) {
            if (key.contains("call")) lastCall = key["call"];
            if (key.contains("show")) left.insert(key["show"].get<std::string>());
            if (key.contains("hide")) left.erase(key["hide"].get<std::string>());
        }
        const std::string ending =
            name == "JabaraOsu" ? "Jyabara02GakufuSasita" : "CaverAnime01False";
        EXPECT_EQ(lastCall, ending);
        // A part left shown would come back with the animation object next time.
        EXPECT_TRUE(left.empty()) << json(left);
    }
    bool mikanIntoSlot = false;
    for (const auto& key : (*clips.at("MiaknMorau"))["keys"])
        mikanIntoSlot = mikanIntoSlot || key.value("call", "") == "MikanToruRect";
    EXPECT_TRUE(mikanIntoSlot);
}

TEST(RedContent, EveryCallbackOfTheClipsHasWhatItWorksOn) {
    const json& fields = Find("RedAnimeObject01")["components"][0]["fields"];
    // A clip that uses a new callback needs an entry here, with the fields the callback works on,
    // or the test stops at it.
    const std::map<std::string, std::vector<std::string>> needs = {
        {"CaverAnime01False", {"AnimeCoverObject", "AnimeObject01"}},
        {"AnimeOnlyTrue02", {"AnimeObject02"}},
        {"MikanToruRect", {"AnimeRect05", "ItemGetOtoObject"}},
        {"Jyabara02GakufuSasita",
         {"AnimeImageObject01", "AnimeImageObject02", "Animator01", "AnimeCoverObject"}},
    };
    for (const auto& [name, clip] : Clips("RedAnimeObject01")) {
        for (const auto& key : (*clip)["keys"]) {
            if (!key.contains("call")) continue;
            const std::string call = key["call"];
            SCOPED_TRACE(name + ": " + call);
            if (call.rfind("OtoAnime0", 0) == 0) {
                // The last digit is the index into audioClip: a name ending in 2 needs at least
                // three clips. A missing list counts as empty and fails even for 0.
                const std::size_t index = call.back() - '0';
                EXPECT_GT(fields.value("audioClip", json::array()).size(), index);
            } else {
                // This has to be an ASSERT, since the lookup below throws for a name that is not
                // in the table.
                ASSERT_TRUE(needs.count(call)) << "a callback this test does not know";
                for (const auto& field : needs.at(call))
                    EXPECT_TRUE(fields.contains(field)) << field;
            }
        }
    }
    EXPECT_EQ(fields["AnimeGradationObject01"], "RedGradAnimeObject");
    EXPECT_EQ(fields["GradationAnimator01"], "RedGradAnimeObject");
}

TEST(RedContent, TheFadeOverlayHasAllSevenFadesAndEachEndsHidden) {
    const auto clips = Clips("RedGradAnimeObject");
    for (const char* fade :
         {"GrayToClear", "GrayToClearLong", "ClearToGrayToClear", "DeepGrayToClear", "BlackToClear",
          "ClearToWhiteToClear", "ClearToBlackToClear"}) {
        SCOPED_TRACE(fade);
        ASSERT_TRUE(clips.count(fade));
        // Only the final key counts; if it hides nothing, value gives the empty default and the
        // comparison fails.
        const json& last = (*clips.at(fade))["keys"].back();
        EXPECT_EQ(last.value("hide", ""), "RedGradAnimeObject");
    }
}

TEST(RedContent, TheFloorSquaresAreThreeKindsEachDrawnOnce) {
    std::map<std::string, int> perLetter, drawingsPerLetter;
    std::map<std::string, std::string> letterOf;
    Visit(Find("CarpetSoutiImage01"), [&](const json& o) {
        if (!o.contains("tap")) return;
        const std::string letter = o["tap"]["arg"];
        EXPECT_EQ(o["tap"]["call"], "RedScript.UpDownSquareButtonClick");
        letterOf[o["name"]] = letter;
        ++perLetter[letter];
        // shapes is an array when the square has its own drawing and an object with "like" when it
        // borrows one, so of the nine squares three draw and six borrow.
        if (o["shapes"].is_array()) ++drawingsPerLetter[letter];
    });
    EXPECT_EQ(perLetter, (std::map<std::string, int>{{"D", 3}, {"S", 3}, {"U", 3}}));
    EXPECT_EQ(drawingsPerLetter, (std::map<std::string, int>{{"D", 1}, {"S", 1}, {"U", 1}}));
    // A square that borrows a drawing borrows that of its own kind.
    Visit(Find("CarpetSoutiImage01"), [&](const json& o) {
        // This takes a second walk because a square may borrow from one further on in the tree,
        // and letterOf must be complete by then.
        if (o.contains("tap") && o["shapes"].is_object()) {
            EXPECT_EQ(letterOf.at(o["shapes"]["like"]), letterOf.at(o["name"])) << o["name"];
        }
    });
}

TEST(RedContent, TheSixBellowsNotesRiseLikeAScale) {
    const json& names = Red()["components"][0]["fields"]["RedJyabaraOto"];
    ASSERT_EQ(names.size(), 6u);
    double previous = 0;
    for (const auto& name : names) {
        const double tone = Find(name)["sound"]["tone"];
        // Strictly greater, so two equal notes fail, and starting from 0 makes the first tone
        // positive too.
        EXPECT_GT(tone, previous) << name;
        previous = tone;
    }
}

}  // namespace
