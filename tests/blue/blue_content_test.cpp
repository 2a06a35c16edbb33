// The Blue room's content: what its code relies on, checked on the loaded scene.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "game/registry.h"
#include "game/rooms/blue/blue_script.h"

namespace {

namespace fs = std::filesystem;
using fd::engine::ObjectDef;

// Built on the first call and then shared, so that loading the content and the tests with their
// own small scenes use the same component types.
const fd::engine::ComponentRegistry& Registry() {
    static const fd::engine::ComponentRegistry registry(fd::game::ComponentTypes());
    return registry;
}

// The scene is loaded on the first call only and lives until the program ends, so the references
// handed out, and those into their children, stay valid. An unknown name throws, which fails the
// calling test.
const ObjectDef& Area(const std::string& name) {
    static const fd::engine::SceneDef scene =
        fd::engine::LoadScene(FD_CONTENT_DIR, "MainScene", Registry());
    for (const auto& area : scene.areas)
        if (area.name == name) return area;
    throw std::runtime_error("no area " + name);
}

const ObjectDef& BlueArea() {
    return Area("Blue");
}

// A rectangle on the screen, and the scale that applies to the positions and sizes of the
// children.
struct Frame {
    float x, y, w, h, scale;
};

// Visits every object with its frame on the screen.
void Walk(const ObjectDef& d, Frame parent,
          const std::function<void(const ObjectDef&, const Frame&)>& visit) {
    // An object without a rect of its own keeps its parent's rectangle, which for a child directly
    // below an area without a rect is the whole screen.
    Frame f = parent;
    if (d.hasRect) {
        // Position and size are given in the parent's units. With a parent at x 100 and scale 2, a
        // child at x 30 and width 50 lands at 100 + 30 * 2 = 160 and is 100 wide.
        f.x = parent.x + d.x * parent.scale;
        f.y = parent.y + d.y * parent.scale;
        f.w = d.w * parent.scale;
        f.h = d.h * parent.scale;
    }
    // Multiplied in after the rectangle is worked out, so an object's own scale changes its
    // children and not its own frame.
    f.scale = parent.scale * d.scale;
    // The parent is visited before its children, and siblings in their listed order.
    visit(d, f);
    for (const auto& c : d.children) Walk(c, f, visit);
}

// Starts from a screen of 1080 by 1920 at scale 1, the units in which the tests state their
// limits.
void EachBlueObject(const std::function<void(const ObjectDef&, const Frame&)>& visit) {
    Walk(BlueArea(), Frame{0, 0, 1080, 1920, 1}, visit);
}

TEST(BlueContent, TapAreasStayClearOfTheSlotBar) {
    int taps = 0;
    EachBlueObject([&](const ObjectDef& d, const Frame& f) {
        // This return leaves only the callback, and the walk goes on with the next object.
        if (!d.tap) return;
        ++taps;
        // Without a rect the object would take over its parent's frame.
        EXPECT_TRUE(d.hasRect) << d.path << " would take the whole screen";
        // The bar lies from y 1545 to 1745. An area at y 1500 with height 45 ends at exactly 1545
        // and passes; with height 46 it fails.
        EXPECT_TRUE(f.y + f.h <= 1545 || f.y >= 1745) << d.path << " reaches into the slot bar";
    });
    // Guards against an empty walk, in which the checks above would pass without having looked at
    // anything.
    EXPECT_GT(taps, 20);
}

TEST(BlueContent, EachDialCarriesItsOwnInstanceThatTurnsItsOwnStrip) {
    // The argument values found for each operation, compared after the walk with the full set from
    // 0 to 3.
    std::map<std::string, std::set<int>> indexes;
    EachBlueObject([&](const ObjectDef& d, const Frame&) {
        if (!d.tap || (d.tap->op != "SoutiTopButtonClick" && d.tap->op != "SidePanelButtonClick"))
            return;
        SCOPED_TRACE(d.path);
        indexes[d.tap->op].insert(d.tap->arg.i);
        EXPECT_EQ(d.tap->target, d.path) << "the dial's own BlueScript takes its taps";
        EXPECT_TRUE(d.strip.has_value());
        // Fatal, since the next line reads element 0. Inside a callback it ends only the visit to
        // this dial.
        ASSERT_EQ(d.components.size(), 1u);
        const auto& fields = d.components[0].fields;
        ASSERT_TRUE(fields.count("BlueRectObject01"));
        // The strip a dial turns is the dial object itself; naming another one would turn a
        // neighbour's strip.
        EXPECT_EQ(fields.at("BlueRectObject01").objects, std::vector<std::string>{d.path});
        // The top check's continuation runs on the dial: it needs the room's cover and clips.
        for (const char* f : {"BlueCover", "BlueAnimeObject01", "BlueAnimator01",
                              "BlueGradAnimeObject", "BlueGradAnimator01"})
            EXPECT_TRUE(fields.count(f)) << f;
        // One cell per face, as far apart as a tap moves the strip.
        const float step = d.tap->op == "SoutiTopButtonClick" ? 80 : 120;
        // Five faces 80 wide on the top dials, ten faces 120 wide on the side panel. A top dial
        // tapped four times therefore stands at -320.
        const std::size_t faces = d.tap->op == "SoutiTopButtonClick" ? 5 : 10;
        EXPECT_EQ(d.strip->cellW, step);
        EXPECT_EQ(d.strip->cells.size(), faces);
    });
    // A missing index or an extra one makes the sets differ.
    const std::set<int> all{0, 1, 2, 3};
    EXPECT_EQ(indexes["SoutiTopButtonClick"], all);
    EXPECT_EQ(indexes["SidePanelButtonClick"], all);
}

TEST(BlueContent, TheFadeOverlayPlaysEveryFadeAndEachEndsHidden) {
    // The complete list: a clip missing from the overlay fails the test, and so does one that is
    // not named here.
    const std::set<std::string> wanted{
        "BlackToClear",    "GrayToClear",         "GrayToClearLong",    "ClearToGrayToClear",
        "DeepGrayToClear", "ClearToWhiteToClear", "ClearToBlackToClear"};
    std::set<std::string> clips;
    EachBlueObject([&](const ObjectDef& d, const Frame&) {
        if (d.name != "BlueGradAnimeObject") return;
        ASSERT_TRUE(d.animator.has_value());
        for (const auto& c : d.animator->clips) {
            clips.insert(c.name);
            // Fatal, because back() on an empty list is undefined.
            ASSERT_FALSE(c.keys.empty());
            // The last key must hide the overlay itself. An overlay left shown would stay in front
            // of the room after the fade.
            const auto& last = c.keys.back();
            EXPECT_EQ(last.kind, fd::engine::KeyDef::Kind::Hide) << c.name;
            EXPECT_EQ(last.target, d.path) << c.name;
        }
    });
    EXPECT_EQ(clips, wanted);
}

// Searches an area at any depth and throws if nothing has the name. The reference points into the
// scene that Area keeps, so it outlives the call.
const ObjectDef& Find(const std::string& name, const std::string& area = "Blue") {
    const ObjectDef* found = nullptr;
    Walk(Area(area), Frame{0, 0, 1080, 1920, 1}, [&](const ObjectDef& d, const Frame&) {
        // The walk does not stop at a match, so with equal names the last one visited counts.
        if (d.name == name) found = &d;
    });
    if (!found) throw std::runtime_error("no " + name);
    return *found;
}

// The throw before the turn wants each ring on one mark; the frisbee's back must show that
// very mark of each ring, where the ring shows it.
TEST(BlueContent, TheFrisbeesBackShowsTheMarksAThrowBeforeTheTurnWants) {
    using fd::game::BlueScript;
    using Kind = fd::engine::Shape::Kind;
    struct Ring {
        const char* strip;
        // The column of the strip cell that must be in the ring's window for the throw to count.
        int target;
    };
    // The targets come from the game's own constants, so changing one without redrawing the
    // frisbee's back fails here.
    const Ring rings[] = {{"FrisbeeBigRing", BlueScript::kFrisbeeTargetBig},
                          {"FrisbeeMiddleRing", BlueScript::kFrisbeeTargetMiddle},
                          {"FrisbeeSmallRing", BlueScript::kFrisbeeTargetSmall}};
    const ObjectDef& back = Find("UpFrisbee02", "Items");
    for (const Ring& r : rings) {
        SCOPED_TRACE(r.strip);
        const ObjectDef& ring = Find(r.strip, "Items");
        ASSERT_TRUE(ring.strip.has_value());
        const fd::engine::StripCell* cell = nullptr;
        // A cell is found by column and row; only row 0 is searched.
        for (const auto& c : ring.strip->cells)
            if (c.col == r.target && c.row == 0) cell = &c;
        ASSERT_NE(cell, nullptr);
        const fd::engine::Shape* mark = nullptr;
        // The mark is the cell's text shape, and the last one if there are several; other shapes
        // are passed over.
        for (const auto& sh : cell->shapes)
            if (sh.kind == Kind::Text) mark = &sh;
        ASSERT_NE(mark, nullptr);
        // Where the mark sits on the screen in the ring's window (scaled to the window's width).
        const float k = ring.w / ring.strip->cellW;
        const float x = ring.x + mark->x * k, y = ring.y + mark->y * k;
        // The back must hold the same text within 3 units in both directions. The right text in
        // another place does not count, nor does another text in the right place.
        bool shown = false;
        for (const auto& sh : back.shapes)
            shown = shown || (sh.kind == Kind::Text && sh.text == mark->text &&
                              std::abs(sh.x - x) < 3 && std::abs(sh.y - y) < 3);
        EXPECT_TRUE(shown) << "mark " << mark->text << " at " << x << ", " << y;
    }
}

// Throws when the object has no such component, so callers can use the result unchecked. It refers
// into d.
const fd::engine::ComponentDef& AnimeScriptOf(const ObjectDef& d) {
    for (const auto& c : d.components)
        if (c.type == "AnimeScript") return c;
    throw std::runtime_error(d.path + " has no AnimeScript");
}

// The side panel's clue: the digits on the mikan frisbee's back, read left to right.
TEST(BlueContent, TheMikanFrisbeesBackShowsTheSidePanelsDigits) {
    // The x position comes first in the pair, so a plain sort puts the digits in order from left
    // to right.
    std::vector<std::pair<float, std::string>> digits;
    // Texts longer than one character and those that are not digits are passed over. isdigit is
    // undefined for negative values, hence the cast to unsigned char.
    for (const auto& sh : Find("UpMikanFrisbee02", "Items").shapes)
        if (sh.kind == fd::engine::Shape::Kind::Text && sh.text.size() == 1 &&
            std::isdigit(static_cast<unsigned char>(sh.text[0])))
            digits.push_back({sh.x, sh.text});
    std::sort(digits.begin(), digits.end());
    // Both sides are joined into strings, so the number of digits and a leading zero count as
    // well.
    std::string read;
    for (const auto& d : digits) read += d.second;
    std::string answer;
    for (int v : fd::game::BlueState::SideNunberAnswer) answer += std::to_string(v);
    EXPECT_EQ(read, answer);
}

TEST(BlueContent, EveryClipEndsByGivingTheScreenBackAndHidesWhatItShowed) {
    using Kind = fd::engine::KeyDef::Kind;
    // The two animation objects and exactly the clips each must have.
    const std::map<std::string, std::set<std::string>> expected = {
        {"BlueAnimeObject01",
         {"Todokanai", "Furimuku01", "Furimuku02", "Furimuku03", "SukosiAku", "Akanai", "SoutiOpen",
          "UnderOpen"}},
        {"BlueFrisbeeAnimeObject",
         {"Frisbee0", "Frisbee1", "Frisbee2", "FrisbeeIn", "BlueKaiten", "MikanFrisbee0",
          "MikanFrisbee1", "MikanFrisbee2", "MikanFrisbeeIn"}},
    };
    for (const auto& [object, names] : expected) {
        const ObjectDef& d = Find(object);
        ASSERT_TRUE(d.animator.has_value());
        std::set<std::string> clips;
        for (const auto& clip : d.animator->clips) {
            SCOPED_TRACE(object + " " + clip.name);
            clips.insert(clip.name);
            // Overwritten by each event key, so after the loop it holds the clip's last callback.
            std::string lastCall;
            // The parts shown and not yet hidden. Show A, show B, hide A leaves B, and the clip
            // fails with B named.
            std::set<std::string> left;
            for (const auto& key : clip.keys) {
                if (key.kind == Kind::Event) lastCall = key.op;
                if (key.kind == Kind::Show) left.insert(key.target);
                if (key.kind == Kind::Hide) left.erase(key.target);
            }
            // The first frisbee in goes on to turn the room, which then gives the screen back.
            EXPECT_EQ(lastCall, clip.name == "FrisbeeIn" ? "FrisbeeEnd" : "CaverAnime01False");
            // A part left shown would come back with the animation object next time.
            EXPECT_TRUE(left.empty()) << *left.begin();
        }
        // Compares whole sets, so a clip that was added, dropped or renamed shows up here.
        EXPECT_EQ(clips, names);
    }
}

TEST(BlueContent, EveryCallbackOfTheClipsHasWhatItWorksOn) {
    // The fields a callback works with. A clip that calls something new needs an entry here, or
    // the test stops at it.
    const std::map<std::string, std::vector<std::string>> needs = {
        {"CaverAnime01False", {"AnimeCoverObject", "AnimeObject01"}},
        {"FurimukuMaileTrue01", {"AnimeImageObject01"}},
        {"FurimukuMaileFalse01", {"AnimeImageObject01"}},
        {"FurimukuMaileTrue02", {"AnimeImageObject02"}},
        {"FrisbeeInFalse", {"AnimeRect02"}},
        {"MikanFrisbeeInFalse", {"AnimeRect04"}},
        {"FrisbeeEnd",
         {"AnimeGradationObject01", "GradationAnimator01", "Animator01", "AnimeCoverObject",
          "AnimeObject01", "AnimeImageObject02"}},
    };
    // What each wired field must name, so that the callbacks act on this room's objects.
    const std::map<std::string, std::string> wiring = {
        {"AnimeCoverObject", "Blue/BlueCover"},
        {"AnimeImageObject01", "Blue/FurimukiMaile01"},
        {"AnimeImageObject02", "Blue/FurimukiMaile02"},
        {"AnimeGradationObject01", "Blue/BlueGradAnimeObject"},
        {"GradationAnimator01", "Blue/BlueGradAnimeObject"},
        {"AnimeRect02", "Items/ItemBox02"},
        {"AnimeRect04", "Items/ItemBox04"},
    };
    // Both objects carry an AnimeScript with fields of their own, so the wiring of each is checked
    // separately.
    for (const char* object : {"BlueAnimeObject01", "BlueFrisbeeAnimeObject"}) {
        const ObjectDef& d = Find(object);
        const auto& fields = AnimeScriptOf(d).fields;
        for (const auto& clip : d.animator->clips) {
            for (const auto& key : clip.keys) {
                if (key.kind != fd::engine::KeyDef::Kind::Event) continue;
                SCOPED_TRACE(std::string(object) + " " + clip.name + ": " + key.op);
                // For these callbacks the last character is the index of the sound: one ending in
                // 3 needs at least four entries in audioClip. They need no other field, so the
                // rest of the check is skipped.
                if (key.op.rfind("OtoAnime0", 0) == 0) {
                    const std::size_t index = static_cast<std::size_t>(key.op.back() - '0');
                    ASSERT_TRUE(fields.count("audioClip"));
                    EXPECT_GT(fields.at("audioClip").sounds.size(), index);
                    continue;
                }
                ASSERT_TRUE(needs.count(key.op)) << "a callback this test does not know";
                for (const auto& field : needs.at(key.op)) {
                    ASSERT_TRUE(fields.count(field)) << field;
                    const auto& named = fields.at(field).objects;
                    // Only the fields listed in the wiring have a fixed name; the two checked
                    // below depend on which object is being looked at.
                    if (wiring.count(field)) {
                        EXPECT_EQ(named, std::vector<std::string>{wiring.at(field)}) << field;
                    }
                    // These must name the animation object itself. Naming the other one would make
                    // the callback act on the wrong animation.
                    if (field == "AnimeObject01" || field == "Animator01") {
                        EXPECT_EQ(named, std::vector<std::string>{d.path}) << field;
                    }
                }
            }
        }
    }
}

// A dial index outside the panel would read and write outside the dial arrays.
TEST(BlueContent, ADialIndexOutsideThePanelIsALoadError) {
    // An operation and an argument that loading must refuse.
    struct Case {
        const char* op;
        int arg;
    };
    // Just past the last index, just below the first, and 10, which is the number of faces on a
    // side dial and not an index of a dial.
    const Case cases[] = {{"SoutiTopButtonClick", 4},
                          {"SoutiTopButtonClick", -1},
                          {"SidePanelButtonClick", 4},
                          {"SidePanelButtonClick", 10}};
    // mkdtemp writes the folder's real name over the X characters, so it needs a string it may
    // change, and the path is taken from it only afterwards.
    std::string tmpl = (fs::path(::testing::TempDir()) / "fd_blue_dials_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    fs::create_directories(dir / "S");
    std::ofstream(dir / "S" / "scene.json") << R"({"areas":["a.json"]})";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.arg));
        // Opening the file again empties it, so each case replaces the area of the one before.
        std::ofstream(dir / "S" / "a.json")
            << R"({"name":"A","children":[{"name":"Dial","rect":[0,0,80,120],)"
            << R"("components":[{"type":"BlueScript","fields":{"BlueRectObject01":"Dial"}}],)"
            << R"("tap":{"call":"BlueScript.)" << c.op << R"(","arg":)" << c.arg << "}}]}";
        // Only a ContentError is the expected refusal. An exception of another type leaves the
        // test and fails it.
        try {
            fd::engine::LoadScene(dir, "S", Registry());
            ADD_FAILURE() << "loaded";
        } catch (const fd::engine::ContentError& e) {
            // The message has to name the argument, so that a refusal for some other reason does
            // not pass as this one.
            EXPECT_NE(
                std::string(e.what()).find("does not take the argument " + std::to_string(c.arg)),
                std::string::npos)
                << e.what();
        }
    }
    // The panel's own indexes load.
    std::ofstream(dir / "S" / "a.json")
        << R"({"name":"A","children":[{"name":"Dial","rect":[0,0,80,120],"label":"dial",)"
        << R"("components":[{"type":"BlueScript","fields":{"BlueRectObject01":"Dial"}}],)"
        << R"("tap":{"call":"BlueScript.SidePanelButtonClick","arg":3}}]})";
    // Index 3 is the last valid one. That nearly the same area loads shows that it was the index
    // that was refused above.
    EXPECT_NO_THROW(fd::engine::LoadScene(dir, "S", Registry()));
    // The checks since the folder was made do not end the test when they fail, so the folder is
    // removed then too.
    fs::remove_all(dir);
}

}  // namespace
