/*
 * Gives the argument and field kinds of the component tables a readable name. Argument kinds
 * become single lower-case words, field kinds short descriptive phrases, all as string literals.
 */
#include "platform/component_type.h"

namespace fd {

const char* Name(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "int";
        case ArgKind::Text:
            return "text";
        case ArgKind::Bool:
            return "bool";
    }
    return "none";
}

const char* Name(FieldKind kind) {
    switch (kind) {
        case FieldKind::Object:
            return "scene object";
        case FieldKind::Rect:
            return "UI rectangle";
        case FieldKind::Animator:
            return "animation controller";
        case FieldKind::ObjectList:
            return "list of scene objects";
        case FieldKind::SoundClips:
            return "list of sound clips";
        case FieldKind::Component:
            return "component";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "?";
}

}  // namespace fd
