/*
 * Checks which callbacks the simulated rewarded-video network sends for initialising, loading and
 * showing, and when they arrive. `Recorder` is handed to these calls as the listener and keeps
 * each callback as a line of text with its game time. Time moves when a test runs the queue, so
 * comparing the list before and after a call shows whether the call answered too early. `Ready`
 * brings a network to the point where one video is loaded and then clears the record, so its tests
 * see just what follows. One parameterised sequence covers the modes; single tests cover timing,
 * repeated shows, clicks and teardown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads_sim/fake_main_queue.h"
#include "engine/ads/sim_ads.h"

namespace fd::engine {
namespace {

const std::string kPlacement = "rewardedVideo";
// Equals the default step of `FakeMainQueue::Frame`. Work that falls due between two frames runs
// at the next one, so times are compared with a tolerance of two frames, about 0.033 s.
constexpr double kFrame = 1.0 / 60;

// Takes all three listener roles, as the game's rewarded-video component does, and writes down
// every callback with the game time it arrived at.
class Recorder : public fd::RewardedVideoInitListener,
                 public fd::RewardedVideoLoadListener,
                 public fd::RewardedVideoShowListener {
  public:
    // Keeps a reference, so the queue must outlive the recorder; the tests declare the queue
    // first.
    explicit Recorder(const MainThreadQueue& queue) : queue_(queue) {}

    // `events` and `times` run in parallel: entry i of both belongs to the same callback. `Add`
    // extends both, and whoever clears one must clear the other.
    std::vector<std::string> events;
    std::vector<double> times;

    void OnInitializationComplete() override { Add("init complete"); }
    void OnInitializationFailed(fd::InitializationError error,
                                const std::string& message) override {
        // The message must have some text, but its wording stays out of the event, so the expected
        // lists depend on the error name alone.
        EXPECT_FALSE(message.empty());
        Add(std::string("init failed ") + fd::Name(error));
    }
    void OnPromoAdsAdLoaded(const std::string& placementId) override {
        Add("loaded " + placementId);
    }
    void OnPromoAdsFailedToLoad(const std::string& placementId, fd::LoadError error,
                                const std::string& message) override {
        EXPECT_FALSE(message.empty());
        Add("load failed " + placementId + " " + fd::Name(error));
    }
    void OnPromoAdsShowFailure(const std::string& placementId, fd::ShowError error,
                               const std::string& message) override {
        EXPECT_FALSE(message.empty());
        Add("show failed " + placementId + " " + fd::Name(error));
    }
    void OnPromoAdsShowStart(const std::string& placementId) override {
        Add("start " + placementId);
    }
    void OnPromoAdsShowClick(const std::string& placementId) override {
        Add("click " + placementId);
    }
    void OnPromoAdsShowComplete(const std::string& placementId,
                                fd::ShowCompletionState state) override {
        Add("complete " + placementId + " " + fd::Name(state));
    }

  private:
    void Add(std::string event) {
        events.push_back(std::move(event));
        times.push_back(queue_.Now());
    }
    const MainThreadQueue& queue_;
};

// Initialised and holding one loaded video.
struct Ready {
    // The waits between the calls are needed: a load sent while initialisation is still running
    // fails, and a show needs a video that has finished loading. A mode that fails on the way
    // leaves no loaded video.
    explicit Ready(VideoMode mode = VideoMode::Ok, double seconds = 3)
        : video(queue, mode, seconds), recorder(queue) {
        video.Initialize("4419371", false, &recorder);
        queue.Run(1);
        video.Load(kPlacement, &recorder);
        queue.Run(1);
        recorder.events.clear();
        recorder.times.clear();
    }
    // The queue comes first because the constructor hands it to the other two, and it is destroyed
    // last.
    FakeMainQueue queue;
    SimRewardedVideo video;
    Recorder recorder;
};

struct ModeCase {
    VideoMode mode;
    bool supported;
    double playsFor;    // how long Playing() is true after the show; 0: never
    double closeAfter;  // when the show's last callback arrives, after the show
    // The callbacks of the whole run in order, from initialising to the end of the show.
    std::vector<std::string> events;
};

// Printed by its mode in the test's description, the same in every build.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << OptionText(c.mode);
}

class VideoModes : public ::testing::TestWithParam<ModeCase> {};

// Initialise, load one second later, show one second after that: every answer arrives in a later
// frame, in the order and with the names a real network would use.
TEST_P(VideoModes, AnswersLikeARealNetwork) {
    const ModeCase& c = GetParam();
    FakeMainQueue queue;
    SimRewardedVideo video(queue, c.mode, 3);
    Recorder recorder(queue);
    EXPECT_EQ(video.IsSupported(), c.supported);

    video.Initialize("4419371", false, &recorder);
    EXPECT_TRUE(recorder.events.empty());
    queue.Run(1);

    // The count is taken afresh before each call because it differs by mode: `VideoMode::None` has
    // sent nothing by this point, the other modes one callback.
    const std::size_t beforeLoad = recorder.events.size();
    video.Load(kPlacement, &recorder);
    EXPECT_EQ(recorder.events.size(), beforeLoad);
    queue.Run(1);

    const std::size_t beforeShow = recorder.events.size();
    const double shownAt = queue.Now();
    video.Show(kPlacement, &recorder);
    EXPECT_EQ(recorder.events.size(), beforeShow);
    // Playing starts with the call to `Show` itself, before the start callback has arrived.
    EXPECT_EQ(video.Playing(), c.playsFor > 0);

    if (c.playsFor > 0) {
        // Stops 0.1 s before the end, which is six frames and so more than `Run` can overshoot.
        // For the skipped video that is 1.4 s of its 1.5 s.
        queue.Run(c.playsFor - 0.1);
        EXPECT_TRUE(video.Playing());
        EXPECT_EQ(video.StateName(), "playing");
    }
    // Longer than what is left in any mode, so a surplus callback would have arrived and would
    // show in the list.
    queue.Run(5);
    EXPECT_FALSE(video.Playing());
    EXPECT_EQ(video.StateName(), "idle");

    EXPECT_EQ(recorder.events, c.events);
    // Stops the test here if nothing was recorded, since `back()` on an empty vector is undefined.
    ASSERT_FALSE(recorder.times.empty());
    // A show that fails has `closeAfter` 0: its callback comes at the next frame, about 0.017 s
    // later, which is within the tolerance.
    EXPECT_NEAR(recorder.times.back() - shownAt, c.closeAfter, 2 * kFrame);
    EXPECT_EQ(queue.Pending(), 0u);
}

// Begins with a space so that it can follow an event's name directly. It must stay below
// `kPlacement`, because globals in one source file are initialised in the order they are defined.
const std::string P = " " + kPlacement;

// A step that fails makes the later ones fail with their own errors: after NO_FILL the show
// reports NOT_READY, and without initialisation the load and the show are both refused. `None`
// never answers `Initialize`, yet still answers the other two. A skipped video of 3 s ends at half
// its length, 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    AllModes, VideoModes,
    ::testing::Values(
        ModeCase{VideoMode::Ok,
                 true,
                 3,
                 3,
                 {"init complete", "loaded" + P, "start" + P, "complete" + P + " COMPLETED"}},
        ModeCase{VideoMode::Skipped,
                 true,
                 1.5,
                 1.5,
                 {"init complete", "loaded" + P, "start" + P, "complete" + P + " SKIPPED"}},
        ModeCase{
            VideoMode::NoFill,
            true,
            0,
            0,
            {"init complete", "load failed" + P + " NO_FILL", "show failed" + P + " NOT_READY"}},
        ModeCase{VideoMode::ShowFails,
                 true,
                 0,
                 0,
                 {"init complete", "loaded" + P, "show failed" + P + " VIDEO_PLAYER_ERROR"}},
        ModeCase{VideoMode::InitFails,
                 true,
                 0,
                 0,
                 {"init failed INTERNAL_ERROR", "load failed" + P + " INITIALIZE_FAILED",
                  "show failed" + P + " NOT_INITIALIZED"}},
        ModeCase{
            VideoMode::None,
            false,
            0,
            0,
            {"load failed" + P + " INITIALIZE_FAILED", "show failed" + P + " NOT_INITIALIZED"}}),
    [](const ::testing::TestParamInfo<ModeCase>& param) {
        std::string name;
        for (char ch : OptionText(param.param.mode)) {
            // GoogleTest does not accept a hyphen in the name of a parameterised test, so
            // "no-fill" becomes "nofill".
            if (ch != '-') name += ch;
        }
        return name;
    });

TEST(SimRewardedVideo, InitialisationAndLoadTakeTime) {
    FakeMainQueue queue;
    SimRewardedVideo video(queue, VideoMode::Ok);
    Recorder recorder(queue);
    video.Initialize("4419371", false, &recorder);
    queue.Run(1);
    video.Load(kPlacement, &recorder);
    const double loadAt = queue.Now();
    queue.Run(1);
    ASSERT_EQ(recorder.times.size(), 2u);
    // The clock starts at 0 and `Initialize` is called before the first frame, so this time is
    // already the delay. The load's time needs the moment of its call subtracted.
    EXPECT_NEAR(recorder.times[0], kInitSeconds, 2 * kFrame);
    EXPECT_NEAR(recorder.times[1] - loadAt, kVideoLoadSeconds, 2 * kFrame);
}

TEST(SimRewardedVideo, EmptyGameIdIsAnInvalidArgument) {
    FakeMainQueue queue;
    SimRewardedVideo video(queue, VideoMode::Ok);
    Recorder recorder(queue);
    video.Initialize("", false, &recorder);
    queue.Run(1);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"init failed INVALID_ARGUMENT"});
}

TEST(SimRewardedVideo, LoadWhileInitialisingFails) {
    FakeMainQueue queue;
    SimRewardedVideo video(queue, VideoMode::Ok);
    Recorder recorder(queue);
    video.Initialize("4419371", false, &recorder);
    video.Load(kPlacement, &recorder);
    queue.Run(1);
    // The load was asked for second but is answered first, so its refusal falls due before the
    // initialisation does. The refusal does not disturb the initialisation, which still completes.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"load failed" + P + " INITIALIZE_FAILED",
                                                         "init complete"}));
}

TEST(SimRewardedVideo, CountdownFollowsGameTime) {
    Ready r(VideoMode::Ok, 3);
    EXPECT_EQ(r.video.StateName(), "idle");
    EXPECT_EQ(r.video.SecondsLeft(), 0);

    r.video.Show(kPlacement, &r.recorder);
    EXPECT_EQ(r.video.StateName(), "playing");
    EXPECT_DOUBLE_EQ(r.video.SecondsLeft(), 3);
    r.queue.Run(1);
    // Sixty frames add up to 1 s apart from rounding, hence the small tolerance. The next 1.9 s
    // leave 0.1 s of the video, and the last 0.2 s run past its end.
    EXPECT_NEAR(r.video.SecondsLeft(), 2, 1e-6);
    r.queue.Run(1.9);
    EXPECT_TRUE(r.video.Playing());
    EXPECT_NEAR(r.video.SecondsLeft(), 0.1, 1e-6);
    r.queue.Run(0.2);
    EXPECT_EQ(r.video.StateName(), "idle");
    EXPECT_EQ(r.video.SecondsLeft(), 0);
}

TEST(SimRewardedVideo, ShowConsumesTheLoadedVideo) {
    Ready r;
    r.video.Show(kPlacement, &r.recorder);
    r.queue.Run(4);
    // Nothing has been loaded since the first show, so this one must fail; the load after it makes
    // the next show possible again.
    r.video.Show(kPlacement, &r.recorder);
    r.queue.Run(1);
    r.video.Load(kPlacement, &r.recorder);
    r.queue.Run(1);
    r.video.Show(kPlacement, &r.recorder);
    r.queue.Run(4);
    EXPECT_EQ(r.recorder.events,
              (std::vector<std::string>{"start" + P, "complete" + P + " COMPLETED",
                                        "show failed" + P + " NOT_READY", "loaded" + P, "start" + P,
                                        "complete" + P + " COMPLETED"}));
}

TEST(SimRewardedVideo, SecondShowWhilePlayingFailsAndLeavesTheFirst) {
    Ready r;
    r.video.Show(kPlacement, &r.recorder);
    r.queue.Run(1);
    // The refused show uses the same recorder, so its failure lands between the start and the
    // completion of the first video, which still plays to its end.
    r.video.Show(kPlacement, &r.recorder);
    r.queue.Run(3);
    EXPECT_EQ(r.recorder.events,
              (std::vector<std::string>{"start" + P, "show failed" + P + " INTERNAL_ERROR",
                                        "complete" + P + " COMPLETED"}));
}

TEST(SimRewardedVideo, ClickArrivesOnlyWhileAVideoPlays) {
    Ready r;
    EXPECT_FALSE(r.video.Click());
    r.video.Show(kPlacement, &r.recorder);
    r.queue.Run(1);
    EXPECT_TRUE(r.video.Click());
    // The click was accepted, but its callback waits for a later frame like the other answers.
    EXPECT_EQ(r.recorder.events.size(), 1u);  // only the start so far
    r.queue.Run(3);
    EXPECT_FALSE(r.video.Click());
    // Gives the refused clicks time to show up: the final list may hold just the one click made
    // during the video.
    r.queue.Run(1);
    EXPECT_EQ(r.recorder.events,
              (std::vector<std::string>{"start" + P, "click" + P, "complete" + P + " COMPLETED"}));
}

// With no length, the start and the completion can fall into the same frame. `FakeMainQueue` runs
// work with equal due times in the order it was posted, so the start must not be posted after the
// completion with the same due time.
TEST(SimRewardedVideo, ZeroLengthVideoStillStartsBeforeItCompletes) {
    Ready r(VideoMode::Ok, 0);
    r.video.Show(kPlacement, &r.recorder);
    r.queue.Run(0.5);
    EXPECT_EQ(r.recorder.events,
              (std::vector<std::string>{"start" + P, "complete" + P + " COMPLETED"}));
}

TEST(SimRewardedVideo, AnswersQueuedWhenTheNetworkGoesAwayAreDropped) {
    FakeMainQueue queue;
    Recorder recorder(queue);
    auto video = std::make_unique<SimRewardedVideo>(queue, VideoMode::Ok);
    video->Initialize("4419371", false, &recorder);
    // The fake queue cannot withdraw work, so the posted answer still runs below and must notice
    // that its network is gone before it touches it or the listener.
    video.reset();
    queue.Run(1);
    EXPECT_TRUE(recorder.events.empty());
}

TEST(VideoModeOption, ParsesExactlyTheOptionTexts) {
    const std::vector<std::pair<std::string, std::optional<VideoMode>>> cases = {
        {"ok", VideoMode::Ok},
        {"no-fill", VideoMode::NoFill},
        {"init-fails", VideoMode::InitFails},
        {"show-fails", VideoMode::ShowFails},
        {"skipped", VideoMode::Skipped},
        {"none", VideoMode::None},
        {"", std::nullopt},
        {"OK", std::nullopt},
        {"nofill", std::nullopt},
        {"ok ", std::nullopt},
    };
    // Accepted texts must survive the way to a mode and back. Capitals, a missing hyphen or a
    // trailing space are not forgiven.
    for (const auto& [text, mode] : cases) {
        EXPECT_EQ(ParseVideoMode(text), mode) << text;
        if (mode) {
            EXPECT_EQ(OptionText(*mode), text);
        }
    }
}

}  // namespace
}  // namespace fd::engine
