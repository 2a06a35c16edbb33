/*
 * Turns a scene folder of JSON into a checked SceneDef, throwing ContentError at the first problem
 * so that no half-read scene is handed out. LoadSceneWith reads scene.json, the catalogues and the
 * area files through a reader function, and ParseJson builds each document while watching for
 * repeated keys. SceneParser then works in two passes: ParseArea builds the object trees, and
 * Resolve settles whatever names another object, which may lie in a later area. Between the passes
 * the parser holds pointers into the raw documents, so these must neither move nor die before
 * Resolve returns. The texts are checked against the catalogues last, when shared shapes and
 * strips are in place.
 */
#include "engine/content/content.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <variant>

#include "engine/files/regular_file.h"

namespace fd::engine {

using nlohmann::json;
namespace fs = std::filesystem;

// The parts are joined by colons, as in "content error: hall.json: Hall/Door: rect has a negative
// size".
ContentError::ContentError(const std::string& file, const std::string& object,
                           const std::string& problem)
    : std::runtime_error("content error: " + file + ": " + object + ": " + problem) {}

// Only the pointers are kept, so the component types must outlive the registry.
ComponentRegistry::ComponentRegistry(std::vector<const ComponentType*> types)
    : types_(std::move(types)) {}

// A linear search in the order the types were given; the first with the name wins. Null means the
// name is unknown, which the parser turns into an error at the place that used it.
const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    for (const auto* t : types_)
        if (t->TypeName() == name) return t;
    return nullptr;
}

std::optional<Color> ParseColor(const std::string& text) {
    // The length is tested first, so text[0] and the digit pairs read below are within the text,
    // an empty one included. Seven characters are '#' and three pairs, nine add a pair for alpha.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Reads the two digits at `at` as one byte: "1f" gives 1 * 16 + 15 = 31. A good pair gives 0
    // to 255, so -1 can stand for a character that is no hex digit.
    auto hex = [&](std::size_t at) -> int {
        int v = 0;
        for (std::size_t i = at; i < at + 2; ++i) {
            char c = text[i];
            v *= 16;
            if (c >= '0' && c <= '9')
                v += c - '0';
            else if (c >= 'a' && c <= 'f')
                v += c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v += c - 'A' + 10;
            else
                return -1;
        }
        return v;
    };
    // Without a fourth pair the colour is opaque. "#ff800040" gives 255, 128, 0 and alpha 64.
    int r = hex(1), g = hex(3), b = hex(5), a = text.size() == 9 ? hex(7) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) return std::nullopt;
    return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                 static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
}

namespace {

// Where a problem was found, for the error message.
struct Where {
    std::string file;
    std::string object;
    // Being noreturn, it lets callers go on after a failed check without an else: the lines below
    // a Fail may rely on what was checked. An empty object name shows as "-".
    [[noreturn]] void Fail(const std::string& problem) const {
        throw ContentError(file, object.empty() ? "-" : object, problem);
    }
};

// Makes a misspelt key an error instead of a setting that silently does nothing. `j` must be known
// to be an object, since key() on an array's iterator throws nlohmann's own error and not a
// ContentError.
void AllowOnly(const json& j, std::initializer_list<const char*> keys, const Where& w,
               const std::string& what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known =
            std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
        if (!known) w.Fail("unknown key \"" + it.key() + "\" in " + what);
    }
}

// The member `key` of an object, or null. Unlike json::value() it copies nothing, however
// deep the member is.
const json* MemberOf(const json& j, const char* key) {
    // The pointer leads into `j` and is good only as long as `j` is. On anything but an object
    // find() gives end(), so the answer is null.
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Whole bounds print without decimals, and others go through a stream: 0 and 0.5 give "0 to 0.5",
// where std::to_string would write 0.500000.
std::string Bounds(double lo, double hi) {
    auto text = [](double v) {
        if (std::floor(v) == v) return std::to_string(static_cast<long long>(v));
        std::ostringstream s;
        s << v;
        return s.str();
    };
    return text(lo) + " to " + text(hi);
}

// The bounds are inclusive and are tested on the double, before the value is narrowed to float.
float NumberIn(const json& j, const Where& w, const std::string& what, double lo, double hi) {
    if (!j.is_number()) w.Fail(what + " must be a number");
    const double v = j.get<double>();
    // The isfinite test is needed beside the comparisons: both are false for a NaN, which would
    // otherwise pass as in range.
    if (!std::isfinite(v) || v < lo || v > hi) w.Fail(what + " must lie from " + Bounds(lo, hi));
    return static_cast<float>(v);
}

// Every number in content lies within these bounds unless its key says less.
float Number(const json& j, const Where& w, const std::string& what) {
    return NumberIn(j, w, what, -kMaxMagnitude, kMaxMagnitude);
}

// Takes a float without a fraction too: 3.0 gives 3, while 3.5 fails. Callers that want only
// numbers written as integers test is_number_integer first.
int WholeNumber(const json& j, const Where& w, const std::string& what, int lo, int hi) {
    const bool whole =
        j.is_number_integer() || (j.is_number_float() && std::isfinite(j.get<double>()) &&
                                  std::floor(j.get<double>()) == j.get<double>());
    if (!whole) w.Fail(what + " must be a whole number from " + Bounds(lo, hi));
    // A double holds every int exactly, so the comparison loses nothing. It must come before the
    // cast, as casting a double outside int's range is undefined.
    const double v = j.get<double>();
    if (v < lo || v > hi) w.Fail(what + " must be a whole number from " + Bounds(lo, hi));
    return static_cast<int>(v);
}

bool Flag(const json& j, const Where& w, const std::string& what) {
    if (!j.is_boolean()) w.Fail(what + " must be true or false");
    return j.get<bool>();
}

std::string Text(const json& j, const Where& w, const std::string& what) {
    if (!j.is_string()) w.Fail(what + " must be a text");
    return j.get<std::string>();
}

// Both counts are inclusive, and a pair of equal ones asks for exactly that many. Callers index
// the result without further checks, relying on minCount.
std::vector<float> Numbers(const json& j, const Where& w, const std::string& what,
                           std::size_t minCount, std::size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        w.Fail(what + " must be a list of " + std::to_string(minCount) +
               (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
    std::vector<float> out;
    for (const auto& v : j) out.push_back(Number(v, w, what));
    return out;
}

Color ColorOf(const json& j, const Where& w, const std::string& what) {
    auto c = ParseColor(Text(j, w, what));
    if (!c) w.Fail(what + " must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return *c;
}

// Reads a flat list of x y pairs: [0, 0, 10, 0, 10, 5] gives three points. The counts handed to
// Numbers are of numbers and not of points, so the limit of 4096 is 2048 points.
std::vector<Point> Points(const json& j, const Where& w, const std::string& what,
                          std::size_t minPoints) {
    auto n = Numbers(j, w, what, minPoints * 2, 4096);
    // An odd count must fail here, or the loop would read n[i + 1] past the end on its last turn.
    if (n.size() % 2) w.Fail(what + " needs x y pairs");
    std::vector<Point> pts;
    for (std::size_t i = 0; i < n.size(); i += 2) pts.push_back({n[i], n[i + 1]});
    return pts;
}

// The kind comes from the first of rect, circle, line, poly and text that is present. Reading a
// missing key with [] on a const json is undefined, so each j["..."] here stands behind a
// contains().
Shape ParseShape(const json& j, const Where& w) {
    if (!j.is_object()) w.Fail("a shape must be an object");
    AllowOnly(j,
              {"rect", "circle", "line", "poly", "text", "at", "r", "fill", "stroke", "color",
               "width", "size", "align", "bold"},
              w, "shape");
    Shape s;
    if (j.contains("rect")) {
        s.kind = Shape::Kind::Rect;
        auto v = Numbers(j["rect"], w, "rect", 4, 4);
        s.x = v[0], s.y = v[1], s.w = v[2], s.h = v[3];
        if (s.w < 0 || s.h < 0) w.Fail("rect has a negative size");
        if (j.contains("r")) s.r = NumberIn(j["r"], w, "r", 0, kMaxMagnitude);
    } else if (j.contains("circle")) {
        s.kind = Shape::Kind::Circle;
        auto v = Numbers(j["circle"], w, "circle", 3, 3);
        s.x = v[0], s.y = v[1], s.r = v[2];
        if (s.r < 0) w.Fail("a circle's radius is negative");
    } else if (j.contains("line")) {
        s.kind = Shape::Kind::Line;
        s.points = Points(j["line"], w, "line", 2);
    } else if (j.contains("poly")) {
        s.kind = Shape::Kind::Poly;
        s.points = Points(j["poly"], w, "poly", 3);
    } else if (j.contains("text")) {
        s.kind = Shape::Kind::Text;
        s.text = Text(j["text"], w, "text");
        // A text without "at" keeps the position a new Shape has.
        if (const json* at = MemberOf(j, "at")) {
            auto v = Numbers(*at, w, "at", 2, 2);
            s.x = v[0], s.y = v[1];
        }
        if (j.contains("size")) s.size = NumberIn(j["size"], w, "size", 0, kMaxMagnitude);
        // A missing align is read as "center", so it takes the same path as a written one. The
        // result is -1, 0 or 1 for left, center and right.
        std::string align = j.contains("align") ? Text(j["align"], w, "align") : "center";
        if (align == "left")
            s.align = -1;
        else if (align == "center")
            s.align = 0;
        else if (align == "right")
            s.align = 1;
        else
            w.Fail("align must be left, center or right");
        if (j.contains("bold")) s.bold = Flag(j["bold"], w, "bold");
    } else {
        w.Fail("a shape needs one of rect, circle, line, poly, text");
    }
    // The order of these reads settles who wins when two keys set the same colour: on a text
    // "color" replaces "fill", and on a line "stroke", read last, replaces "color".
    if (j.contains("fill")) s.fill = ColorOf(j["fill"], w, "fill");
    if (j.contains("color")) {
        // Lines and text have one colour; "color" names it.
        if (s.kind == Shape::Kind::Text)
            s.fill = ColorOf(j["color"], w, "color");
        else
            s.stroke = ColorOf(j["color"], w, "color");
    }
    if (j.contains("stroke")) s.stroke = ColorOf(j["stroke"], w, "stroke");
    if (j.contains("width")) s.width = NumberIn(j["width"], w, "width", 0, kMaxMagnitude);
    // Text and lines fall back to opaque black, so they may leave out their colour. This must
    // follow all the colour reads, since it looks at what they left unset.
    if (s.kind == Shape::Kind::Text && !s.fill) s.fill = Color{0, 0, 0, 255};
    if (s.kind == Shape::Kind::Line && !s.stroke) s.stroke = Color{0, 0, 0, 255};
    // The other kinds have no default colour; with neither a fill nor a stroke there would be
    // nothing to draw.
    if (s.kind != Shape::Kind::Line && s.kind != Shape::Kind::Text && !s.fill && !s.stroke)
        w.Fail("a shape needs a fill or a stroke");
    return s;
}

std::vector<Shape> ParseShapes(const json& j, const Where& w) {
    if (!j.is_array()) w.Fail("shapes must be a list");
    std::vector<Shape> out;
    for (const auto& s : j) out.push_back(ParseShape(s, w));
    return out;
}

// A sound is either a list of "notes", each lasting "note" seconds, or a single "tone" lasting
// "length" seconds. Both end up as a list of notes with one duration, so a tone is simply a list
// of one.
SoundDef ParseSound(const json& j, const Where& w) {
    if (!j.is_object()) w.Fail("a sound must be an object");
    AllowOnly(j, {"tone", "notes", "length", "note", "wave", "volume"}, w, "sound");
    SoundDef s;
    if (j.contains("notes")) {
        s.notes = Numbers(j["notes"], w, "notes", 1, 256);
        if (j.contains("note")) s.noteSeconds = Number(j["note"], w, "note");
    } else if (j.contains("tone")) {
        s.notes = {Number(j["tone"], w, "tone")};
        // A tone without a length lasts 0.3 s, whereas notes without "note" keep the duration a
        // new SoundDef has.
        s.noteSeconds = j.contains("length") ? Number(j["length"], w, "length") : 0.3f;
    } else {
        w.Fail("a sound needs notes or a tone");
    }
    // Tested after both branches, so it covers a given duration and a default one alike. Zero is
    // refused and exactly 10 is allowed.
    if (s.noteSeconds <= 0 || s.noteSeconds > 10) w.Fail("a note lasts more than 0 and up to 10 s");
    if (j.contains("wave")) {
        s.wave = Text(j["wave"], w, "wave");
        static const std::set<std::string> waves{"sine", "square", "triangle", "noise"};
        if (!waves.count(s.wave)) w.Fail("wave must be sine, square, triangle or noise");
    }
    if (j.contains("volume")) s.volume = NumberIn(j["volume"], w, "volume", 0, 1);
    return s;
}

// Reads an argument of the kind the operation takes; the driver compares it as text.
void ParseArg(const json* j, const Operation& op, OpArg& arg, std::string& text, const Where& w,
              const std::string& opName) {
    // The kind is stored even for an operation without an argument. In that case `text` is left as
    // the caller passed it.
    const ArgKind kind = op.arg;
    arg.kind = kind;
    if (kind == ArgKind::None) {
        if (j) w.Fail(opName + " takes no argument");
        return;
    }
    if (!j) w.Fail(opName + " needs an argument of type " + Name(kind));
    switch (kind) {
        case ArgKind::Int:
            // Stricter than WholeNumber, which would take 3.0: an int argument must be written as
            // an integer. WholeNumber then refuses one that does not fit an int, such as
            // 3000000000.
            if (!j->is_number_integer()) w.Fail(opName + " takes an int argument");
            arg.i = WholeNumber(*j, w, opName + "'s argument", std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max());
            text = std::to_string(arg.i);
            break;
        case ArgKind::Text:
            if (!j->is_string()) w.Fail(opName + " takes a text argument");
            arg.text = j->get<std::string>();
            text = arg.text;
            break;
        case ArgKind::Bool:
            if (!j->is_boolean()) w.Fail(opName + " takes a bool argument");
            arg.b = j->get<bool>();
            text = arg.b ? "true" : "false";
            break;
        // Cannot be reached, since None returned above; it is there so that the switch names every
        // kind.
        case ArgKind::None:
            break;
    }
    // The operation has the last word on the value, once its kind is known to be right. `arg` must
    // be filled by now, and `text` shows the refused value in the message.
    if (!op.Accepts(arg)) w.Fail(opName + " does not take the argument " + text);
}

// The parser's working state for one scene: raw JSON kept until every name is known.
class SceneParser {
  public:
    // The registry is held by reference and must outlive the parser. The languages are the codes
    // that a tap may switch to besides "en".
    SceneParser(const ComponentRegistry& registry, std::set<std::string> languages)
        : registry_(registry), languages_(std::move(languages)) {}

    // First pass, for one area. The name is read ahead of the tree because every path below it
    // begins with it. The area is at depth 0 and on layer 0 unless it names a layer of its own.
    ObjectDef ParseArea(const json& j, const std::string& file) {
        Where w{file, ""};
        if (!j.is_object()) w.Fail("an area file holds one object");
        std::string name = j.contains("name") ? Text(j["name"], w, "name") : "";
        if (name.empty()) w.Fail("the area has no name");
        ObjectDef def;
        ParseObject(j, file, name, def, true, 0, 0);
        return def;
    }

    // Second pass, run once after every area has been parsed. Collect must come first, as every
    // name is looked up in the index it fills. From then on the areas and their child lists must
    // not grow or move, since the index points into them. CheckDescribed comes last because it
    // needs the taps, animators and fade targets of the whole scene.
    void Resolve(SceneDef& scene) {
        for (auto& area : scene.areas) Collect(area);
        // A strip may share the sheet of another strip: {"like": "ItemBox01"}.
        for (auto& [path, like] : likes_) {
            // The scene is ours to change here; the index only holds const views of it.
            auto* def = const_cast<ObjectDef*>(objects_.at(path));
            Where w{def->file, def->path};
            const ObjectDef& source = *objects_.at(ResolvePath(*like, *def, w, "like"));
            if (!source.strip || source.strip->cells.empty())
                w.Fail("like must name a strip with cells of its own: " + source.path);
            // The whole strip is copied, cell size included, so what the object gave beside "like"
            // is replaced.
            def->strip = source.strip;
        }
        for (auto& [path, like] : shapeLikes_) {
            auto* def = const_cast<ObjectDef*>(objects_.at(path));
            Where w{def->file, def->path};
            const ObjectDef& source = *objects_.at(ResolvePath(*like, *def, w, "like"));
            // The raw JSON is asked, and not only source.shapes, because an earlier turn of this
            // loop may have filled that object by a "like" of its own. This way a chain is refused
            // whatever order the objects come in.
            const json& raw = *raw_.at(source.path);
            if (!raw.contains("shapes") || !raw["shapes"].is_array() || source.shapes.empty())
                w.Fail("like must name an object with shapes of its own: " + source.path);
            def->shapes = source.shapes;
        }
        // Each area starts with no ancestors, so the search for a tap's component never leaves the
        // area.
        for (auto& area : scene.areas) {
            std::vector<const ObjectDef*> ancestors;
            ResolveObject(area, ancestors);
        }
        for (const auto& area : scene.areas) CheckDescribed(area, true, false);
    }

  private:
    // Whether an object's frame is its parent's whole frame.
    static bool CoversParent(const ObjectDef& def) {
        // An object without a rect takes its parent's frame. One with a rect covers it only if it
        // starts at 0, 0 and has exactly the reference width and height.
        return !def.hasRect ||
               (def.x == 0 && def.y == 0 && def.w == kReferenceWidth && def.h == kReferenceHeight);
    }

    // Every full-screen picture that a player stops at (a view, a close-up, a panel) says what
    // it shows, and every tap area has a name, so that the game can be played without sight.
    // Fades and the frames of an animation pass while a cover is up and need no words.
    void CheckDescribed(const ObjectDef& def, bool fullScreen, bool passing) const {
        // The two flags are handed down in opposite ways. fullScreen stays true only while every
        // object from the area down covers its parent, so one smaller frame clears it for all
        // below. passing, once set by an animator or a fade, stays set for all below.
        fullScreen = fullScreen && CoversParent(def);
        passing = passing || def.animator || fadeTargets_.count(def.path);
        const Where w{def.file, def.path};
        if (def.tap && def.label.empty())
            w.Fail("a tap area needs a label: its name for a player who cannot see it");
        // Only an object that has a fill, catches taps and is no tap area itself counts as such a
        // picture. A group without a fill, or one that lets taps through, needs no words.
        if (fullScreen && !passing && def.fill && def.catchesTaps && !def.tap && def.say.empty() &&
            !def.readsText)
            w.Fail("a full-screen picture needs a say (or read): what it shows, in words");
        for (const auto& c : def.children) CheckDescribed(c, fullScreen, passing);
    }

    // Fills in all that can be known from this object alone and goes down into its children.
    // Components, the animator, the tap and the "like" references may name objects not yet parsed,
    // so they are left for Resolve, which finds their JSON again through raw_.
    void ParseObject(const json& j, const std::string& file, const std::string& area,
                     ObjectDef& def, bool isArea, int parentLayer, int depth) {
        Where w{file, ""};
        if (!j.is_object()) w.Fail("an object must be a JSON object");
        if (!j.contains("name")) w.Fail("an object has no name");
        def.name = Text(j["name"], w, "name");
        def.area = area;
        def.file = file;
        // The path leaves out the objects in between: a Door deep inside the area Hall is still
        // "Hall/Door". Names must therefore be unique in the whole area, which Collect checks.
        def.path = isArea ? area : area + "/" + def.name;
        w.object = def.path;
        // A slash in a name would confuse ResolvePath, which takes any name holding one as a full
        // path.
        if (def.name.empty() || def.name.find('/') != std::string::npos)
            w.Fail("a name must be non-empty and hold no '/'");
        // Tested before the children are read, so it also bounds the recursion. An object
        // kMaxDepth levels below the area is still allowed.
        if (depth > kMaxDepth)
            w.Fail("objects nest more than " + std::to_string(kMaxDepth) + " levels deep");
        // "note" is let through here but not read.
        AllowOnly(j, {"name",       "active",   "rect",    "pos",   "scale", "opacity",
                      "fill",       "radius",   "shapes",  "tap",   "label", "caption",
                      "say",        "read",     "catches", "strip", "sound", "animator",
                      "components", "children", "layer",   "when",  "clip",  "note"},
                  w, "object");
        if (j.contains("active")) def.active = Flag(j["active"], w, "active");
        if (j.contains("when")) def.when = ParseWhen(j["when"], w);
        if (j.contains("clip")) def.clip = Flag(j["clip"], w, "clip");
        if (j.contains("rect")) {
            auto v = Numbers(j["rect"], w, "rect", 4, 4);
            def.hasRect = true;
            def.x = v[0], def.y = v[1], def.w = v[2], def.h = v[3];
            if (def.w < 0 || def.h < 0) w.Fail("rect has a negative size");
        }
        if (j.contains("pos")) {
            auto v = Numbers(j["pos"], w, "pos", 2, 3);
            // Two numbers leave the third at 0.
            def.pos = {v[0], v[1], v.size() > 2 ? v[2] : 0};
        }
        if (j.contains("scale")) def.scale = NumberIn(j["scale"], w, "scale", kMinScale, kMaxScale);
        if (j.contains("opacity")) def.opacity = NumberIn(j["opacity"], w, "opacity", 0, 1);
        if (j.contains("fill")) def.fill = ColorOf(j["fill"], w, "fill");
        if (j.contains("radius")) def.radius = NumberIn(j["radius"], w, "radius", 0, kMaxMagnitude);
        if (j.contains("shapes")) {
            // {"like": "OtherObject"} shares the drawing of an object that has shapes of its own.
            const json& shapes = j["shapes"];
            if (shapes.is_object()) {
                AllowOnly(shapes, {"like"}, w, "shapes");
                if (!shapes.contains("like")) w.Fail("shapes as an object needs like");
                // Only a pointer to the name is kept, for the object named may come later in this
                // file or in another one.
                shapeLikes_.push_back({def.path, &shapes["like"]});
            } else {
                def.shapes = ParseShapes(shapes, w);
            }
        }
        if (j.contains("label")) def.label = Text(j["label"], w, "label");
        if (j.contains("caption")) def.caption = Text(j["caption"], w, "caption");
        if (j.contains("say")) def.say = Text(j["say"], w, "say");
        if (j.contains("read")) def.readsText = Flag(j["read"], w, "read");
        if (j.contains("strip")) {
            def.strip = ParseStrip(j["strip"], w);
            if (j["strip"].contains("like")) likes_.push_back({def.path, &j["strip"]["like"]});
        }
        if (j.contains("sound")) def.sound = ParseSound(j["sound"], w);
        // Opaque pictures and tap areas catch taps; plain groups and labels do not.
        def.catchesTaps = def.fill.has_value() || j.contains("tap");
        // Read after the default so that a written "catches" wins either way. The default asks the
        // JSON for "tap", because def.tap stays empty until Resolve.
        if (j.contains("catches")) def.catchesTaps = Flag(j["catches"], w, "catches");
        // A layer is inherited, and a layer of its own replaces the parent's instead of adding to
        // it: under a parent on 3, "layer": 1 means 1.
        def.layer = parentLayer;
        if (j.contains("layer")) {
            const json& l = j["layer"];
            // The range is tested as a double, so a huge integer is refused before it is read as
            // an int. A value written 2.0 is refused as well.
            if (!l.is_number_integer() || l.get<double>() < 0 || l.get<double>() > kMaxLayer)
                w.Fail("layer must be a whole number from 0 to " + std::to_string(kMaxLayer));
            def.layer = l.get<int>();
        }
        // The highest layer in the object's subtree. It starts at the object's own and is raised
        // by each child: on layer 2 with children that reach 1 and 5 it ends at 5.
        def.topLayer = def.layer;
        // A repeated path overwrites the entry here without an error. That does no harm, because
        // Collect refuses the repeat before Resolve looks anything up in raw_.
        raw_[def.path] = &j;
        if (j.contains("children")) {
            if (!j["children"].is_array()) w.Fail("children must be a list");
            for (const auto& c : j["children"]) {
                ObjectDef child;
                ParseObject(c, file, area, child, false, def.layer, depth + 1);
                def.topLayer = std::max(def.topLayer, child.topLayer);
                def.children.push_back(std::move(child));
            }
        }
    }

    // ["ItemScript.JyabaraOwaru", "!ItemScript.ReverOwaruGreenLightOn"]: shared fields of this
    // build's components, each of them an int or a bool.
    std::vector<WhenDef> ParseWhen(const json& j, const Where& w) const {
        // Needs only the registry and no other object, so it can run in the first pass. An empty
        // list is refused: an object without a condition leaves out "when".
        if (!j.is_array() || j.empty())
            w.Fail("when must be a list of shared fields, such as \"ItemScript.JyabaraOwaru\"");
        std::vector<WhenDef> out;
        for (const auto& term : j) {
            std::string text = Text(term, w, "a term of when");
            WhenDef when;
            // The '!' is taken off before the split: "!ItemScript.Count" gives zero = true, type
            // "ItemScript" and field "Count".
            when.zero = text.starts_with('!');
            if (when.zero) text.erase(0, 1);
            const auto dot = text.find('.');
            // The split is at the first dot, and both sides must hold something: ".Count" and
            // "ItemScript." fail.
            if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
                w.Fail("a term of when must read Type.Field or !Type.Field: " + text);
            when.type = text.substr(0, dot);
            when.field = text.substr(dot + 1);
            const ComponentType* type = registry_.Find(when.type);
            if (!type) w.Fail("unknown component type " + when.type);
            // Also refuses a field that exists but holds neither an int nor a bool. WhenField
            // calls the field's getter to learn this, so the getters must work while content is
            // loading.
            if (!WhenField(when, registry_))
                w.Fail(when.type + " shares no int or bool field " + when.field);
            out.push_back(std::move(when));
        }
        return out;
    }

    // Reads the strip's own keys only. One with nothing but "like" comes back without cells, and
    // Resolve fills it once the other strip is known.
    StripDef ParseStrip(const json& j, const Where& w) {
        if (!j.is_object()) w.Fail("strip must be an object");
        AllowOnly(j, {"cell", "cells", "like"}, w, "strip");
        StripDef s;
        if (j.contains("cell")) {
            auto v = Numbers(j["cell"], w, "cell", 2, 2);
            s.cellW = v[0], s.cellH = v[1];
            if (s.cellW <= 0 || s.cellH <= 0) w.Fail("a strip cell needs a positive size");
        }
        if (j.contains("cells")) {
            if (!j["cells"].is_array()) w.Fail("cells must be a list");
            for (const auto& c : j["cells"]) {
                if (!c.is_object()) w.Fail("a strip cell must be an object");
                AllowOnly(c, {"at", "shapes", "say", "note"}, w, "strip cell");
                StripCell cell;
                if (const json* at = MemberOf(c, "at")) {
                    if (!at->is_array() || at->size() != 2)
                        w.Fail("a strip cell's at must be [column, row]");
                    // Both ends are allowed, so kMaxStripCells itself is a valid column or row. A
                    // cell without "at" keeps the place a new StripCell has.
                    cell.col = WholeNumber((*at)[0], w, "a strip cell's column", 0, kMaxStripCells);
                    cell.row = WholeNumber((*at)[1], w, "a strip cell's row", 0, kMaxStripCells);
                }
                if (c.contains("shapes")) cell.shapes = ParseShapes(c["shapes"], w);
                if (c.contains("say")) cell.say = Text(c["say"], w, "a strip cell's say");
                s.cells.push_back(std::move(cell));
            }
        }
        return s;
    }

    // Indexes the object and everything below it. emplace leaves an existing entry alone and
    // reports it, which is how a name used twice in one area is found, at whatever depths the two
    // objects lie.
    void Collect(const ObjectDef& def) {
        if (!objects_.emplace(def.path, &def).second)
            Where{def.file, def.path}.Fail("the name is used twice in area " + def.area);
        for (const auto& c : def.children) Collect(c);
    }

    // Turns a name in the content into a path that is sure to be in objects_, so callers may use
    // at() on the result. A bare name means the same area first: "Door" used in Hall is
    // "Hall/Door", and only if there is none can it be an area called Door. An object of another
    // area needs its full "Area/Name".
    std::string ResolvePath(const json& j, const ObjectDef& from, const Where& w,
                            const std::string& what) {
        std::string name = Text(j, w, what);
        std::string path = name.find('/') == std::string::npos ? from.area + "/" + name : name;
        // An area itself is named by its bare name.
        if (!objects_.count(path) && objects_.count(name)) path = name;
        if (!objects_.count(path)) w.Fail(what + " names no object: " + name);
        return path;
    }

    // The order matters. Animation events look for operations among the object's parsed
    // components, so those come first. The object joins `ancestors` before its tap is read, so
    // that a tap finds a component on the object itself, and it leaves again after its children,
    // so that siblings do not see it.
    void ResolveObject(ObjectDef& def, std::vector<const ObjectDef*>& ancestors) {
        const json& j = *raw_.at(def.path);
        Where w{def.file, def.path};
        if (j.contains("components")) ParseComponents(j["components"], def, w);
        if (j.contains("animator")) def.animator = ParseAnimator(j["animator"], def, w);
        ancestors.push_back(&def);
        if (j.contains("tap")) def.tap = ParseTap(j["tap"], def, ancestors, w);
        for (auto& c : def.children) ResolveObject(c, ancestors);
        ancestors.pop_back();
    }

    void ParseComponents(const json& j, ObjectDef& def, const Where& w) {
        if (!j.is_array()) w.Fail("components must be a list");
        for (const auto& c : j) {
            if (!c.is_object() || !c.contains("type")) w.Fail("a component needs a type");
            AllowOnly(c, {"type", "fields"}, w, "component");
            ComponentDef comp;
            comp.type = Text(c["type"], w, "type");
            const ComponentType* type = registry_.Find(comp.type);
            if (!type) w.Fail("unknown component type " + comp.type);
            // Fields the content leaves out are simply absent from comp.fields; nothing here
            // demands them.
            if (c.contains("fields")) {
                if (!c["fields"].is_object()) w.Fail("fields must be an object");
                for (auto it = c["fields"].begin(); it != c["fields"].end(); ++it)
                    comp.fields[it.key()] = ParseField(*type, it.key(), it.value(), def, w);
            }
            def.components.push_back(std::move(comp));
        }
    }

    // The kind the component declares for the field decides what the JSON must be. References are
    // stored as paths, a single one as a list of one, and sounds as parsed definitions.
    FieldValue ParseField(const ComponentType& type, const std::string& name, const json& j,
                          const ObjectDef& def, const Where& w) {
        const Field* field = type.FindField(name);
        std::string what = type.TypeName() + "." + name;
        if (!field) w.Fail("component " + type.TypeName() + " has no field " + name);
        FieldValue v;
        switch (field->kind) {
            case FieldKind::Object:
            case FieldKind::Rect:
            case FieldKind::Animator: {
                std::string path = ResolvePath(j, def, w, what);
                const ObjectDef& target = *objects_.at(path);
                // hasRect was set in the first pass, so it can be trusted for every object by now,
                // unlike the target's animator, which is asked of the raw JSON below.
                if (field->kind == FieldKind::Rect && !target.hasRect)
                    w.Fail(what + " must name a UI rectangle (an object with a rect): " + path);
                if (field->kind == FieldKind::Animator && !raw_.at(path)->contains("animator"))
                    w.Fail(what + " must name an object with an animator: " + path);
                v.objects.push_back(path);
                break;
            }
            case FieldKind::ObjectList:
                if (!j.is_array()) w.Fail(what + " must be a list of objects");
                for (const auto& e : j) v.objects.push_back(ResolvePath(e, def, w, what));
                break;
            case FieldKind::SoundClips:
                if (!j.is_array()) w.Fail(what + " must be a list of sounds");
                for (const auto& e : j) v.sounds.push_back(ParseSound(e, w));
                break;
            case FieldKind::Component: {
                std::string path = ResolvePath(j, def, w, what);
                // The target may come later than this object, with its components not yet parsed,
                // so its JSON is searched.
                if (!CarriesComponent(*raw_.at(path), field->componentType))
                    w.Fail(what + " must name an object with a " + field->componentType + ": " +
                           path);
                v.objects.push_back(path);
                break;
            }
        }
        return v;
    }

    // Whether the object's content lists a component of that type (it may not be parsed yet).
    static bool CarriesComponent(const json& obj, const std::string& type) {
        if (!obj.contains("components") || !obj["components"].is_array()) return false;
        for (const auto& c : obj["components"])
            if (c.is_object() && c.value("type", std::string()) == type) return true;
        return false;
    }

    // The components on an object, by type, and whether one of them has the operation.
    const ComponentType* TypeWithOp(const ObjectDef& obj, const std::string& op) {
        // Looks at parsed components, so it may only be asked about an object whose components
        // have been read. If several have the operation, the first in the object's list is taken.
        for (const auto& c : obj.components) {
            const ComponentType* t = registry_.Find(c.type);
            if (t && t->FindOp(op)) return t;
        }
        return nullptr;
    }

    // The default clip is checked after all clips are read, so it may be written before them.
    // Without one defaultClip stays as a new AnimatorDef has it. Clip names must be unique within
    // the animator.
    AnimatorDef ParseAnimator(const json& j, const ObjectDef& def, const Where& w) {
        if (!j.is_object()) w.Fail("animator must be an object");
        AllowOnly(j, {"default", "clips"}, w, "animator");
        AnimatorDef a;
        std::set<std::string> names;
        if (j.contains("clips")) {
            if (!j["clips"].is_array()) w.Fail("clips must be a list");
            for (const auto& c : j["clips"]) {
                ClipDef clip = ParseClip(c, def, w);
                if (!names.insert(clip.name).second) w.Fail("two clips named " + clip.name);
                a.clips.push_back(std::move(clip));
            }
        }
        if (j.contains("default")) {
            a.defaultClip = Text(j["default"], w, "default");
            if (!names.count(a.defaultClip)) w.Fail("the default clip does not exist");
        }
        return a;
    }

    // The single form and the list add up, the single one first. The fallback is used only when
    // neither key is present, so an empty list gives no names: a clip with "triggers": [] answers
    // to no trigger, not even its own name.
    std::vector<std::string> NameList(const json& c, const char* one, const char* many,
                                      const std::string& fallback, const Where& w) {
        std::vector<std::string> out;
        if (c.contains(one)) out.push_back(Text(c[one], w, one));
        if (c.contains(many)) {
            if (!c[many].is_array()) w.Fail(std::string(many) + " must be a list");
            for (const auto& e : c[many]) out.push_back(Text(e, w, many));
        }
        if (!c.contains(one) && !c.contains(many)) out.push_back(fallback);
        return out;
    }

    ClipDef ParseClip(const json& c, const ObjectDef& def, const Where& outer) {
        // A copy, so that the clip's name can be added for its own errors without changing what
        // the caller reports.
        Where w = outer;
        if (!c.is_object() || !c.contains("name")) w.Fail("a clip needs a name");
        AllowOnly(c, {"name", "length", "trigger", "triggers", "state", "states", "keys", "note"},
                  w, "clip");
        ClipDef clip;
        clip.name = Text(c["name"], w, "clip name");
        w.object = def.path + " clip " + clip.name;
        if (c.contains("length")) clip.length = Number(c["length"], w, "length");
        // A clip answers to its own name as trigger and state unless it says otherwise.
        clip.triggers = NameList(c, "trigger", "triggers", clip.name, w);
        clip.states = NameList(c, "state", "states", clip.name, w);
        if (c.contains("keys")) {
            if (!c["keys"].is_array()) w.Fail("keys must be a list");
            for (const auto& k : c["keys"]) clip.keys.push_back(ParseKey(k, def, w));
        }
        // The sort is stable, so keys at the same time keep the order they were written in.
        std::stable_sort(clip.keys.begin(), clip.keys.end(),
                         [](const KeyDef& a, const KeyDef& b) { return a.t < b.t; });
        float end = 0;
        // The key that starts last need not end last, so all of them are looked at: one at 0
        // lasting 2 s and one at 1 lasting 0.5 s end at 2 and 1.5, which makes the end 2.
        for (const auto& k : clip.keys) end = std::max(end, k.t + k.duration);
        if (!c.contains("length")) clip.length = end;
        // As the end is at least 0, this refuses a negative length too, even for a clip without
        // keys.
        if (clip.length < end) w.Fail("a key lies beyond the clip's length");
        return clip;
    }

    // One key does one thing, chosen by the first of show, hide, fade, move and call that is
    // present. Targets are resolved to paths here, so a clip that names a missing object fails at
    // load and not when it is played.
    KeyDef ParseKey(const json& k, const ObjectDef& def, const Where& w) {
        if (!k.is_object()) w.Fail("a key must be an object");
        AllowOnly(k, {"t", "show", "hide", "fade", "move", "call", "arg", "from", "to", "dur"}, w,
                  "key");
        KeyDef key;
        if (k.contains("t")) key.t = Number(k["t"], w, "t");
        if (key.t < 0) w.Fail("a key's time is negative");
        if (k.contains("dur")) key.duration = Number(k["dur"], w, "dur");
        if (key.duration < 0) w.Fail("a key's duration is negative");
        if (k.contains("show")) {
            key.kind = KeyDef::Kind::Show;
            key.target = ResolvePath(k["show"], def, w, "show");
        } else if (k.contains("hide")) {
            key.kind = KeyDef::Kind::Hide;
            key.target = ResolvePath(k["hide"], def, w, "hide");
        } else if (k.contains("fade")) {
            key.kind = KeyDef::Kind::Opacity;
            key.target = ResolvePath(k["fade"], def, w, "fade");
            // Remembered for CheckDescribed, which lets anything that fades go without words. The
            // target may lie in an area already resolved, so that check has to wait until all
            // clips are read.
            fadeTargets_.insert(key.target);
            // A fade with neither end given goes from 1 to 0, from fully shown to gone.
            key.from = k.contains("from") ? NumberIn(k["from"], w, "from", 0, 1) : 1;
            key.to = k.contains("to") ? NumberIn(k["to"], w, "to", 0, 1) : 0;
        } else if (k.contains("move")) {
            key.kind = KeyDef::Kind::Move;
            key.target = ResolvePath(k["move"], def, w, "move");
            if (!objects_.at(key.target)->hasRect)
                w.Fail("move must name a UI rectangle: " + key.target);
            // Stands in for a missing end, so "to" alone moves from 0, 0. It is a json value so
            // that both arms of the choice below are references of one type and nothing is copied.
            const json origin = json::array({0, 0});
            const json* fromJ = MemberOf(k, "from");
            const json* toJ = MemberOf(k, "to");
            auto from = Numbers(fromJ ? *fromJ : origin, w, "from", 2, 3);
            auto to = Numbers(toJ ? *toJ : origin, w, "to", 2, 3);
            key.fromPos = {from[0], from[1], from.size() > 2 ? from[2] : 0};
            key.toPos = {to[0], to[1], to.size() > 2 ? to[2] : 0};
        } else if (k.contains("call")) {
            key.kind = KeyDef::Kind::Event;
            key.op = Text(k["call"], w, "call");
            // An event can only call a component on the animator's own object; unlike a tap it has
            // no "on" to name another.
            const ComponentType* type = TypeWithOp(def, key.op);
            if (!type)
                w.Fail("animation event " + key.op + " names no operation of a component on " +
                       def.path);
            // A key stores the argument by value only; the text form is of use to taps.
            std::string ignored;
            ParseArg(k.contains("arg") ? &k["arg"] : nullptr, *type->FindOp(key.op), key.arg,
                     ignored, w, key.op);
        } else {
            w.Fail("a key needs one of show, hide, fade, move, call");
        }
        return key;
    }

    // A tap does the first of call, show, hide and language that is present. `ancestors` runs from
    // the area down to this object, which is its last entry.
    TapDef ParseTap(const json& j, const ObjectDef& def,
                    const std::vector<const ObjectDef*>& ancestors, const Where& w) {
        if (!j.is_object()) w.Fail("tap must be an object");
        AllowOnly(j, {"call", "arg", "on", "show", "hide", "language"}, w, "tap");
        TapDef tap;
        // Takes a single name or a list of names and gives paths in both cases.
        auto paths = [&](const json& v, const char* what) {
            std::vector<std::string> out;
            if (v.is_array())
                for (const auto& e : v) out.push_back(ResolvePath(e, def, w, what));
            else
                out.push_back(ResolvePath(v, def, w, what));
            return out;
        };
        if (j.contains("call")) {
            std::string call = Text(j["call"], w, "call");
            // The first dot separates type and operation, so all that follows it is taken as the
            // operation's name.
            auto dot = call.find('.');
            if (dot == std::string::npos) w.Fail("tap call must read Type.Operation");
            tap.type = call.substr(0, dot);
            tap.op = call.substr(dot + 1);
            const ComponentType* type = registry_.Find(tap.type);
            if (!type) w.Fail("tap names an unknown component type " + tap.type);
            const Operation* op = type->FindOp(tap.op);
            if (!op) w.Fail(tap.type + " has no operation " + tap.op);
            ParseArg(j.contains("arg") ? &j["arg"] : nullptr, *op, tap.arg, tap.argText, w, call);
            if (j.contains("on")) {
                tap.target = ResolvePath(j["on"], def, w, "on");
                // An explicit target must carry the component itself; here nothing above it is
                // searched.
                if (!HasComponent(*objects_.at(tap.target), tap.type))
                    w.Fail("tap target " + tap.target + " has no " + tap.type);
            } else {
                // Walks from this object up to its area and stops at the first that has the
                // component. If both a Panel and the area above it carry the type, a tap inside
                // the Panel gets the Panel's.
                for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
                    if (HasComponent(**it, tap.type)) {
                        tap.target = (*it)->path;
                        break;
                    }
                if (tap.target.empty())
                    w.Fail("no " + tap.type + " on this object or above it; say \"on\"");
            }
        } else if (j.contains("show")) {
            tap.kind = TapDef::Kind::Show;
            tap.objects = paths(j["show"], "show");
        } else if (j.contains("hide")) {
            tap.kind = TapDef::Kind::Hide;
            tap.objects = paths(j["hide"], "hide");
        } else if (j.contains("language")) {
            tap.kind = TapDef::Kind::Language;
            tap.argText = Text(j["language"], w, "language");
            // "en" has no catalogue, as the texts themselves are English, so it has to be let
            // through by name.
            if (tap.argText != "en" && !languages_.count(tap.argText))
                w.Fail("language " + tap.argText + " is neither en nor one of scene.json's");
        } else {
            w.Fail("tap needs call, show, hide or language");
        }
        return tap;
    }

    // Components are parsed before the object's own tap and its children, so ancestors and
    // the object itself already carry theirs; other objects are looked up in the raw JSON.
    bool HasComponent(const ObjectDef& obj, const std::string& type) {
        // Asks the raw JSON for every object, so the answer does not depend on how far
        // ResolveObject has come. A components entry that is no list counts as none.
        const json& j = *raw_.at(obj.path);
        if (!j.contains("components") || !j["components"].is_array()) return false;
        for (const auto& c : j["components"]) {
            const json* t = c.is_object() ? MemberOf(c, "type") : nullptr;
            if (t && t->is_string() && t->get_ref<const std::string&>() == type) return true;
        }
        return false;
    }

    const ComponentRegistry& registry_;
    // The path of each object that borrows a strip, with the JSON holding the name it borrows
    // from. shapeLikes_ is the same for shapes.
    std::vector<std::pair<std::string, const json*>> likes_;
    std::vector<std::pair<std::string, const json*>> shapeLikes_;
    // Each object's JSON by path, filled in the first pass and pointing into the documents that
    // LoadSceneWith holds.
    std::map<std::string, const json*> raw_;
    // Each parsed object by path; empty until Collect runs, as the tree is still being moved about
    // in the first pass.
    std::map<std::string, const ObjectDef*> objects_;
    std::set<std::string> fadeTargets_;  // objects whose opacity a clip changes
    std::set<std::string> languages_;    // beside English
};

// Every text of an object that a player reads: its label, its words, the texts it draws and
// those of its strip's cells.
void ForEachText(const ObjectDef& def, const std::function<void(const std::string&)>& visit) {
    // Takes this object only and leaves its children to the caller. Empty texts are visited too,
    // so `visit` must cope with them.
    visit(def.label);
    if (def.caption) visit(*def.caption);
    visit(def.say);
    for (const Shape& s : def.shapes)
        if (s.kind == Shape::Kind::Text) visit(s.text);
    if (def.strip)
        for (const auto& cell : def.strip->cells) {
            visit(cell.say);
            for (const Shape& s : cell.shapes)
                if (s.kind == Shape::Kind::Text) visit(s.text);
        }
}

// Every text in words has its translation in every catalogue of the scene.
void CheckTranslated(const ObjectDef& def, const SceneDef& scene) {
    ForEachText(def, [&](const std::string& text) {
        // Numbers, signs and empty texts need no entry. The lookup is by the exact English text,
        // so a changed comma asks for a new entry, and an entry with an empty translation counts
        // as present.
        if (!IsWords(text)) return;
        for (const auto& [language, catalogue] : scene.texts)
            if (!catalogue.count(text))
                Where{def.file, def.path}.Fail("\"" + text + "\" has no " + language + " text in " +
                                               scene.catalogueFiles.at(language));
    });
    for (const auto& c : def.children) CheckTranslated(c, scene);
}

// A catalogue file: a JSON object of English text to its translation.
Catalogue ParseCatalogue(const json& j, const std::string& file) {
    Where w{file, "-"};
    if (!j.is_object()) w.Fail("a catalogue holds one object of English text to its translation");
    Catalogue out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Errors name the English text whose translation is at fault, since a catalogue has no
        // objects.
        w.object = it.key();
        // An empty translation draws nothing: a line of a paragraph that the language's
        // words do not need.
        out.emplace(it.key(), Text(it.value(), w, "a translation"));
    }
    return out;
}

// nlohmann's own parser building the document, with every object's keys watched: of a key that
// comes twice in one object the parser would keep the last silently, so it is noted, with the
// names of the objects around it (known only once each is read to its end).
class KeyWatch {
  public:
    // The document is built in `result` as the parser calls in, so `result` must outlive the
    // watch.
    explicit KeyWatch(json& result) : dom_(result) {}

    // In this and the handlers below, Value() runs first and the event then goes on unchanged to
    // dom_. Every value clears the mark set by key(), so only the one directly after a "name" key
    // can be taken as a name.
    bool null() { return Value(), dom_.null(); }
    bool boolean(bool v) { return Value(), dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return Value(), dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(), dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& text) {
        return Value(), dom_.number_float(v, text);
    }
    bool string(json::string_t& v) {
        // Must come before Value(), which clears nameNext_. The index is valid because nameNext_
        // is set only inside an open object.
        if (nameNext_) open_[depth_ - 1].name = v;
        return Value(), dom_.string(v);
    }
    bool binary(json::binary_t& v) { return Value(), dom_.binary(v); }
    bool start_array(std::size_t n) { return Value(), dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    bool start_object(std::size_t n) {
        Value();
        // open_ never shrinks; a slot is made only when this depth is reached for the first time.
        // A reused slot still holds the keys and name of an earlier object at that depth, so both
        // are cleared, or a sibling's keys would count as repeats.
        if (open_.size() == depth_) open_.emplace_back();
        open_[depth_].keys.clear();
        open_[depth_].name.clear();
        ++depth_;
        return dom_.start_object(n);
    }
    bool key(json::string_t& k) {
        auto& keys = open_[depth_ - 1].keys;
        // Only the first repeat in the document is kept. depth_ already counts the object being
        // read, so the outermost one has depth 1.
        if (!twice_ && std::find(keys.begin(), keys.end(), k) != keys.end()) {
            twice_ = k;
            twiceDepth_ = depth_;
        }
        keys.push_back(k);
        nameNext_ = k == "name";
        return dom_.key(k);
    }
    bool end_object() {
        --depth_;
        // depth_ has just dropped, so the closing object's slot is open_[depth_]. With a repeat at
        // depth 3, the object holding it closes with depth_ at 2 and its name is noted, while one
        // nested inside it closes at 3 and is passed over.
        if (twice_ && depth_ < twiceDepth_ && !open_[depth_].name.empty())
            around_.push_back(open_[depth_].name);
        return dom_.end_object();
    }
    bool parse_error(std::size_t at, const std::string& token, const json::exception& e) {
        // dom_ throws the error here, and ParseJson catches it; that is why the result of
        // sax_parse need not be looked at.
        return dom_.parse_error(at, token, e);
    }

    // The key that came twice, and the object it came twice in ("<Area>/<Name>", or the name
    // of the nearest named object around it).
    const std::optional<std::string>& Twice() const { return twice_; }
    std::string Where() const {
        // Objects close from the inside out, so the first name is the innermost and the last the
        // outermost. A repeat in Door, inside Box, inside the area Hall, collects Door, Box, Hall
        // and gives "Hall/Door", the form of path used in other errors.
        if (around_.empty()) return "-";
        if (around_.size() == 1) return around_.front();
        return around_.back() + "/" + around_.front();
    }

  private:
    void Value() { nameNext_ = false; }

    struct Open {
        std::vector<std::string> keys;
        std::string name;
    };
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<Open> open_;  // by depth, kept for reuse
    // How many objects are open now; arrays do not count.
    std::size_t depth_ = 0;
    bool nameNext_ = false;  // the next value is a "name"
    std::optional<std::string> twice_;
    std::size_t twiceDepth_ = 0;
    std::vector<std::string> around_;  // names of the objects around it, innermost first
};

json ParseJson(const std::string& text, const fs::path& file) {
    json result;
    KeyWatch watch(result);
    try {
        json::sax_parse(text, &watch);
    } catch (const json::exception& e) {
        // Syntax errors and numbers too large for a double alike.
        throw ContentError(file.string(), "-", std::string("not valid JSON: ") + e.what());
    }
    // Reported only after the whole text is read, because the names around the repeat are known
    // only then. A syntax error anywhere in the file is therefore reported in its place.
    if (watch.Twice())
        throw ContentError(file.string(), watch.Where(),
                           "the key \"" + *watch.Twice() +
                               "\" appears twice in one object (only one of them can count)");
    return result;
}

}  // namespace

// Gives the file's whole text or throws ContentError; there is no partial result. `fail` always
// throws, so the lines after a failed check rely on it having passed.
std::string ReadContentFile(const fs::path& file) {
    const RegularFile in(file, kMaxFileBytes);
    const auto fail = [&](const std::string& problem) {
        throw ContentError(file.string(), "-", problem);
    };
    // Asked before IsOpen so that the message can give the file's actual size; other faults get
    // their general description. The shift by 20 turns bytes into megabytes.
    if (in.Problem() == RegularFile::Fault::TooLarge)
        fail("holds " + std::to_string(in.Size()) + " bytes, more than the " +
             std::to_string(kMaxFileBytes >> 20) + " MB a content file may");
    if (!in.IsOpen()) fail(Describe(in.Problem(), kMaxFileBytes));
    auto text = in.ReadAll();
    if (!text) fail("changed while read");
    return std::move(*text);
}

SceneDef LoadScene(const fs::path& contentDir, const std::string& scene,
                   const ComponentRegistry& registry) {
    return LoadSceneWith(contentDir / scene, scene, ReadContentFile, registry);
}

// Takes its files from `read`, so a scene can come from something other than the disk. `folder`
// serves to build the paths given to `read` and shown in errors. The catalogues are read before
// the areas, as the parser must know the languages to check taps that switch to one.
SceneDef LoadSceneWith(const fs::path& folder, const std::string& scene,
                       const std::function<std::string(const fs::path&)>& read,
                       const ComponentRegistry& registry) {
    fs::path sceneFile = folder / "scene.json";
    json index = ParseJson(read(sceneFile), sceneFile);
    Where w{sceneFile.string(), scene};
    if (!index.is_object() || !index.contains("areas") || !index["areas"].is_array())
        w.Fail("scene.json must hold {\"areas\": [file, ...]}");
    // More languages than English: {"languages": {"ja": "../ja.json"}}, each file beside
    // scene.json or in the folder above it (one catalogue for every scene).
    SceneDef def;
    if (const json* languages = MemberOf(index, "languages")) {
        if (!languages->is_object()) w.Fail("languages must be an object of code to file");
        for (auto it = languages->begin(); it != languages->end(); ++it) {
            const std::string& code = it.key();
            // islower is undefined for a negative char, hence the casts. The length is tested
            // first, which keeps both indexes within the code.
            const bool plainCode = code.size() == 2 &&
                                   std::islower(static_cast<unsigned char>(code[0])) &&
                                   std::islower(static_cast<unsigned char>(code[1]));
            if (!plainCode || code == "en")
                w.Fail("a language is a code of two letters other than en: " + code);
            std::string f = Text(it.value(), w, "a catalogue file");
            // Checked before the path is built and read, so a name that leads further away is
            // refused without touching the file.
            if (!IsSceneFileName(f))
                w.Fail("a catalogue lies beside scene.json or one folder up: " + f);
            def.texts[code] =
                ParseCatalogue(ParseJson(read(folder / f), folder / f), (folder / f).string());
            def.catalogueFiles[code] = f;
        }
    }
    // The raw JSON must outlive the parser's second pass.
    std::vector<json> files;
    // Runs parallel to `files`: names[i] is the path of files[i], for messages.
    std::vector<std::string> names;
    // All area files are read before any is parsed. The parser keeps pointers into the documents,
    // and a later push_back could move them.
    for (const auto& a : index["areas"]) {
        std::string f = Text(a, w, "area file");
        if (f.empty()) w.Fail("an area file has no name");
        // Stricter than for a catalogue: an area file may not lie in the folder above.
        if (f.find("..") != std::string::npos || f.find('/') != std::string::npos)
            w.Fail("area files lie beside scene.json: " + f);
        files.push_back(ParseJson(read(folder / f), folder / f));
        names.push_back((folder / f).string());
    }
    std::set<std::string> languages;
    for (const auto& [code, catalogue] : def.texts) languages.insert(code);
    SceneParser parser(registry, languages);
    def.name = scene;
    std::set<std::string> areaNames;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // This list may move its areas as it grows, which is fine here because pointers into it
        // are taken only in Resolve.
        def.areas.push_back(parser.ParseArea(files[i], names[i]));
        // Every path starts with the area's name, so two areas sharing one would mix up their
        // objects.
        if (!areaNames.insert(def.areas.back().name).second)
            Where{names[i], def.areas.back().name}.Fail("two areas with this name");
    }
    parser.Resolve(def);
    // Done after Resolve so that texts in borrowed shapes and strips are checked for each object
    // that shows them.
    for (const auto& area : def.areas) CheckTranslated(area, def);
    return def;
}

// One leading "../" is allowed and nothing else that leaves the folder: "ja.json" and "../ja.json"
// pass, "../../ja.json" fails on the "../" that is left, and "../" alone fails as empty.
bool IsSceneFileName(std::string_view name) {
    if (name.rfind("../", 0) == 0) name.remove_prefix(3);
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// The shared field a condition names, or null when the type or field is unknown or its value is
// neither an int nor a bool. The kind is learned by reading the current value, and the first field
// with the name decides.
const SharedField* WhenField(const WhenDef& when, const ComponentRegistry& registry) {
    const ComponentType* type = registry.Find(when.type);
    if (!type) return nullptr;
    for (const auto& shared : type->SharedFields()) {
        if (shared.name != when.field) continue;
        const SharedValue value = shared.get();
        const bool countable =
            std::holds_alternative<int>(value) || std::holds_alternative<bool>(value);
        return countable ? &shared : nullptr;
    }
    return nullptr;
}

// An int counts as set when it is not 0, so a negative one does too, and a bool when it is true.
// Any other kind is never set.
bool IsSet(const SharedField& field) {
    const SharedValue value = field.get();
    if (const int* i = std::get_if<int>(&value)) return *i != 0;
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    return false;
}

// A text counts as words when two ASCII letters stand side by side: "OK" does, "3:00" and "A1" do
// not. The loop starts at 1, so empty and one-character texts are no words.
bool IsWords(std::string_view text) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (std::size_t i = 1; i < text.size(); ++i)
        if (letter(text[i - 1]) && letter(text[i])) return true;
    return false;
}

std::vector<std::string> SceneNames(const fs::path& contentDir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With `ec` a folder that cannot be opened gives an empty list instead of an exception. A
    // folder without a scene.json is passed over.
    for (const auto& e : fs::directory_iterator(contentDir, ec))
        if (e.is_directory() && fs::exists(e.path() / "scene.json"))
            out.push_back(e.path().filename().string());
    // Directory order differs between systems, so the names are sorted to give the same list
    // everywhere.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace fd::engine
