// The walkthrough played against a live driver process, with its checks: the save on disk at
// every `expect`, the hint and what it stored at every `hint`, the scene at every `scene`.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "walkthrough/driver_process.h"
#include "walkthrough/walkthrough_play.h"

namespace fd::test {

class Player {
  public:
    Player(std::filesystem::path dir, std::vector<std::string> options, bool restartEachVisit)
        : dir_(std::move(dir)), options_(std::move(options)), restart_(restartEachVisit) {}

    // Every command sent to the game, in order, and a call after each one: what a replay of
    // the same play needs.
    void Record(std::vector<std::string>* commands, std::function<void()> afterEach) {
        commands_ = commands;
        afterEach_ = std::move(afterEach);
    }
    std::filesystem::path SaveDir() const { return dir_ / "save"; }

    // From the title screen to the ending; a failure of the test at the first line that fails.
    void Play() {
        WalkthroughPlay::Checks checks;
        checks.visit = [this] {
            if (restart_) Start();
        };
        checks.expect = [this](const std::string& keys) { Expect(keys); };
        checks.hint = [this](int step) { CheckHint(step); };
        checks.scene = [this](const std::string& name) { EXPECT_EQ(Ask("scene"), name); };
        play_ = std::make_unique<WalkthroughPlay>(
            [this](const std::string& command) { return Ask(command); }, checks);
        Start();
        for (const auto& line : WalkthroughPlay::Script()) {
            if (::testing::Test::HasFailure()) return;  // what follows builds on this line
            SCOPED_TRACE("walkthrough.txt:" + std::to_string(line.number) + ": " + line.text);
            play_->Run(line.text);
            if (!play_->Error().empty()) FAIL() << play_->Error();
        }
    }

  private:
    using json = nlohmann::json;

    void Start() {
        std::vector<std::string> args{FD_BINARY, "--headless"};
        args.insert(args.end(), options_.begin(), options_.end());
        args.insert(args.end(), {"--save-dir", SaveDir().string()});
        game_.reset();
        game_ = std::make_unique<DriverProcess>(args, (dir_ / "stderr.txt").string());
        play_->Begin();
        saved_ = Saved();
    }

    std::string Ask(const std::string& command) {
        std::string answer = game_->Ask(command);
        if (commands_) commands_->push_back(command);
        if (afterEach_) afterEach_();
        return answer;
    }

    json Saved() {
        json prefs = json::parse(Ask("prefs"), nullptr, false);
        EXPECT_TRUE(prefs.is_object());
        return prefs;
    }

    // The keys whose values differ from the last look, and a new look.
    std::map<std::string, int> Changed() {
        const json now = Saved();
        std::map<std::string, int> changed;
        for (const auto& [key, value] : now.items())
            if (!saved_.contains(key) || saved_[key] != value) changed[key] = value.get<int>();
        saved_ = now;
        return changed;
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
        EXPECT_EQ(Changed(), expected) << "save on disk: " << saved_.dump();
    }

    // Hint `step` is on screen and stored its number; the shadow clue's hint also marks that
    // clue seen. A new hint was paid by a video that played to its end, while no other played.
    void CheckHint(int step) {
        char name[32];
        std::snprintf(name, sizeof name, "Menu/HintImage%02d", step);
        EXPECT_TRUE(play_->Shows(name)) << "no " << name << " in " << Ask("shown");
        const auto changed = Changed();
        for (const auto& [key, value] : changed) {
            const bool allowed =
                key == "HintMitaNoSave" || (step == 21 && key == "KageHintoMitaSave");
            EXPECT_TRUE(allowed) << "hint " << step << " stored " << key << " = " << value;
        }
        EXPECT_EQ(saved_.value("HintMitaNoSave", 0), step);
        bool paid = false;
        for (const auto& line : json::parse(Ask("log"), nullptr, false)) {
            const std::string text = line.is_string() ? line.get<std::string>() : "";
            EXPECT_EQ(text.find("another video is playing"), std::string::npos)
                << "hint " << step << ": " << text;
            paid = paid || text.rfind("OnPromoAdsShowComplete: [COMPLETED]", 0) == 0;
        }
        if (VideosPlay() && changed.count("HintMitaNoSave")) {
            EXPECT_TRUE(paid) << "hint " << step << " was given without a video played to its end";
        }
    }

    bool VideosPlay() const {
        const auto ads = std::find(options_.begin(), options_.end(), "--ads");
        return ads != options_.end() && std::next(ads) != options_.end() && *std::next(ads) == "ok";
    }

    std::filesystem::path dir_;
    std::vector<std::string> options_;
    bool restart_;
    std::vector<std::string>* commands_ = nullptr;
    std::function<void()> afterEach_;
    std::unique_ptr<DriverProcess> game_;
    std::unique_ptr<WalkthroughPlay> play_;
    json saved_;
};

}  // namespace fd::test
