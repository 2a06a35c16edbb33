// Every text a player reads in every language the content declares: checked at load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/content.h"
#include "frontends/common/overlay.h"
#include "support/in_process_game.h"
#include "support/probe.h"
#include "support/temp_folder.h"

namespace fd::testing {
namespace {

namespace fs = std::filesystem;

TEST(Languages, ATextWithoutItsTranslationOrABadCatalogueIsALoadError) {
    // One small content folder and the outcome of loading it. The error is a part of the expected
    // message, so a row need not repeat the whole text.
    struct Case {
        const char* scene;
        const char* catalogue;
        const char* area;
        const char* error;  // empty: it loads
    };
    // The catalogue's path is relative to the scene's folder S, so "../ja.json" is the file
    // written straight into the scratch folder below.
    const char* kScene = R"({"areas":["a.json"],"languages":{"ja":"../ja.json"}})";
    // Holds a spoken text, a code and a drawn word. The first case loads with translations for "A
    // dark room." and "Exit" alone, which shows that "0 3" needs none.
    const char* kArea =
        R"({"name":"A","children":[{"name":"V","fill":"#000000","say":"A dark room.",
        "shapes":[{"text":"0 3","at":[0,0]},{"text":"Exit","at":[0,0]}]}]})";
    const Case cases[] = {
        {kScene, R"({"A dark room.":"暗い部屋。","Exit":"出口"})", kArea, ""},
        // An empty translation draws nothing: a line that the language does not need.
        {kScene, R"({"A dark room.":"暗い部屋。","Exit":""})", kArea, ""},
        {kScene, R"({"A dark room.":"暗い部屋。"})", kArea,
         "A/V: \"Exit\" has no ja text in ../ja.json"},
        {kScene, R"({"Exit":"出口"})", kArea, "A/V: \"A dark room.\" has no ja text"},
        {kScene, R"({"A dark room.":5})", kArea, "A dark room.: a translation must be a text"},
        {kScene, R"(["A dark room."])", kArea, "a catalogue holds one object"},
        {R"({"areas":["a.json"],"languages":{"ja":"../../ja.json"}})", "{}", kArea,
         "a catalogue lies beside scene.json or one folder up"},
        {R"({"areas":["a.json"],"languages":{"english":"../ja.json"}})", "{}", kArea,
         "a language is a code of two letters other than en"},
        {R"({"areas":["a.json"],"languages":{"ja":"../ja.json"}})", "{}",
         R"({"name":"A","children":[{"name":"L","rect":[0,0,9,9],"label":"日本語","tap":{"language":"ja"}}]})",
         ""},
        {R"({"areas":["a.json"],"languages":{"ja":"../ja.json"}})", "{}",
         R"({"name":"A","children":[{"name":"L","rect":[0,0,9,9],"label":"Français","tap":{"language":"fr"}}]})",
         "A/L: language fr is neither en nor one of scene.json's"},
        // Without languages a scene is English only, as a test's small one is.
        {R"({"areas":["a.json"]})", "{}", kArea, ""},
    };
    engine::ComponentRegistry registry{{&ProbeScript::Type()}};
    const fd::test::TempFolder scratch("fd_languages");
    const fs::path& dir = scratch.path();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.catalogue);
        // Each case starts from an empty folder. This removes the scratch folder itself as well,
        // so the next line has to create it again along with S.
        fs::remove_all(dir);
        fs::create_directories(dir / "S");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // fully written before LoadScene reads them.
        std::ofstream(dir / "S" / "scene.json") << c.scene;
        std::ofstream(dir / "S" / "a.json") << c.area;
        std::ofstream(dir / "ja.json") << c.catalogue;
        try {
            engine::LoadScene(dir, "S", registry);
            // Reached only when the scene loaded, so a row that expects an error fails here.
            EXPECT_STREQ(c.error, "");
        } catch (const engine::ContentError& e) {
            // An empty expected text is found in every message, so this check alone would let an
            // unexpected error pass. The next one fails a row that should have loaded.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_STRNE(c.error, "") << e.what();
        }
    }
}

TEST(Languages, EveryTextIsWordsOnlyWhenItHasTwoLettersInARow) {
    // A single word is enough: "slot 1" and "Hint 12" count as words in spite of their numbers.
    for (const char* words : {"Back", "OK", "slot 1", "Hint 12", "up, lamp lit"})
        EXPECT_TRUE(engine::IsWords(words)) << words;
    // Letters standing apart, as in "R L", are read as a code. Japanese script does not count as
    // words either, so the rule picks out texts in Latin letters.
    for (const char* code : {"", "3", "A", "0 3 4 1", "- - - - -", "!", "日本語", "R L"})
        EXPECT_FALSE(engine::IsWords(code)) << code;
}

// The game's own scenes are in Japanese as well, and so are the texts that the front ends
// draw over the game (the banner, the video).
TEST(Languages, TheGameAndWhatTheFrontEndsDrawOverItAreInJapanese) {
    for (const auto& [name, scene] : GameScenes()) EXPECT_TRUE(scene.texts.count("ja")) << name;
    // The overlay texts have no catalogue of their own here; they are looked up in the one of
    // MainScene. A missing scene or language makes at() throw, which fails the test.
    const auto& ja = GameScenes().at("MainScene").texts.at("ja");
    auto items = common::BannerItems({1080, 160, false});
    const auto video = common::VideoItems(3);
    items.insert(items.end(), video.begin(), video.end());
    for (const auto& item : items) {
        // Shapes that are not text, and texts such as bare numbers, need no translation and are
        // passed over.
        if (item.kind != engine::DrawItem::Kind::Text || !engine::IsWords(item.text)) continue;
        // Checks only that the text has an entry; an entry with an empty translation would pass
        // too.
        EXPECT_TRUE(ja.count(item.text)) << item.text;
    }
}

}  // namespace
}  // namespace fd::testing
