/*
 * Plays small scenes through the engine frame by frame and compares the probe component's call
 * log, the draw list and the reported sounds and triggers with what the scene data asks for. The
 * fixture loads two scenes from the data folder, starts TestScene and empties the log; a test then
 * queues taps or changes objects, steps frames and reads the results. The probe's logs are static
 * and so shared between tests, which is why they are cleared before use. Time moves by the seconds
 * handed to Frame, never by a clock. The tests at the end write small scenes to a temporary folder
 * and check the loader's messages.
 */
#include "engine/runtime/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "engine/content/content.h"
#include "engine/draw/draw_list.h"
#include "support/fakes.h"
#include "support/probe.h"
#include "support/temp_folder.h"

namespace fd::testing {
namespace {

namespace fs = std::filesystem;
using engine::Engine;

// FD_TEST_DATA_DIR has to come from the build as a path text; the scene folders lie in its engine
// subfolder.
const fs::path kData = fs::path(FD_TEST_DATA_DIR) / "engine";
constexpr double kFrame = 1.0 / 60.0;

// Gives each test a freshly loaded engine already playing TestScene. GoogleTest builds a new
// fixture object per test, so objects hidden or moved in one test are back in place for the next.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The logs are static and still hold what an earlier test left there.
        ProbeScript::calls.clear();
        ProbeScript::instances.clear();
        std::map<std::string, engine::SceneDef> scenes;
        for (const char* name : {"TestScene", "OtherScene"})
            scenes.emplace(name, engine::LoadScene(kData, name, registry));
        // The scenes are moved in, so the local map must not be read after this line.
        engine = std::make_unique<Engine>(registry, std::move(scenes), prefs);
        engine->Start("TestScene");
        // Starting a scene runs the probe's own start code, which logs too (see the "Start" that
        // OtherScene leaves in a later test). Clearing again lets a test compare the log with just
        // what it caused.
        ProbeScript::calls.clear();
        ProbeScript::instances.clear();
    }
    // The result of Find is dereferenced unchecked, so the path must name an object of the scene
    // now playing.
    engine::Object& Obj(const std::string& path) { return *engine->Current().Find(path); }
    // A queued tap is handled in the next frame, so this also moves the engine on by 1/60 s. Tests
    // that count frames must count each tap as one.
    void TapAt(float x, float y) {
        engine->QueueTap(x, y);
        engine->Frame(kFrame);
    }
    // Turns seconds into whole frames. The 0.5 rounds to the nearest frame: 0.4 s gives 24.5, cut
    // to 24, and a product that lands just under a whole number does not lose a frame.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine->Frame(kFrame);
    }
    // The calls of taps and delayed calls, without the default clip's "Flag" events.
    std::vector<std::string> Calls() {
        // A search backwards from position 0 can match only at the very start, so rfind(...) == 0
        // tests for a prefix without scanning the whole text.
        std::vector<std::string> out;
        for (const auto& c : ProbeScript::calls)
            if (c.rfind("Flag", 0) != 0) out.push_back(c);
        return out;
    }
    std::vector<std::string> Flags() {
        std::vector<std::string> out;
        for (const auto& c : ProbeScript::calls)
            if (c.rfind("Flag", 0) == 0) out.push_back(c);
        return out;
    }
    // Keeps the "Say" events of the clips and drops the rest, so the default clip's flags and the
    // taps do not disturb a check of key order.
    std::vector<std::string> SaysOnly() {
        std::vector<std::string> out;
        for (const auto& c : ProbeScript::calls)
            if (c.rfind("Say", 0) == 0) out.push_back(c);
        return out;
    }

    engine::ComponentRegistry registry{{&ProbeScript::Type()}};
    FakePrefs prefs;
    // Declared after the registry and the prefs given to its constructor, so it is destroyed
    // before them. Keep this order.
    std::unique_ptr<Engine> engine;
};

TEST_F(EngineTest, TapsGoToTheTopMostShownCatcher) {
    struct Case {
        const char* what;
        float x, y;
        std::vector<std::string> calls;
    };
    // The points lie far enough apart that each one tests its own part of the scene. An empty list
    // means that the tap must reach no call at all, not even in an area lying below.
    const Case cases[] = {
        {"a plain tap area", 200, 200, {"Hit 1"}},
        {"an area under a hidden parent is not hit; the view swallows it", 200, 500, {}},
        {"a cover on top swallows the tap", 200, 800, {}},
        {"fully faded pictures let taps through", 500, 1100, {"Say x"}},
        {"outside every tap area", 1000, 1800, {}},
    };
    for (const auto& c : cases) {
        ProbeScript::calls.clear();
        TapAt(c.x, c.y);
        EXPECT_EQ(Calls(), c.calls) << c.what;
    }
    // The same point that gave nothing above now gives a call, which proves that the hidden parent
    // was the reason and not a wrong coordinate.
    Obj("Area/HiddenParent").SetActive(true);
    ProbeScript::calls.clear();
    TapAt(200, 500);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Hit 2"});
}

// UnderFaded is a 100 x 100 tap area on the view's backdrop: it reaches a finger's square
// (132 x 132) around its centre (500, 1100), where nothing else is tapped.
TEST_F(EngineTest, ASmallTapAreaReachesAFingersSquareAroundItsCentre) {
    struct Case {
        const char* what;
        float x, y;
        std::vector<std::string> calls;
    };
    // The square runs from 434 to 566 across and from 1034 to 1166 down, the frame from 450 to 550
    // and from 1050 to 1150. So (440, 1040) and (500, 1160) miss the frame but hit the square,
    // while x = 430 is 4 short of it. The last case is 5 left of the button, whose edge is at x =
    // 100.
    const Case cases[] = {
        {"beside its frame, on the backdrop", 440, 1040, {"Say x"}},
        {"below its frame", 500, 1160, {"Say x"}},
        {"past the finger's square", 430, 1100, {}},
        {"a large area reaches no further than its frame", 95, 200, {}},
    };
    for (const auto& c : cases) {
        ProbeScript::calls.clear();
        TapAt(c.x, c.y);
        EXPECT_EQ(Calls(), c.calls) << c.what;
    }
    Obj("Area/LayerCover").SetActive(true);  // a cover above it takes every tap
    ProbeScript::calls.clear();
    TapAt(440, 1040);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EngineTest, ACoverOnAHigherLayerLiesAboveLaterAreasInTappingAndDrawing) {
    Obj("Area/LayerCover").SetActive(true);
    TapAt(900, 1700);  // Top/Later, an area after the cover's in the tree
    EXPECT_TRUE(Calls().empty());
    // Items are listed in painting order, so the last one lies on top. The half transparent black
    // at the end is the cover's, though Top/Later comes after it in the tree.
    const engine::DrawList list = engine::BuildDrawList(*engine);
    ASSERT_FALSE(list.items.empty());
    EXPECT_EQ(list.items.back().color, (engine::Color{0, 0, 0, 0x80}));

    // With the cover gone the same tap must arrive, so the empty log above was the cover's doing.
    Obj("Area/LayerCover").SetActive(false);
    TapAt(900, 1700);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Later"});
}

TEST_F(EngineTest, NothingUnderAnOpaqueFillOfTheWholeScreenIsDrawn) {
    auto colours = [&] {
        std::vector<engine::Color> out;
        for (const auto& item : engine::BuildDrawList(*engine).items) out.push_back(item.color);
        return out;
    };
    // The two fills differ in colour, so an item can be recognised by colour alone.
    const engine::Color view{0x20, 0x20, 0x20, 0xff}, curtain{0x10, 0x10, 0x10, 0xff};
    auto drawn = colours();
    // The view's fill must be there once beforehand; otherwise its absence below would prove
    // nothing.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), view), 1);
    Obj("Area/Curtain").SetActive(true);
    drawn = colours();
    ASSERT_FALSE(drawn.empty());
    // The first item is the lowest one painted: the list now begins with the curtain, and what lay
    // under it has been left out.
    EXPECT_EQ(drawn.front(), curtain);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), view), 0);
}

TEST_F(EngineTest, ATapAreaIsCaptionedByItsLabelUnlessItAlreadyReadsSo) {
    std::vector<std::string> captions;
    // BuildDrawList has to come first, as LayOutLabels completes the list it is given.
    auto list = engine::BuildDrawList(*engine);
    engine::LayOutLabels(*engine, list);
    for (const auto& l : list.labels) captions.push_back(l.text);
    EXPECT_NE(std::find(captions.begin(), captions.end(), "one"), captions.end());
    // The area labelled "Go" already shows that text in its picture, so a caption would say it
    // twice.
    EXPECT_EQ(std::find(captions.begin(), captions.end(), "Go"), captions.end());
}

// The items drawn for the pressed highlight: they belong to no object's picture.
std::size_t HighlightItems(const engine::Engine& e, engine::DrawOptions options = {}) {
    const auto list = engine::BuildDrawList(e, options);
    // Highlight items carry no owner, while items of an object's picture point to the object.
    // Counting the items with a null owner therefore counts the highlight alone.
    return static_cast<std::size_t>(std::count_if(list.items.begin(), list.items.end(),
                                                  [](const auto& i) { return !i.owner; }));
}

TEST_F(EngineTest, ATappedAreaLightsUpAtOnceAndGoesOutSoonWithoutChangingAnything) {
    // Zero at the start, so that the two items found after the tap come from the tap.
    ASSERT_EQ(HighlightItems(*engine), 0u);
    TapAt(200, 200);                         // Button
    EXPECT_EQ(HighlightItems(*engine), 2u);  // a fill and an edge over the button
    // The pressed option leaves the highlight out of this one list; the engine still has it lit,
    // as the next list shows.
    EXPECT_EQ(HighlightItems(*engine, {.pressed = false}), 0u);
    const auto items = engine::BuildDrawList(*engine).items;
    const auto lit =
        std::find_if(items.begin(), items.end(), [](const auto& i) { return !i.owner; });
    ASSERT_NE(lit, items.end());
    // The first highlight item spans the button's own width, 100 to 300, and not some square
    // around the finger at x = 200.
    EXPECT_FLOAT_EQ(lit->x, 100);
    EXPECT_FLOAT_EQ(lit->w, 200);
    // 24 frames later the light must be out. The log still holds a single call, so neither
    // lighting up nor going out fires the tap again.
    Run(0.4);
    EXPECT_EQ(HighlightItems(*engine), 0u);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Hit 1"}));
}

// A press drawn ahead of the tap is what the tap's first frame lights, number for number (the
// web page finds it painted by those numbers).
TEST_F(EngineTest, APressDrawnAheadIsWhatTheTapLightsAtFirst) {
    for (auto [path, x, y] : {std::tuple{"Area/Button", 200.0f, 200.0f},
                              std::tuple{"Area/UnderFaded", 500.0f, 1100.0f}}) {
        // Must be taken before the tap, while the area is not yet pressed, since the point is to
        // predict the first lit frame.
        const std::vector<engine::DrawItem> ahead = engine::PressDrawn(*engine, Obj(path));
        TapAt(x, y);
        std::vector<engine::DrawItem> lit;
        for (const auto& item : engine::BuildDrawList(*engine).items)
            if (!item.owner) lit.push_back(item);
        ASSERT_EQ(ahead.size(), lit.size()) << path;
        ASSERT_EQ(lit.size(), 2u) << path;
        for (std::size_t i = 0; i < lit.size(); ++i) {
            const auto &a = ahead[i], &b = lit[i];
            EXPECT_EQ(a.kind, b.kind) << path << " " << i;
            EXPECT_EQ(a.color, b.color) << path << " " << i;
            // Compared exactly and not within a tolerance, because the numbers themselves serve to
            // find the painted press again.
            EXPECT_EQ(std::tuple(a.x, a.y, a.w, a.h, a.r, a.width),
                      std::tuple(b.x, b.y, b.w, b.h, b.r, b.width))
                << path << " " << i;
            EXPECT_EQ(a.clipped, b.clipped) << path << " " << i;
        }
        // Lets this highlight go out before the next area is tapped; items left over from it would
        // be counted with the next pair.
        Run(0.4);
    }
}

TEST_F(EngineTest, ATapOnNothingTappableLightsNothing) {
    for (auto [x, y] : {std::pair{800.0f, 200.0f}, std::pair{200.0f, 800.0f}}) {  // Box, Cover
        // The two taps follow each other without a pause, so a highlight wrongly lit by the first
        // could still be seen after the second.
        TapAt(x, y);
        EXPECT_EQ(HighlightItems(*engine), 0u) << x << "," << y;
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EngineTest, ACaptionLiesOnItsAreaClearOfTextsAndOtherAreas) {
    auto list = engine::BuildDrawList(*engine);
    engine::LayOutLabels(*engine, list);
    const auto one = std::find_if(list.labels.begin(), list.labels.end(),
                                  [](const auto& l) { return l.text == "one"; });
    ASSERT_NE(one, list.labels.end());
    // A label may stay without a place, and then its pill has no position worth checking.
    ASSERT_TRUE(one->placed);
    EXPECT_GE(one->pill.x, one->x);
    EXPECT_LE(one->pill.x + one->pill.w, one->x + one->w);
    EXPECT_GE(one->pill.y, one->y);
    EXPECT_LE(one->pill.y + one->pill.h, one->y + one->h);
    // What they paint: each area's outline, and the pill and its text where one was placed.
    const auto placed = std::count_if(list.labels.begin(), list.labels.end(),
                                      [](const auto& l) { return l.placed; });
    // One outline per label and two more items per placed one: three labels with two placed would
    // make 3 + 2 * 2 = 7.
    ASSERT_EQ(list.labelItems.size(), list.labels.size() + 2 * static_cast<std::size_t>(placed));
    // The text comes after its pill, or the pill would be painted over it.
    EXPECT_EQ(list.labelItems.back().kind, engine::DrawItem::Kind::Text);
}

TEST_F(EngineTest, AnObjectCanShareTheDrawingOfAnother) {
    // The definition holds the shared circle itself, not a reference that the drawing code would
    // have to follow.
    const auto& shapes = Obj("Area/SameDrawing").Def().shapes;
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, engine::Shape::Kind::Circle);
    EXPECT_EQ(shapes[0].fill, (engine::Color{0xff, 0, 0, 0xff}));
}

TEST_F(EngineTest, ContentTapActionHidesAnObject) {
    // Checked first, so that a box hidden from the beginning cannot pass for one hidden by the
    // tap.
    ASSERT_TRUE(Obj("Area/Box").ActiveInHierarchy());
    TapAt(500, 200);
    EXPECT_FALSE(Obj("Area/Box").ActiveInHierarchy());
}

TEST_F(EngineTest, ClipRunsKeysInTimeOrderIncludingTwoInOneFrame) {
    Obj("Area/Animated").GetAnimator()->SetTrigger("Go");
    // One long frame of 0.3 s: values that change over time must come from the clip's time, not
    // from the number of frames.
    engine->Frame(0.3);
    EXPECT_FLOAT_EQ(Obj("Area/Box").Opacity(), 0.7f);
    EXPECT_FLOAT_EQ(Obj("Area/Sheet").LocalPosition().x, -110);
    EXPECT_TRUE(SaysOnly().empty());
    engine->Frame(0.25);  // 0.49 and 0.5 both fall in this frame
    EXPECT_EQ(SaysOnly(), (std::vector<std::string>{"Say a", "Say b"}));
    // Brings the clip to 1.05 s, past its end. The last key must still run although the frame
    // oversteps it, and the animator then stops.
    engine->Frame(0.5);
    EXPECT_FALSE(Obj("Area/Box").ActiveSelf());
    EXPECT_EQ(SaysOnly().back(), "Say end");
    EXPECT_FALSE(Obj("Area/Animated").GetAnimator()->Running());
    // A trigger is reported as the object's path, a space and the trigger's name.
    EXPECT_EQ(engine->TakeTriggers(), std::vector<std::string>{"Area/Animated Go"});
}

TEST_F(EngineTest, PlayingAStateRestartsItsClipFromTimeZero) {
    auto* anim = Obj("Area/Animated").GetAnimator();
    anim->Play("RunState");
    // 0.495 lies between the keys at 0.49 and 0.5, so "Say a" has run and "Say b" has not.
    engine->Frame(0.495);
    EXPECT_EQ(SaysOnly(), std::vector<std::string>{"Say a"});
    anim->Play("RunState");
    // The time is back at zero at once, before a frame has passed. Without the restart the next
    // 0.495 s would run "Say b" instead of a second "Say a".
    EXPECT_FLOAT_EQ(anim->Time(), 0);
    engine->Frame(0.495);
    EXPECT_EQ(SaysOnly(), (std::vector<std::string>{"Say a", "Say a"}));
    anim->SetTrigger("NoSuchTrigger");  // recorded, otherwise ignored
    EXPECT_TRUE(anim->Running());
    EXPECT_EQ(engine->TakeTriggers().back(), "Area/Animated NoSuchTrigger");
}

TEST_F(EngineTest, DefaultClipStartsEachTimeTheObjectIsShown) {
    engine::Object& a = Obj("Area/Animated");
    // Half a second gives one flag, so the clip's event does not repeat while the object merely
    // stays shown.
    Run(0.5);
    EXPECT_EQ(Flags(), std::vector<std::string>{"Flag true"});
    a.SetActive(false);
    // This frame runs with the object hidden, so the hiding lasts a frame and is not undone before
    // the engine has stepped.
    engine->Frame(kFrame);
    a.SetActive(true);
    Run(0.5);
    EXPECT_EQ(Flags(), (std::vector<std::string>{"Flag true", "Flag true"}));
}

TEST_F(EngineTest, DelayedCallRunsOnceOnItsOwnInstance) {
    Obj("Area/Animated").SetActive(false);  // no default-clip events in between
    TapAt(900, 1700);
    ASSERT_EQ(ProbeScript::calls, std::vector<std::string>{"Later"});
    // The instance list runs in step with the call list: entry 0 made "Later", and entry 1 must be
    // the same object when "Ping" arrives.
    const ProbeScript* caller = ProbeScript::instances[0];
    // The delay is 30 frames. These 24 are too few, the 12 that follow pass it, and the two
    // seconds at the end show that the call does not repeat.
    Run(0.4);
    EXPECT_EQ(ProbeScript::calls.size(), 1u);
    Run(0.2);
    ASSERT_EQ(ProbeScript::calls, (std::vector<std::string>{"Later", "Ping"}));
    EXPECT_EQ(ProbeScript::instances[1], caller);
    Run(2);
    EXPECT_EQ(ProbeScript::calls.size(), 2u);
}

TEST_F(EngineTest, SceneLoadTakesEffectAfterTheFrameAndDropsDelayedCalls) {
    TapAt(900, 1700);  // schedules a Ping 30 frames on
    // Counting frames: the first tap is frame 1, these 18 end at 19, the second tap is 20 and ten
    // more end at 30. The tap on GoOther is then frame 31, just when the first Ping falls due; the
    // second would be due in frame 50.
    Run(18.0 / 60);
    TapAt(900, 1700);  // and another 30 frames after this one
    Run(10.0 / 60);
    // The first Ping falls due in the frame that asks for OtherScene: it still runs in the old
    // scene. The second one goes with it.
    engine->QueueTap(600, 1700);
    engine->Frame(kFrame);
    EXPECT_EQ(engine->Current().Name(), "OtherScene");
    // "GoOther done" follows directly on "GoOther": asking for a scene returns to the script,
    // which finishes its method in the old scene. "Start" comes last, from the new one.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Later", "Later", "GoOther", "GoOther done",
                                                 "Ping", "Start"}));
    // 60 frames go well past frame 50, so a second Ping that had survived the change would now be
    // the last call.
    Run(1);
    EXPECT_EQ(ProbeScript::calls.back(), "Start");
}

// A finger makes one tap a frame: of a burst queued for one frame only the first is delivered,
// and a tap in each of the following frames is delivered again.
TEST_F(EngineTest, OnlyTheFirstTapQueuedForAFrameIsDelivered) {
    engine->QueueTap(200, 200);
    // Starts with (900, 1700), the spot that logs "Later". If the burst were kept for later frames
    // instead of dropped, "Later" would turn up in the next check.
    for (int i = 0; i < 20000; ++i) engine->QueueTap(i % 2 ? 200.0f : 900.0f, 1700);
    engine->Frame(kFrame);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Hit 1"});
    for (int i = 0; i < 3; ++i) TapAt(200, 200);
    // One call from the burst's frame and one from each of the three single taps.
    EXPECT_EQ(Calls(), std::vector<std::string>(4, "Hit 1"));
    // A tap that hits nothing is still the frame's one tap.
    engine->QueueTap(1000, 50);
    engine->QueueTap(200, 200);
    engine->Frame(kFrame);
    // Still four: the second tap was dropped even though the first had hit nothing.
    EXPECT_EQ(Calls().size(), 4u);
}

// A scene read only when it is first loaded may fail then: its error reaches the caller of the
// frame, and the scene that was playing stays whole with its delayed calls.
TEST(EngineSceneLibrary, ASceneThatFailsToLoadLeavesTheCurrentOneWhole) {
    ProbeScript::calls.clear();
    ProbeScript::instances.clear();
    engine::ComponentRegistry registry{{&ProbeScript::Type()}};
    engine::SceneLibrary scenes;
    scenes.AddLoaded("TestScene", engine::LoadScene(kData, "TestScene", registry));
    int loads = 0;
    // The loader runs when the scene is first needed, not here. It refers to loads and registry,
    // which are declared before the engine and so outlive it.
    scenes.AddDeferred("OtherScene", [&]() -> engine::SceneDef {
        // Fails on the first try alone, so the second request can show that a failure is not
        // remembered.
        if (++loads == 1) throw engine::ContentError("OtherScene.json", "Other", "damaged");
        return engine::LoadScene(kData, "OtherScene", registry);
    });
    FakePrefs prefs;
    Engine engine(registry, std::move(scenes), prefs);
    engine.Start("TestScene");
    engine.QueueTap(900, 1700);  // schedules Ping in 0.5 s
    engine.Frame(kFrame);
    engine.QueueTap(600, 1700);  // asks for OtherScene
    EXPECT_THROW(engine.Frame(kFrame), engine::ContentError);
    EXPECT_EQ(engine.Current().Name(), "TestScene");
    ProbeScript::calls.clear();
    // One second, enough for the Ping scheduled before the failed change. Exactly one must arrive:
    // neither lost with the failed load nor run twice.
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    EXPECT_EQ(std::count(ProbeScript::calls.begin(), ProbeScript::calls.end(), "Ping"), 1);
    engine.QueueTap(600, 1700);  // the next try reads it
    engine.Frame(kFrame);
    EXPECT_EQ(engine.Current().Name(), "OtherScene");
    EXPECT_EQ(loads, 2);
}

TEST_F(EngineTest, SoundObjectPlaysWhenShownAndHidesItselfWhenDone) {
    engine::Object& beep = Obj("Area/Beep");
    beep.SetActive(true);
    engine->Frame(kFrame);
    // Taking the sounds also empties the list, which is why the later check can expect it to be
    // empty.
    EXPECT_EQ(engine->TakeSounds(), std::vector<std::string>{"Area/Beep"});
    beep.SetActive(true);  // already shown: no second play
    Run(0.3);
    EXPECT_FALSE(beep.ActiveSelf());
    EXPECT_TRUE(engine->TakeSounds().empty());
    beep.SetActive(true);
    engine->Frame(kFrame);
    EXPECT_EQ(engine->TakeSounds(), std::vector<std::string>{"Area/Beep"});
}

TEST_F(EngineTest, SoundPlayerOneShotsAreNamedByClipIndex) {
    engine->Current().Find("Area")->Components()[0]->Instance();
    // The cast is unchecked, so the probe must stay the first component of Area in the scene data.
    auto& probe = static_cast<ProbeScript&>(Obj("Area").Components()[0]->Instance());
    probe.Beep();
    probe.Beep();
    // Indices count from 0, so #1 is the probe's second clip. Two plays in the same frame stay two
    // entries.
    EXPECT_EQ(engine->TakeSounds(), (std::vector<std::string>{"Area#1", "Area#1"}));
}

TEST_F(EngineTest, ASoundStartedAsTheSceneChangesOutlivesItsScene) {
    auto& probe = static_cast<ProbeScript&>(Obj("Area").Components()[0]->Instance());
    probe.Beep();
    probe.GoOther();
    engine->Frame(kFrame);  // the scene, and the clip the sound came from, change here
    ASSERT_EQ(engine->Current().Name(), "OtherScene");
    // An event carries the notes themselves besides the name, so the sound can still be played
    // when the scene that defined it is no longer the current one.
    const auto events = engine->TakeSoundEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Area#1");
    EXPECT_EQ(events[0].sound.notes, (std::vector<float>{330, 0, 660}));
}

TEST_F(EngineTest, ASceneListsEverySoundItCanPlay) {
    std::vector<std::vector<float>> notes;
    // Area/Beep is hidden at this point, so the list has to cover objects that have yet to be
    // shown.
    for (const engine::SoundDef* sound : engine->Current().Sounds()) notes.push_back(sound->notes);
    // The probe's two clips, then Area/Beep, which plays as it is shown.
    EXPECT_EQ(notes, (std::vector<std::vector<float>>{{440}, {330, 0, 660}, {880}}));
}

TEST_F(EngineTest, StripShowsTheCellItsLocalPositionNames) {
    auto green = [&] {
        for (const auto& item : engine::BuildDrawList(*engine).items)
            if (item.color == engine::Color{0, 255, 0, 255}) return item;
        // Stands for "no green item": its width of 0 is what the first check looks for.
        return engine::DrawItem{};
    };
    EXPECT_EQ(green().w, 0);  // at (0, 0) the window shows the empty cell
    // Moving the sheet 110 to the left brings the green cell under the window. The item is placed
    // at the window's corner (100, 1000) and clipped, so neighbouring cells do not show.
    Obj("Area/Sheet").SetLocalPosition(-110, 0, 0);
    auto item = green();
    EXPECT_FLOAT_EQ(item.x, 100);
    EXPECT_FLOAT_EQ(item.y, 1000);
    EXPECT_TRUE(item.clipped);
}

// A chain of children `levels` deep below area A, each named L<n>.
std::string NestedChildren(int levels) {
    // Built with loops, so the helper itself can go to any depth. Two levels give
    // {"name":"A","children":[{"name":"L1","children":[{"name":"L2"}]}]}; the area's own brace is
    // closed last.
    std::string text = R"({"name":"A")";
    for (int i = 1; i <= levels; ++i)
        text += R"(,"children":[{"name":"L)" + std::to_string(i) + '"';
    for (int i = 1; i <= levels; ++i) text += "}]";
    return text + "}";
}

// Each broken file must be named in the message together with the object and the problem.
TEST(ContentErrors, NameFileObjectAndProblem) {
    struct Case {
        std::string area;
        const char* expect;
    };
    // Some numbers are chosen with care. 1e400 does not fit a double and fails in the parser,
    // while 1e39 fits a double but not a float and must be caught by the range check. 4294967297
    // is 2^32 + 1: cut to 32 bits it would become 1, a valid layer and argument, so the check has
    // to come before any narrowing. A "-" stands where no object can be named.
    const Case cases[] = {
        {R"({"name":"A","children":[{"name":"X","tap":{"call":"ProbeScript.Nope"}}]})",
         "A/X: ProbeScript has no operation Nope"},
        {R"({"name":"A","components":[{"type":"ProbeScript"}],"children":[{"name":"X","tap":{"call":"ProbeScript.Hit","arg":"one"}}]})",
         "A/X: ProbeScript.Hit takes an int argument"},
        {R"({"name":"A","components":[{"type":"ProbeScript","fields":{"Strip":"Y"}}],"children":[{"name":"Y"}]})",
         "A: ProbeScript.Strip must name a UI rectangle"},
        {R"({"name":"A","components":[{"type":"ProbeScript","fields":{"Target":"Missing"}}]})",
         "A: ProbeScript.Target names no object: Missing"},
        {R"({"name":"A","children":[{"name":"X"},{"name":"X"}]})", "A/X: the name is used twice"},
        {R"({"name":"A","children":[{"name":"X","animator":{"clips":[{"name":"C","keys":[{"t":0,"call":"Hit","arg":1}]}]}}]})",
         "A/X clip C: animation event Hit names no operation of a component on A/X"},
        {R"({"name":"A","children":[{"name":"X","colour":"#fff"}]})",
         "A/X: unknown key \"colour\""},
        {R"({"name":"A", oops})", "-: not valid JSON"},
        {R"({"name":"A","components":[{"type":"ProbeScript"}],"children":[{"name":"X","tap":{"call":"ProbeScript.Hit","arg":10}}]})",
         "A/X: ProbeScript.Hit does not take the argument 10"},
        {R"({"name":"A","components":[{"type":"ProbeScript"}],"animator":{"clips":[{"name":"C","keys":[{"t":0,"call":"Say","arg":"z"}]}]}})",
         "A clip C: Say does not take the argument z"},
        {R"({"name":"A","children":[{"name":"X","layer":10}]})",
         "A/X: layer must be a whole number from 0 to 9"},
        {R"({"name":"A","children":[{"name":"X"},{"name":"Y","shapes":{"like":"X"}}]})",
         "A/Y: like must name an object with shapes of its own: A/X"},
        // Values of the wrong kind, however they are reached.
        {R"({"name":"A","children":[{"name":"X","shapes":[{"text":"t","bold":6}]}]})",
         "A/X: bold must be true or false"},
        {R"({"name":"A","children":[{"name":"T","tap":{"call":"ProbeScript.Hit","arg":1,"on":"Y"}},{"name":"Y","components":[{"type":5}]}]})",
         "A/T: tap target A/Y has no ProbeScript"},
        {R"({"name":"A","children":[{"name":"Y","components":[{"type":5}]}]})",
         "A/Y: type must be a text"},
        // Numbers out of any sane range.
        {R"({"name":"A","children":[{"name":"X","rect":[0,0,1e400,1]}]})", "-: not valid JSON"},
        {R"({"name":"A","children":[{"name":"X","rect":[0,0,1e39,1]}]})",
         "A/X: rect must lie from -100000 to 100000"},
        {R"({"name":"A","children":[{"name":"X","opacity":5}]})",
         "A/X: opacity must lie from 0 to 1"},
        {R"({"name":"A","children":[{"name":"X","rect":[0,0,10,10],"strip":{"cells":[{"at":[1e10,0]}]}}]})",
         "A/X: a strip cell's column must be a whole number from 0 to 1000"},
        {R"({"name":"A","children":[{"name":"X","scale":0}]})",
         "A/X: scale must lie from 0.01 to 100"},
        {R"({"name":"A","children":[{"name":"X","layer":4294967297}]})",
         "A/X: layer must be a whole number from 0 to 9"},
        {R"({"name":"A","components":[{"type":"ProbeScript"}],"children":[{"name":"X","tap":{"call":"ProbeScript.Hit","arg":4294967297}}]})",
         "A/X: ProbeScript.Hit's argument must be a whole number"},
        {R"({"name":"A","children":[{"name":"X","animator":{"clips":[{"name":"C","keys":[{"t":0,"fade":"X","to":2}]}]}}]})",
         "A/X clip C: to must lie from 0 to 1"},
        // Deep trees end in an error at the first level too deep, not in a crash.
        {NestedChildren(7000), "A/L65: objects nest more than 64 levels deep"},
        {NestedChildren(100000), "A/L65: objects nest more than 64 levels deep"},
    };
    const fd::test::TempFolder scratch("fd_content_errors");
    const fs::path& dir = scratch.path();
    engine::ComponentRegistry registry{{&ProbeScript::Type()}};
    for (const auto& c : cases) {
        // Each case starts from an empty folder, so no file of the case before can be read by
        // mistake.
        fs::remove_all(dir);
        fs::create_directories(dir / "S");
        std::ofstream(dir / "S" / "scene.json") << R"({"areas":["a.json"]})";
        // The unnamed stream is closed at the end of its statement, so the text is on disk before
        // LoadScene reads it.
        std::ofstream(dir / "S" / "a.json") << c.area;
        try {
            engine::LoadScene(dir, "S", registry);
            // The text is cut to 200 characters, as the deepest trees would flood the test's
            // output.
            ADD_FAILURE() << "no error for " << c.area.substr(0, 200);
        } catch (const engine::ContentError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find((dir / "S" / "a.json").string()), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
    }
}

// A fresh folder of the test's own, removed at the end.
struct UniqueDir {
    UniqueDir() {
        std::string pattern = (fs::path(::testing::TempDir()) / "fd_content_XXXXXX").string();
        // mkdtemp writes the chosen letters over the six X's in place, so it needs a buffer it may
        // change; afterwards pattern holds the real path.
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path = pattern;
    }
    ~UniqueDir() {
        // With an error code remove_all reports a failure there instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

TEST(ContentErrors, TheDeepestAllowedTreeLoads) {
    UniqueDir unique;
    const fs::path& dir = unique.path;
    fs::create_directories(dir / "S");
    std::ofstream(dir / "S" / "scene.json") << R"({"areas":["a.json"]})";
    // The counterpart of the L65 cases above: the limit counts levels below the area, and a chain
    // of exactly that length still loads.
    std::ofstream(dir / "S" / "a.json") << NestedChildren(engine::kMaxDepth);
    engine::ComponentRegistry registry{{&ProbeScript::Type()}};
    EXPECT_NO_THROW(engine::LoadScene(dir, "S", registry));
}

// The scene's list of area files: each entry must name a plain file beside scene.json.
TEST(ContentErrors, AreaEntriesMustNameFiles) {
    struct Case {
        const char* entry;
        const char* expect;
    };
    // The entries are raw JSON, quotes included, so that one of them can be a bare number.
    const Case cases[] = {
        {R"("")", "an area file has no name"},
        {R"(".")", "is not a file"},
        {R"("Folder")", "Folder: -: is not a file"},
        {R"("Missing.json")", "Missing.json: -: no such file"},
        {R"("../a.json")", "area files lie beside scene.json"},
        {"5", "area file must be a text"},
    };
    UniqueDir unique;
    const fs::path& dir = unique.path;
    engine::ComponentRegistry registry{{&ProbeScript::Type()}};
    for (const auto& c : cases) {
        fs::remove_all(dir);
        // Folder really exists, so naming it must give "is not a file", whereas Missing.json must
        // give "no such file".
        fs::create_directories(dir / "S" / "Folder");
        std::ofstream(dir / "S" / "scene.json") << R"({"areas":[)" << c.entry << "]}";
        try {
            engine::LoadScene(dir, "S", registry);
            ADD_FAILURE() << "no error for " << c.entry;
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace fd::testing
