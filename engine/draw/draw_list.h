// What is on screen this frame, as a list of primitives in reference units and tree order.
// Front ends only paint it; nothing here knows about SDL.
#pragma once

#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/draw/text_metrics.h"

namespace fd::engine {

class Engine;
class Object;

struct ClipRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct DrawItem {
    enum class Kind { Rect, RectOutline, Circle, CircleOutline, Line, Poly, Text };
    Kind kind = Kind::Rect;
    float x = 0, y = 0, w = 0, h = 0;  // rect frame; circle centre in x, y
    float r = 0;                       // corner radius or circle radius
    std::vector<Point> points;         // line, poly
    Color color;                       // alpha already multiplied by the object's opacity
    float width = 0;                   // outline or line width
    std::string text;
    float size = 0;
    int align = 0;
    bool bold = false;
    bool clipped = false;
    ClipRect clip;
    const Object* owner = nullptr;  // the object whose picture it is; null for what lies over all
};

// A tap area's caption: the area's outline and a dark pill with the text, lying on the area
// (so that a tap on it taps the area), never catching taps itself.
struct LabelItem {
    float x = 0, y = 0, w = 0, h = 0;  // the area on screen
    std::string text;
    const Object* area = nullptr;
    // Set by LayOutLabels: where the pill lies and the size of its text; a caption that fits
    // nowhere on its area clear of everything it must not cover is not placed.
    bool placed = false;
    TextBox pill;
    float size = 0;
    std::string shown;  // the text as the pill shows it: on one line or two
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<LabelItem> labels;     // every shown tap area's caption, not yet laid out
    std::vector<DrawItem> labelItems;  // what LayOutLabels made of them, painted over the items
};

struct DrawOptions {
    bool pressed = true;  // the brief highlight of the tap area tapped last
    // The screen as a single Show of this object would make it, not as it is: the object
    // shown (where its "when" holds), and its siblings that show a picture now hidden, as the
    // Show that brings in a view takes the one before it away (the hall's next door).
    const Object* shownInstead = nullptr;
    // The screen as a single Show of this object would make it where the Show takes nothing
    // away: the object shown (where its "when" holds), its siblings as they are (an
    // animation's first frame: the hall's turning panorama, the arrows over it).
    const Object* shownToo = nullptr;
};

// What a tap area's caption says: the content's caption, or else its label.
const std::string& CaptionOf(const ObjectDef& def);
// Whether the object, or an object in it, is a tap area with a caption.
bool HoldsACaption(const Object& obj);

// Whether the object is shown as far as it goes itself (Object::ShownSelf), and whether it
// and every object above it are (Object::ActiveInHierarchy), on the screen the options draw.
bool ShownSelf(const Object& obj, const DrawOptions& options);
bool ShownInHierarchy(const Object& obj, const DrawOptions& options);

DrawList BuildDrawList(const Engine& engine, DrawOptions options = {});

// What a single Show would put on the screen, for front ends to paint ahead of time: objects
// hidden by their own flag, their "when" holding and every object above them shown. First
// the animations (objects with an animator) in areas that show something now (the hall's
// turning panorama while the hall is seen), then the hidden neighbours of what is seen
// (objects whose parent shows a picture of another child now: the hall's other doors), each
// in the order of the tree. Of the neighbours, those beside an animation are what it may end
// by showing (the door a turn of the hall stops at): its `endings`.
struct PicturesAhead {
    std::vector<const Object*> animations, neighbours, endings;
};
PicturesAhead PicturesOneShowAway(const Engine& engine);

// What the object and what lies in it would draw, were it shown as it stands: in its place,
// with the opacity and the cuts of the objects above it, on every layer; no press highlight.
std::vector<DrawItem> DrawnIfShown(const Engine& engine, const Object& obj);

// What a press of the tap area lights over it in the press's first moments, as a frame draws
// it (before the light fades), for front ends to paint ahead of time.
std::vector<DrawItem> PressDrawn(const Engine& engine, const Object& area);

// Lays out the captions of the tap areas that a tap would reach now (not those under a panel
// or a cover): each on its own area, clear of every text on screen, of the other captions and
// of every other tap area; one that reads as a text already on its area is left out. Fills
// `labelItems` with what to paint. `options`: those the list was drawn with.
void LayOutLabels(const Engine& engine, DrawList& list, const DrawOptions& options = {});

// The captions (the labelItems) of the screen that a single Show of the object would make (see
// DrawOptions::shownInstead), for front ends to paint ahead of time: a neighbour's, shown at
// the end of an animation (the door a turn of the hall stops at).
std::vector<DrawItem> LabelsIfShown(const Engine& engine, const Object& obj);

}  // namespace fd::engine
