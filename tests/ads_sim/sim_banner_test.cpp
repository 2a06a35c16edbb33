/*
 * Drives the simulated banner network through scripted steps and checks its state name, its
 * visibility and the callbacks that reach the game. `Banner` holds a hand-driven queue, the
 * network on top of it, one view and the list of events that the view's handlers fill. Delayed
 * answers arrive while a test runs the queue, so a test decides exactly what happens before and
 * after an answer. A table of step sequences covers the lifecycles, and the single tests cover
 * timing, sizes, replaced views and objects that outlive each other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_sim/fake_main_queue.h"
#include "engine/ads/sim_ads.h"

namespace fd::engine {
namespace {

const std::string kAdUnit = "fd-banner-bottom-0001";

// The banner as the game sets it up, with handlers that write down what arrives.
struct Banner {
    explicit Banner(BannerMode mode) : sdk(queue, mode) {}

    // The handlers capture `this`, so a `Banner` must stay at one address while its view can still
    // call them. A second call builds the new view first and then frees the one held in `view`,
    // unless the caller has moved that one out.
    void Create() {
        view = sdk.CreateBannerView(kAdUnit, sdk.AnchoredAdaptiveBannerPortrait(sdk.ScreenWidth()),
                                    fd::AdPosition::Bottom);
        view->OnBannerAdLoaded([this] { events.push_back("loaded"); });
        view->OnBannerAdLoadFailed([this](const fd::BannerLoadError& error) {
            // The message is checked here and left out of the event, so the expected lists depend
            // on the error code alone, as in "failed 1".
            EXPECT_FALSE(error.message.empty());
            events.push_back("failed " + std::to_string(error.code));
        });
    }

    // The order of these members matters: the queue is built before the network that is given it,
    // and destruction runs in reverse, so the view goes before the network and the queue goes
    // last.
    FakeMainQueue queue;
    SimBanner sdk;
    std::unique_ptr<fd::BannerView> view;
    std::vector<std::string> events;
};

// Destroy calls the view's own method and keeps the object, so later steps may still use it. Drop
// frees the object, so after it a sequence may only wait or create again.
enum class Step { Create, Load, Wait, Show, Hide, Destroy, Drop };

struct StateCase {
    const char* name;
    BannerMode mode;
    std::vector<std::pair<Step, std::string>> steps;  // each step and the state name after it
    // The complete list in order, compared after the last step and two more seconds, so a surplus
    // or late callback fails the case too.
    std::vector<std::string> events;
};

// Printed by its name in the test's description, the same in every build.
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class BannerStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(BannerStates, FollowWhatIsOnScreen) {
    const StateCase& c = GetParam();
    Banner b(c.mode);
    EXPECT_EQ(b.sdk.StateName(), "none");
    int stepNo = 0;
    // The state is checked after each step, not just at the end. In "ShownBeforeTheAdArrives" the
    // Show step leaves the state at "loading", and it is the following Wait that turns it into
    // "shown".
    for (const auto& [step, expected] : c.steps) {
        switch (step) {
            case Step::Create:
                b.Create();
                break;
            case Step::Load:
                b.view->LoadAd(fd::AdRequest{});
                break;
            case Step::Wait:
                // One second is longer than the simulated load, so in a mode that answers, the
                // answer has arrived when this returns.
                b.queue.Run(1);
                break;
            case Step::Show:
                b.view->Show();
                break;
            case Step::Hide:
                b.view->Hide();
                break;
            case Step::Destroy:
                b.view->Destroy();
                break;
            case Step::Drop:
                b.view.reset();
                break;
        }
        ++stepNo;
        EXPECT_EQ(b.sdk.StateName(), expected) << "after step " << stepNo;
        // Visibility is derived from the expected state: a banner that was asked to show but is
        // still loading, or has failed, must not count as visible.
        EXPECT_EQ(b.sdk.Visible(), expected == "shown") << "after step " << stepNo;
    }
    // Gives an answer that was still under way time to arrive. Without this, the cases that
    // destroy or drop the view before the answer would pass even if a callback came later.
    b.queue.Run(2);
    EXPECT_EQ(b.events, c.events);
}

using S = Step;

// A request to show or hide made during loading takes effect when the ad arrives, and the last one
// wins. After a failure both leave the state at "failed" until a new load, which reports its own
// failure, hence two "failed 1" entries.
INSTANTIATE_TEST_SUITE_P(
    Lifecycles, BannerStates,
    ::testing::Values(StateCase{"LoadShowHideDestroy",
                                BannerMode::Ok,
                                {{S::Create, "loading"},
                                 {S::Load, "loading"},
                                 {S::Wait, "hidden"},
                                 {S::Show, "shown"},
                                 {S::Hide, "hidden"},
                                 {S::Show, "shown"},
                                 {S::Destroy, "none"},
                                 {S::Show, "none"},
                                 {S::Load, "none"}},
                                {"loaded"}},
                      StateCase{"ShownBeforeTheAdArrives",
                                BannerMode::Ok,
                                {{S::Create, "loading"},
                                 {S::Load, "loading"},
                                 {S::Show, "loading"},
                                 {S::Wait, "shown"}},
                                {"loaded"}},
                      StateCase{"HiddenAgainBeforeTheAdArrives",
                                BannerMode::Ok,
                                {{S::Create, "loading"},
                                 {S::Load, "loading"},
                                 {S::Show, "loading"},
                                 {S::Hide, "loading"},
                                 {S::Wait, "hidden"}},
                                {"loaded"}},
                      StateCase{"LoadFails",
                                BannerMode::Fails,
                                {{S::Create, "loading"},
                                 {S::Load, "loading"},
                                 {S::Wait, "failed"},
                                 {S::Show, "failed"},
                                 {S::Hide, "failed"},
                                 {S::Load, "loading"},
                                 {S::Wait, "failed"}},
                                {"failed 1", "failed 1"}},
                      StateCase{"NetworkNeverAnswers",
                                BannerMode::None,
                                {{S::Create, "loading"},
                                 {S::Load, "loading"},
                                 {S::Wait, "loading"},
                                 {S::Show, "loading"}},
                                {}},
                      StateCase{
                          "DestroyedBeforeTheAnswer",
                          BannerMode::Ok,
                          {{S::Create, "loading"}, {S::Load, "loading"}, {S::Destroy, "none"}},
                          {}},
                      StateCase{"DroppedBeforeTheAnswer",
                                BannerMode::Fails,
                                {{S::Create, "loading"}, {S::Load, "loading"}, {S::Drop, "none"}},
                                {}},
                      StateCase{"DroppedWhileShown",
                                BannerMode::Ok,
                                {{S::Create, "loading"},
                                 {S::Load, "loading"},
                                 {S::Wait, "hidden"},
                                 {S::Show, "shown"},
                                 {S::Drop, "none"}},
                                {"loaded"}}),
    [](const ::testing::TestParamInfo<StateCase>& param) { return std::string(param.param.name); });

// Neither call may answer before it returns, so both results are checked once before any frame has
// run.
TEST(SimBanner, AnswersArriveThroughTheQueueAfterADelay) {
    Banner b(BannerMode::Ok);
    b.sdk.SetRaiseAdEventsOnMainThread(true);
    EXPECT_TRUE(b.sdk.RaisesAdEventsOnMainThread());
    int initialised = 0;
    b.sdk.Initialize([&] { ++initialised; });
    b.Create();
    b.view->LoadAd(fd::AdRequest{});
    EXPECT_EQ(initialised, 0);
    EXPECT_TRUE(b.events.empty());

    // Stops 0.05 s short of the load time. `Run` can overshoot by less than one frame of about
    // 0.017 s, so the ad is still not due; the further 0.1 s then carries the clock past it.
    b.queue.Run(kBannerLoadSeconds - 0.05);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(b.events.empty());
    b.queue.Run(0.1);
    EXPECT_EQ(b.events, std::vector<std::string>{"loaded"});
}

TEST(SimBanner, SilentNetworkNeverCompletesInitialisation) {
    Banner b(BannerMode::None);
    bool initialised = false;
    b.sdk.Initialize([&] { initialised = true; });
    b.queue.Run(5);
    EXPECT_FALSE(initialised);
}

// The expected heights fit 50/320 of the width, rounded, and not below 50: 1080 gives 168.75 and
// so 169, 1440 gives 225, while 100 would give about 15.6 and gets 50.
TEST(SimBanner, AdaptiveSizeSpansTheWidth) {
    FakeMainQueue queue;
    SimBanner sdk(queue, BannerMode::Ok);
    const std::vector<std::pair<int, fd::AdSize>> cases = {
        {1080, {1080, 169}}, {320, {320, 50}}, {100, {100, 50}}, {1440, {1440, 225}}};
    for (const auto& [width, size] : cases) {
        const fd::AdSize got = sdk.AnchoredAdaptiveBannerPortrait(width);
        EXPECT_EQ(got.width, size.width) << width;
        EXPECT_EQ(got.height, size.height) << width;
    }
}

// The size is known as soon as a view exists, without a load, and returns to zero on `Destroy`
// although the view object is still held.
TEST(SimBanner, ReportsSizeOfTheLiveView) {
    Banner b(BannerMode::Ok);
    EXPECT_EQ(b.sdk.Size().height, 0);
    b.Create();
    EXPECT_EQ(b.sdk.Size().width, 1080);
    EXPECT_EQ(b.sdk.Size().height, 169);
    EXPECT_EQ(b.sdk.Position(), fd::AdPosition::Bottom);
    b.view->Destroy();
    EXPECT_EQ(b.sdk.Size().width, 0);
}

TEST(SimBanner, DestroyingAnOldViewLeavesTheNewOne) {
    Banner b(BannerMode::Ok);
    b.Create();
    // Moving the first view out keeps it alive; otherwise the second `Create` would free it and
    // there would be no old view left to destroy.
    auto old = std::move(b.view);
    b.Create();
    b.view->LoadAd(fd::AdRequest{});
    b.queue.Run(1);
    b.view->Show();
    // Destroying and freeing are separate ways for the old view to end, and neither may clear the
    // state that now belongs to the new one.
    old->Destroy();
    old.reset();
    EXPECT_EQ(b.sdk.StateName(), "shown");
}

TEST(SimBanner, HandlerMayDestroyTheViewItBelongsTo) {
    Banner b(BannerMode::Ok);
    b.Create();
    // The view is freed in the middle of its own callback, so the code that calls the handler must
    // not touch the view afterwards. The null check below proves that the handler ran.
    b.view->OnBannerAdLoaded([&] { b.view.reset(); });
    b.view->LoadAd(fd::AdRequest{});
    b.queue.Run(1);
    EXPECT_EQ(b.view, nullptr);
    EXPECT_EQ(b.sdk.StateName(), "none");
}

TEST(SimBanner, ViewOutlivesTheNetwork) {
    FakeMainQueue queue;
    std::unique_ptr<fd::BannerView> view;
    bool loaded = false;
    {
        SimBanner sdk(queue, BannerMode::Ok);
        // This callback is still waiting when the network leaves its scope, and running it would
        // fail the test. The view, in contrast, must go on to load through the queue, which
        // outlives both.
        sdk.Initialize([] { ADD_FAILURE() << "network is gone"; });
        view = sdk.CreateBannerView(kAdUnit, {1080, 169}, fd::AdPosition::Bottom);
    }
    view->OnBannerAdLoaded([&] { loaded = true; });
    view->LoadAd(fd::AdRequest{});
    view->Show();
    queue.Run(1);
    EXPECT_TRUE(loaded);
    view->Destroy();
}

TEST(BannerModeOption, ParsesExactlyTheOptionTexts) {
    const std::vector<std::pair<std::string, std::optional<BannerMode>>> cases = {
        {"ok", BannerMode::Ok}, {"fails", BannerMode::Fails}, {"none", BannerMode::None},
        {"fail", std::nullopt}, {"", std::nullopt},           {"Ok", std::nullopt},
    };
    // Checks both directions: an accepted text must also come back unchanged from `OptionText`.
    // Matching is exact, so "fail" and "Ok" give no mode.
    for (const auto& [text, mode] : cases) {
        EXPECT_EQ(ParseBannerMode(text), mode) << text;
        if (mode) {
            EXPECT_EQ(OptionText(*mode), text);
        }
    }
}

}  // namespace
}  // namespace fd::engine
