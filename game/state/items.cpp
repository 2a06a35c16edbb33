/*
 * Serves the item table in two orders and looks an item up by its state field.
 */
#include "game/state/items.h"

#include <stdexcept>

namespace fd::game {

const std::vector<ItemInfo>& Items() {
    return DescribeState().items;
}

const std::vector<ItemInfo>& ItemsInRestoreOrder() {
    static const std::vector<ItemInfo> items =
        InPlaceOrder(Items(), &ItemInfo::restore, "the items' restore");
    return items;
}

const ItemInfo& ItemOf(const int& state) {
    // Addresses are compared, not values, so a copy of the field never matches.
    for (const auto& item : Items())
        if (item.state == &state) return item;
    throw std::logic_error("ItemOf: the field is not an item state");
}

}  // namespace fd::game
