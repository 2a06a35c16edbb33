// The one table per component type: its name, its reference fields, its operations and its
// shared fields, all by name. The engine uses nothing else to create, wire and call components.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/component.h"

namespace fd {

enum class ArgKind { None, Int, Text, Bool };
const char* Name(ArgKind kind);

struct OpArg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    bool b = false;
    std::string text;
};

struct Operation {
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

enum class FieldKind { Object, Rect, Animator, ObjectList, SoundClips };
const char* Name(FieldKind kind);

using FieldSetter = std::variant<std::function<void(Component&, SceneObject*)>,
                                 std::function<void(Component&, UiRect*)>,
                                 std::function<void(Component&, AnimationController*)>,
                                 std::function<void(Component&, std::vector<SceneObject*>)>,
                                 std::function<void(Component&, std::vector<const SoundClip*>)>>;

struct Field {
    FieldKind kind;
    FieldSetter set;
};

// A snapshot of one shared field, for the driver's `state` answer.
using SharedValue = std::variant<std::monostate, int, bool, std::string, std::vector<int>>;

struct SharedField {
    std::string name;
    std::function<SharedValue()> get;
};

class ComponentType {
  public:
    template <class T>
    static ComponentType Of(std::string name) {
        ComponentType type;
        type.name_ = std::move(name);
        type.create_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        return type;
    }

    template <class T>
    ComponentType&& Field(const std::string& name, SceneObject* T::*member) && {
        return std::move(*this).AddField<T, SceneObject*>(name, FieldKind::Object, member);
    }
    template <class T>
    ComponentType&& Field(const std::string& name, UiRect* T::*member) && {
        return std::move(*this).AddField<T, UiRect*>(name, FieldKind::Rect, member);
    }
    template <class T>
    ComponentType&& Field(const std::string& name, AnimationController* T::*member) && {
        return std::move(*this).AddField<T, AnimationController*>(name, FieldKind::Animator,
                                                                  member);
    }
    template <class T>
    ComponentType&& Field(const std::string& name, std::vector<SceneObject*> T::*member) && {
        return std::move(*this).AddField<T, std::vector<SceneObject*>>(name, FieldKind::ObjectList,
                                                                       member);
    }
    template <class T>
    ComponentType&& Field(const std::string& name, std::vector<const SoundClip*> T::*member) && {
        return std::move(*this).AddField<T, std::vector<const SoundClip*>>(
            name, FieldKind::SoundClips, member);
    }

    template <class T>
    ComponentType&& Op(const std::string& name, void (T::*op)()) && {
        ops_[name] = {ArgKind::None, [op](Component& c, const OpArg&) { (Cast<T>(c).*op)(); }};
        return std::move(*this);
    }
    template <class T>
    ComponentType&& Op(const std::string& name, void (T::*op)(int)) && {
        ops_[name] = {ArgKind::Int, [op](Component& c, const OpArg& a) { (Cast<T>(c).*op)(a.i); }};
        return std::move(*this);
    }
    template <class T>
    ComponentType&& Op(const std::string& name, void (T::*op)(bool)) && {
        ops_[name] = {ArgKind::Bool, [op](Component& c, const OpArg& a) { (Cast<T>(c).*op)(a.b); }};
        return std::move(*this);
    }
    template <class T>
    ComponentType&& Op(const std::string& name, void (T::*op)(const std::string&)) && {
        ops_[name] = {ArgKind::Text,
                      [op](Component& c, const OpArg& a) { (Cast<T>(c).*op)(a.text); }};
        return std::move(*this);
    }

    ComponentType&& Shared(std::vector<SharedField> fields) && {
        for (auto& f : fields) shared_.push_back(std::move(f));
        return std::move(*this);
    }

    const std::string& TypeName() const { return name_; }
    std::unique_ptr<Component> Create() const { return create_(); }
    const fd::Field* FindField(const std::string& name) const {
        auto it = fields_.find(name);
        return it == fields_.end() ? nullptr : &it->second;
    }
    const Operation* FindOp(const std::string& name) const {
        auto it = ops_.find(name);
        return it == ops_.end() ? nullptr : &it->second;
    }
    const std::vector<SharedField>& SharedFields() const { return shared_; }
    const std::map<std::string, Operation>& Ops() const { return ops_; }

  private:
    template <class T>
    static T& Cast(Component& c) {
        return static_cast<T&>(c);
    }

    template <class T, class V, class M>
    ComponentType&& AddField(const std::string& name, FieldKind kind, M member) && {
        fields_[name] =
            fd::Field{kind, std::function<void(Component&, V)>([member](Component& c, V value) {
                          Cast<T>(c).*member = std::move(value);
                      })};
        return std::move(*this);
    }

    std::string name_;
    std::function<std::unique_ptr<Component>()> create_;
    std::map<std::string, fd::Field> fields_;
    std::map<std::string, Operation> ops_;
    std::vector<SharedField> shared_;
};

// Helpers that turn static data members into shared-field entries.
inline SharedField SharedOf(std::string name, const int* value) {
    return {std::move(name), [value] { return SharedValue(*value); }};
}
inline SharedField SharedOf(std::string name, const bool* value) {
    return {std::move(name), [value] { return SharedValue(*value); }};
}
inline SharedField SharedOf(std::string name, const std::string* value) {
    return {std::move(name), [value] { return SharedValue(*value); }};
}
template <std::size_t N>
SharedField SharedOf(std::string name, const std::array<int, N>* value) {
    return {std::move(name),
            [value] { return SharedValue(std::vector<int>(value->begin(), value->end())); }};
}

}  // namespace fd
