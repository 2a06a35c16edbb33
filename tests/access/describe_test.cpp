// The screen in words: what the view says, what lies over it, and the controls by name.
#include "engine/access/describe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/content/content.h"
#include "engine/draw/draw_list.h"
#include "support/fakes.h"
#include "support/probe.h"
#include "support/temp_folder.h"

namespace fd::testing {
namespace {

namespace fs = std::filesystem;
using engine::Engine;

constexpr double kFrame = 1.0 / 60.0;

class DescribeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::map<std::string, engine::SceneDef> scenes;
        scenes.emplace("S",
                       engine::LoadScene(fs::path(FD_TEST_DATA_DIR) / "access", "S", registry));
        engine = std::make_unique<Engine>(registry, std::move(scenes), prefs);
        engine->Start("S");
        engine->Frame(kFrame);
    }
    engine::Object& Obj(const std::string& path) { return *engine->Current().Find(path); }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& c : engine::Describe(*engine).controls) out.push_back(c.name);
        return out;
    }

    engine::ComponentRegistry registry{{&ProbeScript::Type()}};
    FakePrefs prefs;
    std::unique_ptr<Engine> engine;
};

TEST_F(DescribeTest, TheViewSaysWhatIsShownAndSeenInTreeOrder) {
    // Hidden and fully transparent objects say nothing.
    EXPECT_EQ(engine::Describe(*engine).text, "A grey room. A plaque reads 7 1.");
    Obj("View/Gone").SetActive(true);
    EXPECT_EQ(engine::Describe(*engine).text, "A grey room. A plaque reads 7 1. Nothing to see.");
}

TEST_F(DescribeTest, AControlIsNamedByItsLabelAndWhatItShowsNow) {
    // The dial's cell and the lamp's shown child add their words; the two parts of the ring,
    // bound alike and named alike, are one control.
    EXPECT_EQ(Names(), (std::vector<std::string>{"dial: 0", "ring", "lamp"}));
    Obj("View/Dial").SetLocalPosition(-80, 0, 0);
    Obj("View/LampOn").SetActive(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"dial: 1", "ring", "lamp: lit"}));
    const auto d = engine::Describe(*engine);
    EXPECT_EQ(d.controls[0].object, &Obj("View/Dial"));
}

TEST_F(DescribeTest, APanelOverTheWholeScreenIsAllThatIsDescribed) {
    Obj("View/Panel").SetActive(true);
    const auto d = engine::Describe(*engine);
    // The panel reads its drawn texts; the room under it is neither described nor reachable.
    EXPECT_EQ(d.text, "Quit the game? 0");
    ASSERT_EQ(d.controls.size(), 1u);
    EXPECT_EQ(d.controls[0].name, "Stay");
}

TEST_F(DescribeTest, AViewTappedAnywhereSaysWhereThePlayerIsAndIsNamedByItsLabel) {
    // A tap area over the whole screen (the ending's closed door) is the view itself: its
    // words tell where the player is, not the name of a control that fills the screen.
    Obj("View/Door").SetActive(true);
    const auto d = engine::Describe(*engine);
    EXPECT_EQ(d.text, "A white door. tap to open");
    EXPECT_EQ(Names(), (std::vector<std::string>{"open"}));
    engine->SetLanguage("ja");
    EXPECT_EQ(engine::Describe(*engine).text, "白い扉。 タップして開ける");
    EXPECT_EQ(Names(), (std::vector<std::string>{"開ける"}));
}

TEST_F(DescribeTest, InJapaneseEveryWordComesFromTheCatalogue) {
    engine->SetLanguage("ja");
    Obj("View/LampOn").SetActive(true);
    const auto d = engine::Describe(*engine);
    EXPECT_EQ(d.text, "灰色の部屋。 札に 7 1 とある。");
    EXPECT_EQ(Names(), (std::vector<std::string>{"ダイヤル：0", "輪", "ランプ：点灯"}));
    // The drawing's texts too; a code reads the same in every language.
    const auto list = engine::BuildDrawList(*engine);
    std::vector<std::string> texts;
    for (const auto& item : list.items)
        if (item.kind == engine::DrawItem::Kind::Text) texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"0"}));
    Obj("View/Panel").SetActive(true);
    EXPECT_EQ(engine::Describe(*engine).text, "ゲームを終了しますか？ 0");
}

// A tap area without a name, or a full-screen picture without words, does not load; fades and
// animation frames pass while a cover is up and need none.
TEST(DescribedContent, ANamelessTapAreaOrAWordlessPictureIsALoadError) {
    struct Case {
        const char* area;
        const char* error;  // empty: it loads
    };
    const Case cases[] = {
        {R"({"name":"A","components":[{"type":"ProbeScript"}],"children":[{"name":"X","tap":{"call":"ProbeScript.Hit","arg":1}}]})",
         "A/X: a tap area needs a label"},
        {R"({"name":"A","children":[{"name":"V","fill":"#000000"}]})",
         "A/V: a full-screen picture needs a say"},
        {R"({"name":"A","children":[{"name":"V","rect":[0,0,1080,1920],"fill":"#00000080"}]})",
         "A/V: a full-screen picture needs a say"},
        {R"({"name":"A","children":[{"name":"V","fill":"#000000","say":"Dark."}]})", ""},
        {R"({"name":"A","children":[{"name":"V","fill":"#000000","read":true}]})", ""},
        {R"({"name":"A","children":[{"name":"Small","rect":[0,0,100,100],"fill":"#000000"}]})", ""},
        {R"({"name":"A","children":[{"name":"Cover","catches":true}]})", ""},
        {R"({"name":"A","children":[{"name":"V","fill":"#000000","catches":false}]})", ""},
        {R"({"name":"A","children":[{"name":"Anim","animator":{"clips":[]},"children":[{"name":"Frame","fill":"#000000"}]}]})",
         ""},
        {R"({"name":"A","animator":{"clips":[{"name":"C","keys":[{"t":0,"fade":"Fade","to":0}]}]},"children":[{"name":"Fade","fill":"#000000"}]})",
         ""},
    };
    engine::ComponentRegistry registry{{&ProbeScript::Type()}};
    const fd::test::TempFolder scratch("fd_described");
    const fs::path& dir = scratch.path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        fs::remove_all(dir);
        fs::create_directories(dir / "S");
        std::ofstream(dir / "S" / "scene.json") << R"({"areas":["a.json"]})";
        std::ofstream(dir / "S" / "a.json") << c.area;
        try {
            engine::LoadScene(dir, "S", registry);
            EXPECT_STREQ(c.error, "");
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_STRNE(c.error, "") << e.what();
        }
    }
}

}  // namespace
}  // namespace fd::testing
