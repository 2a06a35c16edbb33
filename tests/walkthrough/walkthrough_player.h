// Plays tests/walkthrough/walkthrough.txt against the game's driver. The script's lines, beside
// plain driver commands:
//   visit NAME       a room visit begins; the restarting run starts a new game process here
//   go R|B|Y|G       turn to that door, open it if it is closed, and enter its room
//   expect K=V ...   the save on disk changed in exactly these keys since the last look
//                    ("expect -": in none)
//   hint N           the hint control gives hint N, which stores only its number
//   scene NAME       the scene on screen is NAME
// A `tap` or `tap-object` waits, up to a few seconds of game time, for its tap area to become
// tappable (fades, covers and animations end on their own); any other command must answer ok.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "walkthrough/driver_process.h"

namespace fd::test {

namespace walkthrough_detail {
namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kScript = fs::path(FD_TEST_DATA_DIR) / ".." / "walkthrough" / "walkthrough.txt";
constexpr double kRetryStep = 0.1;
constexpr int kRetries = 60;  // 6 s of game time: longer than any fade, animation or delay

struct Line {
    int number;
    std::string text;
};

inline std::vector<Line> ReadScript() {
    std::ifstream in(kScript);
    EXPECT_TRUE(in) << "cannot read " << kScript;
    std::vector<Line> lines;
    int n = 0;
    for (std::string text; std::getline(in, text);) {
        ++n;
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#') continue;
        lines.push_back({n, text.substr(first)});
    }
    return lines;
}

inline std::string Word(const std::string& text, std::size_t index) {
    std::istringstream in(text);
    std::string w;
    for (std::size_t i = 0; i <= index; ++i)
        if (!(in >> w)) return "";
    return w;
}

inline std::string Rest(const std::string& text) {
    const auto space = text.find(' ');
    return space == std::string::npos ? "" : text.substr(space + 1);
}

struct Door {
    char tag;
    int basho;
    const char* room;
};
constexpr Door kDoors[] = {
    {'R', 1, "Red"}, {'B', 2, "Blue"}, {'Y', 3, "Yellow"}, {'G', 4, "Green"}};

// One play of the script against one save folder.
class Player {
  public:
    Player(fs::path dir, std::vector<std::string> options, bool restartEachVisit)
        : dir_(std::move(dir)), options_(std::move(options)), restart_(restartEachVisit) {}

    // Every command sent to the game, in order, and a call after each one: what a replay of
    // the same play needs.
    void Record(std::vector<std::string>* commands, std::function<void()> afterEach) {
        commands_ = commands;
        afterEach_ = std::move(afterEach);
    }
    fs::path SaveDir() const { return dir_ / "save"; }

    void Play(const std::vector<Line>& script) {
        Start();
        for (const Line& line : script) {
            SCOPED_TRACE("walkthrough.txt:" + std::to_string(line.number) + ": " + line.text);
            Run(line.text);
            if (::testing::Test::HasFailure()) return;  // what follows builds on this line
        }
    }

  private:
    void Start() {
        std::vector<std::string> args = options_;
        args.insert(args.end(), {"--save-dir", SaveDir().string()});
        game_.reset();
        game_ = std::make_unique<DriverProcess>(args, (dir_ / "stderr.txt").string());
        if (Ask("scene") == "TitleScene") Tap("tap TitleEndScript.NextScene");
        ASSERT_EQ(Ask("scene"), "MainScene");
        Ok("wait 1");  // the scene's opening fade
        saved_ = Saved();
    }

    void Run(const std::string& text) {
        const std::string verb = Word(text, 0);
        if (verb == "visit") {
            if (restart_) Start();
        } else if (verb == "go") {
            Go(Word(text, 1));
        } else if (verb == "expect") {
            Expect(Rest(text));
        } else if (verb == "hint") {
            Hint(std::stoi(Word(text, 1)));
        } else if (verb == "scene") {
            EXPECT_EQ(Ask("scene"), Word(text, 1));
        } else if (verb == "tap" || verb == "tap-object") {
            Tap(text);
        } else {
            Ok(text);
        }
    }

    void Ok(const std::string& command) { ASSERT_EQ(Ask(command), "ok") << command; }

    // Taps as a player would: as soon as the tap area can be tapped.
    void Tap(const std::string& command) {
        std::string answer;
        for (int i = 0; i < kRetries; ++i) {
            answer = Ask(command);
            if (answer == "ok") return;
            if (answer.find("hidden or covered") == std::string::npos) break;
            Ok("wait " + std::to_string(kRetryStep));
        }
        FAIL() << command << ": " << answer << "\n  tappable: " << Ask("taps");
    }

    json Saved() {
        json prefs = json::parse(Ask("prefs"), nullptr, false);
        EXPECT_TRUE(prefs.is_object());
        return prefs;
    }

    void Expect(const std::string& keys) {
        std::map<std::string, int> expected;
        std::istringstream in(keys);
        for (std::string kv; in >> kv;) {
            if (kv == "-") continue;
            const auto eq = kv.find('=');
            ASSERT_NE(eq, std::string::npos) << kv;
            expected[kv.substr(0, eq)] = std::stoi(kv.substr(eq + 1));
        }
        const json now = Saved();
        std::map<std::string, int> changed;
        for (const auto& [key, value] : now.items())
            if (!saved_.contains(key) || saved_[key] != value) changed[key] = value.get<int>();
        EXPECT_EQ(changed, expected) << "save on disk: " << now.dump();
        saved_ = now;
    }

    int Basho() {
        const json state = json::parse(Ask("state"), nullptr, false);
        return state["KaitenScript"]["Basho"].get<int>();
    }

    bool Shows(const std::string& path) {
        const json shown = json::parse(Ask("shown"), nullptr, false);
        for (const auto& s : shown)
            if (s == path) return true;
        return false;
    }

    void Go(const std::string& tag) {
        const Door* door = nullptr;
        for (const Door& d : kDoors)
            if (tag.size() == 1 && d.tag == tag[0]) door = &d;
        ASSERT_NE(door, nullptr) << "no door " << tag;
        const int turns = (door->basho - Basho() + 4) % 4;
        for (int i = 0; i < (turns == 3 ? 1 : turns) && !::testing::Test::HasFailure(); ++i)
            Tap(turns == 3 ? "tap KaitenScript.LeftButton" : "tap KaitenScript.RightButton");
        if (::testing::Test::HasFailure()) return;
        if (!Shows(std::string("Hall/") + door->room + "OpenObject"))
            Tap(std::string("tap KaitenScript.DoorsOpenButtonClick ") + door->tag);
        Tap(std::string("tap ") + door->room + "Script.In" + door->room + "Click");
    }

    // Opens the menu, asks for a hint (watching the video when one is offered), checks that it
    // is hint `step` and what it stored, and closes the menu again.
    void Hint(int step) {
        char name[32];
        std::snprintf(name, sizeof name, "Menu/HintImage%02d", step);
        Tap("tap MenuScript.MenuButtonClick");
        Tap("tap MenuScript.HintYesNoPanelOpenButton");
        if (Shows("Menu/AdYesNoPanel")) {
            Tap("tap MenuScript.HintYesButton");
            Ok("wait 1.5");  // the video, and the hint half a second after it was asked for
        }
        EXPECT_TRUE(Shows(name)) << "no " << name << " in " << Ask("shown");
        Tap("tap MenuScript.HintCloseButtonClick");
        Tap("tap MenuScript.MenuButtonClick");
        // A hint stores its number; the shadow clue's hint also marks that clue seen.
        const json now = Saved();
        EXPECT_EQ(now.value("HintMitaNoSave", 0), step);
        for (const auto& [key, value] : now.items()) {
            const bool changed = !saved_.contains(key) || saved_[key] != value;
            const bool allowed =
                key == "HintMitaNoSave" || (step == 21 && key == "KageHintoMitaSave");
            EXPECT_TRUE(!changed || allowed) << "hint " << step << " stored " << key;
        }
        saved_ = now;
    }

    std::string Ask(const std::string& command) {
        std::string answer = game_->Ask(command);
        if (commands_) commands_->push_back(command);
        if (afterEach_) afterEach_();
        return answer;
    }

    fs::path dir_;
    std::vector<std::string> options_;
    std::vector<std::string>* commands_ = nullptr;
    std::function<void()> afterEach_;
    bool restart_;
    std::unique_ptr<DriverProcess> game_;
    json saved_;
};

}  // namespace walkthrough_detail

using walkthrough_detail::Player;
using walkthrough_detail::ReadScript;

}  // namespace fd::test
