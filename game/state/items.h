// The fourteen carried items: their state field, their slot and their row on the slot strips.
// A strip at (-110, 110 * row) shows the item plain, at (-220, 110 * row) highlighted, and
// (0, 0) is the empty window.
#pragma once

#include <array>

#include "game/state/shared_state.h"

namespace fd::game {

constexpr float kPlainColumn = -110;
constexpr float kHighlightColumn = -220;
constexpr float kRowHeight = 110;

struct ItemInfo {
    int* state;
    int slot;  // 1..5
    int row;   // 0..13
    float Y() const { return kRowHeight * static_cast<float>(row); }
};

// In the order in which "deselect everything" walks them.
inline const std::array<ItemInfo, 14>& Items() {
    using I = ItemState;
    static const std::array<ItemInfo, 14> items{{
        {&I::PotachiToru, 1, 0},
        {&I::KyubanToru, 2, 8},
        {&I::KyubanToYaToHimoToru, 2, 7},
        {&I::FrisbeeToru, 2, 2},
        {&I::KeyToru, 3, 1},
        {&I::YaToHimoToru, 3, 6},
        {&I::PaperToru01, 3, 4},
        {&I::PaperToru02, 3, 5},
        {&I::JyabaraToru, 3, 3},
        {&I::ButtonToru, 4, 12},
        {&I::MikanFrisbeeToru, 4, 10},
        {&I::GakufuToru, 5, 13},
        {&I::MikanToru, 5, 9},
        {&I::RenzToru, 5, 11},
    }};
    return items;
}

inline const ItemInfo& ItemOf(const int& state) {
    for (const auto& item : Items())
        if (item.state == &state) return item;
    return Items()[0];  // every caller passes one of the fourteen fields
}

}  // namespace fd::game
