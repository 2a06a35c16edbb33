#include "engine/access/describe.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace fd::engine {

namespace {

float OpacityOf(const Object& obj) {
    float opacity = 1;
    for (const Object* o = &obj; o; o = o->Parent()) opacity *= o->Opacity();
    return opacity;
}

bool Visible(const Object& obj) {
    return obj.ActiveInHierarchy() && OpacityOf(obj) > 0.001f;
}

bool CoversTheScreen(const Engine& engine, const Object& obj) {
    const auto f = engine.WorldFrame(obj);
    return f.x <= 0.5f && f.y <= 0.5f && f.x + f.w >= kReferenceWidth - 0.5f &&
           f.y + f.h >= kReferenceHeight - 0.5f;
}

// A shown picture over the whole screen that takes taps and is seen whole: nothing under it
// can be seen or reached, so the words start from the top-most one. A panel that says what it
// is counts however it is tinted; a fade on its way out lets the view through.
bool HidesWhatLiesBelow(const Engine& engine, const Object& obj) {
    const ObjectDef& d = obj.Def();
    if (!d.catchesTaps || !Visible(obj)) return false;
    const bool opaque = OpacityOf(obj) >= 0.999f && d.fill && d.fill->a == 255;
    if (!opaque && d.say.empty() && !d.readsText) return false;
    return CoversTheScreen(engine, obj);
}

// The words of the strip cell in the object's window, if it is a strip.
const std::string* ShownCellSay(const Object& obj) {
    const auto& strip = obj.Def().strip;
    if (!strip) return nullptr;
    const Vec3 pos = obj.LocalPosition();
    const float col = -pos.x / strip->cellW, row = pos.y / strip->cellH;
    for (const auto& cell : strip->cells)
        if (std::abs(cell.col - col) < 0.5f && std::abs(cell.row - row) < 0.5f)
            return cell.say.empty() ? nullptr : &cell.say;
    return nullptr;
}

// The object's own words: its say, its drawn texts when it reads them, then the words of the
// cell it shows.
std::vector<std::string> WordsOf(const Engine& engine, const Object& obj) {
    std::vector<std::string> out;
    if (!obj.Def().say.empty()) out.push_back(engine.Translate(obj.Def().say));
    if (obj.Def().readsText)
        for (const Shape& s : obj.Def().shapes)
            if (s.kind == Shape::Kind::Text && !s.text.empty())
                out.push_back(engine.Translate(s.text));
    if (const std::string* cell = ShownCellSay(obj)) out.push_back(engine.Translate(*cell));
    return out;
}

// How words are joined: the parts of a view, the words of one control, a control's name and
// its words.
struct Joiners {
    const char* parts;
    const char* words;
    const char* name;
};

Joiners JoinersFor(const std::string& language) {
    if (language == "ja") return {" ", "、", "："};
    return {" ", ", ", ": "};
}

// The nearest tap area at or above the object: its words belong to that control's name. A
// view tapped anywhere (a tap area over the whole screen) is where the player is: its words
// are the view's, and its label alone names the control.
const Object* ControlOf(const Engine& engine, const Object& obj) {
    for (const Object* o = &obj; o; o = o->Parent())
        if (o->Def().tap) return CoversTheScreen(engine, *o) ? nullptr : o;
    return nullptr;
}

void Append(std::string& text, const std::string& words, const char* joiner) {
    if (words.empty()) return;
    if (!text.empty()) text += joiner;
    text += words;
}

}  // namespace

std::vector<const Object*> ReachableTapAreas(const Engine& engine) {
    std::vector<const Object*> out;
    for (const Object* obj : engine.Current().InTreeOrder())
        if (obj->Def().tap && engine.Reachable(*obj)) out.push_back(obj);
    return out;
}

Description Describe(const Engine& engine) {
    const auto& order = engine.Current().InPaintOrder();
    std::size_t first = 0;
    for (std::size_t i = order.size(); i-- > 0;)
        if (HidesWhatLiesBelow(engine, *order[i])) {
            first = i;
            break;
        }
    Description d;
    const Joiners join = JoinersFor(engine.Language());
    const auto reachable = ReachableTapAreas(engine);
    std::map<const Object*, std::string> extra;  // a control's words beyond its label
    for (std::size_t i = first; i < order.size(); ++i) {
        const Object& obj = *order[i];
        if (!Visible(obj)) continue;
        const Object* control = ControlOf(engine, obj);
        for (const auto& words : WordsOf(engine, obj))
            Append(control ? extra[control] : d.text, words, control ? join.words : join.parts);
    }
    for (const Object* obj : reachable) {
        std::string name = engine.Translate(obj->Def().label);
        if (auto it = extra.find(obj); it != extra.end()) Append(name, it->second, join.name);
        // One thing drawn as several tap areas (the parts of a ring) is one control.
        const bool same = std::any_of(d.controls.begin(), d.controls.end(), [&](const Control& c) {
            return c.name == name && c.object->Def().tap == obj->Def().tap;
        });
        if (!same) d.controls.push_back({std::move(name), obj});
    }
    return d;
}

}  // namespace fd::engine
