// What is on screen this frame, as a list of primitives in reference units and tree order.
// Front ends only paint it; nothing here knows about SDL.
#pragma once

#include <string>
#include <vector>

#include "engine/content/content.h"

namespace fd::engine {

class Engine;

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
};

// A tap area's label: drawn faint over the view, never catching taps.
struct LabelItem {
    float x = 0, y = 0, w = 0, h = 0;
    std::string text;
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<LabelItem> labels;
};

DrawList BuildDrawList(const Engine& engine);

// Keeps only the labels of tap areas that a tap would reach now: not those under a panel or
// cover.
void KeepReachableLabels(const Engine& engine, DrawList& list);

}  // namespace fd::engine
