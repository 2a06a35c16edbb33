// The language of a run, as a player meets it: the system's, the one chosen on the title
// screen (kept as a setting beside the save, through the full clear too), or --lang.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace fd::testing {
namespace {

namespace fs = std::filesystem;

class LanguageChoice : public ::testing::Test {
  protected:
    // One run of the driver on the test's save folder; the answers, one a command.
    std::vector<std::string> Play(const std::string& env, const std::string& args,
                                  const std::vector<std::string>& commands) {
        const fs::path input = dir_.path() / "input.txt";
        {
            std::ofstream in(input);
            for (const auto& c : commands) in << c << "\n";
        }
        const std::string cmd = "env -u LC_ALL -u LC_MESSAGES -u LANG " + env +
                                " '" FD_BINARY "' --headless --save-dir '" + Save().string() +
                                "' " + args + " < '" + input.string() + "' 2>'" +
                                (dir_.path() / "stderr.txt").string() + "'";
        std::vector<std::string> answers;
        FILE* out = popen(cmd.c_str(), "r");
        char buf[65536];
        while (out && fgets(buf, sizeof buf, out)) {
            std::string line = buf;
            if (!line.empty() && line.back() == '\n') line.pop_back();
            answers.push_back(line);
        }
        if (out) pclose(out);
        return answers;
    }
    // The name of the title's start control, as `describe` gives it.
    std::string StartName(const std::string& env, const std::string& args = "") {
        const auto answers = Play(env, args, {"describe"});
        if (answers.empty()) return "(no answer)";
        const auto d = nlohmann::json::parse(answers[0], nullptr, false);
        return d.is_object() ? d["controls"][0]["name"].get<std::string>() : answers[0];
    }
    fs::path Save() const { return dir_.path() / "save"; }
    std::string Stderr() const {
        std::ifstream in(dir_.path() / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fd::test::TempFolder dir_{"fd_language"};
};

TEST_F(LanguageChoice, TheSystemsLanguageUnlessTheCommandLineSaysOtherwise) {
    const struct {
        const char* env;
        const char* args;
        const char* start;
    } cases[] = {
        {"", "", "Start"},
        {"LANG=ja_JP.UTF-8", "", "はじめる"},
        {"LANG=en_GB.UTF-8 LC_MESSAGES=ja_JP.UTF-8", "", "はじめる"},
        {"LANG=ja_JP.UTF-8 LC_ALL=C", "", "Start"},
        {"LANG=ja_JP.UTF-8", "--lang en", "Start"},
        {"", "--lang ja", "はじめる"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " " + c.args);
        EXPECT_EQ(StartName(c.env, c.args), c.start);
    }
}

TEST_F(LanguageChoice, TheTitleControlIsRememberedBesideTheSaveAndOutlivesTheFullClear) {
    Play("", "", {"wait 1", "tap-object Title/LanguageJapanese"});
    EXPECT_EQ(StartName(""), "はじめる");
    EXPECT_EQ(StartName("LANG=en_US.UTF-8"), "はじめる");  // the player's choice over the system's
    EXPECT_EQ(StartName("", "--lang en"), "Start");        // the command line's over both
    // The menu's full clear empties the save, not the settings.
    const auto cleared =
        Play("", "--scene MainScene",
             {"wait 1", "tap MenuScript.MenuButtonClick", "wait 1", "tap MenuScript.PanelOpen",
              "wait 1", "tap MenuScript.ClearYesButton", "wait 3", "scene"});
    EXPECT_EQ(cleared,
              (std::vector<std::string>{"ok", "ok", "ok", "ok", "ok", "ok", "ok", "TitleScene"}));
    EXPECT_EQ(StartName(""), "はじめる");
    Play("", "", {"wait 1", "tap-object Title/LanguageEnglish"});
    EXPECT_EQ(StartName("LANG=ja_JP.UTF-8"), "Start");
}

TEST_F(LanguageChoice, ASettingsFileThatCannotBeReadIsKeptAsideAndTheGameStarts) {
    fs::create_directories(Save());
    std::ofstream(Save() / "settings.json") << "{\"language\": ";
    EXPECT_EQ(StartName("LANG=ja_JP.UTF-8"), "はじめる");
    EXPECT_NE(Stderr().find("settings.json"), std::string::npos) << Stderr();
    bool keptAside = false;
    for (const auto& e : fs::directory_iterator(Save()))
        keptAside |= e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0;
    EXPECT_TRUE(keptAside);
    // A language the game does not know reads as no choice.
    std::ofstream(Save() / "settings.json") << "{\"language\": 7}";
    EXPECT_EQ(StartName(""), "Start");
}

}  // namespace
}  // namespace fd::testing
