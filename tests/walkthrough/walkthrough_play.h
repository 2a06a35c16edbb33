// Plays tests/walkthrough/walkthrough.txt against any driver: a process, or one in this process.
// The walkthrough tests and the benchmarks share it; the tests look at the save and the hints
// through `Checks`, the benchmarks only need the same play. The script's lines, beside plain
// driver commands:
//   visit NAME       a room visit begins; a run that restarts the game at every visit does so here
//   go R|B|Y|G       turn to that door, open it if it is closed, and enter its room
//   face R|B|Y|G     turn to that door (the short way round), nothing more
//   expect K=V ...   the save on disk changed in exactly these keys since the last look
//                    ("expect -": in none)
//   hint N           the hint control gives hint N, which stores only its number
//   scene NAME       the scene on screen is NAME
// A `tap` or `tap-object` waits, up to a few seconds of game time, for its tap area to become
// tappable (fades, covers and animations end on their own); any other command must answer ok.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fd::test {

class WalkthroughPlay {
  public:
    using Ask = std::function<std::string(const std::string&)>;

    struct Line {
        int number;
        std::string text;
    };

    // What a test looks at along the way; what is left empty is not looked at.
    struct Checks {
        std::function<void()> visit;                     // a room visit begins
        std::function<void(const std::string&)> expect;  // the keys of an `expect`
        std::function<void(int)> hint;                   // hint N should be on screen now
        std::function<void(const std::string&)> scene;   // the scene of a `scene`
    };

    // The script's lines, without blank lines and comments.
    static std::vector<Line> Script() {
        std::ifstream in(std::filesystem::path(FD_WALKTHROUGH));
        std::vector<Line> lines;
        int number = 0;
        for (std::string text; std::getline(in, text);) {
            ++number;
            const auto first = text.find_first_not_of(" \t");
            if (first == std::string::npos || text[first] == '#') continue;
            lines.push_back({number, text.substr(first)});
        }
        return lines;
    }

    // `ask` sends one driver command and returns its answer. With `frameByFrame`, every wait
    // is sent as waits of one frame each, so that `ask` sees every frame of the play.
    explicit WalkthroughPlay(Ask ask, Checks checks = {}, bool frameByFrame = false)
        : ask_(std::move(ask)), checks_(std::move(checks)), frameByFrame_(frameByFrame) {}

    // From the title screen to the ending. Returns what went wrong, or nothing.
    std::string Play() {
        const auto script = Script();
        if (script.empty()) return "cannot read " + std::string(FD_WALKTHROUGH);
        Begin();
        for (const Line& line : script) {
            if (!error_.empty()) break;
            line_ = "walkthrough.txt:" + std::to_string(line.number);
            Run(line.text);
        }
        if (!error_.empty()) return line_ + ": " + error_;
        if (ask_("scene") != "EndScene") return "the play did not end";
        return "";
    }

    // A game just started: from the title screen into the main scene, past its opening fade.
    void Begin() {
        if (ask_("scene") == "TitleScene") Tap("tap TitleEndScript.NextScene");
        if (ask_("scene") != "MainScene") return Fail("the main scene did not start");
        Wait(1);
    }

    // One line of the script.
    void Run(const std::string& text) {
        std::istringstream words(text);
        std::string verb, arg;
        words >> verb >> arg;
        if (verb == "visit") {
            if (checks_.visit) checks_.visit();
        } else if (verb == "expect") {
            if (checks_.expect) checks_.expect(text.substr(verb.size()));
        } else if (verb == "scene") {
            if (checks_.scene) checks_.scene(arg);
        } else if (verb == "go") {
            Go(arg);
        } else if (verb == "face") {
            Face(arg);
        } else if (verb == "hint") {
            Hint(std::atoi(arg.c_str()));
        } else if (verb == "tap" || verb == "tap-object") {
            Tap(text);
        } else if (verb == "wait") {
            Wait(std::stod(arg));
        } else {
            Ok(text);
        }
    }

    // What went wrong, empty while nothing did; where the play is: "walkthrough.txt:<line>".
    const std::string& Error() const { return error_; }
    const std::string& Where() const { return line_; }

    bool Shows(const std::string& path) {
        const auto shown = nlohmann::json::parse(ask_("shown"), nullptr, false);
        for (const auto& s : shown)
            if (s == path) return true;
        return false;
    }

  private:
    static constexpr double kRetryStep = 0.1;
    static constexpr int kRetries = 60;        // 6 s of game time: longer than any fade or delay
    static constexpr int kVideoRetries = 600;  // a minute: longer than any video a test plays

    void Fail(const std::string& what) {
        if (error_.empty()) error_ = what;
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

    // Taps as a player would: as soon as the tap area can be tapped.
    void Tap(const std::string& command) {
        std::string answer;
        for (int i = 0; i < kRetries && error_.empty(); ++i) {
            answer = ask_(command);
            if (answer == "ok") return;
            if (answer.find("hidden or covered") == std::string::npos) break;
            Wait(kRetryStep);
        }
        Fail(command + ": " + answer + "\n  tappable: " + ask_("taps"));
    }

    // Turns to that door, the short way round; its index in "RBYG", or npos.
    std::size_t Face(const std::string& tag) {
        static const std::string kTags = "RBYG";
        const auto at = kTags.find(tag);
        if (tag.size() != 1 || at == std::string::npos) {
            Fail("no door " + tag);
            return std::string::npos;
        }
        const auto state = nlohmann::json::parse(ask_("state"), nullptr, false);
        const int basho = state.is_object() ? state["KaitenScript"].value("Basho", 1) : 1;
        const int turns = (static_cast<int>(at) + 1 - basho + 4) % 4;
        for (int i = 0; i < (turns == 3 ? 1 : turns); ++i)
            Tap(turns == 3 ? "tap KaitenScript.LeftButton" : "tap KaitenScript.RightButton");
        return at;
    }

    void Go(const std::string& tag) {
        static const char* const kRooms[] = {"Red", "Blue", "Yellow", "Green"};
        const auto at = Face(tag);
        if (at == std::string::npos) return;
        const std::string room = kRooms[at];
        if (!Shows("Hall/" + room + "OpenObject"))
            Tap("tap KaitenScript.DoorsOpenButtonClick " + tag);
        Tap("tap " + room + "Script.In" + room + "Click");
    }

    // Opens the menu, asks for a hint (watching the video to its end when one is offered),
    // lets the checks look at it, and closes the menu again. A player can ask only once the
    // last video is over.
    void Hint(int step) {
        if (!VideoIdle())
            return Fail("hint " + std::to_string(step) + " asked while a video plays");
        Tap("tap MenuScript.MenuButtonClick");
        Tap("tap MenuScript.HintYesNoPanelOpenButton");
        if (Shows("Menu/AdYesNoPanel")) {
            Tap("tap MenuScript.HintYesButton");
            WatchTheVideo();
        }
        if (error_.empty() && checks_.hint) checks_.hint(step);
        Tap("tap MenuScript.HintCloseButtonClick");
        Tap("tap MenuScript.MenuButtonClick");
    }

    bool VideoIdle() {
        const auto ads = nlohmann::json::parse(ask_("ads"), nullptr, false);
        return ads.is_object() && ads.value("video", "") == "idle";
    }

    // Until the video has ended and the hint it pays for is given (half a second after it was
    // asked for, whatever the video's length).
    void WatchTheVideo() {
        for (int i = 0; i < kVideoRetries && error_.empty(); ++i) {
            if (VideoIdle() && !Shows("Menu/MenuCover")) return;
            Wait(kRetryStep);
        }
        Fail("the video did not end");
    }

    Ask ask_;
    Checks checks_;
    bool frameByFrame_;
    std::string line_;
    std::string error_;
};

}  // namespace fd::test
