// The whole game in the window by keys alone: Tab to the control the walkthrough taps next,
// Return to tap it. An in-process game with the same keyboard logic finds how many Tabs each
// step takes; the window then plays that key script off screen and must end where it did.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontends/common/ads_click.h"
#include "frontends/common/driver.h"
#include "frontends/common/keyboard_play.h"
#include "support/in_process_game.h"
#include "walkthrough/walkthrough_play.h"
#include "window/shot_util.h"

namespace {

using namespace fd::window::shots;
using fd::common::KeyboardPlay;

// Plays the walkthrough by keys on an in-process game and writes down the keys and waits.
class KeyScriptWriter {
  public:
    explicit KeyScriptWriter(fd::testing::InProcessGame& game)
        : game_(game), driver_(game.Engine(), {}), keys_(game.Engine()) {
        keys_.Update();
    }

    std::string Ask(const std::string& command) {
        if (command.rfind("tap ", 0) != 0) return Forward(command);
        const std::string wanted = command.substr(4);
        const bool offered = std::any_of(
            keys_.Screen().controls.begin(), keys_.Screen().controls.end(),
            [&](const fd::engine::Control& c) { return fd::common::TapName(*c.object) == wanted; });
        if (!offered) return "error: not tappable: " + wanted + " is hidden or covered";
        for (std::size_t i = 0; i <= keys_.Screen().controls.size(); ++i) {
            if (fd::common::TapName(*keys_.Focused()->object) == wanted) return Press();
            keys_.Key(KeyboardPlay::Input::Next);
            script_ << "press Tab\n";
        }
        return "error: Tab never reached " + wanted;
    }

    std::string Script() const { return script_.str(); }

  private:
    std::string Forward(const std::string& command) {
        script_ << command << "\n";
        const std::string answer = driver_.Execute(command);
        keys_.Update();
        return answer;
    }
    // Return taps the focused control; the window's next frame delivers the tap.
    std::string Press() {
        const auto at = keys_.Key(KeyboardPlay::Input::Press);
        script_ << "press Return\n";
        if (at)
            fd::common::DeliverTap(game_.Engine(), {&game_.Video(), &game_.Banner()}, at->x, at->y);
        keys_.Update();
        return Forward("wait 0.0166667");
    }

    fd::testing::InProcessGame& game_;
    fd::common::Driver driver_;
    KeyboardPlay keys_;
    std::ostringstream script_;
};

class KeyboardWalkthroughTest : public ShotTest {};

TEST_F(KeyboardWalkthroughTest, TheWholeGameIsPlayedInTheWindowByKeysAlone) {
    content_ = FD_CONTENT_DIR;
    std::string script;
    {
        // Without a video to watch, a hint comes at once, in both games alike.
        fd::testing::InProcessGame game("MainScene", fd::engine::VideoMode::NoFill);
        KeyScriptWriter writer(game);
        fd::test::WalkthroughPlay play([&](const std::string& c) { return writer.Ask(c); });
        ASSERT_EQ(play.Play(), "");
        script = writer.Script();
    }
    ASSERT_NE(script.find("press Tab"), std::string::npos);
    const fs::path file = Script(script + "scene\n");
    const Result r = Game("--ads no-fill --screenshot '" + (dir_ / "end.png").string() +
                          "' --after 0 --script '" + file.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "");  // no line of the script failed
    const auto last = r.out.find_last_of('\n', r.out.size() - 2);
    EXPECT_EQ(r.out.substr(last + 1), "EndScene\n");
}

TEST_F(KeyboardWalkthroughTest, TheArrowsMoveTheFocusAsTabAndShiftTabDo) {
    // In the hall the controls are: open the door, turn left, turn right, the five slots, the
    // menu; the focus starts on the first and wraps round at either end.
    content_ = FD_CONTENT_DIR;
    const struct {
        const char* keys;
        const char* then;
    } cases[] = {
        {"press Down\npress Down\n", "You face the blue door"},
        {"press Right\npress Right\npress Left\n", "You face the green door"},
        {"press Up\n", "The menu is open."},
    };
    for (const auto& c : cases) {
        const fs::path file =
            Script(std::string("wait 1\n") + c.keys + "press Return\nwait 1\ndescribe\n");
        const Result r = Game("--screenshot '" + (dir_ / "keys.png").string() +
                              "' --after 0 --script '" + file.string() + "'");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "") << c.keys;
        EXPECT_NE(r.out.find(c.then), std::string::npos) << c.keys << r.out;
    }
}

TEST_F(KeyboardWalkthroughTest, TheQuestionBeforeClearingTheSaveOffersKeepFirst) {
    // Enter, Enter from the menu's "Clear saved data" keeps the save: a new view's focus is on
    // its first control, and the question's first is the answer that loses nothing.
    content_ = FD_CONTENT_DIR;
    fs::create_directories(dir_ / "save");
    std::ofstream(dir_ / "save" / "prefs.json") << "{\"PaperToru01Save\": 1}\n";
    const fs::path file = Script(
        "wait 1\ntap MenuScript.MenuButtonClick\nwait 1\ntap MenuScript.PanelOpen\nwait 1\n"
        "press Return\nwait 1\nprefs\nshown\n");
    const Result r = Game("--screenshot '" + (dir_ / "keys.png").string() +
                          "' --after 0 --script '" + file.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\"PaperToru01Save\":1"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Menu/ClearNoButton"), std::string::npos) << "the question is still open";
}

}  // namespace
