/*
 * Checks a decoded scene, or one drawing, against the content's rules and gives the first breach
 * as a text. A check that fails throws a Found, by way of Require, CheckNumber or Fail, and the
 * two public functions at the end catch it and return its text. SceneCheck walks the scene three
 * times: it counts the objects to size the index, enters each one by path, then checks positions,
 * components, clips and taps, looking up the objects they name in the finished index. The later
 * walks rely on what the earlier ones have established.
 */
#include "engine/content/scene_check.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace fd::engine {

namespace {

// A problem found: its text, naming the object.
struct Found {
    std::string text;
};

// Never returns, so callers such as Target and Type may use a pointer right after failing on null.
[[noreturn]] void Fail(std::string text) {
    throw Found{std::move(text)};
}

// False for NaN too, which compares false with everything.
inline bool Within(float v, double lo, double hi) {
    return v >= lo && v <= hi;
}

// The problem is a fixed text or a function that composes it: nothing is built unless the
// check fails.
template <class Problem>
void Require(bool ok, const std::string& where, Problem&& problem) {
    if (ok) return;
    if constexpr (std::is_invocable_v<Problem>)
        Fail(where + ": " + problem());
    else
        Fail(where + ": " + std::string(problem));
}

[[noreturn]] void OutOfBounds(const std::string& where, const char* what) {
    Fail(where + ": " + what + " out of bounds");
}

// The bounds are inclusive. The test asks whether the value is inside and negates that, so a NaN
// is refused; asking whether it is below lo or above hi would let NaN through.
inline void CheckNumber(float v, const std::string& where, const char* what,
                        double lo = -kMaxMagnitude, double hi = kMaxMagnitude) {
    if (!Within(v, lo, hi)) OutOfBounds(where, what);
}

void CheckShape(const Shape& s, const std::string& where) {
    for (float v : {s.x, s.y}) CheckNumber(v, where, "a shape's position");
    for (float v : {s.w, s.h, s.r, s.width, s.size}) CheckNumber(v, where, "a shape's size", 0);
    Require(s.align >= -1 && s.align <= 1, where, "a text's alignment is unknown");
    for (const Point& p : s.points) {
        CheckNumber(p.x, where, "a point");
        CheckNumber(p.y, where, "a point");
    }
    // Builder::Shapes in the draw list reads a line's stroke and a text's fill without testing
    // them, so a missing colour has to be refused here.
    switch (s.kind) {
        case Shape::Kind::Line:
            Require(s.points.size() >= 2 && s.points.size() <= 2048 && s.stroke, where,
                    "a line needs 2 to 2048 points and a colour");
            break;
        case Shape::Kind::Poly:
            // The minimum of 3 also keeps the list non-empty, which the draw list needs when it
            // repeats the first point to close an outline.
            Require(s.points.size() >= 3 && s.points.size() <= 2048 && (s.fill || s.stroke), where,
                    "a polygon needs 3 to 2048 points and a fill or a stroke");
            break;
        case Shape::Kind::Text:
            Require(s.fill.has_value(), where, "a text needs a colour");
            break;
        case Shape::Kind::Rect:
        case Shape::Kind::Circle:
            Require(s.points.empty() && (s.fill || s.stroke), where,
                    "a shape needs a fill or a stroke");
            break;
    }
}

void CheckShapes(const std::vector<Shape>& shapes, const std::string& where) {
    for (const auto& s : shapes) CheckShape(s, where);
}

void CheckSound(const SoundDef& s, const std::string& where) {
    static constexpr std::array<std::string_view, 4> kWaves{"sine", "square", "triangle", "noise"};
    Require(!s.notes.empty() && s.notes.size() <= 256, where, "a sound needs 1 to 256 notes");
    for (float n : s.notes) CheckNumber(n, where, "a note");
    Require(s.noteSeconds > 0 && s.noteSeconds <= 10, where, "a note's length out of bounds");
    Require(std::find(kWaves.begin(), kWaves.end(), s.wave) != kWaves.end(), where,
            [&] { return "unknown wave " + s.wave; });
    CheckNumber(s.volume, where, "a sound's volume", 0, 1);
}

// The text the driver compares an argument by, as the loader writes it.
std::string ArgText(const OpArg& a) {
    switch (a.kind) {
        case ArgKind::Int:
            return std::to_string(a.i);
        case ArgKind::Text:
            return a.text;
        case ArgKind::Bool:
            return a.b ? "true" : "false";
        case ArgKind::None:
            break;
    }
    return "";
}

// The kind is compared first, so Accepts is asked only about an argument of the operation's own
// kind.
void CheckArg(const Operation& op, const OpArg& arg, const std::string& where,
              const std::string& name) {
    Require(arg.kind == op.arg && op.Accepts(arg), where,
            [&] { return name + " does not take this argument"; });
}

// Objects by path in one table of open addressing: one allocation however many objects there
// are, where a node-based map would make one each (a start checks every object it decodes).
class ObjectIndex {
  public:
    void Reserve(std::size_t count) {
        // The size is a power of two, so that SlotOf can mask, and at least twice the count: 20
        // objects need 40, so 16 doubles to 32 and then to 64. Reserve must come before Add or
        // Find, since the table does not grow and a search ends only at a match or a free slot.
        std::size_t size = 16;
        while (size < 2 * count) size *= 2;
        slots_.assign(size, {});
    }
    // False when the path is in already.
    bool Add(std::string_view path, const ObjectDef* def) {
        Entry& slot = slots_[SlotOf(path)];
        if (slot.def) return false;
        // The entry keeps a view of the path, not a copy, so the path's string must outlive the
        // index and stay unchanged.
        slot = {path, def};
        return true;
    }
    const ObjectDef* Find(std::string_view path) const { return slots_[SlotOf(path)].def; }

  private:
    struct Entry {
        std::string_view path;
        const ObjectDef* def = nullptr;
    };
    // The slot holding `path`, or the free one where it belongs.
    std::size_t SlotOf(std::string_view path) const {
        const std::size_t mask = slots_.size() - 1;
        // Linear probing: a slot taken by another path moves the search one on, and the mask wraps
        // it from the last slot to the first. In a table of 16, a search that starts at slot 15
        // goes on to 0 and then 1.
        std::size_t i = std::hash<std::string_view>()(path) & mask;
        while (slots_[i].def && slots_[i].path != path) i = (i + 1) & mask;
        return i;
    }
    std::vector<Entry> slots_;
};

class SceneCheck {
  public:
    SceneCheck(const SceneDef& scene, const ComponentRegistry& registry)
        : scene_(scene), registry_(registry) {}

    void Run() {
        std::size_t count = 0;
        for (const auto& area : scene_.areas) count += Count(area);
        objects_.Reserve(count);
        // All areas are indexed before any is checked, since a reference may name an object in a
        // later area or further down in the same one.
        for (const auto& area : scene_.areas) Index(area, area.name, 0);
        for (const auto& area : scene_.areas) Check(area);
    }

  private:
    static std::size_t Count(const ObjectDef& def) {
        std::size_t n = 1;
        for (const auto& c : def.children) n += Count(c);
        return n;
    }

    // Names, paths and depth, before anything refers to them.
    void Index(const ObjectDef& def, const std::string& area, int depth) {
        const bool isArea = depth == 0;
        Require(!def.name.empty() && def.name.find('/') == std::string::npos, def.path,
                "a name must be non-empty and hold no '/'");
        // A path holds the area and the object's own name, not the parents between: a "door" three
        // levels down in "hall" is still "hall/door". Names must therefore be unique in a whole
        // area, not just among siblings.
        Require(def.area == area && IsPath(def.path, area, isArea ? "" : def.name), def.path,
                "the path does not match the name");
        Require(depth <= kMaxDepth, def.path, "objects nest too deep");
        Require(objects_.Add(def.path, &def), def.path, "the name is used twice");
        for (const auto& c : def.children) Index(c, area, depth + 1);
    }

    // Whether `path` is "<area>/<name>", or the area's own name when `name` is empty.
    static bool IsPath(std::string_view path, std::string_view area, std::string_view name) {
        if (name.empty()) return path == area;
        // The length is compared first: it makes path[area.size()] a valid index and keeps area
        // and name from overlapping. "hall/door" has 4 + 1 + 4 = 9 characters.
        return path.size() == area.size() + 1 + name.size() && path.starts_with(area) &&
               path[area.size()] == '/' && path.ends_with(name);
    }

    const ObjectDef& Target(const std::string& path, const std::string& where) const {
        const ObjectDef* found = objects_.Find(path);
        if (!found) Fail(where + ": names no object: " + path);
        return *found;
    }

    const ComponentType& Type(const std::string& name, const std::string& where) const {
        const ComponentType* type = registry_.Find(name);
        if (!type) Fail(where + ": unknown component type " + name);
        return *type;
    }

    static bool Carries(const ObjectDef& obj, const std::string& type) {
        return std::any_of(obj.components.begin(), obj.components.end(),
                           [&](const ComponentDef& c) { return c.type == type; });
    }

    void Check(const ObjectDef& def) {
        const std::string& where = def.path;
        for (float v : {def.x, def.y, def.pos.x, def.pos.y, def.pos.z})
            CheckNumber(v, where, "a position");
        for (float v : {def.w, def.h, def.radius}) CheckNumber(v, where, "a size", 0);
        CheckNumber(def.scale, where, "scale", kMinScale, kMaxScale);
        CheckNumber(def.opacity, where, "opacity", 0, 1);
        Require(def.layer >= 0 && def.layer <= kMaxLayer, where, "layer out of bounds");
        // Only direct children are compared, which is enough because the recursion below checks
        // each child's own topLayer in the same way. An object on layer 1 with children whose top
        // layers are 0 and 3 must say 3. Builder::Object skips a subtree by this number, so one
        // too low would leave pictures undrawn.
        int top = def.layer;
        for (const auto& c : def.children) top = std::max(top, c.topLayer);
        Require(def.topLayer == top, where, "the top layer is not its subtree's");
        if (def.strip) CheckStrip(*def.strip, where);
        if (def.sound) CheckSound(*def.sound, where);
        for (const auto& c : def.components) CheckComponent(c, where);
        if (def.animator) CheckAnimator(*def.animator, def);
        if (def.tap) CheckTap(*def.tap, where);
        for (const auto& when : def.when)
            Require(WhenField(when, registry_) != nullptr, where,
                    [&] { return when.type + " shares no int or bool field " + when.field; });
        for (const auto& c : def.children) Check(c);
    }

    static void CheckStrip(const StripDef& s, const std::string& where) {
        CheckNumber(s.cellW, where, "a strip cell's width", 0);
        CheckNumber(s.cellH, where, "a strip cell's height", 0);
        // CheckNumber lets 0 through, but the draw list divides the frame's width by cellW.
        Require(s.cellW > 0 && s.cellH > 0, where, "a strip cell needs a positive size");
        for (const auto& c : s.cells) {
            Require(c.col >= 0 && c.col <= kMaxStripCells && c.row >= 0 && c.row <= kMaxStripCells,
                    where, "a strip cell lies out of bounds");
            CheckShapes(c.shapes, where);
        }
    }

    // A field's kind decides what its value may hold: SoundClips takes sounds and no objects,
    // ObjectList any number of objects that exist, and the other kinds exactly one object, with
    // further demands for some.
    void CheckComponent(const ComponentDef& c, const std::string& where) {
        const ComponentType& type = Type(c.type, where);
        for (const auto& entry : c.fields) {
            const std::string& name = entry.first;  // a plain name: lambdas below capture it
            const FieldValue& value = entry.second;
            const Field* field = type.FindField(name);
            if (!field) Fail(where + ": component " + c.type + " has no field " + name);
            // Gives back a second lambda, which composes the text when Require calls it. `rule` is
            // captured by value because it is a parameter of the outer lambda and is gone once
            // that returns, while c and name last through this turn of the loop.
            const auto must = [&](const char* rule) {
                return [&c, &name, rule] { return c.type + "." + name + " " + rule; };
            };
            if (field->kind == FieldKind::SoundClips) {
                Require(value.objects.empty(), where, must("holds objects"));
                for (const auto& s : value.sounds) CheckSound(s, where);
                continue;
            }
            Require(value.sounds.empty(), where, must("holds sounds"));
            if (field->kind == FieldKind::ObjectList) {
                for (const auto& p : value.objects) Target(p, where);
                continue;
            }
            Require(value.objects.size() == 1, where, must("must name one object"));
            const ObjectDef& target = Target(value.objects[0], where);
            if (field->kind == FieldKind::Rect)
                Require(target.hasRect, where, must("must name a UI rectangle"));
            if (field->kind == FieldKind::Animator)
                Require(target.animator.has_value(), where, must("must name an animator"));
            if (field->kind == FieldKind::Component)
                Require(Carries(target, field->componentType), where, [&] {
                    return c.type + "." + name + " must name an object with a " +
                           field->componentType;
                });
        }
    }

    // The first type on the object with that operation, as the loader picks it.
    const Operation* OperationOn(const ObjectDef& obj, const std::string& op) const {
        // The order of the components decides: if two of them have the operation, the argument is
        // checked against the first one's.
        for (const auto& c : obj.components)
            if (const ComponentType* t = registry_.Find(c.type))
                if (const Operation* o = t->FindOp(op)) return o;
        return nullptr;
    }

    void CheckAnimator(const AnimatorDef& a, const ObjectDef& def) {
        const std::string& where = def.path;
        // An empty default means that none is asked for, so it counts as found from the start.
        bool hasDefault = a.defaultClip.empty();
        for (std::size_t i = 0; i < a.clips.size(); ++i) {
            const ClipDef& clip = a.clips[i];
            for (std::size_t j = 0; j < i; ++j)
                Require(a.clips[j].name != clip.name, where,
                        [&] { return "two clips named " + clip.name; });
            hasDefault = hasDefault || clip.name == a.defaultClip;
            CheckClip(clip, def);
        }
        Require(hasDefault, where, "the default clip does not exist");
    }

    void CheckClip(const ClipDef& clip, const ObjectDef& def) {
        try {
            CheckKeys(clip, def, def.path);
        } catch (Found& found) {
            // Failures in CheckKeys start with the object's path, so the clip goes in right after
            // it: "hall/door: length out of bounds" becomes "hall/door clip open: length out of
            // bounds". The catch is by reference and the bare throw passes on the same object, so
            // the edit is kept.
            found.text.insert(def.path.size(), " clip " + clip.name);  // named only when it fails
            throw;
        }
    }

    void CheckKeys(const ClipDef& clip, const ObjectDef& def, const std::string& where) {
        CheckNumber(clip.length, where, "length", 0);
        float last = 0, end = 0;
        for (const auto& k : clip.keys) {
            CheckNumber(k.t, where, "a key's time", 0);
            CheckNumber(k.duration, where, "a key's duration", 0);
            Require(k.t >= last, where, "the keys are not in time order");
            last = k.t;
            // The latest end need not be the last key's: keys at 0 lasting 2 and at 1 lasting 0.5
            // end at 2, so a length of 1.5 is refused. Keys may share a time, and a clip without
            // keys may have length 0.
            end = std::max(end, k.t + k.duration);
            CheckKey(k, def, where);
        }
        Require(clip.length >= end, where, "a key lies beyond the clip's length");
    }

    void CheckKey(const KeyDef& k, const ObjectDef& def, const std::string& where) {
        // An event calls an operation on the animator's own object, so its target is not looked
        // at; the other kinds must name an existing object.
        if (k.kind == KeyDef::Kind::Event) {
            const Operation* op = OperationOn(def, k.op);
            if (!op)
                Fail(where + ": " + k.op + " names no operation of a component on " + def.path);
            CheckArg(*op, k.arg, where, k.op);
            return;
        }
        const ObjectDef& target = Target(k.target, where);
        if (k.kind == KeyDef::Kind::Opacity) {
            CheckNumber(k.from, where, "a fade's from", 0, 1);
            CheckNumber(k.to, where, "a fade's to", 0, 1);
        }
        if (k.kind == KeyDef::Kind::Move) {
            Require(target.hasRect, where, "move must name a UI rectangle");
            for (float v : {k.fromPos.x, k.fromPos.y, k.fromPos.z, k.toPos.x, k.toPos.y, k.toPos.z})
                CheckNumber(v, where, "a move's position");
        }
    }

    void CheckTap(const TapDef& tap, const std::string& where) {
        if (tap.kind != TapDef::Kind::Call) {
            for (const auto& p : tap.objects) Target(p, where);
            return;
        }
        const ComponentType& type = Type(tap.type, where);
        const Operation* op = type.FindOp(tap.op);
        if (!op) Fail(where + ": " + tap.type + " has no operation " + tap.op);
        CheckArg(*op, tap.arg, where, tap.type + "." + tap.op);
        // The text is stored apart from the value, so the two could disagree: an Int 7 must come
        // with "7", a true Bool with "true".
        Require(tap.argText == ArgText(tap.arg), where, "the argument's text is not its value's");
        Require(Carries(Target(tap.target, where), tap.type), where,
                [&] { return "tap target " + tap.target + " has no " + tap.type; });
    }

    const SceneDef& scene_;
    const ComponentRegistry& registry_;
    ObjectIndex objects_;
};

}  // namespace

// Only Found is caught, so other exceptions, such as std::bad_alloc, reach the caller.
std::optional<std::string> SceneProblem(const SceneDef& scene, const ComponentRegistry& registry) {
    try {
        SceneCheck(scene, registry).Run();
    } catch (const Found& p) {
        return p.text;
    }
    return std::nullopt;
}

std::optional<std::string> ShapesProblem(const std::vector<Shape>& shapes) {
    try {
        CheckShapes(shapes, "a drawing");
    } catch (const Found& p) {
        return p.text;
    }
    return std::nullopt;
}

}  // namespace fd::engine
