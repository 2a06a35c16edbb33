// Keyboard play over the small described scene: the focus, its moves, the tap point and what
// is to be spoken.
#include "frontends/common/keyboard_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/fakes.h"
#include "support/probe.h"

namespace fd::testing {
namespace {

namespace fs = std::filesystem;
using common::KeyboardPlay;
using Input = KeyboardPlay::Input;

// Loads the small scene "S" from the test data and runs one frame before the keyboard layer is
// built on the engine. Members are destroyed in reverse order, so keys goes before the engine it
// works on.
class KeyboardPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::map<std::string, engine::SceneDef> scenes;
        scenes.emplace("S",
                       engine::LoadScene(fs::path(FD_TEST_DATA_DIR) / "access", "S", registry));
        engine = std::make_unique<engine::Engine>(registry, std::move(scenes), prefs);
        engine->Start("S");
        engine->Frame(1.0 / 60);
        keys = std::make_unique<KeyboardPlay>(*engine);
        // The first Update puts a focus and an announcement in place, so each test starts with
        // speech still waiting.
        keys->Update();
    }
    std::string FocusName() { return keys->Focused() ? keys->Focused()->name : "(none)"; }

    engine::ComponentRegistry registry{{&ProbeScript::Type()}};
    FakePrefs prefs;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<KeyboardPlay> keys;
};

TEST_F(KeyboardPlayTest, ANewViewIsAnnouncedWithItsFirstControlInFocus) {
    EXPECT_EQ(FocusName(), "dial: 0");
    EXPECT_EQ(keys->TakeSpeech(), "A grey room. A plaque reads 7 1. dial: 0");
    EXPECT_EQ(keys->TakeSpeech(), "");  // nothing changed since
}

TEST_F(KeyboardPlayTest, TabAndShiftTabMoveRoundTheControlsAndSayWhereTheFocusIs) {
    // Drops the opening announcement; otherwise the first step would not hear the ring's name
    // alone.
    keys->TakeSpeech();
    const struct {
        Input input;
        const char* focus;
    } steps[] = {{Input::Next, "ring"},
                 {Input::Next, "lamp"},
                 {Input::Next, "dial: 0"},
                 {Input::Previous, "lamp"},
                 {Input::Previous, "ring"}};
    // With three controls the focus wraps both ways: Next from the lamp reaches the dial, and
    // Previous from the dial returns to the lamp. A move answers no tap point, and its speech is
    // the control's name without the view's words.
    for (const auto& s : steps) {
        EXPECT_EQ(keys->Key(s.input), std::nullopt);
        EXPECT_EQ(FocusName(), s.focus);
        EXPECT_EQ(keys->TakeSpeech(), s.focus);
    }
}

TEST_F(KeyboardPlayTest, PressAnswersTheCentreOfTheFocusedControl) {
    keys->Key(Input::Next);  // the ring's first part, at 300 100 100 50
    const auto at = keys->Key(Input::Press);
    ASSERT_TRUE(at.has_value());
    // The centre is the corner plus half the size: 300 + 100 / 2 = 350 across and 100 + 50 / 2 =
    // 125 down.
    EXPECT_FLOAT_EQ(at->x, 350);
    EXPECT_FLOAT_EQ(at->y, 125);
}

TEST_F(KeyboardPlayTest, TheFocusStaysWhileTheViewStaysAndGoesToTheFirstControlWhenItChanges) {
    keys->Key(Input::Next);
    keys->Key(Input::Next);                                            // the lamp
    engine->Current().Find("View/Dial")->SetLocalPosition(-80, 0, 0);  // the dial turns
    keys->Update();
    // The turned dial is now named "dial: 1", but a renamed control does not count as a new view,
    // so the focus keeps its place.
    EXPECT_EQ(FocusName(), "lamp");
    engine->Current().Find("View/Panel")->SetActive(true);  // a panel over the view
    keys->Update();
    EXPECT_EQ(FocusName(), "Stay");
    // Nothing has taken speech in this test until now, yet only the panel is heard: a new view's
    // announcement replaces what was waiting.
    EXPECT_EQ(keys->TakeSpeech(), "Quit the game? 0 Stay");
    engine->Current().Find("View/Panel")->SetActive(false);
    keys->Update();
    // Closing the panel is a change of view too, so the focus goes to the first control and not
    // back to the lamp. The dial keeps its turn.
    EXPECT_EQ(FocusName(), "dial: 1");
}

}  // namespace
}  // namespace fd::testing
