// The scenes as data: what content files say, parsed into plain definitions. Nothing here is
// alive; the scene runtime builds objects from these definitions each time a scene loads.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component_type.h"
#include "platform/scene.h"

namespace fd::engine {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;
// Layers lie above one another whatever the tree says: covers use layer 1.
constexpr int kMaxLayer = 9;
// Bounds that keep every drawing, frame and time computable: content beyond them is an error.
constexpr double kMaxMagnitude = 100000;  // any number, in reference units or seconds
constexpr double kMinScale = 0.01, kMaxScale = 100;
constexpr int kMaxDepth = 64;                      // levels of children below an area
constexpr int kMaxStripCells = 1000;               // a strip cell's column and row
constexpr std::uintmax_t kMaxFileBytes = 8 << 20;  // one content file

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color&) const = default;
};

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Shape {
    enum class Kind { Rect, Circle, Line, Poly, Text };
    Kind kind = Kind::Rect;
    float x = 0, y = 0, w = 0, h = 0;  // rect: frame; circle: centre (x, y) and radius r
    float r = 0;                       // rect: corner radius; circle: radius
    std::vector<Point> points;         // line (two or more points), poly
    std::optional<Color> fill;
    std::optional<Color> stroke;
    float width = 4;  // stroke or line width
    std::string text;
    float size = 48;  // text size
    int align = 0;    // text: -1 left of x, 0 centred on x, 1 right of x
    bool bold = false;
    bool operator==(const Shape&) const = default;
};

struct SoundDef {
    std::vector<float> notes;  // pitches in Hz, played one after another; 0 is a rest
    float noteSeconds = 0.15f;
    std::string wave = "sine";  // sine, square, triangle, noise
    float volume = 0.5f;
    float Length() const { return noteSeconds * static_cast<float>(notes.size()); }
    bool operator==(const SoundDef&) const = default;
};

struct KeyDef {
    enum class Kind { Show, Hide, Opacity, Move, Event };
    Kind kind = Kind::Event;
    float t = 0;
    float duration = 0;  // opacity and move: the time over which the value changes
    std::string target;  // resolved "<Area>/<Name>" of the object it acts on
    float from = 1, to = 0;
    Vec3 fromPos, toPos;
    std::string op;  // event: the operation called on the controller's object's components
    OpArg arg;
    bool operator==(const KeyDef&) const = default;
};

struct ClipDef {
    std::string name;
    float length = 0;
    std::vector<std::string> triggers;
    std::vector<std::string> states;
    std::vector<KeyDef> keys;  // sorted by time
    bool operator==(const ClipDef&) const = default;
};

struct AnimatorDef {
    std::vector<ClipDef> clips;
    std::string defaultClip;  // started from time 0 whenever the object becomes shown
    bool operator==(const AnimatorDef&) const = default;
};

struct TapDef {
    enum class Kind { Call, Show, Hide, Language };
    Kind kind = Kind::Call;
    std::string type, op;  // Call
    OpArg arg;
    std::string argText;               // the argument as the driver compares it; Language: its code
    std::string target;                // Call: resolved path of the object holding the component
    std::vector<std::string> objects;  // Show / Hide: resolved paths
    bool operator==(const TapDef&) const = default;
};

struct FieldValue {
    std::vector<std::string> objects;  // resolved paths (one for single references)
    std::vector<SoundDef> sounds;      // sound clip lists
    bool operator==(const FieldValue&) const = default;
};

struct ComponentDef {
    std::string type;
    std::map<std::string, FieldValue> fields;
    bool operator==(const ComponentDef&) const = default;
};

// One term of an object's "when": a shared field of the game, which must be other than 0 (or be
// 0, for a term written with a leading "!") for the object to be shown.
struct WhenDef {
    std::string type;   // the component type that shares the field ("ItemScript")
    std::string field;  // its name ("ReverOwaruGreenLightOn")
    bool zero = false;  // "!ItemScript.ReverOwaruGreenLightOn": shown while the field is 0
    bool operator==(const WhenDef&) const = default;
};

struct StripCell {
    int col = 0, row = 0;
    std::vector<Shape> shapes;
    std::string say;  // what the cell shows, in words, while it is the one in the window
    bool operator==(const StripCell&) const = default;
};

// A sheet of cells seen through the object's rectangle. The UI rectangle's local position
// (x, y) moves the sheet: the window shows the sheet at (-x, y) in sheet units.
struct StripDef {
    float cellW = 110, cellH = 110;
    std::vector<StripCell> cells;
    bool operator==(const StripDef&) const = default;
};

// An object's drawing. A scene read from the compact form keeps each drawing encoded until it is
// first asked for: a scene has many objects that are hidden at any one time, and a headless run
// draws none of them. Reads like a const vector of shapes; the first read decodes, so one list
// is not read from two threads at once (the engine runs on one).
class ShapeList {
  public:
    // Turns an encoding back into shapes (nothing for bytes that are not an encoding).
    using Decoder = std::vector<Shape> (*)(std::string_view);

    ShapeList() = default;
    ShapeList(std::vector<Shape> shapes) : shapes_(std::move(shapes)) {}  // implicit: a drawing
    // `bytes` lie in memory that `owner` keeps.
    static ShapeList Encoded(std::shared_ptr<const void> owner, std::string_view bytes,
                             Decoder decode);

    const std::vector<Shape>& Get() const;
    operator const std::vector<Shape>&() const { return Get(); }
    std::vector<Shape>::const_iterator begin() const { return Get().begin(); }
    std::vector<Shape>::const_iterator end() const { return Get().end(); }
    std::size_t size() const { return Get().size(); }
    bool empty() const { return Get().empty(); }
    const Shape& operator[](std::size_t i) const { return Get()[i]; }
    bool operator==(const ShapeList& other) const { return Get() == other.Get(); }

  private:
    mutable std::vector<Shape> shapes_;
    // While encoded: where the encoding lies, and how to read it.
    mutable std::shared_ptr<const void> owner_;
    std::string_view encoded_;
    Decoder decode_ = nullptr;
};

struct ObjectDef {
    std::string name;
    std::string area;
    std::string path;  // "<Area>/<Name>"
    std::string file;
    bool active = true;
    bool hasRect = false;
    float x = 0, y = 0, w = 0, h = 0;  // frame in the parent's units
    Vec3 pos;                          // authored local position of the UI rectangle
    float scale = 1;
    float opacity = 1;
    std::optional<Color> fill;
    float radius = 0;
    ShapeList shapes;
    std::optional<TapDef> tap;
    std::string label;  // a tap area's caption and its name for players who cannot see it
    // What the window writes on a tap area in place of its label; empty: nothing, its picture
    // says it.
    std::optional<std::string> caption;
    std::string say;         // what the object shows, in words, when it is on screen
    bool readsText = false;  // its drawn texts are words too, after its say
    bool catchesTaps = false;
    bool clip = false;  // what it and its children draw is cut to its frame
    int layer = 0;      // its own "layer" or its parent's
    int topLayer = 0;   // the highest layer in its subtree
    std::optional<StripDef> strip;
    std::optional<SoundDef> sound;
    std::optional<AnimatorDef> animator;
    std::vector<ComponentDef> components;
    // Shown only while every term holds: a picture that follows the game's progress by itself.
    std::vector<WhenDef> when;
    std::vector<ObjectDef> children;
    bool operator==(const ObjectDef&) const = default;
};

// The texts of a scene in one more language than English: the English text to its translation.
using Catalogue = std::map<std::string, std::string>;

struct SceneDef {
    std::string name;
    std::vector<ObjectDef> areas;
    // By language code ("ja"): every text a player reads, English first, from the catalogues
    // that scene.json names; English needs none.
    std::map<std::string, Catalogue> texts;
    // By language code: the catalogue's file as scene.json names it, beside it or one folder up.
    std::map<std::string, std::string> catalogueFiles;
    bool operator==(const SceneDef&) const = default;
};

// Whether a text is words that a player reads, and so needs every language: two letters in a
// row. A lone digit or letter ("3", "A", "0 3 4 1") reads the same in every language.
bool IsWords(std::string_view text);

class ContentError : public std::runtime_error {
  public:
    ContentError(const std::string& file, const std::string& object, const std::string& problem);
};

class ComponentRegistry {
  public:
    explicit ComponentRegistry(std::vector<const ComponentType*> types);
    const ComponentType* Find(const std::string& name) const;
    const std::vector<const ComponentType*>& All() const { return types_; }

  private:
    std::vector<const ComponentType*> types_;
};

// Reads content/<scene>/scene.json and the area files it lists, and validates everything
// against the registry. Throws ContentError naming file, object and problem.
SceneDef LoadScene(const std::filesystem::path& contentDir, const std::string& scene,
                   const ComponentRegistry& registry);

// The same for the scene in `folder`, with every file's text from `read` (which throws
// ContentError for a file it cannot give).
SceneDef LoadSceneWith(const std::filesystem::path& folder, const std::string& scene,
                       const std::function<std::string(const std::filesystem::path&)>& read,
                       const ComponentRegistry& registry);

// The text of one content file: a plain file of at most kMaxFileBytes.
std::string ReadContentFile(const std::filesystem::path& file);

// The scenes that exist in the content folder (folders holding a scene.json).
std::vector<std::string> SceneNames(const std::filesystem::path& contentDir);

// Whether a name that scene.json gives names a file beside it ("Hall.json") or one folder up
// ("../ja.json", the catalogue that every scene shares), and nothing else.
bool IsSceneFileName(std::string_view name);

// The shared field that a term of "when" names, when this build has it as an int or a bool;
// null otherwise.
const SharedField* WhenField(const WhenDef& when, const ComponentRegistry& registry);
// Whether a shared field that WhenField gave is other than 0 (or true) now.
bool IsSet(const SharedField& field);

// Parses "#rrggbb" or "#rrggbbaa".
std::optional<Color> ParseColor(const std::string& text);

}  // namespace fd::engine
