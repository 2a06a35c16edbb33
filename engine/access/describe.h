// The screen in words: what a sighted player sees that matters, and the controls a player can
// tap now, each by its name. Screen readers, the keyboard and the driver read the game this way.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/engine.h"

namespace fd::engine {

struct Control {
    std::string name;  // the tap area's label, with the words of what it shows now
    const Object* object = nullptr;
};

struct Description {
    std::string text;               // the view on screen, then what lies over it
    std::vector<Control> controls;  // what can be tapped now, in reading order
};

Description Describe(const Engine& engine);

// How the language joins a control's name and the words of what it shows ("dial: 3",
// "ダイヤル：3").
const char* NameJoiner(const std::string& language);

// The tap areas a player could tap now (shown, and the top-most catcher at their centre), in
// tree order.
std::vector<const Object*> ReachableTapAreas(const Engine& engine);

}  // namespace fd::engine
