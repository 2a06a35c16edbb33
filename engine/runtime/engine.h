// The runtime: the current scene, the frame loop, delayed calls, taps and the back key, and
// the records that the front ends read (log, triggers, sounds, opened addresses).
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/scene_library.h"
#include "engine/main_queue.h"
#include "engine/runtime/scene.h"
#include "platform/services.h"

namespace fd::engine {

// A sound started in a frame. It holds its own copy of the sound: a scene that changes at the
// frame's end takes its clips with it before the front end plays them.
struct SoundEvent {
    std::string name;  // "<Area>/<Name>" or "<Area>/<Name>#<n>"
    SoundDef sound;
};

// A record that front ends read and empty (log lines, triggers, sounds, addresses). One that
// nobody reads keeps only its latest entries, so that a long play does not grow it forever.
template <class T>
class Record {
  public:
    static constexpr std::size_t kKept = 1024;

    void Add(T item) {
        if (items_.size() == kKept) items_.pop_front();
        items_.push_back(std::move(item));
    }
    // Everything recorded since the last Take, oldest first.
    std::vector<T> Take() {
        std::vector<T> out(std::make_move_iterator(items_.begin()),
                           std::make_move_iterator(items_.end()));
        items_.clear();
        return out;
    }
    std::size_t Size() const { return items_.size(); }

  private:
    std::deque<T> items_;
};

struct EngineOptions {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    // Called for every log line as it is written (the window echoes them on stdout).
    std::function<void(const std::string&)> logSink;
    // Runs the system's opener for an address; the default records it only.
    std::function<void(const std::string&)> urlOpener;
    // The language the player reads ("en", or a language of the content's catalogues).
    std::string language = "en";
    // Hears the language that the player chose on screen, to keep it as a setting.
    std::function<void(const std::string&)> languageChosen;
};

class Engine : public Scenes, public App, public BackKey, public Log, public MainThreadQueue {
  public:
    Engine(const ComponentRegistry& registry, SceneLibrary scenes, Preferences& prefs,
           EngineOptions options = {});
    ~Engine() override;

    void SetAds(RewardedVideoSdk* video, BannerSdk* banner);
    // Loads the first scene at once and runs its creation steps.
    void Start(const std::string& scene);
    bool HasScene(const std::string& name) const { return scenes_.Has(name); }

    // One frame of dt seconds: input, clips, delayed calls and posted work, per-frame steps,
    // the look at what became shown, then a pending scene load.
    void Frame(double dt);
    // A finger makes at most one tap a frame: the first tap queued for a frame is delivered in
    // it, later ones of the same frame are dropped (a burst of events is one tap, not many).
    void QueueTap(float x, float y) {
        if (!tap_) tap_ = Tap{x, y};
    }
    void QueueBackKey() { backQueued_ = true; }

    Scene& Current() { return *scene_; }
    const Scene& Current() const { return *scene_; }
    double Now() const override { return time_; }
    bool HasQuit() const { return quit_; }
    const ComponentRegistry& Registry() const { return registry_; }

    // The language the player reads, and a text of the content in it: the scene's catalogue
    // for that language gives it, English stays as it is (as does a text the catalogue lacks).
    const std::string& Language() const { return language_; }
    void SetLanguage(const std::string& language) { language_ = language; }
    const std::string& Translate(const std::string& english) const;
    Services& Sys() { return services_; }

    // Hit testing: the top-most shown object under the point that catches taps.
    Object* HitTest(float x, float y) const;
    // The side of the square that a finger can aim at: 44 CSS pixels of a 360 pixel wide
    // phone. A smaller tap area reaches that far around its centre.
    static constexpr float kFingerSize = 132;
    // The tap area that a tap at the point reaches: the one hit, or, when the point lies on
    // something that is no tap area (a view, a panel) or on nothing, the nearest smaller tap
    // area above it whose finger-sized square around its centre holds the point and that a
    // player could tap now. Nothing when neither is there.
    Object* TapTarget(float x, float y) const;
    // Whether a tap on the object's frame stops there: shown, catching taps, not faded out.
    bool Catches(const Object& obj) const;
    // Whether it would, were it shown: it catches taps and is not faded out.
    static bool CatchesWhenShown(const Object& obj);
    // The tap area that a tap reached last and how long ago, for its pressed highlight. A scene
    // load forgets it.
    struct Press {
        const Object* area;
        double age;
    };
    std::optional<Press> LastPress() const;
    // Whether a player could tap the object's tap area now: shown, and the top-most object
    // that catches taps at its centre.
    bool Reachable(const Object& obj) const;
    // The object's frame on screen, in reference units.
    struct Frame2D {
        float x, y, w, h, scale;
    };
    Frame2D WorldFrame(const Object& obj) const;

    // Records since the last call.
    std::vector<std::string> TakeLog() { return log_.Take(); }
    std::vector<std::string> TakeTriggers() { return triggers_.Take(); }
    std::vector<std::string> TakeSounds() { return soundNames_.Take(); }
    std::vector<std::string> TakeUrls() { return urls_.Take(); }
    // Sounds to synthesise, for the window's mixer.
    std::vector<SoundEvent> TakeSoundEvents() { return soundEvents_.Take(); }
    // The most entries that any one record holds now.
    std::size_t LargestRecord() const {
        return std::max(
            {log_.Size(), triggers_.Size(), soundNames_.Size(), urls_.Size(), soundEvents_.Size()});
    }

    // Scenes
    void LoadScene(const std::string& name) override;
    // App
    RuntimePlatform Platform() const override { return options_.platform; }
    std::string PlatformName() const override;
    void OpenURL(const std::string& url) override;
    void Quit() override { quit_ = true; }
    // BackKey
    bool WentDown() const override { return backDown_; }
    // Log
    void Write(const std::string& line) override;
    // MainThreadQueue
    void Post(double delaySeconds, std::function<void()> work) override;

    // Used by the scene runtime.
    void AddDelayedCall(ComponentSlot& slot, const std::string& op, float delay);
    void RecordTrigger(const Object& obj, const std::string& name);
    void RecordSound(const std::string& name, const SoundDef& sound);
    // Runs an animation event on every component of the object that has the operation.
    void RunEvent(Object& obj, const std::string& op, const OpArg& arg);
    // Runs a tap area as if a player had tapped it.
    void RunTap(Object& obj);

  private:
    void Call(ComponentSlot& slot, const std::string& op, const OpArg& arg);
    void LoadNow(const std::string& name);
    void RunCreationSteps();
    void DeliverInput();
    void AdvanceClips(float dt);
    void RunDue();
    void RunUpdates();
    void NoticeShownChanges();

    struct Delayed {
        double due;
        std::uint64_t seq;
        ComponentSlot* slot;  // null for posted work
        std::string op;
        std::function<void()> work;
        std::uint64_t sceneGeneration;
    };
    struct Tap {
        float x, y;
    };

    const ComponentRegistry& registry_;
    SceneLibrary scenes_;
    EngineOptions options_;
    Services services_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingScene_;
    std::uint64_t generation_ = 0;
    double time_ = 0;
    std::uint64_t seq_ = 0;
    std::vector<Delayed> delayed_;
    std::optional<Tap> tap_;
    const Object* pressed_ = nullptr;
    double pressedAt_ = 0;
    bool backQueued_ = false;
    bool backDown_ = false;
    bool quit_ = false;
    std::string language_;

    Record<std::string> log_, triggers_, soundNames_, urls_;
    Record<SoundEvent> soundEvents_;
};

}  // namespace fd::engine
