/*
 * Builds a scene from its definition and plays the clips of its objects. Construction takes two
 * passes: objects, animators and components are made first and fields are wired afterwards, so a
 * field can point at an object anywhere in the tree. From then on the engine advances running
 * animators frame by frame. Their keys change objects found by path or run operations through the
 * engine, and such an operation can restart or stop the very clip that is playing.
 */
#include "engine/runtime/scene.h"

#include <algorithm>

#include "engine/runtime/engine.h"

namespace fd::engine {

// The number is the clip's place in its list, counted from 0: the third clip of Hall/Bell is
// recorded as Hall/Bell#2. Other implementations of SoundClip are ignored.
void SoundPlayerImpl::PlayOneShot(const SoundClip& clip) {
    const auto* impl = dynamic_cast<const SoundClipImpl*>(&clip);
    if (!impl) return;
    engine_.RecordSound(owner_.Path() + "#" + std::to_string(impl->Index()), impl->Def());
}

// The trigger is recorded even when no clip answers to it, and a running clip then goes on
// unchanged. The first match in definition order wins.
void Animator::SetTrigger(const std::string& trigger) {
    engine_.RecordTrigger(owner_, trigger);
    for (const auto& clip : def_.clips)
        if (std::find(clip.triggers.begin(), clip.triggers.end(), trigger) != clip.triggers.end())
            return Start(&clip, 0);
}

void Animator::Play(const std::string& state, int /*layer*/, float time) {
    engine_.RecordTrigger(owner_, state);
    for (const auto& clip : def_.clips)
        if (std::find(clip.states.begin(), clip.states.end(), state) != clip.states.end())
            return Start(&clip, time);
}

void Animator::StartDefault() {
    for (const auto& clip : def_.clips)
        if (clip.name == def_.defaultClip) return Start(&clip, 0);
}

// Keys before the start time are skipped, while one exactly at it still runs: a start at 1 with
// keys at 0, 1 and 2 leaves nextKey_ at 1. This needs keys sorted by time. The count in starts_
// lets Advance notice a restart, even of the same clip.
void Animator::Start(const ClipDef* clip, float time) {
    clip_ = clip;
    time_ = time;
    nextKey_ = 0;
    while (nextKey_ < clip->keys.size() && clip->keys[nextKey_].t < time) ++nextKey_;
    started_ = true;
    ++starts_;
}

namespace {

float Lerp(float a, float b, float f) {
    return a + (b - a) * f;
}

// A key at 2 that lasts 4 is a quarter done at 3. One without a duration counts as done, which
// also avoids dividing by zero.
float Progress(const KeyDef& k, float at) {
    if (k.duration <= 0) return 1;
    return std::clamp((at - k.t) / k.duration, 0.0f, 1.0f);
}

}  // namespace

void Animator::Advance(float dt) {
    if (!clip_) return;
    const float until = time_ + dt;
    const auto starts = starts_;
    const ClipDef& clip = *clip_;
    while (nextKey_ < clip.keys.size() && clip.keys[nextKey_].t <= until) {
        const KeyDef& k = clip.keys[nextKey_++];
        Object* target = k.target.empty() ? nullptr : engine_.Current().Find(k.target);
        switch (k.kind) {
            case KeyDef::Kind::Show:
                target->SetActive(true);
                break;
            case KeyDef::Kind::Hide:
                target->SetActive(false);
                break;
            case KeyDef::Kind::Opacity:
                // A key with a duration only gets its start value here, and ApplyRanged moves it
                // on in the same step. Without one it jumps straight to its end value.
                target->SetOpacity(k.duration > 0 ? k.from : k.to);
                break;
            case KeyDef::Kind::Move:
                target->SetLocalPosition(k.duration > 0 ? k.fromPos : k.toPos);
                break;
            case KeyDef::Kind::Event:
                engine_.RunEvent(owner_, k.op, k.arg);
                break;
        }
        // An event may restart or stop this very clip, or hide its object (which stops it).
        if (starts_ != starts || !clip_) return;
        if (!owner_.ActiveInHierarchy()) {
            clip_ = nullptr;
            return;
        }
    }
    // Must come before time_ moves on, because ApplyRanged reads time_ as the start of this step.
    ApplyRanged(until);
    time_ = until;
    if (time_ >= clip.length) clip_ = nullptr;
}

// Looks at the whole clip, since a key already passed by nextKey_ may still be in progress. A
// range that ended within the step is applied once more to land on its end value: for a range from
// 1 to 2 and a step from 1.9 to 2.1, the progress is clamped to 1.
void Animator::ApplyRanged(float until) {
    for (const auto& k : clip_->keys) {
        if (k.duration <= 0 || k.t > until || k.t + k.duration < time_) continue;
        if (k.kind != KeyDef::Kind::Opacity && k.kind != KeyDef::Kind::Move) continue;
        Object* target = engine_.Current().Find(k.target);
        float f = Progress(k, until);
        if (k.kind == KeyDef::Kind::Opacity) {
            target->SetOpacity(Lerp(k.from, k.to, f));
        } else {
            target->SetLocalPosition(Vec3{Lerp(k.fromPos.x, k.toPos.x, f),
                                          Lerp(k.fromPos.y, k.toPos.y, f),
                                          Lerp(k.fromPos.z, k.toPos.z, f)});
        }
    }
}

ComponentSlot::ComponentSlot(Engine& engine, fd::engine::Object& owner, const ComponentType& type)
    : engine_(engine), owner_(owner), type_(type), instance_(type.Create()) {
    instance_->AttachHost(*this);
}

SceneObject& ComponentSlot::Object() {
    return owner_;
}

void ComponentSlot::Invoke(Component& /*self*/, const std::string& operation, float delaySeconds) {
    engine_.AddDelayedCall(*this, operation, delaySeconds);
}

SoundPlayer& ComponentSlot::AddSoundPlayer() {
    owner_.Players().push_back(std::make_unique<SoundPlayerImpl>(engine_, owner_));
    return *owner_.Players().back();
}

Services& ComponentSlot::Sys() {
    return engine_.Sys();
}

Scene::Scene(Engine& engine, const SceneDef& def) : engine_(engine), def_(def) {
    for (const auto& area : def.areas) roots_.push_back(Build(area, nullptr));
    for (Object* obj : order_) Wire(*obj);
    paintOrder_ = order_;
    // The stable sort keeps tree order within a layer. Layers 0, 2, 0, 1 become 0, 0, 1, 2, so
    // comparing with the last entry is enough to list each layer once.
    std::stable_sort(paintOrder_.begin(), paintOrder_.end(), [](const Object* a, const Object* b) {
        return a->Def().layer < b->Def().layer;
    });
    for (const Object* obj : paintOrder_)
        if (layers_.empty() || layers_.back() != obj->Def().layer)
            layers_.push_back(obj->Def().layer);
}

Component* Object::FindComponent(const std::string& type) {
    for (auto& slot : components_)
        if (slot->Type().TypeName() == type) return &slot->Instance();
    return nullptr;
}

Object* Scene::Find(const std::string& path) const {
    auto it = byPath_.find(std::string_view(path));
    return it == byPath_.end() ? nullptr : it->second;
}

std::vector<const SoundDef*> Scene::Sounds() const {
    std::vector<const SoundDef*> sounds;
    for (const auto& clip : clips_) sounds.push_back(&clip->Def());
    for (const Object* obj : order_)
        if (obj->Def().sound) sounds.push_back(&*obj->Def().sound);
    return sounds;
}

Object* Scene::Build(const ObjectDef& def, Object* parent) {
    objects_.push_back(std::make_unique<Object>(def, parent));
    Object* obj = objects_.back().get();
    order_.push_back(obj);
    // The key is a view of def.path, so the definition must outlive the scene. Of two equal paths,
    // the object built later is the one found.
    byPath_.insert_or_assign(def.path, obj);
    if (def.animator) obj->animator_ = std::make_unique<Animator>(engine_, *obj, *def.animator);
    for (const auto& c : def.components) {
        const ComponentType* type = engine_.Registry().Find(c.type);
        obj->components_.push_back(std::make_unique<ComponentSlot>(engine_, *obj, *type));
    }
    // The content was checked against this registry: every term names a field it has.
    for (const auto& when : def.when)
        obj->when_.push_back({WhenField(when, engine_.Registry()), when.zero});
    for (const auto& child : def.children) obj->children_.push_back(Build(child, obj));
    return obj;
}

void Scene::Wire(Object& obj) {
    const auto& defs = obj.Def().components;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        // Build made one slot for each component definition in the same order, so one index fits
        // both lists.
        ComponentSlot& slot = *obj.Components()[i];
        for (const auto& [name, value] : defs[i].fields) {
            const Field* field = slot.Type().FindField(name);
            Component& c = slot.Instance();
            switch (field->kind) {
                case FieldKind::Object:
                    std::get<0>(field->set)(c, Find(value.objects[0]));
                    break;
                case FieldKind::Rect:
                    std::get<1>(field->set)(c, Find(value.objects[0]));
                    break;
                case FieldKind::Animator:
                    // The setter gets null when that object has no animator.
                    std::get<2>(field->set)(c, Find(value.objects[0])->GetAnimator());
                    break;
                case FieldKind::ObjectList: {
                    std::vector<SceneObject*> list;
                    for (const auto& p : value.objects) list.push_back(Find(p));
                    std::get<3>(field->set)(c, std::move(list));
                    break;
                }
                case FieldKind::SoundClips: {
                    std::vector<const SoundClip*> list;
                    for (std::size_t n = 0; n < value.sounds.size(); ++n) {
                        // Each clip has its own allocation, so the pointers handed out stay valid
                        // while clips_ grows.
                        clips_.push_back(
                            std::make_unique<SoundClipImpl>(value.sounds[n], static_cast<int>(n)));
                        list.push_back(clips_.back().get());
                    }
                    std::get<4>(field->set)(c, std::move(list));
                    break;
                }
                case FieldKind::Component:
                    // The component found already exists, but its own fields may not be wired yet,
                    // so a setter cannot count on them.
                    std::get<5>(field->set)(
                        c, Find(value.objects[0])->FindComponent(field->componentType));
                    break;
            }
        }
    }
}

}  // namespace fd::engine
