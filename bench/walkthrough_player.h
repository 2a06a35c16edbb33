// Plays tests/walkthrough/walkthrough.txt against any driver (a process or one in this process)
// the way the walkthrough test does, without its checks: `expect`, `hint`'s stored keys and
// `scene` are not looked at; the benchmarks only need the same play.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fd::bench {

inline const std::filesystem::path kWalkthrough = FD_WALKTHROUGH;

class WalkthroughPlayer {
  public:
    using Ask = std::function<std::string(const std::string&)>;

    // `ask` sends one driver command and returns its answer. With `frameByFrame`, every wait
    // is sent as waits of one frame each, so that `ask` sees every frame of the play.
    explicit WalkthroughPlayer(Ask ask, bool frameByFrame = false)
        : ask_(std::move(ask)), frameByFrame_(frameByFrame) {}

    // From the title screen to the ending. Returns what went wrong, or nothing.
    std::string Play() {
        std::ifstream in(kWalkthrough);
        if (!in) return "cannot read " + kWalkthrough.string();
        if (ask_("scene") == "TitleScene") Tap("tap TitleEndScript.NextScene");
        Wait(1);
        int number = 0;
        for (std::string text; std::getline(in, text) && error_.empty();) {
            ++number;
            const auto first = text.find_first_not_of(" \t");
            if (first == std::string::npos || text[first] == '#') continue;
            line_ = "walkthrough.txt:" + std::to_string(number);
            Run(text.substr(first));
        }
        if (error_.empty() && ask_("scene") != "EndScene") error_ = "the play did not end";
        return error_;
    }

    // Where the play is: "walkthrough.txt:<line>".
    const std::string& Line() const { return line_; }

  private:
    static constexpr double kRetryStep = 0.1;
    static constexpr int kRetries = 60;  // as the walkthrough test: 6 s of game time

    void Run(const std::string& text) {
        std::istringstream words(text);
        std::string verb, arg;
        words >> verb >> arg;
        if (verb == "visit" || verb == "expect" || verb == "scene") return;
        if (verb == "go") return Go(arg);
        if (verb == "hint") return Hint();
        if (verb == "tap" || verb == "tap-object") return Tap(text);
        if (verb == "wait") return Wait(std::stod(arg));
        Ok(text);
    }

    void Fail(const std::string& what) {
        if (error_.empty()) error_ = line_ + ": " + what;
    }

    void Ok(const std::string& command) {
        const std::string answer = ask_(command);
        if (answer != "ok") Fail(command + ": " + answer);
    }

    void Wait(double seconds) {
        if (!frameByFrame_) return Ok("wait " + std::to_string(seconds));
        const long frames = std::lround(seconds * 60);
        for (long i = 0; i < frames && error_.empty(); ++i) Ok("wait 0.0166667");
    }

    // As soon as the tap area can be tapped.
    void Tap(const std::string& command) {
        for (int i = 0; i < kRetries && error_.empty(); ++i) {
            const std::string answer = ask_(command);
            if (answer == "ok") return;
            if (answer.find("hidden or covered") == std::string::npos)
                return Fail(command + ": " + answer);
            Wait(kRetryStep);
        }
        Fail(command + ": never tappable");
    }

    bool Shows(const std::string& path) {
        const auto shown = nlohmann::json::parse(ask_("shown"), nullptr, false);
        for (const auto& s : shown)
            if (s == path) return true;
        return false;
    }

    void Go(const std::string& tag) {
        static const std::string kTags = "RBYG";
        static const char* const kRooms[] = {"Red", "Blue", "Yellow", "Green"};
        const auto at = kTags.find(tag);
        if (tag.size() != 1 || at == std::string::npos) return Fail("no door " + tag);
        const auto state = nlohmann::json::parse(ask_("state"), nullptr, false);
        const int basho = state.is_object() ? state["KaitenScript"].value("Basho", 1) : 1;
        const int turns = (static_cast<int>(at) + 1 - basho + 4) % 4;
        for (int i = 0; i < (turns == 3 ? 1 : turns); ++i)
            Tap(turns == 3 ? "tap KaitenScript.LeftButton" : "tap KaitenScript.RightButton");
        const std::string room = kRooms[at];
        if (!Shows("Hall/" + room + "OpenObject"))
            Tap("tap KaitenScript.DoorsOpenButtonClick " + tag);
        Tap("tap " + room + "Script.In" + room + "Click");
    }

    void Hint() {
        Tap("tap MenuScript.MenuButtonClick");
        Tap("tap MenuScript.HintYesNoPanelOpenButton");
        if (Shows("Menu/AdYesNoPanel")) {
            Tap("tap MenuScript.HintYesButton");
            Wait(1.5);  // the video, and the hint half a second after it was asked for
        }
        Tap("tap MenuScript.HintCloseButtonClick");
        Tap("tap MenuScript.MenuButtonClick");
    }

    Ask ask_;
    bool frameByFrame_;
    std::string line_;
    std::string error_;
};

}  // namespace fd::bench
