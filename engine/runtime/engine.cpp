/*
 * Drives the game one frame at a time: time moves on, queued input is handed out, clips advance,
 * due work runs and shown objects update. Only then is each object's visibility compared with the
 * previous look, to start or stop sounds and default clips. A scene asked for through LoadScene
 * waits for the end of the frame, so the objects being walked stay alive. Each load raises
 * generation_, by which loops and delayed calls can tell that their scene is gone. Start must come
 * before the first Frame, which relies on a loaded scene.
 */
#include "engine/runtime/engine.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace fd::engine {

namespace {
// An object this transparent or more is not seen, and a tap goes through it.
constexpr float kSeeThrough = 0.08f;
// Frame times add up in steps of 1/60 s; a call due "in 1 s" must not slip a frame.
constexpr double kDueSlack = 1e-6;
}  // namespace

// The registry and the preferences are not copied, so both must outlive the engine. The services
// point back at this object.
Engine::Engine(const ComponentRegistry& registry, SceneLibrary scenes, Preferences& prefs,
               EngineOptions options)
    : registry_(registry), scenes_(std::move(scenes)), options_(std::move(options)) {
    services_.prefs = &prefs;
    services_.scenes = this;
    services_.app = this;
    services_.backKey = this;
    services_.log = this;
    language_ = options_.language;
}

Engine::~Engine() = default;

void Engine::SetAds(RewardedVideoSdk* video, BannerSdk* banner) {
    services_.rewardedVideo = video;
    services_.banner = banner;
}

void Engine::Start(const std::string& scene) {
    LoadNow(scene);
}

void Engine::Frame(double dt) {
    time_ += dt;
    DeliverInput();
    AdvanceClips(static_cast<float>(dt));
    RunDue();
    RunUpdates();
    NoticeShownChanges();
    // Cleared before the load, so that a new scene's creation steps do not see a key meant for the
    // old one.
    backDown_ = false;
    // The request is copied and cleared before the load, so that a LoadScene from a creation step
    // is kept as a new request.
    if (pendingScene_) {
        std::string name = *pendingScene_;
        pendingScene_.reset();
        LoadNow(name);
    }
}

void Engine::LoadScene(const std::string& name) {
    if (!scenes_.Has(name)) {
        Write("no scene named " + name);
        std::cerr << "fourdoors: no scene named " << name << "\n";
        return;
    }
    pendingScene_ = name;
}

void Engine::LoadNow(const std::string& name) {
    // A scene not read yet is read first: should that fail, the old scene is still whole.
    const SceneDef& def = scenes_.Get(name);
    // The old scene's delayed calls and clips go with it; posted work stays.
    ++generation_;
    std::erase_if(delayed_, [](const Delayed& d) { return d.slot != nullptr; });
    pressed_ = nullptr;
    // The old scene goes before the new one is built, so scene_ is null while the constructor runs
    // and nothing there may use Current().
    scene_.reset();
    scene_ = std::make_unique<Scene>(*this, def);
    RunCreationSteps();
    // New objects have wasShown false, so what is shown at load starts its sound or default clip
    // now, not a frame later.
    NoticeShownChanges();
}

// Every component's creation step, hidden or shown; a scene asked for here loads at the end
// of the next frame.
void Engine::RunCreationSteps() {
    for (Object* obj : scene_->InTreeOrder())
        for (auto& slot : obj->Components()) {
            if (slot->Started()) continue;
            slot->MarkStarted();
            slot->Instance().Start();
        }
}

void Engine::DeliverInput() {
    backDown_ = backQueued_;
    backQueued_ = false;
    const std::optional<Tap> tap = std::exchange(tap_, std::nullopt);
    if (!tap) return;
    Object* hit = TapTarget(tap->x, tap->y);
    if (!hit) return;  // nothing tappable there: the tap is ignored
    pressed_ = hit;
    pressedAt_ = time_;
    RunTap(*hit);
}

// Needs an object with a tap definition whose paths exist in the current scene. Show and Hide only
// set flags; the sounds and default clips that follow start in NoticeShownChanges.
void Engine::RunTap(Object& obj) {
    const TapDef& tap = *obj.Def().tap;
    switch (tap.kind) {
        case TapDef::Kind::Call: {
            Object* target = scene_->Find(tap.target);
            for (auto& slot : target->Components())
                if (slot->Type().TypeName() == tap.type) return Call(*slot, tap.op, tap.arg);
            break;
        }
        case TapDef::Kind::Show:
            for (const auto& p : tap.objects) scene_->Find(p)->SetActive(true);
            break;
        case TapDef::Kind::Hide:
            for (const auto& p : tap.objects) scene_->Find(p)->SetActive(false);
            break;
        case TapDef::Kind::Language:
            language_ = tap.argText;
            if (options_.languageChosen) options_.languageChosen(language_);
            break;
    }
}

void Engine::Call(ComponentSlot& slot, const std::string& op, const OpArg& arg) {
    const Operation* operation = slot.Type().FindOp(op);
    if (!operation) {
        Write("no operation " + slot.Type().TypeName() + "." + op);
        std::cerr << "fourdoors: no operation " << slot.Type().TypeName() << "." << op << "\n";
        return;
    }
    operation->call(slot.Instance(), arg);
}

void Engine::RunEvent(Object& obj, const std::string& op, const OpArg& arg) {
    // FindOp is asked first, so that components without the operation are passed over quietly
    // instead of being logged by Call.
    for (auto& slot : obj.Components())
        if (slot->Type().FindOp(op)) Call(*slot, op, arg);
}

void Engine::AdvanceClips(float dt) {
    const std::uint64_t generation = generation_;
    // Snapshot: events may show objects whose clips then start in the next frame.
    std::vector<Object*> running;
    // A hidden object's clip does not advance. If an earlier event stops a clip in the snapshot,
    // its Advance returns at once.
    for (Object* obj : scene_->InTreeOrder())
        if (obj->GetAnimator() && obj->GetAnimator()->Running() && obj->ActiveInHierarchy())
            running.push_back(obj);
    for (Object* obj : running) {
        obj->GetAnimator()->Advance(dt);
        if (generation != generation_) return;
    }
}

void Engine::RunDue() {
    // Due entries run in time order; work they add for later waits for its own frame.
    std::stable_sort(delayed_.begin(), delayed_.end(), [](const Delayed& a, const Delayed& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // Due entries are moved out before the first one runs, because a call may add to delayed_ and
    // invalidate iterators into it.
    std::vector<Delayed> due;
    auto split = std::find_if(delayed_.begin(), delayed_.end(),
                              [&](const Delayed& d) { return d.due > time_ + kDueSlack; });
    due.assign(std::make_move_iterator(delayed_.begin()), std::make_move_iterator(split));
    delayed_.erase(delayed_.begin(), split);
    for (auto& d : due) {
        if (d.slot) {
            // Work run earlier in this loop may have replaced the scene that owned the slot.
            if (d.sceneGeneration != generation_) continue;
            Call(*d.slot, d.op, OpArg{});
        } else {
            d.work();
        }
    }
}

void Engine::RunUpdates() {
    const std::uint64_t generation = generation_;
    for (Object* obj : scene_->InTreeOrder()) {
        // Tested during the walk: an object shown by an earlier Update still gets its own in this
        // frame if it comes later in the tree. Its components are not tested one by one, so the
        // second updates even if the first hides the object.
        if (!obj->ActiveInHierarchy()) continue;
        for (auto& slot : obj->Components()) {
            slot->Instance().Update();
            if (generation != generation_) return;
        }
    }
}

// Compares visibility with the last look, so hiding and showing again between two looks goes
// unnoticed. Ended sounds are hidden first, so that the second loop sees the change in the same
// pass. A 2 s sound shown at time 10 is hidden in the first frame that reaches 12.
void Engine::NoticeShownChanges() {
    for (Object* obj : scene_->InTreeOrder()) {
        if (obj->soundEndsAt >= 0 && time_ + kDueSlack >= obj->soundEndsAt) {
            obj->soundEndsAt = -1;
            obj->SetActive(false);  // a sound object hides itself so that the next show plays
        }
    }
    for (Object* obj : scene_->InTreeOrder()) {
        const bool shown = obj->ActiveInHierarchy();
        Animator* animator = obj->GetAnimator();
        // Taken for hidden objects too, so that an old start is not mistaken for a new one. A clip
        // triggered in the frame that shows the object wins over the default clip.
        const bool startedThisFrame = animator && animator->TakeStartedFlag();
        if (shown && !obj->wasShown) {
            if (obj->Def().sound) {
                RecordSound(obj->Path(), *obj->Def().sound);
                obj->soundEndsAt = time_ + obj->Def().sound->Length();
            }
            if (animator && !startedThisFrame) animator->StartDefault();
        } else if (!shown && obj->wasShown) {
            if (animator) animator->Stop();
            obj->soundEndsAt = -1;
        }
        obj->wasShown = shown;
    }
}

bool Engine::Catches(const Object& obj) const {
    return obj.ActiveInHierarchy() && CatchesWhenShown(obj);
}

// Opacity multiplies up through the parents: 0.5 inside a parent at 0.1 gives 0.05, so taps go
// through although neither value alone is that low.
bool Engine::CatchesWhenShown(const Object& obj) {
    if (!obj.Def().catchesTaps) return false;
    float opacity = 1;
    for (const Object* o = &obj; o; o = o->Parent()) opacity *= o->Opacity();
    // A fade all but gone (no longer seen over what it reveals) lets taps through.
    return opacity > kSeeThrough;
}

Object* Engine::HitTest(float x, float y) const {
    const auto& order = scene_->InPaintOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!Catches(**it)) continue;
        Frame2D f = WorldFrame(**it);
        if (x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h) return *it;
    }
    return nullptr;
}

// Every fallback returns a reference to the argument itself, so the result must not be kept longer
// than `english` lives.
const std::string& Engine::Translate(const std::string& english) const {
    if (language_ == "en" || !scene_) return english;
    const auto& texts = scene_->Def().texts;
    const auto catalogue = texts.find(language_);
    if (catalogue == texts.end()) return english;
    const auto it = catalogue->second.find(english);
    return it == catalogue->second.end() ? english : it->second;
}

// Walks from top to bottom, remembering the nearest small tap area in reach, until some object
// really contains the point. That object wins if it is a tap area, even over a remembered one
// above it; otherwise the remembered one is the answer.
Object* Engine::TapTarget(float x, float y) const {
    Object* nearest = nullptr;
    float nearestDistance = 0;
    const auto& order = scene_->InPaintOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object& obj = **it;
        if (!Catches(obj)) continue;
        const Frame2D f = WorldFrame(obj);
        if (x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h)
            return obj.Def().tap ? &obj : nearest;
        if (!obj.Def().tap || (f.w >= kFingerSize && f.h >= kFingerSize)) continue;
        const float dx = x - (f.x + f.w / 2), dy = y - (f.y + f.h / 2);
        const float reach = kFingerSize / 2;
        // The reach is at least 66 units each way: an area 40 wide and 200 high is reached less
        // than 66 sideways and less than 100 up or down from its centre.
        if (std::abs(dx) >= std::max(reach, f.w / 2) || std::abs(dy) >= std::max(reach, f.h / 2))
            continue;
        const float distance = dx * dx + dy * dy;
        if ((!nearest || distance < nearestDistance) && Reachable(obj)) {
            nearest = &obj;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::optional<Engine::Press> Engine::LastPress() const {
    if (!pressed_) return std::nullopt;
    return Press{pressed_, time_ - pressedAt_};
}

// The centre must hit this very object, so an area that is covered there, faded out or without
// size does not count.
bool Engine::Reachable(const Object& obj) const {
    if (!obj.Def().tap || !obj.ActiveInHierarchy()) return false;
    const Frame2D f = WorldFrame(obj);
    return HitTest(f.x + f.w / 2, f.y + f.h / 2) == &obj;
}

// Works down from the root, where the frame is the whole reference screen. An object's own scale
// applies to its children, not to its own size: under a parent at x = 100 with scale 2, a
// rectangle at x = 10, 50 wide and moved by 5, lands at 130 and is 100 wide. Without a rectangle
// the object takes its parent's size.
Engine::Frame2D Engine::WorldFrame(const Object& obj) const {
    Frame2D pf{0, 0, kReferenceWidth, kReferenceHeight, 1};
    if (obj.Parent()) pf = WorldFrame(*obj.Parent());
    const ObjectDef& d = obj.Def();
    // A strip's local position moves its sheet inside the window, not the window.
    Vec3 pos = d.strip ? Vec3{} : obj.LocalPosition();
    float ox = (d.hasRect ? d.x : 0) + pos.x;
    // Positions count upwards and frames downwards, hence the minus.
    float oy = (d.hasRect ? d.y : 0) - pos.y;
    Frame2D f;
    f.x = pf.x + ox * pf.scale;
    f.y = pf.y + oy * pf.scale;
    f.w = d.hasRect ? d.w * pf.scale : pf.w;
    f.h = d.hasRect ? d.h * pf.scale : pf.h;
    f.scale = pf.scale * d.scale;
    return f;
}

std::string Engine::PlatformName() const {
    return options_.platform == RuntimePlatform::Android ? "Android" : "Desktop";
}

void Engine::OpenURL(const std::string& url) {
    urls_.Add(url);
    if (options_.urlOpener) options_.urlOpener(url);
}

void Engine::Write(const std::string& line) {
    log_.Add(line);
    if (options_.logSink) options_.logSink(line);
}

void Engine::Post(double delaySeconds, std::function<void()> work) {
    delayed_.push_back(
        {time_ + std::max(0.0, delaySeconds), seq_++, nullptr, "", std::move(work), generation_});
}

// The operation is looked up only when the call is due, and hiding the object in the meantime does
// not cancel it.
void Engine::AddDelayedCall(ComponentSlot& slot, const std::string& op, float delay) {
    delayed_.push_back({time_ + std::max(0.0f, delay), seq_++, &slot, op, nullptr, generation_});
}

void Engine::RecordTrigger(const Object& obj, const std::string& name) {
    triggers_.Add(obj.Path() + " " + name);
}

void Engine::RecordSound(const std::string& name, const SoundDef& sound) {
    soundNames_.Add(name);
    soundEvents_.Add({name, sound});
}

}  // namespace fd::engine
