// The layers as the build keeps them: every include of the program's own sources read from the
// tree and checked against the one table of which folder may see which. game/ sees platform/
// only, the engine never sees the game, and no front end reaches into another's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
    std::string folder;                // the including files' folder, from the source root
    std::vector<std::string> allowed;  // prefixes of what they may include with quotes
    std::vector<std::string> denied;   // prefixes of system headers they may not include
};

// The only exceptions to the picture: the one start of the game and the content packer hand
// the game's component table to the engine, and take nothing else of the game.
const std::vector<Rule>& Rules() {
    static const std::vector<std::string> kPlatformFree = {"SDL",        "emscripten", "nlohmann/",
                                                           "filesystem", "fstream",    "CLI/"};
    static const std::vector<std::string> kNoWindowOrPage = {"SDL", "emscripten"};
    static const std::vector<Rule> rules = {
        {"platform/", {"platform/"}, kPlatformFree},
        {"game/", {"game/", "platform/"}, kPlatformFree},
        {"engine/", {"engine/", "platform/"}, kNoWindowOrPage},
        {"frontends/common/",
         {"frontends/common/", "engine/", "platform/", "game/registry.h"},
         kNoWindowOrPage},
        {"frontends/headless/",
         {"frontends/headless/", "frontends/common/", "engine/", "platform/"},
         kNoWindowOrPage},
        {"frontends/window/",
         {"frontends/window/", "frontends/common/", "engine/", "platform/"},
         {"emscripten"}},
        {"frontends/web/",
         {"frontends/web/", "frontends/common/", "engine/", "platform/"},
         {"SDL"}},
        {"app/",
         {"app/", "frontends/common/", "frontends/headless/", "frontends/window/window.h",
          "engine/", "platform/"},
         kNoWindowOrPage},
        {"tools/pack_content/", {"engine/", "platform/", "game/registry.h"}, kNoWindowOrPage},
    };
    return rules;
}

bool StartsWithAny(const std::string& text, const std::vector<std::string>& prefixes) {
    for (const auto& p : prefixes)
        if (text.rfind(p, 0) == 0) return true;
    return false;
}

struct Include {
    std::string file;  // from the source root
    int line;
    std::string target;
    bool quoted;
};

std::vector<Include> IncludesUnder(const std::string& folder) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    const fs::path root(FD_SOURCE_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::smatch m;
            if (std::regex_search(text, m, kInclude))
                out.push_back(
                    {fs::relative(entry.path(), root).generic_string(), line, m[2], m[1] == "\""});
        }
    }
    return out;
}

TEST(Layers, EveryIncludeKeepsToItsLayer) {
    ASSERT_TRUE(fs::is_directory(fs::path(FD_SOURCE_DIR) / "game")) << FD_SOURCE_DIR;
    for (const auto& rule : Rules()) {
        for (const auto& inc : IncludesUnder(rule.folder)) {
            if (inc.quoted)
                EXPECT_TRUE(StartsWithAny(inc.target, rule.allowed))
                    << inc.file << ":" << inc.line << " includes \"" << inc.target << "\", which "
                    << rule.folder << " may not see";
            else
                EXPECT_FALSE(StartsWithAny(inc.target, rule.denied))
                    << inc.file << ":" << inc.line << " includes <" << inc.target << ">, which "
                    << rule.folder << " may not use";
        }
    }
}

// Every front end has its rule, so that a new one cannot slip past the table.
TEST(Layers, EveryFrontEndHasARule) {
    for (const auto& entry : fs::directory_iterator(fs::path(FD_SOURCE_DIR) / "frontends")) {
        if (!entry.is_directory()) continue;
        const std::string folder = "frontends/" + entry.path().filename().string() + "/";
        bool found = false;
        for (const auto& r : Rules()) found = found || r.folder == folder;
        EXPECT_TRUE(found) << folder << " has no rule in the layer table";
    }
}

}  // namespace
