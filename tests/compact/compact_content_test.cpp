// The compact form of the scenes that the build writes: the same scenes as the JSON gives, and
// ignored whenever it is stale or damaged, so that the JSON (with its errors) decides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/compact.h"
#include "engine/content/content.h"
#include "game/registry.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using fd::engine::CompactScenes;
using fd::engine::SceneDef;

const fd::engine::ComponentRegistry& Registry() {
    static const fd::engine::ComponentRegistry registry(fd::game::ComponentTypes());
    return registry;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::shared_ptr<const CompactScenes> Built() {
    static const auto compact =
        std::make_shared<const CompactScenes>(FD_COMPACT_CONTENT, Registry());
    return compact;
}
const CompactScenes& BuiltCompact() {
    return *Built();
}

void Spit(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The message of the ContentError that loading gives, or "" when it loads.
std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const fd::engine::ContentError& e) {
        return e.what();
    }
    return "";
}

// A copy of the real content in a scratch folder.
struct ContentCopy {
    fd::test::TempFolder folder{"compact"};
    fs::path dir = folder.path() / "content";
    ContentCopy() { fs::copy(FD_CONTENT_DIR, dir, fs::copy_options::recursive); }
};

TEST(CompactContent, TheBuildWroteEveryScene) {
    const auto names = fd::engine::SceneNames(FD_CONTENT_DIR);
    ASSERT_FALSE(names.empty());
    for (const auto& name : names)
        EXPECT_TRUE(fd::engine::ReadCompactScene(BuiltCompact(), FD_CONTENT_DIR, name)) << name;
    EXPECT_FALSE(BuiltCompact().Holds("NoSuchScene"));
    EXPECT_FALSE(fd::engine::ReadCompactScene(BuiltCompact(), FD_CONTENT_DIR, "NoSuchScene"));
}

// Field by field (every definition compares all its members), and in the encoding.
TEST(CompactContent, GivesTheScenesTheJsonGives) {
    for (const auto& name : fd::engine::SceneNames(FD_CONTENT_DIR)) {
        const SceneDef json = fd::engine::LoadScene(FD_CONTENT_DIR, name, Registry());
        const auto compact = fd::engine::ReadCompactScene(BuiltCompact(), FD_CONTENT_DIR, name);
        ASSERT_TRUE(compact) << name;
        EXPECT_TRUE(*compact == json) << name;
        EXPECT_EQ(fd::engine::EncodeScene(*compact), fd::engine::EncodeScene(json)) << name;
        ASSERT_EQ(compact->areas.size(), json.areas.size());
        for (std::size_t i = 0; i < json.areas.size(); ++i)
            EXPECT_EQ(compact->areas[i].file, json.areas[i].file);
    }
    // A start decodes nothing: each scene is decoded when it is first loaded.
    auto all = fd::engine::LoadScenesCompactFirst(FD_CONTENT_DIR, Built(), Registry());
    EXPECT_EQ(all.Names(), fd::engine::SceneNames(FD_CONTENT_DIR));
    for (const auto& name : all.Names()) {
        EXPECT_FALSE(all.IsLoaded(name)) << name;
        EXPECT_TRUE(all.Get(name) == fd::engine::LoadScene(FD_CONTENT_DIR, name, Registry()));
        EXPECT_TRUE(all.IsLoaded(name)) << name;
    }
}

// The same files in another folder are the same scenes, their files named where they are now.
TEST(CompactContent, ServesAnIdenticalCopyWithItsOwnFileNames) {
    ContentCopy copy;
    const SceneDef json = fd::engine::LoadScene(copy.dir, "MainScene", Registry());
    const auto compact = fd::engine::ReadCompactScene(BuiltCompact(), copy.dir, "MainScene");
    ASSERT_TRUE(compact);
    EXPECT_TRUE(*compact == json);
    EXPECT_EQ(compact->areas.front().file,
              (copy.dir / "MainScene" / fs::path(json.areas.front().file).filename()).string());
}

// Any change to a file the scene came from makes the JSON decide: its scene or its error.
TEST(CompactContent, AChangedFileFallsBackToTheJson) {
    struct Case {
        const char* what;
        bool loads;  // whether the changed content is still valid
        std::function<void(const fs::path& scene, const fs::path& area)> change;
    };
    const std::vector<Case> cases = {
        {"a space appended", true,
         [](const fs::path&, const fs::path& area) { Spit(area, Slurp(area) + " "); }},
        {"a space made a line break (the same size)", true,
         [](const fs::path&, const fs::path& area) {
             std::string text = Slurp(area);
             text[text.find(' ')] = '\n';
             Spit(area, text);
         }},
        {"a syntax error", false,
         [](const fs::path&, const fs::path& area) { Spit(area, Slurp(area) + "}"); }},
        {"the file removed", false,
         [](const fs::path&, const fs::path& area) { fs::remove(area); }},
        {"the file made a folder", false,
         [](const fs::path&, const fs::path& area) {
             fs::remove(area);
             fs::create_directory(area);
         }},
        {"an area added", true,
         [](const fs::path& scene, const fs::path&) {
             std::string index = Slurp(scene / "scene.json");
             index.insert(index.find('[') + 1, "\"Extra.json\", ");
             Spit(scene / "scene.json", index);
             Spit(scene / "Extra.json", R"({"name": "ExtraArea"})");
         }},
        {"scene.json emptied", false,
         [](const fs::path& scene, const fs::path&) { Spit(scene / "scene.json", ""); }},
    };
    const SceneDef original = fd::engine::LoadScene(FD_CONTENT_DIR, "MainScene", Registry());
    const std::string areaName = fs::path(original.areas.back().file).filename().string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContentCopy copy;
        const fs::path scene = copy.dir / "MainScene";
        c.change(scene, scene / areaName);
        EXPECT_FALSE(fd::engine::ReadCompactScene(BuiltCompact(), copy.dir, "MainScene"));
        const std::string jsonError =
            ErrorOf([&] { fd::engine::LoadScene(copy.dir, "MainScene", Registry()); });
        const std::string error = ErrorOf([&] {
            const SceneDef json = fd::engine::LoadScene(copy.dir, "MainScene", Registry());
            const SceneDef loaded = fd::engine::LoadSceneCompactFirst(BuiltCompact(), copy.dir,
                                                                      "MainScene", Registry());
            EXPECT_TRUE(loaded == json);
            auto library = fd::engine::LoadScenesCompactFirst(copy.dir, Built(), Registry());
            EXPECT_TRUE(library.IsLoaded("MainScene"));  // from the JSON, at once
            EXPECT_EQ(library.Get("MainScene"), json);
        });
        EXPECT_EQ(jsonError.empty(), c.loads) << jsonError;
        EXPECT_EQ(error, jsonError);
    }
}

// A damaged compact file is never used: the JSON decides, and nothing reads past its end.
TEST(CompactContent, ADamagedFileIsIgnored) {
    const std::string good = Slurp(FD_COMPACT_CONTENT);
    ASSERT_GT(good.size(), 64u);
    std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty", ""},
        {"the magic only", good.substr(0, 8)},
        {"one byte more", good + "x"},
    };
    std::string otherMagic = good;
    otherMagic[0] = 'X';
    damaged.push_back({"other magic", otherMagic});
    for (std::size_t cut : {9ul, 16ul, 20ul, 21ul, 28ul, good.size() / 2, good.size() - 1})
        damaged.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    for (std::size_t at : {8ul, 15ul, 16ul, 19ul, 20ul, 100ul, good.size() / 3, good.size() - 1}) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
        damaged.push_back({"a byte flipped at " + std::to_string(at), flipped});
    }
    std::map<std::string, SceneDef> json;
    for (const auto& name : fd::engine::SceneNames(FD_CONTENT_DIR))
        json[name] = fd::engine::LoadScene(FD_CONTENT_DIR, name, Registry());
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        const auto compact = CompactScenes::FromBytes(bytes, Registry());
        // The damaged scene (or every scene) is refused; any other is the JSON's.
        int refused = 0;
        for (const auto& [name, scene] : json) {
            const auto read = fd::engine::ReadCompactScene(compact, FD_CONTENT_DIR, name);
            refused += !read;
            if (read) {
                EXPECT_TRUE(*read == scene) << name;
            }
            EXPECT_TRUE(fd::engine::LoadSceneCompactFirst(compact, FD_CONTENT_DIR, name,
                                                          Registry()) == scene);
        }
        EXPECT_GT(refused, 0);
    }
}

// A form cut or replaced while a game has it open: a cut one gives the JSON's scenes (and is
// never read past its end), a replaced one is still the form that was opened.
TEST(CompactContent, AFormChangedAfterTheStart) {
    const SceneDef json = fd::engine::LoadScene(FD_CONTENT_DIR, "MainScene", Registry());
    fd::test::TempFolder folder{"compact"};
    const fs::path file = folder.path() / "scenes.bin";
    const std::string good = Slurp(FD_COMPACT_CONTENT);

    Spit(file, good);
    auto cut = fd::engine::LoadScenesCompactFirst(
        FD_CONTENT_DIR, std::make_shared<const CompactScenes>(file, Registry()), Registry());
    ASSERT_FALSE(cut.IsLoaded("MainScene"));
    fs::resize_file(file, good.size() / 2);
    EXPECT_FALSE(CompactScenes(file, Registry()).Holds("MainScene"));
    EXPECT_TRUE(cut.Get("MainScene") == json);

    Spit(file, good);
    auto replaced = fd::engine::LoadScenesCompactFirst(
        FD_CONTENT_DIR, std::make_shared<const CompactScenes>(file, Registry()), Registry());
    const fs::path other = folder.path() / "other.bin";
    Spit(other, "not a compact form");
    fs::rename(other, file);
    EXPECT_TRUE(replaced.Get("MainScene") == json);
}

// A scene whose loading fails leaves the library as it was: the next Get tries again.
TEST(CompactContent, TheLibraryLoadsEachSceneOnce) {
    int loads = 0;
    bool fail = true;
    fd::engine::SceneLibrary library;
    library.AddDeferred("S", [&] {
        ++loads;
        if (fail) throw fd::engine::ContentError("f", "o", "broken");
        SceneDef def;
        def.name = "S";
        return def;
    });
    EXPECT_TRUE(library.Has("S"));
    EXPECT_FALSE(library.Has("T"));
    EXPECT_THROW(library.Get("S"), fd::engine::ContentError);
    EXPECT_FALSE(library.IsLoaded("S"));
    fail = false;
    EXPECT_EQ(library.Get("S").name, "S");
    EXPECT_EQ(library.Get("S").name, "S");
    EXPECT_EQ(loads, 2);
    EXPECT_THROW(library.Get("T"), std::out_of_range);
}

// Scenes validated against other component types are not these scenes.
TEST(CompactContent, AnotherRegistryIgnoresIt) {
    const fd::engine::ComponentRegistry none({});
    EXPECT_FALSE(CompactScenes(FD_COMPACT_CONTENT, none).Holds("MainScene"));
}

// The decoder checks every length against what is left: no cut of an encoding decodes, and no
// damaged byte makes it read out of bounds (the checked build runs this under the sanitizers).
TEST(CompactContent, TheDecoderStaysWithinItsBytes) {
    const SceneDef scene = fd::engine::LoadScene(FD_CONTENT_DIR, "TitleScene", Registry());
    const std::string encoding = fd::engine::EncodeScene(scene);
    const auto back = fd::engine::DecodeScene(encoding, fs::path(FD_CONTENT_DIR) / "TitleScene");
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == scene);
    for (std::size_t cut = 0; cut < encoding.size(); ++cut)
        ASSERT_FALSE(fd::engine::DecodeScene(std::string_view(encoding).substr(0, cut), "d"))
            << "cut at " << cut;
    for (std::size_t at = 0; at < encoding.size(); at += 7) {
        std::string bytes = encoding;
        bytes[at] = static_cast<char>(0xff);
        fd::engine::DecodeScene(bytes, "d");  // a scene or nothing, but no fault
    }
}

}  // namespace
