// The one table per component type: its name, its reference fields, its operations and its
// shared fields, all by name. The engine uses nothing else to create, wire and call components.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/component.h"

namespace fd {

enum class ArgKind { None, Int, Text, Bool };
const char* Name(ArgKind kind);

// One argument in a flat record: `kind` tells which of `i`, `b` and `text` counts. Equality
// compares all four members, so leave the unused ones at their defaults, or two arguments that
// mean the same will differ.
struct OpArg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    bool b = false;
    std::string text;
    bool operator==(const OpArg&) const = default;
};

struct Operation {
    ArgKind arg = ArgKind::None;
    // Reads the member of OpArg that fits the method's signature without looking at `kind`. A Text
    // argument given to an int operation would therefore arrive as its `i`, normally 0, so the
    // kind has to be matched with `arg` beforehand.
    std::function<void(Component&, const OpArg&)> call;
    // What content may pass, checked when it is loaded (empty: any value of the kind).
    std::optional<std::pair<int, int>> intRange;
    std::vector<std::string> textChoices;

    // Judges the value only, not whether its kind equals `arg`. With intRange {1, 4}, the ints 1
    // and 4 pass and 5 is refused; a None or Bool argument always passes.
    bool Accepts(const OpArg& a) const {
        if (a.kind == ArgKind::Int && intRange)
            return a.i >= intRange->first && a.i <= intRange->second;
        if (a.kind == ArgKind::Text && !textChoices.empty())
            return std::find(textChoices.begin(), textChoices.end(), a.text) != textChoices.end();
        return true;
    }
};

// The order follows the alternatives of FieldSetter below, one kind for each setter type.
enum class FieldKind { Object, Rect, Animator, ObjectList, SoundClips, Component };
const char* Name(FieldKind kind);

using FieldSetter = std::variant<std::function<void(Component&, SceneObject*)>,
                                 std::function<void(Component&, UiRect*)>,
                                 std::function<void(Component&, AnimationController*)>,
                                 std::function<void(Component&, std::vector<SceneObject*>)>,
                                 std::function<void(Component&, std::vector<const SoundClip*>)>,
                                 std::function<void(Component&, Component*)>>;

// `kind` and the alternative held by `set` must agree, as the kind tells a reader which function
// type to take out. `componentType` stays empty for everything but component references.
struct Field {
    FieldKind kind;
    FieldSetter set;
    // For a component reference: the type of component the named object must carry.
    std::string componentType;
};

// A snapshot of one shared field, for the driver's `state` answer.
using SharedValue = std::variant<std::monostate, int, bool, std::string, std::vector<int>>;

// `get` reads the field at the time of the call and returns a copy, so a value fetched earlier
// does not follow later changes.
struct SharedField {
    std::string name;
    std::function<SharedValue()> get;
};

// Built as one chain that starts with Of and adds fields, operations and shared entries, then used
// through the const lookups. The chain methods return an rvalue reference to the temporary made by
// Of, so its end must be stored by value; a reference to it would dangle after the statement.
class ComponentType {
  public:
    template <class T>
    static ComponentType Of(std::string name) {
        ComponentType type;
        type.name_ = std::move(name);
        // The lambda is where the concrete type is remembered, which lets Create work without a
        // template argument. T needs a default constructor and Component as its base.
        type.create_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        return type;
    }

    // The overload is picked from the type of the member pointer, so the kind recorded for a field
    // follows from its declaration and cannot be given wrongly at registration.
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

    // A reference to a component of type C on the object that content names; C registers
    // itself with a static Type().
    template <class T, class C>
    requires std::is_base_of_v<Component, C> ComponentType &&
        Field(const std::string& name, C* T::*member) && {
        // C::Type() is called while this table is still being built. If each Type() builds its
        // table on first use, two tables must not refer to each other in a circle.
        fields_[name] = fd::Field{
            FieldKind::Component,
            std::function<void(Component&, Component*)>([member](Component& c, Component* target) {
                // An unchecked downcast: the target must really be a C, which is what the type
                // name stored beside the setter lets the caller verify. A null target stays null.
                Cast<T>(c).*member = static_cast<C*>(target);
            }),
            C::Type().TypeName()};
        return std::move(*this);
    }

    // Like Field, Op takes the argument kind from the method's signature. Here the argument is
    // dropped, since the method has no parameter.
    template <class T>
    ComponentType&& Op(const std::string& name, void (T::*op)()) && {
        return std::move(*this).AddOp(name, ArgKind::None,
                                      [op](Component& c, const OpArg&) { (Cast<T>(c).*op)(); });
    }
    template <class T>
    ComponentType&& Op(const std::string& name, void (T::*op)(int)) && {
        return std::move(*this).AddOp(
            name, ArgKind::Int, [op](Component& c, const OpArg& a) { (Cast<T>(c).*op)(a.i); });
    }
    template <class T>
    ComponentType&& Op(const std::string& name, void (T::*op)(bool)) && {
        return std::move(*this).AddOp(
            name, ArgKind::Bool, [op](Component& c, const OpArg& a) { (Cast<T>(c).*op)(a.b); });
    }
    template <class T>
    ComponentType&& Op(const std::string& name, void (T::*op)(const std::string&)) && {
        return std::move(*this).AddOp(
            name, ArgKind::Text, [op](Component& c, const OpArg& a) { (Cast<T>(c).*op)(a.text); });
    }

    // The arguments that content may pass to the operation added last: an int from min to max,
    // or one of a few texts. Anything else is a load error.
    ComponentType&& Accepts(int min, int max) && {
        // Must follow an Op in the chain: with no operation added yet, at() throws
        // std::out_of_range. Both ends of the range are included.
        ops_.at(last_).intRange = std::pair{min, max};
        return std::move(*this);
    }
    ComponentType&& Accepts(std::vector<std::string> texts) && {
        // An empty list lifts the restriction instead of refusing every text, because the check
        // treats empty as no limit.
        ops_.at(last_).textChoices = std::move(texts);
        return std::move(*this);
    }

    // Appends, so repeated calls add up, and the order of the entries is kept.
    ComponentType&& Shared(std::vector<SharedField> fields) && {
        for (auto& f : fields) shared_.push_back(std::move(f));
        return std::move(*this);
    }

    const std::string& TypeName() const { return name_; }
    // Each call makes a new instance owned by the caller. It has no host yet, and AttachHost must
    // come before anything in the component that uses its object, sounds or services.
    std::unique_ptr<Component> Create() const { return create_(); }
    // Null for an unknown name. Otherwise the pointer leads into a map node, which stays put when
    // other entries are added. The type is written fd::Field because plain Field means the chain
    // methods in this class.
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
    // No check at run time: the component passed in must be a T, as it is when it was created by
    // the same table that holds the setter or operation.
    template <class T>
    static T& Cast(Component& c) {
        return static_cast<T&>(c);
    }

    ComponentType&& AddOp(const std::string& name, ArgKind kind,
                          std::function<void(Component&, const OpArg&)> call) && {
        // Registering a name again replaces the kind and the call but keeps limits set before.
        // Remembering the name in `last_` is what ties a following Accepts to this entry.
        Operation& op = ops_[name];
        op.arg = kind;
        op.call = std::move(call);
        last_ = name;
        return std::move(*this);
    }

    // V is spelled out by the callers because it selects the alternative of FieldSetter; M is
    // deduced from the member pointer. A second field of the same name replaces the first.
    template <class T, class V, class M>
    ComponentType&& AddField(const std::string& name, FieldKind kind, M member) && {
        fields_[name] =
            fd::Field{kind,
                      std::function<void(Component&, V)>([member](Component& c, V value) {
                          // Moving spares the list fields a second copy; for plain pointers it is
                          // the same as copying.
                          Cast<T>(c).*member = std::move(value);
                      }),
                      {}};
        return std::move(*this);
    }

    std::string name_;
    std::function<std::unique_ptr<Component>()> create_;
    std::map<std::string, fd::Field> fields_;
    // Ordered by name, so walking Ops() gives alphabetical order and not the order of
    // registration.
    std::map<std::string, Operation> ops_;
    std::string last_;  // the operation that Accepts applies to
    std::vector<SharedField> shared_;
};

// Helpers that turn static data members into shared-field entries.
inline SharedField SharedOf(std::string name, const int* value) {
    // Keeps the pointer, not the value, so the variable must outlive the entry. Static members do.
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
    // SharedValue has no array alternative, so arrays of any length are copied into a vector: {1,
    // 6, 5} becomes a vector of three ints.
    return {std::move(name),
            [value] { return SharedValue(std::vector<int>(value->begin(), value->end())); }};
}

}  // namespace fd
