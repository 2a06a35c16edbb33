// The Blue room's content: what its code relies on, checked on the loaded scene.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "engine/content/content.h"
#include "game/registry.h"

namespace {

namespace fs = std::filesystem;
using fd::engine::ObjectDef;

const fd::engine::ComponentRegistry& Registry() {
    static const fd::engine::ComponentRegistry registry(fd::game::ComponentTypes());
    return registry;
}

const ObjectDef& BlueArea() {
    static const fd::engine::SceneDef scene =
        fd::engine::LoadScene(FD_CONTENT_DIR, "MainScene", Registry());
    for (const auto& area : scene.areas)
        if (area.name == "Blue") return area;
    throw std::runtime_error("no Blue area");
}

struct Frame {
    float x, y, w, h, scale;
};

// Visits every object with its frame on the screen.
void Walk(const ObjectDef& d, Frame parent,
          const std::function<void(const ObjectDef&, const Frame&)>& visit) {
    Frame f = parent;
    if (d.hasRect) {
        f.x = parent.x + d.x * parent.scale;
        f.y = parent.y + d.y * parent.scale;
        f.w = d.w * parent.scale;
        f.h = d.h * parent.scale;
    }
    f.scale = parent.scale * d.scale;
    visit(d, f);
    for (const auto& c : d.children) Walk(c, f, visit);
}

void EachBlueObject(const std::function<void(const ObjectDef&, const Frame&)>& visit) {
    Walk(BlueArea(), Frame{0, 0, 1080, 1920, 1}, visit);
}

TEST(BlueContent, TapAreasStayClearOfTheSlotBar) {
    int taps = 0;
    EachBlueObject([&](const ObjectDef& d, const Frame& f) {
        if (!d.tap) return;
        ++taps;
        EXPECT_TRUE(d.hasRect) << d.path << " would take the whole screen";
        EXPECT_TRUE(f.y + f.h <= 1545 || f.y >= 1745) << d.path << " reaches into the slot bar";
    });
    EXPECT_GT(taps, 20);
}

TEST(BlueContent, EachDialCarriesItsOwnInstanceThatTurnsItsOwnStrip) {
    std::map<std::string, std::set<int>> indexes;
    EachBlueObject([&](const ObjectDef& d, const Frame&) {
        if (!d.tap || (d.tap->op != "SoutiTopButtonClick" && d.tap->op != "SidePanelButtonClick"))
            return;
        SCOPED_TRACE(d.path);
        indexes[d.tap->op].insert(d.tap->arg.i);
        EXPECT_EQ(d.tap->target, d.path) << "the dial's own BlueScript takes its taps";
        EXPECT_TRUE(d.strip.has_value());
        ASSERT_EQ(d.components.size(), 1u);
        const auto& fields = d.components[0].fields;
        ASSERT_TRUE(fields.count("BlueRectObject01"));
        EXPECT_EQ(fields.at("BlueRectObject01").objects, std::vector<std::string>{d.path});
        // The top check's continuation runs on the dial: it needs the room's cover and clips.
        for (const char* f : {"BlueCover", "BlueAnimeObject01", "BlueAnimator01",
                              "BlueGradAnimeObject", "BlueGradAnimator01"})
            EXPECT_TRUE(fields.count(f)) << f;
        // One cell per face, as far apart as a tap moves the strip.
        const float step = d.tap->op == "SoutiTopButtonClick" ? 80 : 120;
        const std::size_t faces = d.tap->op == "SoutiTopButtonClick" ? 5 : 10;
        EXPECT_EQ(d.strip->cellW, step);
        EXPECT_EQ(d.strip->cells.size(), faces);
    });
    const std::set<int> all{0, 1, 2, 3};
    EXPECT_EQ(indexes["SoutiTopButtonClick"], all);
    EXPECT_EQ(indexes["SidePanelButtonClick"], all);
}

TEST(BlueContent, TheFadeOverlayPlaysEveryFadeAndEachEndsHidden) {
    const std::set<std::string> wanted{
        "BlackToClear",    "GrayToClear",         "GrayToClearLong",    "ClearToGrayToClear",
        "DeepGrayToClear", "ClearToWhiteToClear", "ClearToBlackToClear"};
    std::set<std::string> clips;
    EachBlueObject([&](const ObjectDef& d, const Frame&) {
        if (d.name != "BlueGradAnimeObject") return;
        ASSERT_TRUE(d.animator.has_value());
        for (const auto& c : d.animator->clips) {
            clips.insert(c.name);
            ASSERT_FALSE(c.keys.empty());
            const auto& last = c.keys.back();
            EXPECT_EQ(last.kind, fd::engine::KeyDef::Kind::Hide) << c.name;
            EXPECT_EQ(last.target, d.path) << c.name;
        }
    });
    EXPECT_EQ(clips, wanted);
}

// A dial index outside the panel would read and write outside the dial arrays.
TEST(BlueContent, ADialIndexOutsideThePanelIsALoadError) {
    struct Case {
        const char* op;
        int arg;
    };
    const Case cases[] = {{"SoutiTopButtonClick", 4},
                          {"SoutiTopButtonClick", -1},
                          {"SidePanelButtonClick", 4},
                          {"SidePanelButtonClick", 10}};
    std::string tmpl = (fs::path(::testing::TempDir()) / "fd_blue_dials_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    fs::create_directories(dir / "S");
    std::ofstream(dir / "S" / "scene.json") << R"({"areas":["a.json"]})";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.arg));
        std::ofstream(dir / "S" / "a.json")
            << R"({"name":"A","children":[{"name":"Dial","rect":[0,0,80,120],)"
            << R"("components":[{"type":"BlueScript","fields":{"BlueRectObject01":"Dial"}}],)"
            << R"("tap":{"call":"BlueScript.)" << c.op << R"(","arg":)" << c.arg << "}}]}";
        try {
            fd::engine::LoadScene(dir, "S", Registry());
            ADD_FAILURE() << "loaded";
        } catch (const fd::engine::ContentError& e) {
            EXPECT_NE(
                std::string(e.what()).find("does not take the argument " + std::to_string(c.arg)),
                std::string::npos)
                << e.what();
        }
    }
    // The panel's own indexes load.
    std::ofstream(dir / "S" / "a.json")
        << R"({"name":"A","children":[{"name":"Dial","rect":[0,0,80,120],)"
        << R"("components":[{"type":"BlueScript","fields":{"BlueRectObject01":"Dial"}}],)"
        << R"("tap":{"call":"BlueScript.SidePanelButtonClick","arg":3}}]})";
    EXPECT_NO_THROW(fd::engine::LoadScene(dir, "S", Registry()));
    fs::remove_all(dir);
}

}  // namespace
