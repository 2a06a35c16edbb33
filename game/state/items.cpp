#include "game/state/items.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace fd::game {

namespace {

#define FD_DESCRIBE_ITEMS(Type, FIELDS, CONSTANTS) Type##State::Describe(keys, items);

std::vector<ItemInfo> CollectItems() {
    std::vector<SaveKey> keys;
    std::vector<ItemInfo> items;
    FD_STATE_TYPES(FD_DESCRIBE_ITEMS)
    return items;
}

std::vector<ItemInfo> SortedForRestore() {
    std::vector<ItemInfo> items = Items();
    std::sort(items.begin(), items.end(),
              [](const ItemInfo& a, const ItemInfo& b) { return a.restore < b.restore; });
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].restore != static_cast<int>(i) + 1)
            throw std::logic_error("state table: the items' restore places are not 1.." +
                                   std::to_string(items.size()));
    return items;
}

}  // namespace

const std::vector<ItemInfo>& Items() {
    static const std::vector<ItemInfo> items = CollectItems();
    return items;
}

const std::vector<ItemInfo>& ItemsInRestoreOrder() {
    static const std::vector<ItemInfo> items = SortedForRestore();
    return items;
}

const ItemInfo& ItemOf(const int& state) {
    for (const auto& item : Items())
        if (item.state == &state) return item;
    throw std::logic_error("ItemOf: the field is not an item state");
}

}  // namespace fd::game
