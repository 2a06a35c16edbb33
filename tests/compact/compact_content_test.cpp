// The compact form of the scenes that the build writes: the same scenes as the JSON gives, and
// ignored whenever it is stale or damaged, so that the JSON (with its errors) decides.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/compact.h"
#include "engine/content/content.h"
#include "engine/runtime/engine.h"
#include "frontends/common/boot.h"
#include "game/registry.h"
#include "support/content_files.h"
#include "support/fakes.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using fd::engine::CompactScenes;
using fd::engine::SceneDef;

using fd::test::Slurp;

const fd::engine::ComponentRegistry& Registry() {
    return fd::test::GameRegistry();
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
    const auto back =
        fd::engine::DecodeScene(encoding, fs::path(FD_CONTENT_DIR) / "TitleScene", Registry());
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == scene);
    for (std::size_t cut = 0; cut < encoding.size(); ++cut)
        ASSERT_FALSE(
            fd::engine::DecodeScene(std::string_view(encoding).substr(0, cut), "d", Registry()))
            << "cut at " << cut;
    for (std::size_t at = 0; at < encoding.size(); at += 7) {
        std::string bytes = encoding;
        bytes[at] = static_cast<char>(0xff);
        fd::engine::DecodeScene(bytes, "d", Registry());  // a scene or nothing, but no fault
    }
}

// A form cut and written again in place (as `cp` over it does) while scenes are read from it:
// each read is the form's scene or, when it came short, the JSON's; never a fault.
TEST(CompactContent, AFormRewrittenInPlaceWhileReadGivesTheScenesOrTheJson) {
    const SceneDef json = fd::engine::LoadScene(FD_CONTENT_DIR, "MainScene", Registry());
    fd::test::TempFolder folder{"compact"};
    const fs::path file = folder.path() / "scenes.bin";
    const std::string good = Slurp(FD_COMPACT_CONTENT);
    Spit(file, good);
    std::vector<std::string> warnings;
    const CompactScenes compact(file, Registry(),
                                [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_TRUE(compact.Holds("MainScene"));
    std::atomic<bool> stop = false;
    std::thread copier([&] {
        while (!stop) Spit(file, good);  // cut to nothing, then written piece by piece
    });
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(fd::engine::LoadSceneCompactFirst(compact, FD_CONTENT_DIR, "MainScene",
                                                      Registry()) == json)
            << "read " << i;
    stop = true;
    copier.join();
    for (const auto& w : warnings) EXPECT_NE(w.find("cut short"), std::string::npos) << w;
}

// A mutable view of the first object of a scene that `pick` accepts.
fd::engine::ObjectDef* FirstObject(std::vector<fd::engine::ObjectDef>& objects,
                                   const std::function<bool(const fd::engine::ObjectDef&)>& pick) {
    for (auto& o : objects) {
        if (pick(o)) return &o;
        if (auto* found = FirstObject(o.children, pick)) return found;
    }
    return nullptr;
}

// Another name of the same length, so that an encoding keeps its size.
void Rename(std::string& name) {
    name.back() = name.back() == 'z' ? 'y' : 'z';
}

// The build's form with the main scene's encoding changed by `change` (keeping its size), and
// every hash put right: only what the decoder checks can tell it from the build's own.
std::string FormWithMainSceneChanged(const std::function<void(SceneDef&)>& change) {
    const SceneDef original = fd::engine::LoadScene(FD_CONTENT_DIR, "MainScene", Registry());
    SceneDef changed = original;
    change(changed);
    const std::string before = fd::engine::EncodeScene(original);
    const std::string after = fd::engine::EncodeScene(changed);
    EXPECT_EQ(before.size(), after.size());
    std::string form = Slurp(FD_COMPACT_CONTENT);
    const auto at = form.find(before);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos || before.size() != after.size()) return form;
    form.replace(at, before.size(), after);
    return fd::engine::WithHashesPutRight(std::move(form), Registry());
}

// A form whose hashes are right but that names what this build does not have, or breaks a rule
// of the content: the decoder refuses it with a warning, the JSON decides, and the scene runs.
TEST(CompactContent, AFormWithRightHashesButWrongNamesFallsBackToTheJson) {
    using fd::engine::KeyDef;
    using fd::engine::ObjectDef;
    using fd::engine::TapDef;
    const auto with = [](auto pick, auto change) {
        return [pick, change](SceneDef& scene) {
            ObjectDef* obj = FirstObject(scene.areas, pick);
            ASSERT_NE(obj, nullptr);
            change(*obj);
        };
    };
    const auto firstKey = [](const ObjectDef& o, KeyDef::Kind kind) -> KeyDef* {
        if (!o.animator) return nullptr;
        for (auto& clip : const_cast<ObjectDef&>(o).animator->clips)
            for (auto& k : clip.keys)
                if (k.kind == kind) return &k;
        return nullptr;
    };
    const auto tapOf = [](TapDef::Kind kind) {
        return [kind](const ObjectDef& o) { return o.tap && o.tap->kind == kind; };
    };
    struct Case {
        const char* what;
        std::function<void(SceneDef&)> change;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"an unknown component type",
         with([](const ObjectDef& o) { return !o.components.empty(); },
              [](ObjectDef& o) { Rename(o.components[0].type); }),
         "unknown component type"},
        {"an unknown field",
         with(
             [](const ObjectDef& o) {
                 return !o.components.empty() && !o.components[0].fields.empty();
             },
             [](ObjectDef& o) {
                 auto& fields = o.components[0].fields;
                 auto node = fields.extract(fields.begin());
                 Rename(node.key());
                 fields.insert(std::move(node));
             }),
         "has no field"},
        {"a field naming no object",
         with(
             [](const ObjectDef& o) {
                 return !o.components.empty() && !o.components[0].fields.empty() &&
                        !o.components[0].fields.begin()->second.objects.empty();
             },
             [](ObjectDef& o) { Rename(o.components[0].fields.begin()->second.objects[0]); }),
         "names no object"},
        {"a tap calling an unknown operation",
         with(tapOf(TapDef::Kind::Call), [](ObjectDef& o) { Rename(o.tap->op); }),
         "has no operation"},
        {"a tap on an object that is not there",
         with(tapOf(TapDef::Kind::Call), [](ObjectDef& o) { Rename(o.tap->target); }),
         "names no object"},
        {"a tap showing an object that is not there",
         with(tapOf(TapDef::Kind::Hide), [](ObjectDef& o) { Rename(o.tap->objects[0]); }),
         "names no object"},
        {"a clip showing an object that is not there",
         with([&](const ObjectDef& o) { return firstKey(o, KeyDef::Kind::Show) != nullptr; },
              [&](ObjectDef& o) { Rename(firstKey(o, KeyDef::Kind::Show)->target); }),
         "names no object"},
        {"a clip moving an object that is not there",
         with([&](const ObjectDef& o) { return firstKey(o, KeyDef::Kind::Move) != nullptr; },
              [&](ObjectDef& o) { Rename(firstKey(o, KeyDef::Kind::Move)->target); }),
         "names no object"},
        {"an animation event with no operation",
         with([&](const ObjectDef& o) { return firstKey(o, KeyDef::Kind::Event) != nullptr; },
              [&](ObjectDef& o) { Rename(firstKey(o, KeyDef::Kind::Event)->op); }),
         "names no operation"},
        {"a picture following a field that this build does not share",
         with([](const ObjectDef& o) { return !o.when.empty(); },
              [](ObjectDef& o) { Rename(o.when[0].field); }),
         "shares no int or bool field"},
        {"an opacity that is no number",
         with([](const ObjectDef&) { return true; },
              [](ObjectDef& o) { o.opacity = std::nanf(""); }),
         "opacity out of bounds"},
        {"a layer out of bounds",
         with([](const ObjectDef&) { return true; }, [](ObjectDef& o) { o.layer = 50; }),
         "layer out of bounds"},
    };
    const SceneDef json = fd::engine::LoadScene(FD_CONTENT_DIR, "MainScene", Registry());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto compact = std::make_shared<CompactScenes>(
            CompactScenes::FromBytes(FormWithMainSceneChanged(c.change), Registry()));
        ASSERT_TRUE(compact->IsFresh("MainScene", fs::path(FD_CONTENT_DIR) / "MainScene"));
        EXPECT_FALSE(compact->Decode("MainScene", fs::path(FD_CONTENT_DIR) / "MainScene"));
        // The library falls back to the JSON, and the engine plays the scene.
        auto library = fd::engine::LoadScenesCompactFirst(FD_CONTENT_DIR, compact, Registry());
        EXPECT_TRUE(library.Get("MainScene") == json);
        fd::game::ResetAllSharedState();
        fd::testing::FakePrefs prefs;
        fd::engine::Engine engine(Registry(), std::move(library), prefs);
        engine.Start("MainScene");
        for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
        fd::game::ResetAllSharedState();
    }
    // What the warning says: the scene, and what is wrong with it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> warnings;
        fd::test::TempFolder folder{"compact"};
        const fs::path file = folder.path() / "scenes.bin";
        Spit(file, FormWithMainSceneChanged(c.change));
        const CompactScenes compact(file, Registry(),
                                    [&](const std::string& w) { warnings.push_back(w); });
        EXPECT_FALSE(compact.Decode("MainScene", fs::path(FD_CONTENT_DIR) / "MainScene"));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("MainScene"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    }
    // The same change made nowhere: the form with its hashes put right is the build's own.
    EXPECT_EQ(FormWithMainSceneChanged([](SceneDef&) {}), Slurp(FD_COMPACT_CONTENT));
}

// Staleness is judged by what no tool can put back (the inode's change time and the inode), so
// an edit of the same size with its modification time restored is seen; the same bytes written
// again are still fresh (by their hash).
TEST(CompactContent, AnEditWithItsModificationTimePutBackIsSeen) {
    struct Case {
        const char* what;
        bool fresh;
        std::function<void(const fs::path& area)> change;
    };
    const auto keepingTime = [](std::function<void(const fs::path&)> edit) {
        return [edit](const fs::path& area) {
            const auto time = fs::last_write_time(area);
            edit(area);
            fs::last_write_time(area, time);  // as `touch -r` and some unpack tools do
        };
    };
    const std::vector<Case> cases = {
        {"nothing done", true, [](const fs::path&) {}},
        {"a space made a line break, the time put back", false,
         keepingTime([](const fs::path& area) {
             std::string text = Slurp(area);
             text[text.find(' ')] = '\n';
             Spit(area, text);
         })},
        {"a new file of other bytes renamed over it, the time put back", false,
         keepingTime([](const fs::path& area) {
             std::string text = Slurp(area);
             text[text.find(' ')] = '\n';
             Spit(area.string() + ".new", text);
             fs::rename(area.string() + ".new", area);
         })},
        {"the same bytes written again", true,
         [](const fs::path& area) { Spit(area, Slurp(area)); }},
        {"the same bytes in a new file, the time put back", true,
         keepingTime([](const fs::path& area) {
             Spit(area.string() + ".new", Slurp(area));
             fs::rename(area.string() + ".new", area);
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContentCopy copy;
        const auto compact = CompactScenes::FromBytes(
            fd::engine::WriteCompactScenes(copy.dir, Registry()), Registry());
        const fs::path scene = copy.dir / "MainScene";
        ASSERT_TRUE(compact.IsFresh("MainScene", scene));
        const SceneDef original = fd::engine::LoadScene(copy.dir, "MainScene", Registry());
        c.change(scene / fs::path(original.areas.back().file).filename());
        EXPECT_EQ(compact.IsFresh("MainScene", scene), c.fresh);
        const SceneDef json = fd::engine::LoadScene(copy.dir, "MainScene", Registry());
        EXPECT_TRUE(fd::engine::LoadSceneCompactFirst(compact, copy.dir, "MainScene", Registry()) ==
                    json);
    }
}

// Only a regular file of a bounded size is read as the form: a FIFO (which would block a read
// for ever) or a huge file is a warning, and the scenes come from their JSON.
TEST(CompactContent, AFormThatIsNoPlainFileOrTooLargeIsAWarning) {
    fd::test::TempFolder folder{"compact"};
    const fs::path fifo = folder.path() / "fifo.bin";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = folder.path() / "huge.bin";
    Spit(huge, Slurp(FD_COMPACT_CONTENT));
    fs::resize_file(huge, fd::engine::kMaxCompactBytes + 1);
    struct Case {
        fs::path file;
        const char* says;
    };
    for (const auto& c :
         {Case{fifo, "is not a file"}, Case{huge, "holds more than the 64 MB"},
          Case{folder.path(), "is not a file"}, Case{folder.path() / "missing.bin", ""}}) {
        SCOPED_TRACE(c.file.string());
        std::vector<std::string> warnings;
        const auto compact = std::make_shared<const CompactScenes>(
            c.file, Registry(), [&](const std::string& w) { warnings.push_back(w); });
        EXPECT_FALSE(compact->Holds("MainScene"));
        auto library = fd::engine::LoadScenesCompactFirst(FD_CONTENT_DIR, compact, Registry());
        EXPECT_TRUE(library.IsLoaded("MainScene"));  // from its JSON
        if (*c.says == '\0') {
            EXPECT_TRUE(warnings.empty());  // a build without the form is usual
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(c.file.string()), std::string::npos) << warnings[0];
        }
    }
}

// The game itself with a FIFO where its compact form lies: it warns, starts from the JSON and
// plays, instead of hanging.
TEST(CompactContent, TheGameStartsWithAFifoAtItsCompactForm) {
    fd::test::TempFolder folder{"compact"};
    const fs::path game = folder.path() / "fourdoors";
    fs::copy_file(FD_BINARY, game);
    ASSERT_EQ(::mkfifo((folder.path() / fs::path(FD_COMPACT_CONTENT).filename()).c_str(), 0600), 0);
    const fs::path input = folder.path() / "input.txt";
    Spit(input, "scene\nquit\n");
    const std::string cmd = "timeout 60 '" + game.string() + "' --headless --content '" +
                            FD_CONTENT_DIR + "' --save-dir '" + folder.path().string() + "' < '" +
                            input.string() + "' 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("is not a file; the scenes are read from their JSON"), std::string::npos)
        << out;
    EXPECT_NE(out.find("TitleScene"), std::string::npos) << out;
}

// The form standing alone for the content, as the web page ships it: every scene decoded from it
// when first loaded, to what its JSON gives, with no content folder beside it.
TEST(CompactFormAlone, GivesEveryScene) {
    EXPECT_EQ(fd::engine::CompactFormProblem(BuiltCompact(), FD_CONTENT_DIR, Registry()),
              std::nullopt);
    auto library = fd::engine::LoadScenesFromCompact(Built());
    EXPECT_EQ(library.Names(), fd::engine::SceneNames(FD_CONTENT_DIR));
    for (const auto& name : library.Names()) {
        EXPECT_FALSE(library.IsLoaded(name)) << name;
        EXPECT_EQ(fd::engine::EncodeScene(library.Get(name)),
                  fd::engine::EncodeScene(fd::engine::LoadScene(FD_CONTENT_DIR, name, Registry())))
            << name;
    }
}

// What a form that cannot stand for the content gives: an error at once when it is damaged (so
// that a start can read the JSON instead), or when the scene is loaded when only the decoder can
// tell (its hashes right), the other scenes still loading.
TEST(CompactFormAlone, RefusesAFormThatCannotStandForTheContent) {
    const std::string built = Slurp(FD_COMPACT_CONTENT);
    const auto flipped = [&](std::size_t at) {
        std::string form = built;
        form[at] = static_cast<char>(form[at] ^ 0x20);
        return form;
    };
    struct Case {
        const char* what;
        std::string form;
        const char* atStart;  // what the error at the start says; "" when there is none
    };
    const std::vector<Case> cases = {
        {"no bytes", "", "holds no scene"},
        {"cut short", built.substr(0, built.size() - 100), "holds no scene"},
        {"a byte of the directory changed", flipped(40), "holds no scene"},
        {"a byte of the last scene's encoding changed", flipped(built.size() - 10),
         "encoding is damaged"},
        {"another build's registry",
         fd::engine::WithHashesPutRight(built, fd::engine::ComponentRegistry({})),
         "holds no scene"},
        {"the main scene naming an unknown component type, its hashes right",
         FormWithMainSceneChanged([](SceneDef& scene) {
             auto* obj =
                 FirstObject(scene.areas, [](const auto& o) { return !o.components.empty(); });
             ASSERT_NE(obj, nullptr);
             Rename(obj->components[0].type);
         }),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto form =
            std::make_shared<const CompactScenes>(CompactScenes::FromBytes(c.form, Registry()));
        if (*c.atStart) {
            const std::string error = ErrorOf([&] { fd::engine::LoadScenesFromCompact(form); });
            EXPECT_NE(error.find(c.atStart), std::string::npos) << error;
            continue;
        }
        auto library = fd::engine::LoadScenesFromCompact(form);
        const std::string error = ErrorOf([&] { library.Get("MainScene"); });
        EXPECT_NE(error.find("MainScene"), std::string::npos) << error;
        EXPECT_NE(error.find("does not decode"), std::string::npos) << error;
        EXPECT_FALSE(library.IsLoaded("MainScene"));
        EXPECT_NO_THROW(library.Get("TitleScene"));
    }
}

// The build's check before it ships the form alone: any way the form and the content folder
// differ is named.
TEST(CompactFormAlone, TheBuildsCheckNamesWhereFormAndContentDiffer) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir)> change;  // of a copy of the content
        std::string form;                                 // empty: the build's own
        const char* says;                                 // "" when they agree
    };
    const auto appendTo = [](const char* file) {
        return [file](const fs::path& dir) {
            std::ofstream(dir / file, std::ios::binary | std::ios::app) << "\n";
        };
    };
    const std::vector<Case> cases = {
        {"an exact copy", [](const fs::path&) {}, "", ""},
        {"an area file changed", appendTo("MainScene/Hall.json"), "",
         "MainScene was written from other files"},
        {"a scene more",
         [](const fs::path& dir) { fs::copy(dir / "TitleScene", dir / "AnotherScene"); }, "",
         "other scenes"},
        {"a scene fewer", [](const fs::path& dir) { fs::remove_all(dir / "EndScene"); }, "",
         "other scenes"},
        {"the main scene not decoding, its hashes right", [](const fs::path&) {},
         FormWithMainSceneChanged([](SceneDef& scene) { scene.areas[0].layer = 50; }),
         "MainScene does not decode"},
        {"the main scene decoding to another valid scene, its hashes right", [](const fs::path&) {},
         FormWithMainSceneChanged([](SceneDef& scene) {
             scene.areas[0].opacity = scene.areas[0].opacity == 1.0f ? 0.5f : 1.0f;
         }),
         "MainScene decodes to another scene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContentCopy copy;
        c.change(copy.dir);
        const auto form = CompactScenes::FromBytes(
            c.form.empty() ? Slurp(FD_COMPACT_CONTENT) : c.form, Registry());
        const auto problem = fd::engine::CompactFormProblem(form, copy.dir, Registry());
        if (!*c.says) {
            EXPECT_EQ(problem, std::nullopt) << *problem;
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
    }
}

// The game's one start given the form in memory and no content folder at all: it starts the
// scene asked for, or says the content is wrong when the form cannot stand for it.
TEST(CompactFormAlone, TheGameStartsFromTheFormInMemory) {
    class MemoryStore : public fd::engine::PrefsStore {
      public:
        MemoryStore() : PrefsStore({}) {}
        void Flush() override {}
    };
    const auto boot = [](std::string form) {
        fd::common::BootOptions o;
        o.scene = "MainScene";
        o.contentDir = "/no/such/content";
        o.compactForm = std::move(form);
        return std::make_unique<fd::common::Boot>(
            o, [](fd::engine::PrefsStore::Warn) { return std::make_unique<MemoryStore>(); });
    };
    fd::game::ResetAllSharedState();
    {
        auto game = boot(Slurp(FD_COMPACT_CONTENT));
        EXPECT_EQ(game->Engine().Current().Name(), "MainScene");
        for (int i = 0; i < 30; ++i) game->Engine().Frame(1.0 / 60);
    }
    fd::game::ResetAllSharedState();
    try {
        boot("not a form");
        ADD_FAILURE() << "started from no form";
    } catch (const fd::common::BootError& e) {
        EXPECT_EQ(e.GetKind(), fd::common::BootError::Kind::kContent);
    }
    fd::game::ResetAllSharedState();
}

}  // namespace
