// The fourteen carried items: their state field, their slot and their row on the slot strips,
// made from the item lines of the state table. A strip at (-110, 110 * row) shows the item
// plain, at (-220, 110 * row) highlighted, and (0, 0) is the empty window.
#pragma once

#include <vector>

#include "game/state/shared_state.h"

namespace fd::game {

constexpr float kPlainColumn = -110;
constexpr float kHighlightColumn = -220;

// In the order in which "deselect everything" walks them.
const std::vector<ItemInfo>& Items();

// In the order in which the main scene puts held items back into their slots: with two items
// of one slot held, the later one is the one shown.
const std::vector<ItemInfo>& ItemsInRestoreOrder();

// The item whose state `state` is; any other field is a mistake in the game's code and throws
// std::logic_error.
const ItemInfo& ItemOf(const int& state);

}  // namespace fd::game
