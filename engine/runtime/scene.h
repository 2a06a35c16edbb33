// A loaded scene: live objects built from their definitions, with their animators, sound
// players and components.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/content.h"
#include "platform/component_type.h"

namespace fd::engine {

class Engine;
class Object;

class SoundClipImpl : public SoundClip {
  public:
    SoundClipImpl(SoundDef def, int index) : def_(std::move(def)), index_(index) {}
    const SoundDef& Def() const { return def_; }
    int Index() const { return index_; }

  private:
    SoundDef def_;
    int index_;
};

class SoundPlayerImpl : public SoundPlayer {
  public:
    SoundPlayerImpl(Engine& engine, Object& owner) : engine_(engine), owner_(owner) {}
    void PlayOneShot(const SoundClip& clip) override;

  private:
    Engine& engine_;
    Object& owner_;
};

class Animator : public AnimationController {
  public:
    Animator(Engine& engine, Object& owner, const AnimatorDef& def)
        : engine_(engine), owner_(owner), def_(def) {}
    void SetTrigger(const std::string& trigger) override;
    void Play(const std::string& state, int layer = 0, float time = 0) override;

    // Advances the running clip by dt, applying its keys in time order.
    void Advance(float dt);
    void StartDefault();
    void Stop() { clip_ = nullptr; }
    bool Running() const { return clip_ != nullptr; }
    const ClipDef* Clip() const { return clip_; }
    float Time() const { return time_; }
    // Whether a clip was started since the last call (cleared by the call).
    bool TakeStartedFlag() {
        bool s = started_;
        started_ = false;
        return s;
    }

  private:
    void Start(const ClipDef* clip, float time);
    void ApplyRanged(float until);

    Engine& engine_;
    Object& owner_;
    const AnimatorDef& def_;
    const ClipDef* clip_ = nullptr;
    float time_ = 0;
    std::size_t nextKey_ = 0;
    bool started_ = false;
    unsigned starts_ = 0;
};

class Object;

// The engine's side of one component instance.
class ComponentSlot : public ComponentHost {
  public:
    ComponentSlot(Engine& engine, fd::engine::Object& owner, const ComponentType& type);
    SceneObject& Object() override;
    void Invoke(Component& self, const std::string& operation, float delaySeconds) override;
    SoundPlayer& AddSoundPlayer() override;
    Services& Sys() override;

    const ComponentType& Type() const { return type_; }
    Component& Instance() { return *instance_; }
    bool Started() const { return started_; }
    void MarkStarted() { started_ = true; }

  private:
    Engine& engine_;
    fd::engine::Object& owner_;
    const ComponentType& type_;
    std::unique_ptr<Component> instance_;
    bool started_ = false;
};

class Object : public SceneObject, public UiRect {
  public:
    Object(const ObjectDef& def, Object* parent) : def_(def), parent_(parent) {
        active_ = def.active;
        pos_ = def.pos;
        opacity_ = def.opacity;
    }

    // SceneObject
    void SetActive(bool active) override { active_ = active; }
    bool ActiveSelf() const override { return active_; }
    bool ActiveInHierarchy() const override {
        return ShownSelf() && (!parent_ || parent_->ActiveInHierarchy());
    }
    // Active, and every term of its "when" holds now: shown as far as the object itself goes.
    bool ShownSelf() const { return active_ && WhenHolds(); }
    // Every term of its "when" holds now (an object without one: always).
    bool WhenHolds() const {
        return std::all_of(when_.begin(), when_.end(),
                           [](const Condition& c) { return IsSet(*c.field) != c.zero; });
    }
    // UiRect
    void SetLocalPosition(Vec3 position) override { pos_ = position; }
    Vec3 LocalPosition() const override { return pos_; }
    using UiRect::SetLocalPosition;

    const ObjectDef& Def() const { return def_; }
    const std::string& Path() const { return def_.path; }
    Object* Parent() const { return parent_; }
    std::vector<Object*>& Children() { return children_; }
    const std::vector<Object*>& Children() const { return children_; }
    float Opacity() const { return opacity_; }
    void SetOpacity(float o) { opacity_ = o; }
    Animator* GetAnimator() { return animator_.get(); }
    const Animator* GetAnimator() const { return animator_.get(); }
    std::vector<std::unique_ptr<ComponentSlot>>& Components() { return components_; }
    // The first component of that type on this object, or null.
    Component* FindComponent(const std::string& type);
    std::vector<std::unique_ptr<SoundPlayerImpl>>& Players() { return players_; }

    // Bookkeeping of the engine's end-of-frame look at what became shown or hidden.
    bool wasShown = false;
    double soundEndsAt = -1;  // a sound object that is playing: when it hides itself

  private:
    friend class Scene;
    // A term of the object's "when", with the shared field it names.
    struct Condition {
        const SharedField* field;
        bool zero;
    };
    const ObjectDef& def_;
    Object* parent_;
    std::vector<Object*> children_;
    bool active_ = true;
    Vec3 pos_;
    float opacity_ = 1;
    std::unique_ptr<Animator> animator_;
    std::vector<std::unique_ptr<ComponentSlot>> components_;
    std::vector<std::unique_ptr<SoundPlayerImpl>> players_;
    std::vector<Condition> when_;
};

class Scene {
  public:
    // Builds every object, animator and component, and wires the components' fields.
    Scene(Engine& engine, const SceneDef& def);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return def_.name; }
    const SceneDef& Def() const { return def_; }
    Object* Find(const std::string& path) const;
    // Every object in tree order (parents before children, later siblings later).
    const std::vector<Object*>& InTreeOrder() const { return order_; }
    // Bottom to top, as drawn and as taps see it: by layer, then in tree order.
    const std::vector<Object*>& InPaintOrder() const { return paintOrder_; }
    // The layers that some object is on, lowest first.
    const std::vector<int>& Layers() const { return layers_; }
    const std::vector<Object*>& Roots() const { return roots_; }
    // Every sound the scene can play: its components' clips, then the sounds of objects that
    // play as they are shown, in tree order.
    std::vector<const SoundDef*> Sounds() const;

  private:
    Object* Build(const ObjectDef& def, Object* parent);
    void Wire(Object& obj);

    Engine& engine_;
    const SceneDef& def_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> order_;
    std::vector<Object*> paintOrder_;
    std::vector<int> layers_;
    std::vector<Object*> roots_;
    // Keys are the definitions' own paths, which live as long as the scene.
    std::unordered_map<std::string_view, Object*> byPath_;
    std::vector<std::unique_ptr<SoundClipImpl>> clips_;
};

}  // namespace fd::engine
