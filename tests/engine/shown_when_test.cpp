// Objects that follow a shared field of the game by themselves ("when"), and objects that cut
// what they draw to their frame ("clip"): a small scene of their own, played by the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/compact.h"
#include "engine/content/content.h"
#include "engine/draw/draw_list.h"
#include "engine/runtime/engine.h"
#include "support/fakes.h"
#include "support/probe.h"
#include "support/temp_folder.h"

namespace fd::testing {
namespace {

namespace fs = std::filesystem;
using engine::DrawItem;
using engine::DrawList;
using engine::Engine;

// Two pictures of one place, one for each value of the probe's shared count, a child that goes
// with the first, one that can never be shown, and a frame that cuts its too large drawing.
const char* const kArea = R"({
  "name": "A",
  "children": [
    {"name": "Dark", "when": ["!ProbeScript.Count"],
     "shapes": [{"rect": [0, 0, 10, 10], "fill": "#000000"}],
     "children": [{"name": "DarkStand", "shapes": [{"rect": [2, 2, 2, 2], "fill": "#111111"}]}]},
    {"name": "Lit", "when": ["ProbeScript.Count"],
     "shapes": [{"rect": [0, 0, 10, 10], "fill": "#ffffff"}]},
    {"name": "LitButHidden", "active": false, "when": ["ProbeScript.Count"],
     "animator": {"clips": [{"name": "Glow", "keys": [{"t": 0, "hide": "Dark"}]}]},
     "shapes": [{"rect": [0, 0, 10, 10], "fill": "#ff0000"}]},
    {"name": "Never", "when": ["ProbeScript.Count", "!ProbeScript.Count"],
     "shapes": [{"rect": [0, 0, 10, 10], "fill": "#00ff00"}]},
    {"name": "Window", "rect": [100, 200, 50, 40], "clip": true, "opacity": 0.5,
     "shapes": [{"rect": [-500, -500, 2000, 2000], "fill": "#0000ff"}],
     "children": [
       {"name": "Pane", "rect": [30, 20, 100, 100], "clip": true,
        "shapes": [{"line": [0, 0, 300, 300], "color": "#00ffff"}]},
       {"name": "Shutter", "active": false, "rect": [10, 10, 20, 20],
        "animator": {"clips": [{"name": "Roll", "keys": [{"t": 0, "hide": "Slat"}]}]},
        "shapes": [{"rect": [0, 0, 20, 20], "fill": "#808080"}],
        "children": [{"name": "Slat", "shapes": [{"line": [0, 5, 20, 5], "color": "#ffffff"}]},
                     {"name": "Hook", "active": false,
                      "shapes": [{"circle": [5, 5, 2], "fill": "#ffffff"}]}]}
     ]},
    {"name": "Open", "shapes": [{"rect": [-500, -500, 2000, 2000], "fill": "#ff00ff"}]},
    {"name": "Curtain", "active": false, "shapes": [{"rect": [0, 0, 10, 10], "fill": "#800000"}]}
  ]
})";

// The item is drawn cut to the rectangle (x, y, w, h).
void ExpectCutTo(const DrawItem& item, float x, float y, float w, float h) {
    EXPECT_TRUE(item.clipped);
    EXPECT_EQ(item.clip.x, x);
    EXPECT_EQ(item.clip.y, y);
    EXPECT_EQ(item.clip.w, w);
    EXPECT_EQ(item.clip.h, h);
}

class ShownWhenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ProbeScript::Count = 0;
        fs::create_directories(dir_.path() / "S");
        std::ofstream(dir_.path() / "S" / "scene.json") << R"({"areas":["a.json"]})";
        std::ofstream(dir_.path() / "S" / "a.json") << kArea;
        std::map<std::string, engine::SceneDef> scenes;
        scenes.emplace("S", engine::LoadScene(dir_.path(), "S", registry_));
        engine_ = std::make_unique<Engine>(registry_, std::move(scenes), prefs_);
        engine_->Start("S");
    }
    void TearDown() override { ProbeScript::Count = 0; }

    bool Shown(const std::string& path) {
        return engine_->Current().Find(path)->ActiveInHierarchy();
    }
    // The items of the frame's drawing that the object drew itself.
    std::vector<DrawItem> DrawnBy(const std::string& path) {
        const engine::Object* obj = engine_->Current().Find(path);
        const DrawList list = engine::BuildDrawList(*engine_);
        std::vector<DrawItem> out;
        std::copy_if(list.items.begin(), list.items.end(), std::back_inserter(out),
                     [&](const DrawItem& i) { return i.owner == obj; });
        return out;
    }

    fd::test::TempFolder dir_{"fd_shown_when"};
    engine::ComponentRegistry registry_{{&ProbeScript::Type()}};
    FakePrefs prefs_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(ShownWhenTest, APictureFollowsItsSharedFieldAtOnceWithWhatLiesInIt) {
    struct Step {
        int count;
        bool dark, lit;
    };
    // Any value other than 0 counts as set, as the game's code reads its flags.
    for (const Step& s :
         {Step{0, true, false}, Step{1, false, true}, Step{4, false, true}, Step{0, true, false}}) {
        SCOPED_TRACE(s.count);
        ProbeScript::Count = s.count;
        EXPECT_EQ(Shown("A/Dark"), s.dark);
        EXPECT_EQ(Shown("A/DarkStand"), s.dark);
        EXPECT_EQ(Shown("A/Lit"), s.lit);
        EXPECT_EQ(DrawnBy("A/Dark").size(), s.dark ? 1u : 0u);
        EXPECT_EQ(DrawnBy("A/DarkStand").size(), s.dark ? 1u : 0u);
        EXPECT_EQ(DrawnBy("A/Lit").size(), s.lit ? 1u : 0u);
        // An object hidden stays hidden whatever its field says, and one whose terms cannot
        // all hold is never shown.
        EXPECT_FALSE(Shown("A/LitButHidden"));
        EXPECT_FALSE(Shown("A/Never"));
        EXPECT_TRUE(DrawnBy("A/Never").empty());
    }
    // Its own flag is still the one the code sets: the field decides only whether it is seen.
    ProbeScript::Count = 1;
    engine_->Current().Find("A/LitButHidden")->SetActive(true);
    EXPECT_TRUE(Shown("A/LitButHidden"));
    ProbeScript::Count = 0;
    EXPECT_FALSE(Shown("A/LitButHidden"));
    EXPECT_TRUE(engine_->Current().Find("A/LitButHidden")->ActiveSelf());
}

TEST_F(ShownWhenTest, AClippingObjectCutsItsDrawingAndItsChildrensToItsFrame) {
    const auto window = DrawnBy("A/Window");
    ASSERT_EQ(window.size(), 1u);
    ExpectCutTo(window[0], 100, 200, 50, 40);
    // A clipping child inside it is cut to the part of its frame that lies within its parent's.
    const auto pane = DrawnBy("A/Pane");
    ASSERT_EQ(pane.size(), 1u);
    ExpectCutTo(pane[0], 130, 220, 20, 20);
    // What lies outside a clipping object is drawn whole, and so covers the screen.
    const auto open = DrawnBy("A/Open");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_FALSE(open[0].clipped);
}

// What a page paints ahead: what one Show would put on the screen, drawn as it will be shown.
TEST_F(ShownWhenTest, APictureOneShowAwayIsDrawnAheadAsItWillBeShown) {
    const auto paths = [&] {
        const engine::PicturesAhead ahead = engine::PicturesOneShowAway(*engine_);
        std::vector<std::string> out;
        for (const auto* obj : ahead.animations) out.push_back(obj->Path());
        out.push_back("|");
        for (const auto* obj : ahead.neighbours) out.push_back(obj->Path());
        out.push_back("|");
        for (const auto* obj : ahead.endings) out.push_back(obj->Path());
        return out;
    };
    // Hidden by its own flag under shown parents: the animations first, then the neighbours
    // of what is seen (the curtain); not what a "when" hides, nor what lies in a hidden
    // object (the shutter's hook). A neighbour beside an animation is what it may end on.
    EXPECT_EQ(paths(), (std::vector<std::string>{"A/Shutter", "|", "A/Curtain", "|"}));
    ProbeScript::Count = 1;
    EXPECT_EQ(paths(), (std::vector<std::string>{"A/LitButHidden", "A/Shutter", "|", "A/Curtain",
                                                 "|", "A/Curtain"}));

    // The shutter ahead: cut to the window, at the window's opacity, its slat with it.
    engine::Object* shutter = engine_->Current().Find("A/Shutter");
    const std::vector<DrawItem> ahead = engine::DrawnIfShown(*engine_, *shutter);
    shutter->SetActive(true);
    const DrawList shown = engine::BuildDrawList(*engine_);
    std::vector<DrawItem> drawn;
    std::copy_if(shown.items.begin(), shown.items.end(), std::back_inserter(drawn),
                 [&](const DrawItem& i) {
                     return i.owner == shutter || i.owner == engine_->Current().Find("A/Slat");
                 });
    ASSERT_EQ(ahead.size(), 2u);
    ASSERT_EQ(drawn.size(), ahead.size());
    for (std::size_t i = 0; i < ahead.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ahead[i].kind, drawn[i].kind);
        EXPECT_EQ(ahead[i].owner, drawn[i].owner);
        EXPECT_EQ(ahead[i].x, drawn[i].x);
        EXPECT_EQ(ahead[i].y, drawn[i].y);
        EXPECT_EQ(ahead[i].color.a, drawn[i].color.a);
        ExpectCutTo(ahead[i], 100, 200, 50, 40);
    }
    EXPECT_EQ(ahead[0].color.a, 127);  // half the window's opacity

    // The whole screen with the shutter shown too is the screen once it is shown, drawn by
    // the same objects in the same order; its siblings stay as they are.
    shutter->SetActive(false);
    const DrawList whole = engine::BuildDrawList(*engine_, {.pressed = false, .shownToo = shutter});
    ASSERT_EQ(whole.items.size(), shown.items.size());
    for (std::size_t i = 0; i < whole.items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(whole.items[i].owner, shown.items[i].owner);
        EXPECT_EQ(whole.items[i].kind, shown.items[i].kind);
    }
    EXPECT_FALSE(shutter->ActiveSelf());
}

TEST_F(ShownWhenTest, TheCompactFormKeepsTermsAndCuts) {
    const engine::SceneDef json = engine::LoadScene(dir_.path(), "S", registry_);
    const auto decoded =
        engine::DecodeScene(engine::EncodeScene(json), dir_.path() / "S", registry_);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(*decoded == json);
    const engine::ObjectDef& never = decoded->areas[0].children[3];
    ASSERT_EQ(never.when.size(), 2u);
    EXPECT_EQ(never.when[0].type, "ProbeScript");
    EXPECT_EQ(never.when[0].field, "Count");
    EXPECT_FALSE(never.when[0].zero);
    EXPECT_TRUE(never.when[1].zero);
    EXPECT_TRUE(decoded->areas[0].children[4].clip);
    // A form naming a field that this build does not share is no scene the loader could give.
    engine::SceneDef stale = json;
    stale.areas[0].children[0].when[0].field = "Gone";
    EXPECT_FALSE(engine::DecodeScene(engine::EncodeScene(stale), dir_.path() / "S", registry_));
}

TEST(ShownWhenErrors, ATermMustNameASharedNumberOrFlagOfAKnownType) {
    struct Case {
        const char* when;
        const char* expect;
    };
    const Case cases[] = {
        {R"("ProbeScript.Count")", "when must be a list of shared fields"},
        {"[]", "when must be a list of shared fields"},
        {"[5]", "a term of when must be a text"},
        {R"(["Count"])", "a term of when must read Type.Field or !Type.Field: Count"},
        {R"(["!ProbeScript."])", "a term of when must read Type.Field or !Type.Field"},
        {R"(["NoScript.Count"])", "unknown component type NoScript"},
        {R"(["ProbeScript.Nothing"])", "ProbeScript shares no int or bool field Nothing"},
        {R"(["ProbeScript.Said"])", "ProbeScript shares no int or bool field Said"},
    };
    const fd::test::TempFolder scratch("fd_when_errors");
    const fs::path& dir = scratch.path();
    engine::ComponentRegistry registry{{&ProbeScript::Type()}};
    const auto load = [&](const std::string& object) {
        fs::remove_all(dir);
        fs::create_directories(dir / "S");
        std::ofstream(dir / "S" / "scene.json") << R"({"areas":["a.json"]})";
        std::ofstream(dir / "S" / "a.json") << R"({"name":"A","children":[)" << object << "]}";
        engine::LoadScene(dir, "S", registry);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        try {
            load(std::string(R"({"name":"X","when":)") + c.when + "}");
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("A/X"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
    }
    try {
        load(R"({"name":"X","clip":1})");
        ADD_FAILURE() << "no error for a clip that is no flag";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("A/X: clip must be true or false"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace fd::testing
