/*
 * Plays the part of a rewarded-video network and a banner network, with the outcome picked by a
 * mode rather than by a server. Calls only change state or post work: listeners and handlers are
 * run from the MainThreadQueue, not from inside the call that caused them. Queued work holds weak
 * pointers, so answers still pending when their owner goes away are dropped. A video needs
 * Initialize, Load and Show in that order, each after the one before has been answered. A banner
 * view shares its state with the SimBanner that made it, which reads that state to report what is
 * on screen.
 */
#include "engine/ads/sim_ads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

namespace fd::engine {

namespace {

// Read in both directions, by Parse and by Text, so each mode has one row. The count must match
// the rows: a larger one would leave blank rows at the end, and an empty text would then parse as
// a mode.
constexpr std::array<std::pair<std::string_view, VideoMode>, 6> kVideoModes{{
    {"ok", VideoMode::Ok},
    {"no-fill", VideoMode::NoFill},
    {"init-fails", VideoMode::InitFails},
    {"show-fails", VideoMode::ShowFails},
    {"skipped", VideoMode::Skipped},
    {"none", VideoMode::None},
}};

constexpr std::array<std::pair<std::string_view, BannerMode>, 3> kBannerModes{{
    {"ok", BannerMode::Ok},
    {"fails", BannerMode::Fails},
    {"none", BannerMode::None},
}};

// The match is exact and case-sensitive: "no-fill" is found, "No-Fill" gives nullopt.
template <typename Mode, std::size_t N>
std::optional<Mode> Parse(const std::array<std::pair<std::string_view, Mode>, N>& table,
                          std::string_view text) {
    for (const auto& [name, mode] : table) {
        if (name == text) return mode;
    }
    return std::nullopt;
}

// A mode without a row gives "?", which Parse does not accept back. The views point at string
// literals, so they stay valid for the whole run.
template <typename Mode, std::size_t N>
std::string_view Text(const std::array<std::pair<std::string_view, Mode>, N>& table, Mode mode) {
    for (const auto& [name, m] : table) {
        if (m == mode) return name;
    }
    return "?";
}

}  // namespace

std::optional<VideoMode> ParseVideoMode(std::string_view text) {
    return Parse(kVideoModes, text);
}
std::optional<BannerMode> ParseBannerMode(std::string_view text) {
    return Parse(kBannerModes, text);
}
std::string_view OptionText(VideoMode mode) {
    return Text(kVideoModes, mode);
}
std::string_view OptionText(BannerMode mode) {
    return Text(kBannerModes, mode);
}

// ---------------------------------------------------------------------------------------------
// Rewarded video

struct SimRewardedVideo::State : std::enable_shared_from_this<SimRewardedVideo::State> {
    // Goes from NotStarted to Running, then to Done or Failed. A new Initialize takes Failed back
    // to Running, but Done is never left.
    enum class Init { NotStarted, Running, Done, Failed };

    // Written as a test for > 0 so that NaN becomes 0 as well as negative lengths.
    State(MainThreadQueue& q, VideoMode m, double seconds)
        : queue(q), mode(m), videoSeconds(seconds > 0 ? seconds : 0) {}

    // A reference, so the queue must outlive the network.
    MainThreadQueue& queue;
    VideoMode mode;
    double videoSeconds;
    Init init = Init::NotStarted;
    // Being a set, it gives one show even when the same placement was loaded twice.
    std::set<std::string> ready;  // loaded placements, each good for one show

    bool playing = false;
    int showSerial = 0;  // tells a click of this show from one of an earlier show
    double startedAt = 0;
    std::string placement;
    // Not owned: it has to live until the close has been reported, and is null again from then on.
    fd::RewardedVideoShowListener* showListener = nullptr;
};

namespace {

// Runs `work` on the state in a later frame, unless the network has been destroyed by then.
template <typename State, typename Work>
void PostTo(const std::shared_ptr<State>& state, double delay, Work work) {
    // A strong pointer here would keep the state alive for as long as the work is queued. The lock
    // holds it while the work runs, so a listener may destroy the network from inside its own
    // call.
    state->queue.Post(delay, [weak = std::weak_ptr<State>(state), work = std::move(work)] {
        if (auto s = weak.lock()) work(*s);
    });
}

// The listener travels with the message instead of going into the state, so a refused Show leaves
// the listener of a video already playing untouched.
template <typename State>
void PostShowFailure(const std::shared_ptr<State>& state, const std::string& placementId,
                     fd::RewardedVideoShowListener* listener, fd::ShowError error,
                     std::string message) {
    PostTo(state, 0, [placementId, listener, error, message = std::move(message)](auto&) {
        if (listener) listener->OnPromoAdsShowFailure(placementId, error, message);
    });
}

}  // namespace

SimRewardedVideo::SimRewardedVideo(MainThreadQueue& queue, VideoMode mode, double videoSeconds)
    : state_(std::make_shared<State>(queue, mode, videoSeconds)) {}

SimRewardedVideo::~SimRewardedVideo() = default;

bool SimRewardedVideo::IsSupported() const {
    return state_->mode != VideoMode::None;
}

void SimRewardedVideo::Initialize(const std::string& gameId, bool /*testMode*/,
                                  fd::RewardedVideoInitListener* listener) {
    State& s = *state_;
    // Repeating Initialize after success keeps Done, so loads and shows go on working while the
    // second answer is pending.
    if (s.init != State::Init::Done) s.init = State::Init::Running;
    // An unsupported platform never hears back.
    if (s.mode == VideoMode::None) return;

    PostTo(state_, kInitSeconds, [listener, gameId](State& st) {
        // Two calls made in a row post two answers: the first sets Done, and the second lands here
        // and reports success again, whatever its game id.
        if (st.init == State::Init::Done) {
            if (listener) listener->OnInitializationComplete();
            return;
        }
        // Tested before the mode, so an empty id reports INVALID_ARGUMENT even under InitFails.
        if (gameId.empty()) {
            st.init = State::Init::Failed;
            if (listener) {
                listener->OnInitializationFailed(fd::InitializationError::INVALID_ARGUMENT,
                                                 "the game id is empty");
            }
        } else if (st.mode == VideoMode::InitFails) {
            st.init = State::Init::Failed;
            if (listener) {
                listener->OnInitializationFailed(fd::InitializationError::INTERNAL_ERROR,
                                                 "could not reach the ad server");
            }
        } else {
            st.init = State::Init::Done;
            if (listener) listener->OnInitializationComplete();
        }
    });
}

void SimRewardedVideo::Load(const std::string& placementId,
                            fd::RewardedVideoLoadListener* listener) {
    const State& s = *state_;
    // Judged at the time of the call: a load asked for while initialization is running fails and
    // is not held back until it is done.
    if (s.init != State::Init::Done) {
        std::string message =
            s.init == State::Init::Failed ? "initialization failed" : "not initialized yet";
        PostTo(state_, 0, [placementId, listener, message = std::move(message)](State&) {
            if (listener) {
                listener->OnPromoAdsFailedToLoad(placementId, fd::LoadError::INITIALIZE_FAILED,
                                                 message);
            }
        });
        return;
    }
    PostTo(state_, kVideoLoadSeconds, [placementId, listener](State& st) {
        if (st.mode == VideoMode::NoFill) {
            if (listener) {
                listener->OnPromoAdsFailedToLoad(placementId, fd::LoadError::NO_FILL,
                                                 "no ad available for " + placementId);
            }
            return;
        }
        // Inserted before the listener is told, so that it can call Show straight from its
        // callback.
        st.ready.insert(placementId);
        if (listener) listener->OnPromoAdsAdLoaded(placementId);
    });
}

void SimRewardedVideo::Show(const std::string& placementId,
                            fd::RewardedVideoShowListener* listener) {
    State& s = *state_;
    // Comes first so that a Show refused for this reason does not use up the loaded placement.
    if (s.playing) {
        PostShowFailure(state_, placementId, listener, fd::ShowError::INTERNAL_ERROR,
                        "another video is playing");
        return;
    }
    if (s.init != State::Init::Done) {
        PostShowFailure(state_, placementId, listener, fd::ShowError::NOT_INITIALIZED,
                        "not initialized");
        return;
    }
    // The erase is both the test and the use of the load. A show that then fails under ShowFails
    // has spent it too, and needs a new Load.
    if (s.ready.erase(placementId) == 0) {
        PostShowFailure(state_, placementId, listener, fd::ShowError::NOT_READY,
                        placementId + " is not ready");
        return;
    }
    if (s.mode == VideoMode::ShowFails) {
        PostShowFailure(state_, placementId, listener, fd::ShowError::VIDEO_PLAYER_ERROR,
                        "the video player could not start");
        return;
    }

    // Set now rather than when the start is reported, so a second Show in the same frame is
    // refused.
    s.playing = true;
    ++s.showSerial;
    s.startedAt = s.queue.Now();
    s.placement = placementId;
    s.showListener = listener;
    const bool skipped = s.mode == VideoMode::Skipped;
    // With a start at 10 and a 30 s video, the close is due at 40, or at 25 when skipped.
    const double closeAt = s.startedAt + (skipped ? s.videoSeconds / 2 : s.videoSeconds);

    // The close is posted from the start so that it can never overtake it.
    PostTo(state_, 0, [closeAt, skipped](State& st) {
        if (st.showListener) st.showListener->OnPromoAdsShowStart(st.placement);
        // The delay is what is left until closeAt: if the start is reported at 10.1, the close at
        // 40 is 29.9 away, so a late start does not lengthen the video. A moment already past
        // gives 0.
        PostTo(st.shared_from_this(), std::max(0.0, closeAt - st.queue.Now()),
               [skipped](State& s2) {
                   // The state is back to idle and the listener taken out before the call.
                   // Otherwise a Show made from the callback would be refused, or its new listener
                   // wiped.
                   s2.playing = false;
                   auto* closing = std::exchange(s2.showListener, nullptr);
                   const std::string placement = s2.placement;  // the listener may show again
                   if (closing) {
                       closing->OnPromoAdsShowComplete(
                           placement, skipped ? fd::ShowCompletionState::SKIPPED
                                              : fd::ShowCompletionState::COMPLETED);
                   }
               });
    });
}

bool SimRewardedVideo::Click() {
    if (!state_->playing) return false;
    // A click in show 1 that is delivered once show 2 is playing carries serial 1 against 2, and
    // is dropped. True therefore means the click was queued, not that the listener will hear of
    // it.
    PostTo(state_, 0, [serial = state_->showSerial](State& st) {
        // A click that arrives after its video closed is dropped: the close is the last call.
        if (!st.playing || st.showSerial != serial || !st.showListener) return;
        st.showListener->OnPromoAdsShowClick(st.placement);
    });
    return true;
}

bool SimRewardedVideo::Playing() const {
    return state_->playing;
}

// Counts to the full length even in skipped mode: a 30 s video that closes after 15 s still had
// about 15 left.
double SimRewardedVideo::SecondsLeft() const {
    const State& s = *state_;
    if (!s.playing) return 0;
    return std::max(0.0, s.startedAt + s.videoSeconds - s.queue.Now());
}

std::string SimRewardedVideo::StateName() const {
    return Playing() ? "playing" : "idle";
}

// ---------------------------------------------------------------------------------------------
// Banner

struct SimBanner::ViewState {
    ViewState(MainThreadQueue& q, BannerMode m, std::string unit, fd::AdSize s, fd::AdPosition p)
        : queue(q), mode(m), adUnitId(std::move(unit)), size(s), position(p) {}

    MainThreadQueue& queue;
    BannerMode mode;
    std::string adUnitId;
    fd::AdSize size;
    fd::AdPosition position;

    // Final: nothing sets it back, and the view's other methods do nothing once it is true.
    bool destroyed = false;
    bool hasAd = false;
    bool failed = false;     // the last load failed
    bool wantShown = false;  // Show() rather than Hide() was asked last
    std::function<void()> onLoaded;
    std::function<void(const fd::BannerLoadError&)> onLoadFailed;
};

// Holds the lasting strong reference to the state. Deleting the view without calling Destroy
// therefore also silences a pending load.
class SimBanner::View : public fd::BannerView {
  public:
    explicit View(std::shared_ptr<ViewState> state) : state_(std::move(state)) {}

    void OnBannerAdLoaded(std::function<void()> handler) override {
        if (!state_->destroyed) state_->onLoaded = std::move(handler);
    }
    void OnBannerAdLoadFailed(std::function<void(const fd::BannerLoadError&)> handler) override {
        if (!state_->destroyed) state_->onLoadFailed = std::move(handler);
    }

    void LoadAd(const fd::AdRequest& /*request*/) override {
        // Under None a load is never answered, so StateName stays at "loading".
        if (state_->destroyed || state_->mode == BannerMode::None) return;
        // hasAd is left alone, so an ad already on screen stays there during a reload.
        state_->failed = false;
        state_->queue.Post(kBannerLoadSeconds, [weak = std::weak_ptr<ViewState>(state_)] {
            auto s = weak.lock();
            // Two separate cases: the view was deleted, or it was destroyed while its owner still
            // holds it.
            if (!s || s->destroyed) return;
            // Copies: a handler may replace itself or destroy the view while it runs.
            if (s->mode == BannerMode::Ok) {
                s->hasAd = true;
                s->failed = false;
                if (auto handler = s->onLoaded) handler();
            } else {
                s->failed = true;
                if (auto handler = s->onLoadFailed) {
                    handler(fd::BannerLoadError{kNoFillCode, "no ad available for " + s->adUnitId});
                }
            }
        });
    }

    // May come before the ad has loaded: the wish is kept, and the banner counts as visible once
    // the ad arrives.
    void Show() override {
        if (!state_->destroyed) state_->wantShown = true;
    }
    void Hide() override {
        if (!state_->destroyed) state_->wantShown = false;
    }
    void Destroy() override {
        ViewState& s = *state_;
        s.destroyed = true;
        s.hasAd = false;
        s.wantShown = false;
        // Clearing the handlers releases whatever they captured.
        s.onLoaded = nullptr;
        s.onLoadFailed = nullptr;
    }

  private:
    std::shared_ptr<ViewState> state_;
};

// alive_ is a token for queued work: its weak copies expire together with this object.
SimBanner::SimBanner(MainThreadQueue& queue, BannerMode mode, int screenWidth)
    : queue_(queue), mode_(mode), screenWidth_(screenWidth), alive_(std::make_shared<bool>(true)) {}

SimBanner::~SimBanner() = default;

void SimBanner::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    raiseOnMainThread_ = onMainThread;
}

void SimBanner::Initialize(std::function<void()> onComplete) {
    // Calling an empty std::function would throw, so nothing is queued for one. Under Fails,
    // initialization still completes and only the loads fail.
    if (mode_ == BannerMode::None || !onComplete) return;
    queue_.Post(kBannerInitSeconds,
                [alive = std::weak_ptr<bool>(alive_), onComplete = std::move(onComplete)] {
                    if (!alive.expired()) onComplete();
                });
}

int SimBanner::ScreenWidth() const {
    return screenWidth_;
}

// Scales the 320 by 50 shape to the width, with a height of at least 50: 384 gives 60, while 200
// gives 31 and is raised to 50. A negative width counts as 0.
fd::AdSize SimBanner::AnchoredAdaptiveBannerPortrait(int width) {
    width = std::max(width, 0);
    const int height = static_cast<int>(std::lround(width * 50.0 / 320.0));
    return {width, std::max(height, 50)};
}

std::unique_ptr<fd::BannerView> SimBanner::CreateBannerView(const std::string& adUnitId,
                                                            fd::AdSize size,
                                                            fd::AdPosition position) {
    auto state = std::make_shared<ViewState>(queue_, mode_, adUnitId, size, position);
    // Only the newest view is reported on; an older one goes on working unseen by StateName and
    // Visible. Copied before the move below empties the local pointer.
    current_ = state;
    return std::make_unique<View>(std::move(state));
}

// The returned pointer keeps the state alive while the caller reads it.
std::shared_ptr<const SimBanner::ViewState> SimBanner::Current() const {
    auto state = current_.lock();
    if (!state || state->destroyed) return nullptr;
    return state;
}

std::string SimBanner::StateName() const {
    const auto view = Current();
    if (!view) return "none";
    // hasAd is looked at before failed. "loading" also covers a view whose LoadAd has not been
    // called yet.
    if (view->hasAd) return view->wantShown ? "shown" : "hidden";
    return view->failed ? "failed" : "loading";
}

bool SimBanner::Visible() const {
    const auto view = Current();
    return view && view->hasAd && view->wantShown;
}

fd::AdSize SimBanner::Size() const {
    const auto view = Current();
    return view ? view->size : fd::AdSize{};
}

// Bottom is also the answer when there is no live view, so it does not prove that a banner exists.
fd::AdPosition SimBanner::Position() const {
    const auto view = Current();
    return view ? view->position : fd::AdPosition::Bottom;
}

}  // namespace fd::engine
