#include "game/state/save_keys.h"

#include <stdexcept>

namespace fd::game {

const std::vector<SaveKey>& SaveKeys() {
    static const std::vector<SaveKey> keys =
        InPlaceOrder(DescribeState().keys, &SaveKey::read, "the stored fields' reading");
    return keys;
}

std::string KeyOf(const int& field) {
    for (const auto& k : SaveKeys())
        if (k.field == &field) return k.key;
    return {};
}

Milestone& Milestone::Set(int& field, int value) {
    field = value;
    return Store(field);
}

Milestone& Milestone::Store(const int& field) {
    const std::string key = KeyOf(field);
    if (key.empty()) throw std::logic_error("a milestone stores a field that is not stored");
    prefs_.SetInt(key, field);
    return *this;
}

}  // namespace fd::game
