// The authored menu, title and ending: every reference the components expect is wired, and the
// hint pictures are real pictures with their own words.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/content.h"
#include "game/registry.h"

namespace {

using fd::engine::ComponentDef;
using fd::engine::ObjectDef;
using fd::engine::SceneDef;

// Loads a scene on first request and keeps it, so tests naming the same scene share one load.
// References into a std::map stay valid when later scenes are inserted, which lets callers hold on
// to what they get.
const SceneDef& Scene(const std::string& name) {
    static const fd::engine::ComponentRegistry registry(fd::game::ComponentTypes());
    static std::map<std::string, SceneDef> scenes;
    auto it = scenes.find(name);
    if (it == scenes.end())
        it = scenes.emplace(name, fd::engine::LoadScene(FD_CONTENT_DIR, name, registry)).first;
    return it->second;
}

// Walks depth first, testing a node before its children. The result points into the tree passed in
// and lives as long as that tree; a path that matches nothing gives nullptr.
const ObjectDef* Find(const ObjectDef& root, const std::string& path) {
    if (root.path == path) return &root;
    for (const auto& c : root.children)
        if (const ObjectDef* found = Find(c, path)) return found;
    return nullptr;
}

// Tries the scene's areas in turn. A missing path records a failure but doesn't stop the test: the
// caller gets an empty object, so its later checks run on default values.
const ObjectDef& Object(const std::string& scene, const std::string& path) {
    for (const auto& area : Scene(scene).areas)
        if (const ObjectDef* found = Find(area, path)) return *found;
    ADD_FAILURE() << "no " << path << " in " << scene;
    // Static so that the returned reference outlives the call.
    static const ObjectDef none;
    return none;
}

const ComponentDef* Component(const ObjectDef& obj, const std::string& type) {
    for (const auto& c : obj.components)
        if (c.type == type) return &c;
    return nullptr;
}

// Pads to two digits, as the authored names do: 1 gives HintImage01 and 24 gives HintImage24.
std::string HintName(int n) {
    return std::string("HintImage") + (n < 10 ? "0" : "") + std::to_string(n);
}

TEST(MenuContent, TheMenusComponentHasEveryReferenceItUses) {
    const ComponentDef* menu = Component(Object("MainScene", "Menu"), "MenuScript");
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> fields = {"MenuImage",      "MenuINOutAnime", "MenuButton",
                                       "MenuObject01",   "MenuCover",      "GradetionAnime",
                                       "MenuAnimator01", "promoAdsScript", "HintCloseButton",
                                       "AdYesNoPanel",   "SorryImage",     "MenuWinOpenOto"};
    // Adds 24 hint names to the 12 fixed ones, so 36 fields are checked.
    for (int n = 1; n <= 24; ++n) fields.push_back(HintName(n));
    for (const auto& f : fields) EXPECT_TRUE(menu->fields.count(f)) << f;
    // Field n must point at picture n. A missing field or an empty object list makes at() throw,
    // which also fails the test.
    for (int n = 1; n <= 24; ++n)
        EXPECT_EQ(menu->fields.at(HintName(n)).objects.at(0), "Menu/" + HintName(n));
    const ComponentDef* quit = Component(Object("MainScene", "Menu"), "QuitScript");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->fields.at("QuitObject01").objects.at(0), "Menu/QuitObject01");
}

TEST(MenuContent, EveryHintIsAHiddenPictureWithWordsOfItsOwn) {
    std::set<std::string> texts;
    for (int n = 1; n <= 24; ++n) {
        const ObjectDef& hint = Object("MainScene", "Menu/" + HintName(n));
        EXPECT_FALSE(hint.active) << hint.path;
        EXPECT_TRUE(hint.catchesTaps) << hint.path;
        std::string words;
        // Each text shape adds its words plus one space, and those spaces count towards the length
        // checked below.
        for (const auto& s : hint.shapes)
            if (s.kind == fd::engine::Shape::Kind::Text) words += s.text + " ";
        EXPECT_GT(words.size(), 120u) << hint.path << ": " << words;
        // The colon keeps the numbers apart: "Hint 1:" isn't found in a text that says "Hint 12:".
        EXPECT_NE(words.find("Hint " + std::to_string(n) + ":"), std::string::npos) << words;
        EXPECT_TRUE(texts.insert(words).second) << hint.path << " repeats another hint";
    }
}

TEST(MenuContent, ThePanelsThatBlockOrMustStayUsableLieOnTheirLayers) {
    // The cover and the fade lie on layer 1 and the quit panels below on layer 2, so quitting
    // stays possible while a cover blocks the menu.
    EXPECT_EQ(Object("MainScene", "Menu/MenuCover").layer, 1);
    EXPECT_EQ(Object("MainScene", "Menu/GradetionAnime").layer, 1);
    for (const char* scene : {"MainScene", "TitleScene", "EndScene"}) {
        // Paths begin with the area's name, not the scene's: TitleScene leads to
        // Title/QuitObject01.
        const std::string area = std::string(scene) == "MainScene"    ? "Menu"
                                 : std::string(scene) == "TitleScene" ? "Title"
                                                                      : "End";
        const ObjectDef& panel = Object(scene, area + "/QuitObject01");
        EXPECT_EQ(panel.layer, 2) << scene;
        EXPECT_FALSE(panel.active) << scene;
        EXPECT_TRUE(Object(scene, area + "/QuitNoButton").tap.has_value()) << scene;
        EXPECT_TRUE(Object(scene, area + "/QuitYesButton").tap.has_value()) << scene;
        // The title and the ending need MenuScript too, because the panel's Yes is that
        // component's QuitYesButton.
        EXPECT_NE(Component(Object(scene, area), "MenuScript"), nullptr) << scene;
        EXPECT_NE(Component(Object(scene, area), "QuitScript"), nullptr) << scene;
    }
}

TEST(MenuContent, TheExitFadeEndsInTheTitleAndNeverLetsATapThrough) {
    const ObjectDef& grad = Object("MainScene", "Menu/GradetionAnime");
    ASSERT_TRUE(grad.animator.has_value());
    // The fade has to be there for taps from its first moment, so neither its authored opacity nor
    // the start of an opacity key in its default clip may be zero.
    EXPECT_GT(grad.opacity, 0.0f);
    EXPECT_FALSE(grad.animator->defaultClip.empty());
    bool endsInTitle = false;
    for (const auto& clip : grad.animator->clips) {
        if (clip.name != grad.animator->defaultClip) continue;
        for (const auto& key : clip.keys) {
            if (key.kind == fd::engine::KeyDef::Kind::Opacity) {
                EXPECT_GT(key.from, 0.0f);
            }
            // The title is loaded by this event in the clip. Without it, clearing the data would
            // fade out and stay in the main scene.
            if (key.kind == fd::engine::KeyDef::Kind::Event && key.op == "ToTitleScene")
                endsInTitle = true;
        }
    }
    EXPECT_TRUE(endsInTitle);
}

}  // namespace
