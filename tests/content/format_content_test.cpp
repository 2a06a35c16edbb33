// The content formatter changes the layout of content files and nothing else: every scene loads
// from the formatted files exactly as from the originals, and files it must not rewrite (a key
// twice, a number JSON cannot hold) are left as they are.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "game/registry.h"
#include "support/content_files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using fd::test::Slurp;

const fd::engine::ComponentRegistry& Registry() {
    return fd::test::GameRegistry();
}

// The formatter over `files`; its exit code.
int Format(const std::vector<fs::path>& files) {
    std::string cmd = "python3 '" FD_TOOLS_DIR "/format_content.py'";
    for (const auto& f : files) cmd += " '" + f.string() + "'";
    const int status = std::system((cmd + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A copy of the real content at `copy`; its JSON files.
std::vector<fs::path> CopyContent(const fs::path& copy) {
    fs::copy(FD_CONTENT_DIR, copy, fs::copy_options::recursive);
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(copy))
        if (e.path().extension() == ".json") files.push_back(e.path());
    return files;
}

// Every scene of the real content, formatted in a copy, loads field by field as the original
// does (its files named as the original's, so that only what they say is compared).
TEST(FormatContent, EveryFormattedSceneLoadsAsTheOriginal) {
    const fd::test::TempFolder folder{"format"};
    const fs::path copy = folder.path() / "content";
    const std::vector<fs::path> files = CopyContent(copy);
    ASSERT_FALSE(files.empty());
    ASSERT_EQ(Format(files), 0);
    for (const auto& name : fd::engine::SceneNames(FD_CONTENT_DIR)) {
        SCOPED_TRACE(name);
        const fs::path original = fs::path(FD_CONTENT_DIR) / name;
        const auto readFormatted = [&](const fs::path& file) {
            // The same file in the copy: beside scene.json, or one folder up (the catalogue).
            return fd::engine::ReadContentFile(copy / name / file.lexically_relative(original));
        };
        const auto formatted = fd::engine::LoadSceneWith(original, name, readFormatted, Registry());
        EXPECT_TRUE(formatted == fd::engine::LoadScene(FD_CONTENT_DIR, name, Registry()));
    }
    // Formatting again changes nothing.
    std::vector<std::string> once;
    for (const auto& f : files) once.push_back(Slurp(f));
    ASSERT_EQ(Format(files), 0);
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(Slurp(files[i]), once[i]) << files[i];
}

// The repository's content is kept in the formatter's layout, so that a diff of a content file
// shows what changed and not how it was laid out.
TEST(FormatContent, TheContentIsInTheFormattersLayout) {
    const fd::test::TempFolder folder{"format"};
    const fs::path copy = folder.path() / "content";
    const std::vector<fs::path> files = CopyContent(copy);
    ASSERT_EQ(Format(files), 0);
    for (const auto& f : files) {
        const fs::path original = fs::path(FD_CONTENT_DIR) / f.lexically_relative(copy);
        EXPECT_EQ(Slurp(f), Slurp(original))
            << original.string() << " is not laid out: run tools/format_content.py on it";
    }
}

// Numbers keep every digit that counts; text and key order stay; what the game would refuse is
// left alone and reported.
TEST(FormatContent, KeepsEveryValueAndLeavesWhatTheGameRefuses) {
    struct Case {
        const char* what;
        std::string text;
        bool formats;
    };
    const std::vector<Case> cases = {
        {"clip times and scales", R"({"t": 0.55, "scale": 0.5833, "tiny": 1e-7, "big": 123456789})",
         true},
        {"whole and signed numbers", R"({"a": 1.0, "b": -0.0, "c": 2, "d": -40000.125})", true},
        {"text and key order", R"({"z": "caf\u00e9 \"quoted\"", "a": [true, false, null]})", true},
        {"a key twice", R"({"name": "A", "name": "B"})", false},
        {"NaN", R"({"t": NaN})", false},
        {"a number too large", R"({"t": 1e400})", false},
        {"not JSON", R"({"t": )", false},
    };
    const fd::test::TempFolder folder{"format"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder.path() / "Area.json";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(Format({file}) == 0, c.formats);
        const std::string after = Slurp(file);
        if (!c.formats) {
            EXPECT_EQ(after, c.text);
            continue;
        }
        const auto before = nlohmann::json::parse(c.text);
        const auto back = nlohmann::json::parse(after);
        EXPECT_EQ(back, before) << after;
        EXPECT_EQ(back.dump(), before.dump()) << after;  // the same kinds of number, in order
    }
}

}  // namespace
