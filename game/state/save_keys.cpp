/*
 * Finds a stored field's key by the field's address and writes the field's value under it.
 */
#include "game/state/save_keys.h"

#include <stdexcept>

namespace fd::game {

const std::vector<SaveKey>& SaveKeys() {
    static const std::vector<SaveKey> keys =
        InPlaceOrder(DescribeState().keys, &SaveKey::read, "the stored fields' reading");
    return keys;
}

namespace {

const SaveKey* FindKey(const int& field) {
    for (const auto& k : SaveKeys())
        if (k.field == &field) return &k;
    return nullptr;
}

}  // namespace

std::string KeyOf(const int& field) {
    const SaveKey* key = FindKey(field);
    if (!key) throw std::logic_error("the key of a field that is not stored was asked for");
    return key->key;
}

bool IsStored(const int& field) {
    return FindKey(field) != nullptr;
}

Milestone& Milestone::Set(int& field, int value) {
    field = value;
    return Store(field);
}

Milestone& Milestone::Store(const int& field) {
    // KeyOf throws before SetInt runs, so nothing is stored for a field without a key; Set has by
    // then already changed the field in memory.
    prefs_.SetInt(KeyOf(field), field);
    return *this;
}

}  // namespace fd::game
